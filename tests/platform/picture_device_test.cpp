// The picture device: each primitive kept as one shape in picture units,
// lines that go on joined into one path, the screen laid out in the picture
// as the window shows it, and the framebuffer untouched while it is open.
#include "platform/picture_device.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/graphics_fixture.h"

namespace {

using platform::ShapeKind;

// Draws with the ordinary graphics calls while the picture device is open and checks the shapes
// recorded in place of pixels. Shapes refer to point and text lists shared by the whole recording,
// and neighbouring calls with matching settings can merge into one shape. Opening fits the current
// 640 by 480 screen into the picture, so the fixture sets that mode first. Closing hands over the
// recording and gives drawing, viewport and position back to the screen.
struct Drawn {
    ShapeKind kind;
    std::uint32_t count;  // points
    bool filled, stroked, closed;
};

// Takes a snapshot of the live recording, so it has to be called before cleardevice empties it.
// Colours, widths and coordinates are left out and checked separately.
std::vector<Drawn> drawn() {
    std::vector<Drawn> out;
    for (const platform::PictureShape& s : platform::picture_recording().shapes)
        out.push_back({s.kind, s.count, s.filled, s.stroked, s.closed});
    return out;
}

bool same(const std::vector<Drawn>& a, const std::vector<Drawn>& b) {
    // With both end iterators given, std::equal also compares the lengths, so a missing or surplus
    // shape counts as a difference instead of running past the shorter list.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Drawn& x, const Drawn& y) {
        return x.kind == y.kind && x.count == y.count && x.filled == y.filled && x.stroked == y.stroked &&
               x.closed == y.closed;
    });
}

class PictureDevice : public testing::Test {
protected:
    void SetUp() override { graphics_test::open_mode(platform::VGA, platform::VGAHi); }
    void TearDown() override { platform::reset_graphics(); }
};

TEST_F(PictureDevice, EveryPrimitiveIsOneShapeAndLinesThatGoOnAreOnePath) {
    platform::picture_device_open(640, 480, 1, 1);
    platform::setcolor(14);
    platform::line(10, 10, 20, 10);
    platform::line(20, 10, 20, 30);  // goes on: the same path
    platform::lineto(50, 50);        // from the current position (0, 0): a new path
    platform::setcolor(3);
    // This line begins at (50, 50), exactly where lineto ended, so the colour alone keeps the two
    // from joining.
    platform::line(50, 50, 60, 60);  // another colour: a new path
    // The fifth point repeats the first. The recording drops it and marks the shape closed, which
    // is why four points are expected.
    const platform::PointType quad[5] = {{100, 100}, {140, 100}, {140, 140}, {100, 140}, {100, 100}};
    platform::setfillstyle(platform::SOLID_FILL, 5);
    platform::fillpoly(5, quad);
    platform::rectangle(1, 2, 30, 40);
    // A bar is filled without an outline, the opposite of the rectangle before it.
    platform::bar(5, 5, 9, 9);
    platform::circle(200, 200, 3);
    // A pixel takes two points in the recording, so the merged pair counts 4 and the single pixel
    // in colour 10 counts 2.
    platform::putpixel(300, 300, 9);
    platform::putpixel(302, 300, 9);  // the same colour: the same shape
    platform::putpixel(304, 300, 10);
    platform::outtextxy(8, 470, "title");
    const std::vector<Drawn> expected = {
        {ShapeKind::Path, 3, false, true, false}, {ShapeKind::Path, 2, false, true, false},
        {ShapeKind::Path, 2, false, true, false}, {ShapeKind::Path, 4, true, true, true},
        {ShapeKind::Path, 4, false, true, true},  {ShapeKind::Path, 4, true, false, true},
        {ShapeKind::Circle, 2, false, true, false}, {ShapeKind::Pixels, 4, false, true, false},
        {ShapeKind::Pixels, 2, false, true, false}, {ShapeKind::Text, 2, false, true, false},
    };
    EXPECT_TRUE(same(drawn(), expected));
    const platform::PictureRecording& r = platform::picture_recording();
    EXPECT_EQ(r.shapes[0].stroke, 14);
    EXPECT_EQ(r.shapes[3].fill, 5);
    // The polygon's outline uses the drawing colour 3, independent of its fill colour 5.
    EXPECT_EQ(r.shapes[3].stroke, 3);
    EXPECT_EQ(r.shapes[7].stroke, 9);
    EXPECT_EQ(r.shapes[8].stroke, 10);
    EXPECT_EQ(r.texts.at(r.shapes[9].text), "title");
    // Pixel (10, 10) is drawn at the centre of the picture's pixel.
    EXPECT_FLOAT_EQ(r.points[0].x, 10.5F);
    EXPECT_FLOAT_EQ(r.points[0].y, 10.5F);

    const auto& fb = platform::framebuffer();
    EXPECT_TRUE(std::all_of(fb.pages[0].begin(), fb.pages[0].end(), [](std::uint8_t c) { return c == 0; }))
        << "nothing reaches the screen while the device is open";
    platform::cleardevice();
    EXPECT_TRUE(platform::picture_recording().shapes.empty());
    platform::picture_device_close();
}

