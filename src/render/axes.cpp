// The frame of reference of each picture: axes, planes or box of the common
// domain, drawn through the view, and the view control's axes indicator.
#include "render/axes.h"

#include <string>

#include "document/graph_document.h"
#include "platform/graphics.h"
#include "render/display_list.h"
#include "render/view.h"
#include "ui/pointer.h"

namespace render {

namespace {

// Draws the frame of reference by turning and projecting graph-space segments to the screen. The
// mode picks axes, axes with planes, or the box, and each is built from single segments over the
// common bounds. Every segment leaves the pen at its projected end, so a label must directly
// follow the segment it names. In solid mode segments are also cut into pieces that enter the
// display list with their depths. The view indicator works apart from this, straight from a
// matrix.
constexpr int AXES_COLOUR = 15;

enum AxesMode { NoAxes = 0, PlanesAndAxes = 1, AxesOnly = 2, Box = 3 };

struct Bounds {
    Real xmin, xmax, ymin, ymax, zmin, zmax;
};

// Row 0 of the domain arrays holds the common bounds, with columns 1 to 3 for x, y and z.
Bounds common_bounds() {
    const auto& g = document::graph;
    return {g.domain_min[0][1], g.domain_max[0][1], g.domain_min[0][2],
            g.domain_max[0][2], g.domain_min[0][3], g.domain_max[0][3]};
}

// Each axis runs from its minimum to its maximum, which puts the letter at the positive end. The
// other two coordinates stay 0 even when the domain leaves 0 out: with x from 2 to 5, the z axis
// still stands at x = 0.
void draw_axis_lines(const Bounds& b) {
    draw_axis_segment({0, 0, b.zmin}, {0, 0, b.zmax}, AXES_COLOUR);
    draw_axis_label('z');
    draw_axis_segment({b.xmin, 0, 0}, {b.xmax, 0, 0}, AXES_COLOUR);
    draw_axis_label('x');
    draw_axis_segment({0, b.ymin, 0}, {0, b.ymax, 0}, AXES_COLOUR);
    draw_axis_label('y');
}

// Four segments around the corners in order, back to the first.
void draw_loop(const Vec3 (&corners)[4]) {
    for (int k = 0; k < 4; ++k) draw_axis_segment(corners[k], corners[(k + 1) % 4], AXES_COLOUR);
}

void draw_planes(const Bounds& b) {
    draw_loop({{b.xmin, b.ymin, 0}, {b.xmax, b.ymin, 0}, {b.xmax, b.ymax, 0}, {b.xmin, b.ymax, 0}});
    draw_loop({{b.xmin, 0, b.zmin}, {b.xmax, 0, b.zmin}, {b.xmax, 0, b.zmax}, {b.xmin, 0, b.zmax}});
    draw_loop({{0, b.ymin, b.zmin}, {0, b.ymax, b.zmin}, {0, b.ymax, b.zmax}, {0, b.ymin, b.zmax}});
}

// One horizontal rectangle of the box; the bottom one carries the x and y
// labels at the ends of its first and last edges.
void draw_box_face(const Bounds& b, Real z, bool labelled) {
    draw_axis_segment({b.xmin, b.ymin, z}, {b.xmax, b.ymin, z}, AXES_COLOUR);
    if (labelled) draw_axis_label('x');
    draw_axis_segment({b.xmax, b.ymin, z}, {b.xmax, b.ymax, z}, AXES_COLOUR);
    draw_axis_segment({b.xmax, b.ymax, z}, {b.xmin, b.ymax, z}, AXES_COLOUR);
    // Runs from ymin to ymax instead of closing the loop, so that the pen ends at ymax for the y
    // label.
    draw_axis_segment({b.xmin, b.ymin, z}, {b.xmin, b.ymax, z}, AXES_COLOUR);
    if (labelled) draw_axis_label('y');
}

void draw_box(const Bounds& b) {
    draw_box_face(b, b.zmin, true);
    draw_box_face(b, b.zmax, false);
    for (const Vec3& corner : {Vec3{b.xmin, b.ymax, 0}, Vec3{b.xmin, b.ymin, 0}, Vec3{b.xmax, b.ymax, 0},
                               Vec3{b.xmax, b.ymin, 0}})
        draw_axis_segment({corner.x, corner.y, b.zmin}, {corner.x, corner.y, b.zmax}, AXES_COLOUR);
}

// The pieces of a segment for the display list; a piece end is rounded
// by truncating k d + 0.5, so a piece in a negative direction may stop a
// pixel short.
void list_pieces(ScreenPoint p, ScreenPoint q, Real dp, Real dq, int colour) {
    const Real n = AXIS_PIECES;
    // dd is the depth change per piece, so depth runs linearly from dp to dq.
    const Real dx = Real(q.x - p.x) / n, dy = Real(q.y - p.y) / n, dd = (dq - dp) / n;
    const Real half = 0.5;
    ScreenPoint from = p;
    for (int k = 1; k <= AXIS_PIECES; ++k) {
        ScreenPoint to;
        // Each end is worked out from p, not from the piece before, so rounding does not add up.
        // From 0 to 40 the step is 2.5 and the ends are 3, 5, 8 and so on to 40; from 0 to -40 the
        // last end is -39.
        to.x = static_cast<std::int16_t>(p.x + real_trunc(Real(k) * dx + half));
        to.y = static_cast<std::int16_t>(p.y + real_trunc(Real(k) * dy + half));
        platform::line(from.x, from.y, to.x, to.y);
        // A piece is listed at the depth of its start, dp for the first and dq - dd for the last.
        display_segment(from, to, colour, dp + Real(k - 1) * dd);
        from = to;
    }
}

}  // namespace

void draw_axes() {
    const auto& g = document::graph;
    if (g.axes_mode == NoAxes) return;
    if (g.dotted_axes) platform::setlinestyle(platform::DOTTED_LINE, 0, platform::NORM_WIDTH);
    const Bounds b = common_bounds();
    if (g.axes_mode == AxesOnly) draw_axis_lines(b);
    if (g.axes_mode == PlanesAndAxes) {
        draw_axis_lines(b);
        draw_planes(b);
    }
    if (g.axes_mode == Box) draw_box(b);
    // Back to solid in every drawn mode, or later lines would inherit the dots.
    platform::setlinestyle(platform::SOLID_LINE, 0, platform::NORM_WIDTH);
}

void draw_axis_segment(const Vec3& from, const Vec3& to, int colour) {
    ScreenPoint p, q;
    Real dp = 0, dq = 0;
    turn_and_project(from, p, dp);
    turn_and_project(to, q, dq);
    platform::setcolor(colour);
    if (document::graph.solid) list_pieces(p, q, dp, dq, colour);
    else platform::line(p.x, p.y, q.x, q.y);
    // line() does not move the pen, and the last piece may stop short of q, so the pen is set here
    // for the label.
    platform::moveto(q.x, q.y);
}

void draw_axis_label(char letter) { platform::outtext(std::string(1, letter)); }

void draw_view_indicator(const Matrix3& m, int colour) {
    static const char LETTERS[] = "xyz";
    const Real radius = view.indicator_radius;
    const Real zoom = document::graph.view_zoom;
    ui::hide_pointer();
    for (int k = 1; k <= 3; ++k) {
        const Vec3 v{m.at(1, k), m.at(2, k), m.at(3, k)};
        // Erasing is solid so that it covers a line whether it was dotted or not; it needs the
        // same matrix and zoom as the drawing.
        const bool dotted = colour != view.indicator_background && v.z < Real(0);
        platform::setlinestyle(dotted ? platform::DOTTED_LINE : platform::SOLID_LINE, 0, platform::NORM_WIDTH);
        const int x = view.indicator_cx + real_trunc(view.indicator_aspect * v.x * radius * zoom);
        // Subtracted because screen y grows downward; only x takes the aspect factor.
        const int y = view.indicator_cy - real_trunc(radius * v.y * zoom);
        platform::setcolor(colour);
        platform::line(view.indicator_cx, view.indicator_cy, x, y);
        platform::moveto(x, y);
        platform::setlinestyle(platform::SOLID_LINE, 0, platform::NORM_WIDTH);
        if (platform::getx() > 0 && platform::gety() > 0) platform::outtext(std::string(1, LETTERS[k - 1]));
    }
    ui::show_pointer();
}

}  // namespace render
