/*
 * Draws layer labels on a prepared screen and reads pixels back to check each label's text colour,
 * its blanked box and the frame put round it.
 */
#include "render/legend.h"

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace {

class Legend : public render_test::Picture {
protected:
    // Counts pixels of one colour in a rectangle whose four edges are all included.
    static int count_in(int left, int top, int right, int bottom, int colour) {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) n += platform::getpixel(x, y) == colour;
        return n;
    }
};

TEST_F(Legend, EachLabelIsItsNameInItsColourOverABlankBox) {
    auto& g = document::graph;
    g.layer_count = 2;
    g.layers[2] = g.layers[1];
    g.layers[2].name = "Second";
    g.layers[2].color = 4;
    g.layers[2].label_x = 100;
    g.layers[2].label_y = 200;
    // A ground of colour 7 makes the blanking visible, since on an empty screen a blanked box
    // would look like an untouched one.
    platform::setfillstyle(platform::SOLID_FILL, 7);
    platform::bar(0, 0, 300, 300);
    render::draw_labels();
    // "Layer One" at (10, 30): 9 characters, box (9, 29)-(83, 38).
    const auto box = render::label_box(1);
    EXPECT_EQ(box.left, 9);
    EXPECT_EQ(box.top, 29);
    EXPECT_EQ(box.right, 10 + 72 + 1);
    EXPECT_EQ(box.bottom, 38);
    EXPECT_GT(count_in(10, 30, 81, 37, 1), 20);
    EXPECT_EQ(count_in(9, 29, 83, 38, 7), 0) << "the box is blanked";
    EXPECT_EQ(platform::getpixel(8, 29), 7) << "nothing outside the box";
    EXPECT_EQ(platform::getpixel(84, 38), 7);
    // "Second" is 6 * 8 = 48 pixels wide, from 100 to 147.
    EXPECT_GT(count_in(100, 200, 147, 207, 4), 10);
    EXPECT_EQ(count_in(100, 200, 147, 207, 1), 0);
}

TEST_F(Legend, FramingMarksAndUnmarksTheBox) {
    render::draw_labels();
    render::frame_label(1, 1);
    EXPECT_EQ(platform::getpixel(9, 29), 1);
    EXPECT_EQ(platform::getpixel(83, 38), 1);
    EXPECT_EQ(platform::getpixel(50, 38), 1);
    // Framing in colour 0 erases the frame again.
    render::frame_label(1, 0);
    EXPECT_EQ(platform::getpixel(50, 38), 0);
}

}  // namespace
