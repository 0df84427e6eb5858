// The picture device: a second output of the graphics primitives. While it
// is open, lines, polygons, circles, pixels and texts are kept as shapes at
// the picture's own resolution instead of going to the framebuffer, for the
// writers of antialiased PNG, PDF and SVG pictures.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace platform {

enum class ShapeKind : std::uint8_t {
    Path,    // points are the corners; stroked and/or filled
    Circle,  // points: the centre, then (radius, 0)
    Pixels,  // points: the top-left corner, then (width, height), of each pixel; filled in the stroke colour
    Text,    // points: the top-left corner of the text's box, then (width, height)
};

struct PicturePoint {
    float x = 0, y = 0;
};

// Colours are the colour numbers the mode draws (0..15); coordinates and
// widths are picture units, y growing downward.
struct PictureShape {
    ShapeKind kind = ShapeKind::Path;
    std::uint8_t stroke = 0;
    std::uint8_t fill = 0;
    bool stroked = true;
    bool filled = false;
    bool closed = false;
    std::uint8_t dash = 0;   // the line style: SOLID_LINE .. DASHED_LINE (USERBIT_LINE is drawn solid)
    float width = 1;         // of the stroke
    std::uint32_t first = 0;  // into points
    std::uint32_t count = 0;
    std::uint32_t text = 0;  // into texts, for Text
};

struct PictureRecording {
    int width = 0, height = 0;  // picture units
    float screen_px = 1;        // units per pixel of the screen's layout, across
    std::vector<PictureShape> shapes;
    std::vector<PicturePoint> points;
    std::vector<std::string> texts;  // code page 437 bytes, as drawn
    std::array<std::uint32_t, 16> palette{};  // colour number -> 0xRRGGBB as the mode shows it
};

// Opens the device for a picture of width x height units drawn on a grid of
// grid_per_unit drawing pixels a unit (a finer grid keeps vector pictures
// from being cut to whole units); line_width is a thin line's width in units.
// The open mode's screen is laid out in it as the window shows it (4:3),
// scaled to fit and centred. getmaxx, getmaxy, textwidth and textheight then
// answer in drawing pixels. Graphics must be open.
void picture_device_open(int width, int height, int grid_per_unit, float line_width);
// Ends the device and gives what was drawn since the last clear; drawing
// goes to the framebuffer again, with the viewport and position as before.
PictureRecording picture_device_close();
// Open and not held.
bool picture_device_active();
// While held (true), drawing goes to the framebuffer as if the device were
// closed, for what must be seen on the screen (message boxes); gives the
// hold as it was before.
bool picture_device_hold(bool held);
// What has been drawn so far (for tests).
const PictureRecording& picture_recording();

// A position or a length on the open mode's screen in drawing pixels; the
// same number when the device is closed.
int picture_x(int screen_x);
int picture_y(int screen_y);
int picture_dx(int screen_px);
int picture_dy(int screen_px);
// Drawing pixels per screen pixel across (1 when the device is closed).
double picture_scale();

void picture_device_reset();

// ---- For the graphics library: the primitives, in viewport-relative drawing pixels --

int picture_max_x();
int picture_max_y();
void picture_line(int x1, int y1, int x2, int y2);
// A polygon's corners (the last may repeat the first); filled in the fill
// colour when filled, outlined in the current colour when outlined.
void picture_polygon(int n, const PointType* points, bool filled, bool outlined);
void picture_circle(int x, int y, int radius);
void picture_pixel(int x, int y, int colour);
void picture_text(int x, int y, const std::string& text);
int picture_text_width(const std::string& text);
int picture_text_height();
// Everything drawn so far is gone (the page was cleared).
void picture_clear();

}  // namespace platform
