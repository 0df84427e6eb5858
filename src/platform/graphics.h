// The graphics library of the platform: the classic drawing model (colours,
// line and fill styles, write modes, viewport, current position, two pages)
// over the paletted framebuffer, with the 8x8 code page 437 font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Drivers and modes, numbered as the program passes them to initgraph.
inline constexpr int DETECT = 0;
inline constexpr int CGA = 1;
inline constexpr int MCGA = 2;
inline constexpr int EGA = 3;
inline constexpr int HercMono = 7;
inline constexpr int ATT400 = 8;
inline constexpr int VGA = 9;

inline constexpr int CGAC1 = 1;       // 320x200, four colours
inline constexpr int CGAHi = 4;       // 640x200, two colours
inline constexpr int MCGAC1 = 1;      // 320x200, four colours
inline constexpr int EGAHi = 1;       // 640x350, sixteen colours
inline constexpr int VGAHi = 2;       // 640x480, sixteen colours
inline constexpr int HercMonoHi = 0;  // 720x348, two colours
inline constexpr int ATT400C0 = 0;    // 320x200, four colours

// Results of graphresult.
inline constexpr int grOk = 0;
inline constexpr int grNoInitGraph = -1;
inline constexpr int grNotDetected = -2;
inline constexpr int grFileNotFound = -3;
inline constexpr int grInvalidDriver = -4;
inline constexpr int grNoLoadMem = -5;
inline constexpr int grNoScanMem = -6;
inline constexpr int grNoFloodMem = -7;
inline constexpr int grFontNotFound = -8;
inline constexpr int grNoFontMem = -9;
inline constexpr int grInvalidMode = -10;
inline constexpr int grError = -11;
inline constexpr int grIOerror = -12;
inline constexpr int grInvalidFont = -13;
inline constexpr int grInvalidFontNum = -14;

// Line styles and widths.
inline constexpr int SOLID_LINE = 0;
inline constexpr int DOTTED_LINE = 1;
inline constexpr int CENTER_LINE = 2;
inline constexpr int DASHED_LINE = 3;
inline constexpr int USERBIT_LINE = 4;
inline constexpr int NORM_WIDTH = 1;
inline constexpr int THICK_WIDTH = 3;

// Fill patterns.
inline constexpr int EMPTY_FILL = 0;
inline constexpr int SOLID_FILL = 1;
inline constexpr int LINE_FILL = 2;
inline constexpr int LTSLASH_FILL = 3;
inline constexpr int SLASH_FILL = 4;
inline constexpr int BKSLASH_FILL = 5;
inline constexpr int LTBKSLASH_FILL = 6;
inline constexpr int HATCH_FILL = 7;
inline constexpr int XHATCH_FILL = 8;
inline constexpr int INTERLEAVE_FILL = 9;
inline constexpr int WIDE_DOT_FILL = 10;
inline constexpr int CLOSE_DOT_FILL = 11;
inline constexpr int USER_FILL = 12;

// Write modes (setwritemode takes the first two) and putimage operators.
inline constexpr int COPY_PUT = 0;
inline constexpr int XOR_PUT = 1;
inline constexpr int OR_PUT = 2;
inline constexpr int AND_PUT = 3;
inline constexpr int NOT_PUT = 4;

// Clipping flag of setviewport.
inline constexpr bool CLIP_ON = true;
inline constexpr bool CLIP_OFF = false;

struct PointType {
    int x = 0;
    int y = 0;
};

struct LineSettingsType {
    int linestyle = SOLID_LINE;
    unsigned upattern = 0;
    int thickness = NORM_WIDTH;
};

struct FillSettingsType {
    int pattern = SOLID_FILL;
    int color = 0;
};

struct ViewPortType {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool clip = false;
};

struct TextSettingsType {
    int font = 0;       // the default 8x8 font
    int direction = 0;  // horizontal
    int charsize = 1;   // the glyph is drawn at 8 x charsize pixels
};

