// Text in the 8x8 font: glyphs at a position, drawn transparently in the
// current colour, the current position after outtext, textwidth, the
// console's opaque cells and scrolling.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include "platform/font8x8.h"
#include "platform/graphics_fixture.h"

namespace {

using namespace platform;
using graphics_test::lit_pixels;
using graphics_test::picture;
using Rows = std::vector<std::string>;

using TextTest = graphics_test::VgaTest;

const Rows LETTER_A = {"..aa....", ".aaaa...", "aa..aa..", "aa..aa..", "aaaaaa..", "aa..aa..", "aa..aa..", "........"};

TEST_F(TextTest, GlyphAtAPositionInTheCurrentColour) {
    setcolor(10);
    outtextxy(3, 2, "A");
    EXPECT_EQ(picture(3, 2, 10, 9), LETTER_A);
    EXPECT_EQ(lit_pixels(), 28);
    EXPECT_EQ(getx(), 0);  // outtextxy leaves the current position
}

TEST_F(TextTest, TextIsTransparent) {
    setfillstyle(SOLID_FILL, 1);
    bar(0, 0, 7, 7);
    setcolor(10);
    outtextxy(0, 0, "A");
    Rows expected = LETTER_A;
    for (std::string& row : expected)
        for (char& c : row)
            if (c == '.') c = '1';
    EXPECT_EQ(picture(0, 0, 7, 7), expected);
}

TEST_F(TextTest, OuttextMovesTheCurrentPositionAndIsViewportRelative) {
    setviewport(20, 10, 200, 100, true);
    moveto(5, 4);
    setcolor(10);
    outtext("AA");
    EXPECT_EQ(getx(), 21);
    EXPECT_EQ(gety(), 4);
    setviewport(0, 0, getmaxx(), getmaxy(), false);
    EXPECT_EQ(picture(25, 14, 32, 21), LETTER_A);
    EXPECT_EQ(picture(33, 14, 40, 21), LETTER_A);
}

TEST_F(TextTest, WidthAndHeight) {
    EXPECT_EQ(textwidth(""), 0);
    EXPECT_EQ(textwidth("x"), 8);
    EXPECT_EQ(textwidth("Draw"), 32);
    EXPECT_EQ(textheight("Draw"), 8);
    TextSettingsType t;
    gettextsettings(t);
    EXPECT_EQ(t.charsize, 1);
}

TEST_F(TextTest, ClippedAtTheViewport) {
    setviewport(0, 0, 3, 100, true);
    setcolor(10);
    outtextxy(0, 0, "A");
    setviewport(0, 0, getmaxx(), getmaxy(), false);
    EXPECT_EQ(picture(0, 0, 7, 1), (Rows{"..aa....", ".aaa...."}));
}

TEST(FontTest, TheCharactersTheProgramShowsHaveGlyphs) {
    auto blank = [](unsigned char c) {
        const std::uint8_t* rows = glyph_rows(c);
        for (int r = 0; r < 8; ++r)
            if (rows[r]) return false;
        return true;
    };
    EXPECT_TRUE(blank(' '));
    for (int c = 0x21; c <= 0x7E; ++c) EXPECT_FALSE(blank(static_cast<unsigned char>(c))) << c;
    for (unsigned char c : {0x11, 0x18, 0x19, 0x1A, 0x1F, 0xD9, 0xF9, 0xFD}) EXPECT_FALSE(blank(c)) << int(c);
    EXPECT_TRUE(blank(0x01));  // no glyph drawn for it
}

TEST(FontTest, ArrowsPointTheirWay) {
    // The up arrow is widest near the top, the down arrow near the bottom.
    auto width = [](std::uint8_t row) { return __builtin_popcount(row); };
    EXPECT_GT(width(glyph_rows(0x18)[2]), width(glyph_rows(0x18)[5]));
    EXPECT_GT(width(glyph_rows(0x19)[4]), width(glyph_rows(0x19)[1]));
    // The left-pointing triangle has its point at the left.
    EXPECT_EQ(glyph_rows(0x11)[3] & 0x80, 0x80);
    EXPECT_EQ(glyph_rows(0x11)[0] & 0x80, 0);
}

TEST_F(TextTest, ConsoleCellsAreOpaqueAndScrollUp) {
    setfillstyle(SOLID_FILL, 1);
    bar(0, 0, 15, 15);
    console_cell(0, 8, 'A', 10);
    EXPECT_EQ(picture(0, 8, 7, 15), LETTER_A);  // the cell's 0 bits paint colour 0
    scroll_screen_up(8);
    EXPECT_EQ(picture(0, 0, 7, 7), LETTER_A);
    EXPECT_EQ(picture(0, 472, 3, 479), Rows(8, "...."));
}

}  // namespace
