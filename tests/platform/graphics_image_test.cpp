// Image blocks: their size and layout, the round trip through getimage and
// putimage with each operator in every display class, clipping, and the
// image limit.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics_fixture.h"

namespace {

using namespace platform;
using graphics_test::open_mode;
using graphics_test::pixel;

struct Mode {
    int driver, mode, max_colour;
};
// One mode for each open display class, at 2, 1, 4, 4 and 1 bits a pixel. max_colour has all bits
// of a pixel set, so bitwise results stay in range.
const Mode MODES[] = {{CGA, CGAC1, 3}, {CGA, CGAHi, 1}, {EGA, EGAHi, 15}, {VGA, VGAHi, 15}, {HercMono, HercMonoHi, 1}};

struct ImageTest : ::testing::Test {
    void TearDown() override { reset_graphics(); }
};

// getimage gets a bare pointer and no length, so imagesize must size the buffer first. A refused
// size of 0 would leave it empty.
std::vector<std::uint8_t> take(int x1, int y1, int x2, int y2) {
    std::vector<std::uint8_t> block(imagesize(x1, y1, x2, y2));
    getimage(x1, y1, x2, y2, block.data());
    return block;
}

// A rectangle of 13 x 5 pixels whose colours run through every colour of the mode.
void paint_source(int x0, int y0, int max_colour, int seed) {
    // 7 shares no factor with 2, 4 or 16, so neighbours in a row differ: with 16 colours and seed
    // 0 the top row starts 0, 7, 14, 5.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) putpixel(x0 + x, y0 + y, (x * 7 + y * 3 + seed) % (max_colour + 1));
}

TEST_F(ImageTest, SizesAtEachDepth) {
    struct SizeCase {
        int driver, mode, x1, y1, x2, y2;
        std::size_t bytes;
    };
    // Each size is 4 header bytes plus the rows, each rounded up to whole bytes. In CGAHi 9 pixels
    // at 1 bit take 2 bytes, so two rows give 4 + 2 * 2 = 8.
    const SizeCase cases[] = {
        {VGA, VGAHi, 0, 0, 0, 0, 5},           {VGA, VGAHi, 0, 0, 9, 9, 4 + 10 * 5},
        {VGA, VGAHi, 9, 9, 0, 0, 4 + 10 * 5},  {VGA, VGAHi, 0, 0, 639, 479, 4 + 480 * 320},
        {CGA, CGAHi, 0, 0, 639, 199, 16004},   {CGA, CGAHi, 0, 0, 8, 1, 4 + 2 * 2},
        {CGA, CGAC1, 0, 0, 319, 199, 16004},   {CGA, CGAC1, 0, 0, 4, 0, 4 + 2},
        {HercMono, HercMonoHi, 0, 0, 719, 347, 4 + 348 * 90}, {EGA, EGAHi, 0, 0, 2, 0, 4 + 2},
    };
    for (const SizeCase& c : cases) {
        open_mode(c.driver, c.mode);
        EXPECT_EQ(imagesize(c.x1, c.y1, c.x2, c.y2), c.bytes) << c.driver << " " << c.x2;
        EXPECT_EQ(graphresult(), grOk);
    }
}

TEST_F(ImageTest, LayoutOfABlock) {
    open_mode(VGA, VGAHi);
    putpixel(0, 0, 3);
    putpixel(1, 0, 12);
    putpixel(2, 0, 5);
    // The header is width - 1 and height - 1 as 16-bit words, low byte first. Pixels fill a byte
    // from its high bits: 3 and 12 make 0x3C, 5 makes 0x50.
    EXPECT_EQ(take(0, 0, 2, 0), (std::vector<std::uint8_t>{2, 0, 0, 0, 0x3C, 0x50}));
    open_mode(CGA, CGAHi);
    for (int x = 0; x < 9; x += 2) putpixel(x, 1, 1);
    EXPECT_EQ(take(0, 0, 8, 1), (std::vector<std::uint8_t>{8, 0, 1, 0, 0, 0, 0xAA, 0x80}));
    open_mode(CGA, CGAC1);
    putpixel(0, 0, 1);
    putpixel(1, 0, 2);
    putpixel(2, 0, 3);
    putpixel(4, 0, 2);
    // At two bits each, 1, 2, 3, 0 are 01 10 11 00, which is 0x6C.
    EXPECT_EQ(take(0, 0, 4, 0), (std::vector<std::uint8_t>{4, 0, 0, 0, 0x6C, 0x80}));
    EXPECT_EQ(image_block_size(take(0, 0, 4, 0).data()), 6u);
}

// Source at (0, 0), destination painted differently at (40, 20); each
// operator combines them pixel by pixel.
TEST_F(ImageTest, RoundTripWithEachOperatorInEveryClass) {
    struct OpCase {
        int op;
        int (*combine)(int dst, int src, int max);
    };
    const OpCase ops[] = {
        {COPY_PUT, [](int, int s, int) { return s; }},
        {XOR_PUT, [](int d, int s, int) { return d ^ s; }},
        {OR_PUT, [](int d, int s, int) { return d | s; }},
        {AND_PUT, [](int d, int s, int) { return d & s; }},
        {NOT_PUT, [](int, int s, int m) { return m - s; }},
    };
    for (const Mode& m : MODES) {
        for (const OpCase& op : ops) {
            // Reopening the mode blanks the screen, so no operator sees the result of the one
            // before. Seed 5 is not a multiple of 2, 4 or 16, so source and destination differ at
            // each pixel.
            open_mode(m.driver, m.mode);
            paint_source(0, 0, m.max_colour, 0);
            paint_source(40, 20, m.max_colour, 5);
            std::vector<int> src, dst;
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 13; ++x) {
                    // Both sides are recorded before putimage, which overwrites the destination.
                    src.push_back(pixel(x, y));
                    dst.push_back(pixel(40 + x, 20 + y));
                }
            std::vector<std::uint8_t> block = take(0, 0, 12, 4);
            putimage(40, 20, block.data(), op.op);
            for (int i = 0; i < 65; ++i)
                ASSERT_EQ(pixel(40 + i % 13, 20 + i / 13), op.combine(dst[i], src[i], m.max_colour))
                    << "driver " << m.driver << " op " << op.op << " pixel " << i;
            EXPECT_EQ(pixel(53, 20) + pixel(39, 20) + pixel(40, 25), 0);  // nothing beside it
        }
    }
}