// ---- Start and end ------------------------------------------------------------

// Reports the adapter: VGA, VGAHi unless a test or the program forced another.
void detectgraph(int& driver, int& mode);
// Opens graphics in driver/mode (DETECT detects); sets graphresult, and on a
// bad driver or mode leaves graphics closed. The path is accepted and unused.
void initgraph(int& driver, int& mode, const std::string& path);
// Ends graphics; the framebuffer stays allocated but is no longer shown.
void closegraph();
// Returns the screen to text mode (graphics closed, as closegraph).
void restorecrtmode();
// The result of the last failing operation (grOk if none); reading clears it.
int graphresult();
// Our own message text for a graphresult code.
std::string grapherrormsg(int code);

// Detection answers this driver and mode from now on (tests, forced hardware).
void set_detected_driver(int driver, int mode);
// The next initgraph fails with this code (0: succeeds); for tests of start-up failures.
void set_initgraph_failure(int code);
// The largest image block imagesize accepts, in bytes; 0 means no limit (the default).
void set_image_limit(std::size_t bytes);
// Back to the state before any initgraph: no graphics, default settings.
void reset_graphics();

// ---- Screen metrics and colours ----------------------------------------------

int getmaxx();
int getmaxy();
// The highest colour number of the mode: 1, 3 or 15.
int getmaxcolor();
// The display class (0..4) of the open mode, or 5 when graphics are closed.
int display_class();
// The mode's pixel aspect as x:y (the width of a pixel over its height) times 10000.
void getaspectratio(int& xasp, int& yasp);

// Colours above getmaxcolor are taken modulo the mode's colour count when drawn.
void setcolor(int colour);
int getcolor();
// What colour 0 shows: a number 0..15 of the sixteen-colour palette. The
// monochrome mode (class 4) records it but keeps black and white.
void setbkcolor(int colour);
int getbkcolor();

// ---- Drawing settings ----------------------------------------------------------

// style SOLID_LINE..USERBIT_LINE; pattern is used for USERBIT_LINE; thickness 1 or 3.
// A bad style or thickness sets grError and changes nothing.
void setlinestyle(int style, unsigned pattern, int thickness);
void getlinesettings(LineSettingsType& settings);
// pattern EMPTY_FILL..CLOSE_DOT_FILL (USER_FILL after setfillpattern); bad ones set grError.
void setfillstyle(int pattern, int colour);
// An 8x8 user pattern (top row first, most significant bit leftmost); selects USER_FILL.
void setfillpattern(const std::uint8_t pattern[8], int colour);
void getfillsettings(FillSettingsType& settings);
// COPY_PUT or XOR_PUT, for lines, rectangles and polygon outlines.
void setwritemode(int mode);
void gettextsettings(TextSettingsType& settings);

// ---- Viewport, pages, clearing ------------------------------------------------

// Drawing coordinates become relative to (x1, y1); with clip, nothing is drawn
// outside the rectangle. A rectangle outside the screen sets grError. Moves the
// current position to (0, 0).
void setviewport(int x1, int y1, int x2, int y2, bool clip);
void getviewsettings(ViewPortType& viewport);
// Fills the viewport with colour 0 and moves the current position to (0, 0).
void clearviewport();
// Fills the active page with colour 0 and moves the current position to
// (0, 0); the viewport stays as it is.
void cleardevice();
// The page (0 or 1) that drawing goes to / that is shown.
void setactivepage(int page);
void setvisualpage(int page);

// ---- Current position ------------------------------------------------------------

void moveto(int x, int y);
void moverel(int dx, int dy);
int getx();
int gety();

// ---- Drawing ---------------------------------------------------------------------

// All drawing is viewport-relative, clipped only when the viewport asks for it,
// and never writes outside the framebuffer.

