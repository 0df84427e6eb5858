// The picture device's shapes painted with cairo (loaded at the first
// picture) onto an image surface, in the order they were drawn, so later
// shapes cover earlier ones as on the screen, and written as a PNG.
#include "platform/cairo_picture.h"

#include <cmath>

#include "platform/cairo_library.h"
#include "platform/cp437.h"

namespace platform {

namespace {

// The library every call of the painters goes through; set before painting.
const CairoLibrary* cairo = nullptr;

// Each eight-bit channel is scaled to the 0 to 1 range cairo takes: 0xFF8000 becomes 1.0, about
// 0.502 and 0.
void set_colour(cairo_t* cr, std::uint32_t rgb) {
    cairo->set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// The pen last set, so that the state is only changed when it changes.
struct Pen {
    // With -1 in both fields the first stroked shape sends its own width and dash to the context.
    float width = -1;
    int dash = -1;
};
Pen pen;

// The colour is set every time, because fills and texts change the same cairo source; width and
// dash are changed only here, so remembering them in pen is enough.
void set_pen(cairo_t* cr, const PictureRecording& picture, const PictureShape& shape, const PictureInk& ink) {
    set_colour(cr, ink[shape.stroke & 15]);
    if (pen.width != shape.width) cairo->set_line_width(cr, shape.width);
    pen.width = shape.width;
    if (pen.dash == shape.dash) return;
    pen.dash = shape.dash;
    const DashPattern dash = dash_pattern(shape.dash);
    double lengths[4];
    // The pattern is in screen pixels, so with screen_px 2 a dotted line's 2 on, 2 off becomes 4
    // and 4. A solid line has count 0, which turns dashing off.
    for (int i = 0; i < dash.count; ++i) lengths[i] = dash.lengths[i] * picture.screen_px;
    cairo->set_dash(cr, lengths, dash.count, 0);
}

// Reads p[0] unconditionally, so a path needs at least one point.
void paint_path(cairo_t* cr, const PictureRecording& picture, const PictureShape& shape, const PictureInk& ink) {
    const PicturePoint* p = picture.points.data() + shape.first;
    cairo->move_to(cr, p[0].x, p[0].y);
    for (std::uint32_t i = 1; i < shape.count; ++i) cairo->line_to(cr, p[i].x, p[i].y);
    // A line back to the same point gives cairo a zero-length segment, which the round caps set in
    // paint turn into a dot.
    if (shape.count == 1) cairo->line_to(cr, p[0].x, p[0].y);
    if (shape.closed) cairo->close_path(cr);
    if (shape.filled) {
        set_colour(cr, ink[shape.fill & 15]);
        // Filling normally uses up the path; fill_preserve keeps it for the stroke below, which
        // then lies over the fill.
        if (shape.stroked) cairo->fill_preserve(cr);
        else cairo->fill(cr);
    }
    if (shape.stroked) {
        set_pen(cr, picture, shape, ink);
        cairo->stroke(cr);
    }
}

// p[0] is the box's top left corner and p[1] its width and height. A box 8 high gives font size 10
// and a baseline 7 below the top.
void paint_text(cairo_t* cr, const PictureRecording& picture, const PictureShape& shape, const PictureInk& ink) {
    const PicturePoint* p = picture.points.data() + shape.first;
    const std::string text = cp437_to_utf8(picture.texts[shape.text]);
    cairo->set_font_size(cr, p[1].y * TEXT_SIZE_OF_BOX);
    cairo_text_extents_t extents;
    // Measured after the font size is set, since the extents depend on it. The text is centred by
    // its advance: 76 wide in a box of 80, it starts 2 from the left.
    cairo->text_extents(cr, text.c_str(), &extents);
    set_colour(cr, ink[shape.stroke & 15]);
    cairo->move_to(cr, p[0].x + (p[1].x - extents.x_advance) / 2, p[0].y + p[1].y * TEXT_BASELINE_OF_BOX);
    cairo->show_text(cr, text.c_str());
}

void paint_shape(cairo_t* cr, const PictureRecording& picture, const PictureShape& shape, const PictureInk& ink) {
    const PicturePoint* p = picture.points.data() + shape.first;
    switch (shape.kind) {
    case ShapeKind::Path: paint_path(cr, picture, shape, ink); break;
    case ShapeKind::Circle:
        // Without a new sub-path the arc would be joined by a line to any current point.
        cairo->new_sub_path(cr);
        cairo->arc(cr, p[0].x, p[0].y, p[1].x, 0, 2 * M_PI);
        set_pen(cr, picture, shape, ink);
        cairo->stroke(cr);
        break;
    case ShapeKind::Pixels:
        // Points come in pairs, corner then size; an odd last point is ignored. All the rectangles
        // are filled in one go.
        for (std::uint32_t i = 0; i + 1 < shape.count; i += 2) cairo->rectangle(cr, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y);
        set_colour(cr, ink[shape.stroke & 15]);
        cairo->fill(cr);
        break;
    case ShapeKind::Text: paint_text(cr, picture, shape, ink); break;
    }
}

void paint(cairo_t* cr, const PictureRecording& picture, const PictureInk& ink) {
    // A new context starts with cairo's own width and dash, so what was remembered from the
    // previous picture must be forgotten.
    pen = Pen{};
    set_colour(cr, ink[0]);
    cairo->paint(cr);
    cairo->set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo->set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo->select_font_face(cr, PICTURE_FONT, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (const PictureShape& shape : picture.shapes) paint_shape(cr, picture, shape, ink);
}

// cairo's output: the bytes go on to the open file; a failed write makes
// cairo stop with a write error.
cairo_status_t write_to_file(void* file, const unsigned char* data, unsigned int length) {
    return file_write_block(*static_cast<DosFile*>(file), data, length) ? CAIRO_STATUS_SUCCESS
                                                                         : CAIRO_STATUS_WRITE_ERROR;
}

// True means failure; error is left alone on success.
bool failed(cairo_status_t status, std::string& error) {
    if (status == CAIRO_STATUS_SUCCESS) return false;
    error = cairo->status_to_string(status);
    return true;
}

}  // namespace

DashPattern dash_pattern(int line_style) {
    switch (line_style) {
    case DOTTED_LINE: return {2, {2, 2}};
    // A centre line repeats every 6 + 3 + 4 + 3 = 16 pixels.
    case CENTER_LINE: return {4, {6, 3, 4, 3}};
    case DASHED_LINE: return {2, {5, 3}};
    default: return {};
    }
}

bool write_cairo_png(DosFile& file, const PictureRecording& picture, const PictureInk& ink, std::string& error) {
    if ((cairo = cairo_library(error)) == nullptr) return false;
    cairo_surface_t* surface = cairo->image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
    // cairo reports a failed creation through the surface's status, not a null pointer, so the
    // surface is destroyed on this path too.
    if (failed(cairo->surface_status(surface), error)) {
        cairo->surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo->create(surface);
    paint(cr, picture, ink);
    // An error sticks to the context, so one check after painting covers all its drawing calls; it
    // must be read before the context is destroyed.
    bool ok = !failed(cairo->status(cr), error);
    cairo->destroy(cr);
    if (ok) ok = !failed(cairo->surface_write_to_png_stream(surface, write_to_file, &file), error);
    cairo->surface_destroy(surface);
    return ok;
}

}  // namespace platform
