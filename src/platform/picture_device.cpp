// The picture device: keeps each primitive the graphics library is asked to
// draw as a shape in picture units, with the colours and line settings in
// force, joining a line that goes on from the end of the one before into one
// path and pixels of one colour drawn one after another into one shape.
#include "platform/picture_device.h"

#include <algorithm>
#include <cmath>

#include "platform/framebuffer.h"
#include "platform/graphics_state.h"

namespace platform {

namespace {

struct PictureDeviceState {
    bool active = false;
    bool held = false;
    int grid_width = 0, grid_height = 0;  // drawing pixels
    float unit = 1;                       // picture units per drawing pixel
    float line_width = 1;                 // a thin line, in units
    double sx = 1, sy = 1;                // drawing pixels per screen pixel
    double ox = 0, oy = 0;                // where the screen's top-left corner lies
    ViewPortType saved_view{};
    int saved_x = 0, saved_y = 0;
    PictureRecording recording;
};

PictureDeviceState device;

int rounded(double v) { return static_cast<int>(std::lround(v)); }

// The screen's mode as the window shows it: its pixel aspect stretches it
// to 4:3, which is then scaled to fit the grid and centred.
void lay_out_screen() {
    const GraphicsState& g = graphics_state();
    const double aspect = static_cast<double>(g.x_aspect) / g.y_aspect;
    const double s = std::min(device.grid_width / (g.width * aspect), static_cast<double>(device.grid_height) / g.height);
    device.sx = s * aspect;
    device.sy = s;
    device.ox = (device.grid_width - g.width * device.sx) / 2;
    device.oy = (device.grid_height - g.height * device.sy) / 2;
}

// A viewport-relative drawing pixel as a point in units: at the pixel's
// centre when a drawing pixel is a unit (a PNG's pixel, so thin lines cover
// whole pixels), else at its corner, which keeps the units short to write.
PicturePoint unit_point(int x, int y) {
    const GraphicsState& g = graphics_state();
    const float centre = device.unit == 1.0F ? 0.5F : 0.0F;
    return {(static_cast<float>(x + g.view.left) + centre) * device.unit,
            (static_cast<float>(y + g.view.top) + centre) * device.unit};
}

float stroke_width() {
    return device.line_width * (graphics_state().line.thickness == THICK_WIDTH ? 3.0F : 1.0F);
}

std::uint8_t fill_colour() {
    const FillSettingsType& fill = graphics_state().fill;
    return fill.pattern == EMPTY_FILL ? 0 : mode_colour(fill.color);
}

PictureShape& add_shape(ShapeKind kind) {
    PictureShape shape;
    shape.kind = kind;
    shape.stroke = mode_colour(graphics_state().colour);
    shape.dash = static_cast<std::uint8_t>(graphics_state().line.linestyle);
    shape.width = stroke_width();
    shape.first = static_cast<std::uint32_t>(device.recording.points.size());
    device.recording.shapes.push_back(shape);
    return device.recording.shapes.back();
}

void add_point(PictureShape& shape, PicturePoint p) {
    device.recording.points.push_back(p);
    ++shape.count;
}

// The last shape is an open stroked path in the current settings that ends at p.
bool goes_on_from(const PicturePoint& p) {
    const auto& shapes = device.recording.shapes;
    if (shapes.empty()) return false;
    const PictureShape& last = shapes.back();
    if (last.kind != ShapeKind::Path || last.filled || last.closed) return false;
    const PicturePoint& end = device.recording.points.back();
    return end.x == p.x && end.y == p.y && last.stroke == mode_colour(graphics_state().colour) &&
           last.dash == graphics_state().line.linestyle && last.width == stroke_width();
}

}  // namespace

void picture_device_open(int width, int height, int grid_per_unit, float line_width) {
    GraphicsState& g = graphics_state();
    device = PictureDeviceState{};
    device.active = true;
    device.grid_width = width * grid_per_unit;
    device.grid_height = height * grid_per_unit;
    device.unit = 1.0F / static_cast<float>(grid_per_unit);
    device.line_width = line_width;
    device.saved_view = g.view;
    device.saved_x = g.cp_x;
    device.saved_y = g.cp_y;
    device.recording.width = width;
    device.recording.height = height;
    lay_out_screen();
    device.recording.screen_px = static_cast<float>(device.sx) * device.unit;
    g.view = ViewPortType{0, 0, device.grid_width - 1, device.grid_height - 1, false};
}

PictureRecording picture_device_close() {
    GraphicsState& g = graphics_state();
    PictureRecording out = std::move(device.recording);
    out.palette = framebuffer().palette_rgb;
    if (device.active) {
        g.view = device.saved_view;
        g.cp_x = device.saved_x;
        g.cp_y = device.saved_y;
        update_clip();
    }
    device = PictureDeviceState{};
    return out;
}

bool picture_device_active() { return device.active && !device.held; }

bool picture_device_hold(bool held) {
    const bool before = device.held;
    device.held = held;
    return before;
}

const PictureRecording& picture_recording() { return device.recording; }

int picture_x(int screen_x) { return picture_device_active() ? rounded(device.ox + screen_x * device.sx) : screen_x; }
int picture_y(int screen_y) { return picture_device_active() ? rounded(device.oy + screen_y * device.sy) : screen_y; }
int picture_dx(int screen_px) { return picture_device_active() ? rounded(screen_px * device.sx) : screen_px; }
int picture_dy(int screen_px) { return picture_device_active() ? rounded(screen_px * device.sy) : screen_px; }
double picture_scale() { return picture_device_active() ? device.sx : 1.0; }

void picture_device_reset() { device = PictureDeviceState{}; }

int picture_max_x() { return device.grid_width - 1; }
int picture_max_y() { return device.grid_height - 1; }

void picture_line(int x1, int y1, int x2, int y2) {
    const PicturePoint from = unit_point(x1, y1), to = unit_point(x2, y2);
    if (goes_on_from(from)) {
        add_point(device.recording.shapes.back(), to);
        return;
    }
    PictureShape& shape = add_shape(ShapeKind::Path);
    add_point(shape, from);
    add_point(shape, to);
}

void picture_polygon(int n, const PointType* points, bool filled, bool outlined) {
    if (n > 1 && points[0].x == points[n - 1].x && points[0].y == points[n - 1].y) --n;
    if (n <= 0) return;
    PictureShape& shape = add_shape(ShapeKind::Path);
    shape.closed = true;
    shape.filled = filled;
    shape.stroked = outlined;
    shape.fill = fill_colour();
    for (int i = 0; i < n; ++i) add_point(shape, unit_point(points[i].x, points[i].y));
}

// Circles are drawn solid whatever the line style, as on the screen.
void picture_circle(int x, int y, int radius) {
    PictureShape& shape = add_shape(ShapeKind::Circle);
    shape.dash = SOLID_LINE;
    add_point(shape, unit_point(x, y));
    add_point(shape, {static_cast<float>(radius) * device.unit, 0});
}

void picture_pixel(int x, int y, int colour) {
    const auto& shapes = device.recording.shapes;
    const bool goes_on = !shapes.empty() && shapes.back().kind == ShapeKind::Pixels &&
                         shapes.back().stroke == mode_colour(colour);
    PictureShape& shape = goes_on ? device.recording.shapes.back() : add_shape(ShapeKind::Pixels);
    shape.stroke = mode_colour(colour);
    const GraphicsState& g = graphics_state();
    add_point(shape, {static_cast<float>(x + g.view.left) * device.unit, static_cast<float>(y + g.view.top) * device.unit});
    add_point(shape, {static_cast<float>(device.sx) * device.unit, static_cast<float>(device.sy) * device.unit});
}

void picture_text(int x, int y, const std::string& text) {
    if (text.empty()) return;
    PictureShape& shape = add_shape(ShapeKind::Text);
    shape.text = static_cast<std::uint32_t>(device.recording.texts.size());
    device.recording.texts.push_back(text);
    const GraphicsState& g = graphics_state();
    add_point(shape, {static_cast<float>(x + g.view.left) * device.unit, static_cast<float>(y + g.view.top) * device.unit});
    add_point(shape, {static_cast<float>(picture_text_width(text)) * device.unit,
                      static_cast<float>(picture_text_height()) * device.unit});
}

int picture_text_width(const std::string& text) { return rounded(8.0 * device.sx * static_cast<double>(text.size())); }
int picture_text_height() { return rounded(8.0 * device.sy); }

void picture_clear() {
    device.recording.shapes.clear();
    device.recording.points.clear();
    device.recording.texts.clear();
}

}  // namespace platform