TEST_F(ImageTest, WholeScreenComesBackUnchanged) {
    for (const Mode& m : MODES) {
        open_mode(m.driver, m.mode);
        setcolor(m.max_colour);
        for (int i = 0; i < 40; ++i) line(i * 17, 0, getmaxx() - i * 5, getmaxy());
        // This has to be a copy, since cleardevice and putimage change the page itself.
        const auto before = framebuffer().pages[0];
        std::vector<std::uint8_t> block = take(0, 0, getmaxx(), getmaxy());
        cleardevice();
        putimage(0, 0, block.data(), COPY_PUT);
        EXPECT_EQ(framebuffer().pages[0], before) << m.driver;
    }
}

TEST_F(ImageTest, ViewportRelativeAndClipped) {
    open_mode(VGA, VGAHi);
    paint_source(100, 100, 15, 1);
    setviewport(100, 100, 200, 200, true);
    std::vector<std::uint8_t> block = take(0, 0, 12, 4);
    setviewport(0, 0, getmaxx(), getmaxy(), false);
    EXPECT_EQ(block, take(100, 100, 112, 104));
    cleardevice();
    putimage(634, 477, block.data(), COPY_PUT);  // runs off the right and bottom
    putimage(-6, -2, block.data(), COPY_PUT);    // and off the left and top
    // Block column 5, row 2 lands on the last screen pixel (634 + 5, 477 + 2): 42 % 16 = 10. At
    // the other corner column 6, row 2 lands on (0, 0): 49 % 16 = 1.
    EXPECT_EQ(pixel(639, 479), (5 * 7 + 2 * 3 + 1) % 16);
    EXPECT_EQ(pixel(0, 0), (6 * 7 + 2 * 3 + 1) % 16);
    setviewport(10, 10, 12, 12, true);
    // The block starts at screen (9, 9), one pixel outside the viewport. Its corner pixel is
    // colour 1, so a 0 there shows that it was clipped.
    putimage(-1, -1, block.data(), COPY_PUT);
    setviewport(0, 0, getmaxx(), getmaxy(), false);
    EXPECT_EQ(pixel(9, 9), 0);
    EXPECT_EQ(pixel(13, 10), 0);
    EXPECT_EQ(pixel(10, 10), (1 * 7 + 1 * 3 + 1) % 16);
}

TEST_F(ImageTest, OffScreenPixelsReadAsColourZero) {
    open_mode(VGA, VGAHi);
    setfillstyle(SOLID_FILL, 15);
    bar(0, 0, getmaxx(), getmaxy());
    // The column at x = -1 still takes its place in the block: 0 in the high nibble, then 15,
    // gives 0x0F.
    std::vector<std::uint8_t> block = take(-1, 0, 0, 0);
    EXPECT_EQ(block, (std::vector<std::uint8_t>{1, 0, 0, 0, 0x0F}));
}

TEST_F(ImageTest, LimitRefusesLargeBlocks) {
    open_mode(VGA, VGAHi);
    set_image_limit(65535);
    EXPECT_EQ(imagesize(0, 0, getmaxx(), getmaxy()), 0u);
    EXPECT_EQ(graphresult(), grError);
    EXPECT_EQ(graphresult(), grOk);
    // One more row makes 4 + 205 * 320 = 65604, above 65535, so row 204 is where the refusal
    // begins. A limit of 0 means no limit.
    EXPECT_EQ(imagesize(0, 0, getmaxx(), 203), 4u + 204 * 320);  // 65284 bytes still fit
    EXPECT_EQ(imagesize(0, 0, getmaxx(), 204), 0u);
    set_image_limit(0);
    EXPECT_EQ(imagesize(0, 0, getmaxx(), getmaxy()), 4u + 480 * 320);
}

}  // namespace
