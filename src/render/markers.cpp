// Dots and circles of vector layers: one screen pixel apart and three
// across on the screen, as many drawing pixels as that scales to in a
// picture of another size.
#include "render/markers.h"

#include "platform/graphics.h"
#include "platform/picture_device.h"

namespace render {

void draw_dot(ScreenPoint p, int colour) {
    const int dx = platform::picture_dx(1), dy = platform::picture_dy(1);
    platform::putpixel(p.x, p.y + dy, colour);
    platform::putpixel(p.x + dx, p.y, colour);
    platform::putpixel(p.x, p.y, colour);
    platform::putpixel(p.x + dx, p.y + dy, colour);
}

void draw_circle_marker(ScreenPoint p) { platform::circle(p.x, p.y, platform::picture_dx(3)); }

}  // namespace render
