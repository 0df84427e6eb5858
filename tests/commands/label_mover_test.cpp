#include "commands/label_mover.h"

#include <gtest/gtest.h>

#include <string>

#include "commands/ui_fixture.h"
#include "shell/startup.h"
#include "support/headless_run.h"

namespace {

struct LabelAt {
    int x, y;
};

void set_labels(std::initializer_list<std::pair<LabelAt, const char*>> labels) {
    auto& g = document::graph;
    int i = 0;
    for (const auto& [at, name] : labels) {
        ++i;
        g.layers[i].label_x = static_cast<std::int16_t>(at.x);
        g.layers[i].label_y = static_cast<std::int16_t>(at.y);
        g.layers[i].name = name;
        g.layers[i].color = static_cast<std::int16_t>(i + 1);
    }
    g.layer_count = static_cast<std::int16_t>(i);
}

void run_keys(const std::string& script) {
    test_support::run_headless(script, [] {
        render_test::open_screen();
        commands::move_labels_by_keys();
        render_test::drain_keys();
    });
}

LabelAt label(int i) { return {document::graph.layers[i].label_x, document::graph.layers[i].label_y}; }

}  // namespace

TEST(LabelAtPointer, LastLayerWhoseBoxHoldsThePointer) {
    // "ab" is 16 pixels wide; the box reaches one pixel past the name and one text line down.
    set_labels({{{10, 30}, "ab"}, {{20, 34}, "cd"}, {{300, 200}, ""}});
    struct Case {
        int x, y, layer;
    };
    const Case cases[] = {
        {10, 30, 1}, {9, 30, 0},  {10, 29, 0},  {27, 33, 1}, {28, 33, 0}, {20, 34, 2},
        {27, 38, 2}, {37, 42, 2}, {38, 42, 0}, {37, 43, 0}, {300, 200, 3}, {301, 208, 3}, {302, 200, 0},
    };
    for (const Case& c : cases) {
        ui::pointer.pointer_x = static_cast<std::uint16_t>(c.x);
        ui::pointer.pointer_y = static_cast<std::uint16_t>(c.y);
        EXPECT_EQ(commands::label_at_pointer(), c.layer) << c.x << "," << c.y;
    }
}

TEST(MoveLabelsByKeys, StepsStopShortOfTheEdges) {
    commands::label_mover.label_step = 10;
    set_labels({{{15, 15}, "name"}});
    run_keys("key Left\nkey Left\nkey Up\nkey Up\nkey Enter\n");
    EXPECT_EQ(label(1).x, 5);
    EXPECT_EQ(label(1).y, 5);
    run_keys("key Space\nkey Left\nkey Left\nkey Left\nkey Left\nkey Left\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\n"
             "key Esc\n");
    EXPECT_EQ(label(1).x, 1);  // never 0
    EXPECT_EQ(label(1).y, 1);
    EXPECT_EQ(commands::label_mover.label_step, 1);
    // right: x + step + width < getmaxx (639), width 32; down: y + step < getmaxy (479)
    set_labels({{{590, 460}, "name"}});
    run_keys("key Space\nkey Right\nkey Right\nkey Down\nkey Down\nkey Enter\n");
    EXPECT_EQ(label(1).x, 600);
    EXPECT_EQ(label(1).y, 470);
    run_keys("key Space\nkey Right\nkey Right\nkey Right\nkey Right\nkey Right\nkey Right\nkey Right\nkey Right\n"
             "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n"
             "key Down\nkey Down\nkey Enter\n");
    EXPECT_EQ(label(1).x, 606);
    EXPECT_EQ(label(1).y, 478);
    commands::label_mover.label_step = 10;
}