// A pixel in the given colour (copy, whatever the write mode).
void putpixel(int x, int y, int colour);
// The colour number at a pixel of the active page; 0 outside the screen.
int getpixel(int x, int y);
// Lines in the current colour, style, thickness and write mode; both end points drawn.
void line(int x1, int y1, int x2, int y2);
// Lines between corners: line k from corners[sides[k][0]] to
// corners[sides[k][1]], in turn, each drawn as line draws it.
void corner_lines(int corner_count, const PointType* corners, int line_count, const std::uint8_t (*sides)[2]);
// A line from the current position, which moves to its end.
void lineto(int x, int y);
void linerel(int dx, int dy);
// The outline of a rectangle as four lines.
void rectangle(int left, int top, int right, int bottom);
// Fills a rectangle (corners in any order) in the fill style, without outline.
void bar(int left, int top, int right, int bottom);
// bar with an outline in the current colour and line style, plus a side and
// (with top) a top face of the given depth.
void bar3d(int left, int top, int right, int bottom, int depth, bool top_face);
// Circle of radius r (in x pixels), corrected for the pixel aspect.
void circle(int x, int y, int radius);
// Part of a circle from start to end angle in degrees, anticlockwise from 3 o'clock.
void arc(int x, int y, int start_angle, int end_angle, int radius);
// Part of an ellipse with radii rx, ry from start to end angle in degrees.
void ellipse(int x, int y, int start_angle, int end_angle, int rx, int ry);
// Connects n points in order with lines (close it by repeating the first point).
void drawpoly(int n, const PointType* points);
// Fills the polygon of n points (even-odd rule) in the fill style and then
// draws its closed outline in the current colour and line style.
void fillpoly(int n, const PointType* points);
// fillpoly in a solid fill of fill_colour outlined in line_colour, for the
// many cells of a solid picture: the fill style is left solid in
// fill_colour, the current colour as it was.
void fillpoly_in(int n, const PointType* points, int fill_colour, int line_colour);
// fillpoly_in of a cell of four corners, closed on the first: the same
// pixels and the same state afterwards, the small cells on the screen
// painted without the polygon's general steps.
void fill_cell_in(const PointType* corners, int fill_colour, int line_colour);

// Text in the 8x8 font, drawn transparently in the current colour, top-left at
// the current position, which then moves right by the text's width.
void outtext(const std::string& text);
// Text with its top-left corner at (x, y); the current position is unchanged.
void outtextxy(int x, int y, const std::string& text);
int textwidth(const std::string& text);
int textheight(const std::string& text);

// ---- For the console ---------------------------------------------------------------

// One opaque 8x8 character cell at screen pixel (x, y): the glyph in colour
// over colour 0, ignoring viewport, write mode and current colour.
void console_cell(int x, int y, unsigned char c, int colour);
// Moves the whole active page up by rows pixel rows; the rows that come in are colour 0.
void scroll_screen_up(int rows);

// ---- Images ----------------------------------------------------------------------

// An image block: two bytes of width - 1, two of height - 1 (little-endian),
// then the rows from the top, each packed at the mode's bits per pixel (1, 2
// or 4; leftmost pixel in the most significant bits) and padded to a whole byte.

// The bytes getimage needs for the rectangle (corners in any order); 0 with
// grError when it exceeds the image limit.
std::size_t imagesize(int x1, int y1, int x2, int y2);
// Copies the viewport-relative rectangle of the active page into bitmap, which
// must hold imagesize bytes. Pixels outside the screen read as 0.
void getimage(int x1, int y1, int x2, int y2, void* bitmap);
// Puts an image block taken in the same mode with its top-left corner at (x, y), combined by op
// (COPY_PUT..NOT_PUT); parts outside the screen, or outside a clipping viewport, are left out.
void putimage(int x, int y, const void* bitmap, int op);
// The size in bytes that an image block's own header describes.
std::size_t image_block_size(const void* bitmap);

}  // namespace platform
