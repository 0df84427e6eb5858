// Interim bodies of the drawing operations.
#include "platform/graphics.h"
namespace platform {
void putpixel(int, int, int) {}
int getpixel(int, int) { return 0; }
void line(int, int, int, int) {}
// The current position still moves though nothing is drawn, so a following linerel or outtext
// starts from the right place.
void lineto(int x, int y) { moveto(x, y); }
void linerel(int dx, int dy) { moverel(dx, dy); }
void rectangle(int, int, int, int) {}
void bar(int, int, int, int) {}
void bar3d(int, int, int, int, int, bool) {}
void circle(int, int, int) {}
void arc(int, int, int, int, int) {}
void ellipse(int, int, int, int, int, int) {}
void drawpoly(int, const PointType*) {}
void fillpoly(int, const PointType*) {}
// Advances by textwidth at 8 pixels a byte: "abc" moves the position 24 to the right.
void outtext(const std::string& text) { moverel(textwidth(text), 0); }
void outtextxy(int, int, const std::string&) {}
int textwidth(const std::string& text) { return 8 * static_cast<int>(text.size()); }
int textheight(const std::string&) { return 8; }
// Gives 4 for every rectangle, the same as image_block_size, while getimage leaves the caller's
// buffer unwritten.
std::size_t imagesize(int, int, int, int) { return 4; }
void getimage(int, int, int, int, void*) {}
void putimage(int, int, const void*, int) {}
std::size_t image_block_size(const void*) { return 4; }
}  // namespace platform
