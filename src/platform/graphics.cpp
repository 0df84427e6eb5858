// The graphics library's modes, start and end, colours and palettes, drawing
// settings, viewport, pages, clearing and current position. Drawing itself
// lives in graphics_lines.cpp, graphics_fill.cpp, graphics_text.cpp and
// graphics_image.cpp.
#include "platform/graphics.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/graphics_state.h"
#include "platform/picture_device.h"
#include "platform/host.h"

namespace platform {

namespace {

// One row of the mode table. open_mode copies it into the graphics state, and bits_per_pixel also
// gives the highest colour number.
struct ModeInfo {
    int driver;
    int mode;
    int display_class;
    int width;
    int height;
    int bits_per_pixel;
};

// The modes the program opens, by driver and mode number.
constexpr ModeInfo MODES[] = {
    {CGA, CGAC1, 0, 320, 200, 2},
    {CGA, CGAHi, 1, 640, 200, 1},
    {MCGA, MCGAC1, 0, 320, 200, 2},
    {EGA, EGAHi, 2, 640, 350, 4},
    {VGA, VGAHi, 3, 640, 480, 4},
    {HercMono, HercMonoHi, 4, 720, 348, 1},
    {ATT400, ATT400C0, 0, 320, 200, 2},
};

// The sixteen-colour palette as shown, colour number -> 0xRRGGBB.
constexpr std::uint32_t EGA_RGB[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Colours 1..3 of the four-colour modes: cyan, magenta, light grey.
constexpr int FOUR_COLOUR_PALETTE[3] = {3, 5, 7};

// Both numbers must match, because mode numbers repeat between drivers: mode 1 is 320x200 for CGA
// but 640x350 for EGA. The pointer leads into the constant table, so it stays valid; null means no
// such row.
const ModeInfo* find_mode(int driver, int mode) {
    for (const ModeInfo& m : MODES)
        if (m.driver == driver && m.mode == mode) return &m;
    return nullptr;
}

// Lets initgraph tell a wrong mode from a wrong driver: VGA with mode 0 gives grInvalidMode, while
// driver 5, found in no row, gives grInvalidDriver.
bool known_driver(int driver) {
    return std::any_of(std::begin(MODES), std::end(MODES), [&](const ModeInfo& m) { return m.driver == driver; });
}

// Fills the shown palette from the mode and background colour; entries above
// the mode's colours repeat the mode's colours.
void update_palette() {
    GraphicsState& g = graphics_state();
    Framebuffer& fb = framebuffer();
    for (int i = 0; i < 16; ++i) {
        // max_colour is one less than a power of two, so the mask takes i modulo the colour count.
        // In a four-colour mode entry 6 becomes 6 & 3 = 2, which shows as palette number 5,
        // magenta.
        int c = i & g.max_colour;
        std::uint32_t rgb;
        // Tested before colour 0 is looked up, so that a background colour set in the monochrome
        // class changes nothing on the screen.
        if (g.display_class == 4)
            rgb = c ? 0xFFFFFF : 0x000000;
        else if (c == 0)
            rgb = EGA_RGB[g.bk_colour & 15];
        else if (g.max_colour == 1)
            rgb = 0xFFFFFF;
        else if (g.max_colour == 3)
            rgb = EGA_RGB[FOUR_COLOUR_PALETTE[c - 1]];
        else
            rgb = EGA_RGB[c];
        fb.palette_rgb[i] = rgb;
    }
    ++fb.generation;
}

// Keeps one code only: a later failure replaces an earlier one that graphresult has not yet
// collected.
void set_result(int code) { graphics_state().result = code; }

// The drawing settings a freshly opened mode starts with.
void default_settings() {
    // Needs max_colour, width and height of the new mode already in the state, since the colours
    // and the full-screen viewport are derived from them.
    GraphicsState& g = graphics_state();
    g.colour = g.max_colour;
    g.bk_colour = 0;
    g.line = LineSettingsType{};
    g.line_pattern = 0xFFFF;
    g.fill = FillSettingsType{SOLID_FILL, g.max_colour};
    g.user_fill.fill(0xFF);
    g.write_mode = COPY_PUT;
    g.view = ViewPortType{0, 0, g.width - 1, g.height - 1, true};
    // The clip rectangle is derived from the viewport, so this has to follow the assignment to
    // g.view.
    update_clip();
    g.cp_x = 0;
    g.cp_y = 0;
}

// The order matters: the mode's numbers go in first, default_settings builds on them, and
// update_palette comes last because it reads the colour count, the display class and the
// background colour just reset.
void open_mode(const ModeInfo& m) {
    GraphicsState& g = graphics_state();
    g.open = true;
    g.driver = m.driver;
    g.mode = m.mode;
    g.display_class = m.display_class;
    g.width = m.width;
    g.height = m.height;
    g.bits_per_pixel = m.bits_per_pixel;
    g.max_colour = (1 << m.bits_per_pixel) - 1;
    g.y_aspect = 10000;
    // Pixel width over height on a 4:3 screen is 4 * height / (3 * width), here times 10000, with
    // half the divisor added to round. For 640x350 that is (14000000 + 960) / 1920 = 7292; 640x480
    // gives 10000, square pixels.
    g.x_aspect = (40000 * m.height + 3 * m.width / 2) / (3 * m.width);
    default_settings();

    Framebuffer& fb = framebuffer();
    fb.width = m.width;
    fb.height = m.height;
    // The second page is made when it is first drawn on or shown: a picture
    // drawn on one page never touches the memory of the other.
    fb.pages[0].assign(static_cast<std::size_t>(m.width) * m.height, 0);
    fb.pages[1] = {};
    fb.active_page = 0;
    fb.visual_page = 0;
    fb.open = true;
    update_palette();
}

}  // namespace

GraphicsState graphics;

// Works out the clip rectangle in screen pixels, edges included. It is cut to the screen even for
// a clipping viewport that reaches beyond it. Call it after any change to the viewport or the
// mode's size.
void update_clip() {
    GraphicsState& g = graphics;
    if (!g.view.clip)
        g.clip = {0, 0, g.width - 1, g.height - 1};
    else
        g.clip = {std::max(g.view.left, 0), std::max(g.view.top, 0), std::min(g.view.right, g.width - 1),
                  std::min(g.view.bottom, g.height - 1)};
}

void detectgraph(int& driver, int& mode) {
    driver = graphics_state().detected_driver;
    mode = graphics_state().detected_mode;
}

void initgraph(int& driver, int& mode, const std::string& /*path*/) {
    GraphicsState& g = graphics_state();
    // Both arguments are references, so with DETECT the caller's own variables receive the
    // detected driver and mode.
    if (driver == DETECT) detectgraph(driver, mode);
    if (g.initgraph_failure != 0) {
        set_result(g.initgraph_failure);
        // Cleared as it is used, so just one call fails; the following initgraph goes through the
        // normal steps.
        g.initgraph_failure = 0;
        return;
    }
    const ModeInfo* m = find_mode(driver, mode);
    if (!m) {
        set_result(known_driver(driver) ? grInvalidMode : grInvalidDriver);
        return;
    }
    open_mode(*m);
    std::string error;
    if (!host_open_display(m->width, m->height, error)) {
        // The state was already marked open by open_mode, so a display that fails to open is
        // undone here. closegraph leaves the result alone, and the code is set after it.
        closegraph();
        set_result(grNotDetected);
        return;
    }
    console_home();
    set_result(grOk);
}

// The host display is closed only if graphics were open, so a repeated call does not close it
// twice. Size, pages and palette stay in the framebuffer, and the generation moves on each time.
void closegraph() {
    if (graphics_state().open) host_close_display();
    graphics_state().open = false;
    graphics_state().display_class = 5;
    Framebuffer& fb = framebuffer();
    fb.open = false;
    ++fb.generation;
}

void restorecrtmode() { closegraph(); }

// Hands the code over once: a second call returns grOk, so a caller that wants both the code and
// its message must keep the value.
int graphresult() {
    int r = graphics_state().result;
    graphics_state().result = grOk;
    return r;
}

std::string grapherrormsg(int code) {
    switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "Graphics are not open";
    case grNotDetected: return "No graphics adapter found";
    case grFileNotFound: return "Graphics driver not found";
    case grInvalidDriver: return "Unknown graphics driver";
    case grNoLoadMem: return "Not enough memory for the graphics driver";
    case grNoScanMem: return "Not enough memory to fill";
    case grNoFloodMem: return "Not enough memory to flood fill";
    case grFontNotFound: return "Font not found";
    case grNoFontMem: return "Not enough memory for the font";
    case grInvalidMode: return "Mode not supported by this driver";
    case grError: return "Graphics operation failed";
    case grIOerror: return "Graphics input or output failed";
    case grInvalidFont: return "Damaged font";
    case grInvalidFontNum: return "Unknown font number";
    default: return "Unknown graphics error";
    }
}

// The pair is not checked here. One that is missing from the mode table shows up later, as an
// error from initgraph called with DETECT.
void set_detected_driver(int driver, int mode) {
    graphics_state().detected_driver = driver;
    graphics_state().detected_mode = mode;
}

void set_initgraph_failure(int code) { graphics_state().initgraph_failure = code; }

void set_image_limit(std::size_t bytes) { graphics_state().image_limit = bytes; }

void reset_graphics() {
    picture_device_reset();
    graphics_state() = GraphicsState{};
    Framebuffer& fb = framebuffer();
    // The count is carried across the fresh Framebuffer and raised by one, so that the reset
    // itself counts as a change instead of starting the numbers again.
    std::uint64_t generation = fb.generation;
    fb = Framebuffer{};
    fb.generation = generation + 1;
}

// While the picture device is active its own limits are reported in place of the mode's, and
// setviewport checks against them too.
int getmaxx() { return picture_device_active() ? picture_max_x() : graphics_state().width - 1; }
int getmaxy() { return picture_device_active() ? picture_max_y() : graphics_state().height - 1; }
int getmaxcolor() { return graphics_state().max_colour; }
int display_class() { return graphics_state().open ? graphics_state().display_class : 5; }

void getaspectratio(int& xasp, int& yasp) {
    xasp = graphics_state().x_aspect;
    yasp = graphics_state().y_aspect;
}

void setcolor(int colour) { graphics_state().colour = colour; }
int getcolor() { return graphics_state().colour; }

void setbkcolor(int colour) {
    // Only the low four bits count: 17 selects colour 1. Refreshing the palette then recolours the
    // pixels of colour 0 already drawn, without touching page memory.
    graphics_state().bk_colour = colour & 15;
    update_palette();
}

int getbkcolor() { return graphics_state().bk_colour; }

void setlinestyle(int style, unsigned pattern, int thickness) {
    // The bit patterns of the predefined styles, stepped through from the most significant bit.
    static constexpr std::uint16_t STYLE_BITS[4] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};
    GraphicsState& g = graphics_state();
    // The range check also protects the table lookup below, which is indexed by style.
    if (style < SOLID_LINE || style > USERBIT_LINE || (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
        set_result(grError);
        return;
    }
    g.line = LineSettingsType{style, pattern & 0xFFFFu, thickness};
    // USERBIT_LINE is 4, one past the end of STYLE_BITS, so it takes the caller's pattern instead.
    // For the other styles the given pattern is still recorded in g.line but has no effect on
    // line_pattern.
    g.line_pattern = style == USERBIT_LINE ? static_cast<std::uint16_t>(pattern) : STYLE_BITS[style];
}

void getlinesettings(LineSettingsType& settings) { settings = graphics_state().line; }

void setfillstyle(int pattern, int colour) {
    if (pattern < EMPTY_FILL || pattern > USER_FILL) {
        set_result(grError);
        return;
    }
    graphics_state().fill = FillSettingsType{pattern, colour};
}

void setfillpattern(const std::uint8_t pattern[8], int colour) {
    // The eight rows are copied, so the caller may reuse its array afterwards.
    std::copy(pattern, pattern + 8, graphics_state().user_fill.begin());
    graphics_state().fill = FillSettingsType{USER_FILL, colour};
}

void getfillsettings(FillSettingsType& settings) { settings = graphics_state().fill; }

// Any value other than XOR_PUT, OR_PUT for instance, falls back to COPY_PUT.
void setwritemode(int mode) { graphics_state().write_mode = mode == XOR_PUT ? XOR_PUT : COPY_PUT; }

void gettextsettings(TextSettingsType& settings) { settings = TextSettingsType{}; }

void setviewport(int x1, int y1, int x2, int y2, bool clip) {
    GraphicsState& g = graphics_state();
    // Equal edges are allowed and give a viewport one pixel wide or high. A rejected rectangle
    // leaves the viewport, the clip and the current position as they were.
    if (x1 < 0 || y1 < 0 || x2 > getmaxx() || y2 > getmaxy() || x1 > x2 || y1 > y2) {
        set_result(grError);
        return;
    }
    g.view = ViewPortType{x1, y1, x2, y2, clip};
    update_clip();
    g.cp_x = 0;
    g.cp_y = 0;
}

void getviewsettings(ViewPortType& viewport) { viewport = graphics_state().view; }

void clearviewport() {
    GraphicsState& g = graphics_state();
    if (picture_device_active()) {
        picture_clear();
    } else if (g.open) {
        std::uint8_t* pixels = active_pixels();
        // The viewport is cut to the screen here whatever its clip flag says, so the fill stays
        // within the page.
        for (int y = std::max(g.view.top, 0); y <= std::min(g.view.bottom, g.height - 1); ++y) {
            int left = std::max(g.view.left, 0), right = std::min(g.view.right, g.width - 1);
            // Without this test a row with left beyond right would give std::fill a reversed
            // range. The + 1 is there because right is included but the end of the range is not.
            if (left <= right) std::fill(pixels + y * g.width + left, pixels + y * g.width + right + 1, 0);
        }
        visual_touched();
    }
    g.cp_x = 0;
    g.cp_y = 0;
}

void cleardevice() {
    GraphicsState& g = graphics_state();
    if (picture_device_active()) {
        picture_clear();
    } else if (g.open) {
        // Runs over the whole page, whatever the viewport.
        std::fill(framebuffer().pages[framebuffer().active_page].begin(), framebuffer().pages[framebuffer().active_page].end(), 0);
        visual_touched();
    }
    g.cp_x = 0;
    g.cp_y = 0;
}

namespace {

// A page of colour 0 the first time it is drawn on or shown.
void make_page(Framebuffer& fb, int page) {
    // A page that already has the right size keeps its picture; one left empty by open_mode is
    // filled with zeros. With graphics closed nothing is allocated.
    const auto size = static_cast<std::size_t>(fb.width) * fb.height;
    if (fb.open && fb.pages[page].size() != size) fb.pages[page].assign(size, 0);
}

}  // namespace

void setactivepage(int page) {
    if (page != 0 && page != 1) return set_result(grError);
    // The page gets its memory before it becomes active, so drawing never meets an empty page
    // while graphics are open.
    make_page(framebuffer(), page);
    framebuffer().active_page = page;
}

void setvisualpage(int page) {
    Framebuffer& fb = framebuffer();
    if (page != 0 && page != 1) {
        set_result(grError);
        return;
    }
    make_page(fb, page);
    // Counted only for a real switch; choosing the page already shown is no change.
    if (fb.visual_page != page) ++fb.generation;
    fb.visual_page = page;
}

// Takes any position, even one off the screen, without setting an error.
void moveto(int x, int y) {
    graphics_state().cp_x = x;
    graphics_state().cp_y = y;
}

void moverel(int dx, int dy) { moveto(getx() + dx, gety() + dy); }
int getx() { return graphics_state().cp_x; }
int gety() { return graphics_state().cp_y; }

}  // namespace platform