TEST(MoveLabelsByKeys, TabGoesThroughTheLabelsAndEnds) {
    commands::label_mover.label_step = 10;
    set_labels({{{100, 100}, "one"}, {{200, 100}, "two"}, {{300, 100}, "three"}});
    // Tab after the last label ends the mover: the keys after it are not its own.
    run_keys("key Right\nkey Tab\nkey Down\nkey Tab\nkey Tab\nkey Left\n");
    EXPECT_EQ(label(1).x, 110);
    EXPECT_EQ(label(2).y, 110);
    EXPECT_EQ(label(3).x, 300);
    // On screen: the moved label is drawn in its colour and no frame is left.
    bool drawn = false, framed = false;
    set_labels({{{100, 100}, "one"}, {{200, 100}, "two"}});
    test_support::run_headless("key Down\nkey Enter\n", [&] {
        render_test::open_screen();
        commands::move_labels_by_keys();
        for (int x = 100; x < 124; ++x)
            for (int y = 110; y < 118; ++y) drawn = drawn || platform::getpixel(x, y) == 2;
        for (int x = 99; x <= 125; ++x)
            for (int y : {99, 109}) framed = framed || platform::getpixel(x, y) == 1;
        render_test::drain_keys();
    });
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(framed);
}

TEST(DragLabel, LabelGoesWhereTheButtonComesUp) {
    set_labels({{{10, 30}, "ab"}, {{14, 32}, "cd"}});
    int dragged = -1;
    test_support::run_headless("move 16 34\ndown\nmove 200 150\nup\n", [&] {
        render_test::open_screen();
        while (!ui::pointer_button_down()) ui::await_input();
        dragged = commands::label_at_pointer();
        commands::drag_label(dragged);
        render_test::drain_keys();
    });
    EXPECT_EQ(dragged, 2);  // the overlapping label of the higher layer
    EXPECT_EQ(label(2).x, 200);
    EXPECT_EQ(label(2).y, 150);
    EXPECT_EQ(label(1).x, 10);
}

// The labels through the real program: Tab moves them by keys, a button
// going down on a label drags it.
TEST(LabelCommands, TabAndDragFromTheMainLoop) {
    // over a drawn picture, which shows the label where it was first
    render_test::run_program("key d\nkey Tab\nkey Right\nkey Down\nkey Down\nkey Enter\n");
    EXPECT_EQ(label(1).x, 20);
    EXPECT_EQ(label(1).y, 50);
    // "Layer One" (72 pixels) in colour 1 at its new place, nothing left at the old one
    EXPECT_GT(test_support::count_colour(20, 50, 92, 57, 1), 20);
    EXPECT_EQ(test_support::count_colour(10, 30, 19, 37, 1), 0);

    render_test::run_program("key d\nmove 14 33\ndown\nmove 200 150\nup\n");
    EXPECT_EQ(label(1).x, 200);
    EXPECT_EQ(label(1).y, 150);
    EXPECT_GT(test_support::count_colour(200, 150, 272, 157, 1), 20);
    EXPECT_EQ(test_support::count_colour(10, 30, 82, 37, 1), 0);
}

TEST(DragLabel, PointerEndsOnTheLabelInTheNarrowMode) {
    // In the 320-wide mode the driver counts 640 across: placing the pointer
    // takes twice the screen x, reading it gives screen pixels again.
    set_labels({{{10, 30}, "ab"}});
    int pointer_x = -1, pointer_y = -1;
    test_support::run_headless("move 12 32\ndown\nmove 100 80\nup\n", [&] {
        render_test::open_screen(platform::CGA, platform::CGAC1);
        while (!ui::pointer_button_down()) ui::await_input();
        commands::drag_label(commands::label_at_pointer());
        ui::read_pointer();
        pointer_x = ui::pointer.pointer_x;
        pointer_y = ui::pointer.pointer_y;
        render_test::drain_keys();
    });
    EXPECT_EQ(label(1).x, 100);
    EXPECT_EQ(label(1).y, 80);
    EXPECT_EQ(pointer_x, 100);
    EXPECT_EQ(pointer_y, 80);
}