TEST_F(PictureDevice, TheScreenIsScaledToFitAndCentred) {
    struct Layout {
        int width, height, grid;
        // These are in drawing pixels, the picture size times the grid. The scale is the smaller
        // of the two ratios to 640 by 480: for 1920 by 1080 that is 2.25, not 3. The screen is
        // then 1440 wide and the spare 480 is split, so x0 is 240. Column 639 falls at 240 +
        // 1437.75, rounded to 1678, and a distance of 3 becomes 6.75, rounded to 7.
        int x0, x639, y479, dx3, text_width_ab, max_x;
    };
    const Layout layouts[] = {
        {640, 480, 1, 0, 639, 479, 3, 16, 639},
        {1920, 1440, 1, 0, 1917, 1437, 9, 48, 1919},
        {1920, 1080, 1, 240, 1678, 1078, 7, 36, 1919},  // 2.25 times, centred across
        {640, 480, 12, 0, 7668, 5748, 36, 192, 7679},    // a vector picture's finer grid
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(std::to_string(l.width) + "x" + std::to_string(l.height) + " on " + std::to_string(l.grid));
        platform::picture_device_open(l.width, l.height, l.grid, 1);
        EXPECT_EQ(platform::picture_x(0), l.x0);
        EXPECT_EQ(platform::picture_x(639), l.x639);
        EXPECT_EQ(platform::picture_y(479), l.y479);
        EXPECT_EQ(platform::picture_dx(3), l.dx3);
        EXPECT_EQ(platform::textwidth("ab"), l.text_width_ab);
        EXPECT_EQ(platform::getmaxx(), l.max_x);
        platform::picture_device_close();
    }
    // With the device closed the mapping is the identity again, and text and screen limits are
    // back to their 640 by 480 values.
    EXPECT_EQ(platform::picture_x(639), 639);
    EXPECT_EQ(platform::picture_dx(3), 3);
    EXPECT_EQ(platform::getmaxx(), 639);
    EXPECT_EQ(platform::textwidth("ab"), 16);
}

TEST_F(PictureDevice, ClosingPutsBackTheViewportAndThePosition) {
    // Viewport and position are set before opening, with values unlike the defaults, so the checks
    // after closing can tell restoring from resetting.
    platform::setviewport(10, 20, 300, 200, platform::CLIP_ON);
    platform::moveto(7, 8);
    platform::picture_device_open(1280, 960, 1, 1);
    // The right edge here is 1279, beyond the 640-wide screen, so the limits must come from the
    // picture for this call to succeed.
    platform::setviewport(0, 0, platform::getmaxx(), platform::getmaxy(), platform::CLIP_OFF);
    EXPECT_EQ(platform::graphresult(), platform::grOk) << "the whole picture is a valid viewport";
    platform::line(0, 0, 1279, 959);
    EXPECT_EQ(platform::picture_recording().points.back().x, 1279.5F);
    // The recording is kept in a local object, so it can still be examined after the device has
    // closed.
    const platform::PictureRecording r = platform::picture_device_close();
    EXPECT_EQ(r.shapes.size(), 1u);
    EXPECT_EQ(r.palette[15], 0xFFFFFFu);
    platform::ViewPortType view;
    platform::getviewsettings(view);
    EXPECT_EQ(view.left, 10);
    EXPECT_EQ(view.bottom, 200);
    EXPECT_TRUE(view.clip);
    EXPECT_EQ(platform::getx(), 7);
    EXPECT_EQ(platform::gety(), 8);
    platform::line(0, 0, 5, 0);
    EXPECT_EQ(platform::getpixel(0, 0), 15) << "drawing goes to the screen again";
}

// On a grid of 12 drawing pixels a unit a drawing pixel's corner is divided
// back to units; a thick line is three thin ones wide.
TEST_F(PictureDevice, AFinerGridGivesUnitsAndWidthsFollowTheLineSettings) {
    platform::picture_device_open(640, 480, 12, 0.5F);
    platform::line(0, 0, 120, 0);
    platform::setlinestyle(platform::DOTTED_LINE, 0, platform::THICK_WIDTH);
    // It starts where the first line ended and in the same colour, so only the changed line
    // settings can separate the two.
    platform::line(120, 0, 120, 240);
    const platform::PictureRecording& r = platform::picture_recording();
    ASSERT_EQ(r.shapes.size(), 2u) << "another line style starts a path";
    // 120 drawing pixels over a grid of 12 give 10 units, with no half added, unlike on a grid of
    // 1.
    EXPECT_FLOAT_EQ(r.points[1].x, 10.0F);
    EXPECT_FLOAT_EQ(r.shapes[0].width, 0.5F);
    // Three times the thin width of 0.5 passed when the device was opened.
    EXPECT_FLOAT_EQ(r.shapes[1].width, 1.5F);
    EXPECT_EQ(r.shapes[1].dash, platform::DOTTED_LINE);
    EXPECT_FLOAT_EQ(r.screen_px, 1.0F);
    platform::picture_device_close();
}

}  // namespace
