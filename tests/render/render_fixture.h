// A fresh picture for drawing tests: headless host, VGA graphics, the graph
// and view reset, scale 60 about the screen centre, empty display list.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "document/graph_document.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "render/display_list.h"
#include "render/frame_loop.h"
#include "render/view.h"

namespace render_test {

// A drawing test never waits for input: an idle moment is a fault.
inline void idle_is_a_fault() { ADD_FAILURE() << "the program waited for input"; }

// Graphics, graph, view and projection at their start, on the host as it is.
inline void open_graph(int driver = platform::VGA, int mode = platform::VGAHi) {
    platform::heap_unit_reset();
    platform::sound_unit_reset();
    platform::reset_graphics();
    platform::initgraph(driver, mode, "");
    document::graph = document::GraphDocument{};
    document::reset_graph();
    render::view_unit_reset();
    render::view_reset();
    render::projection_setup();
    render::frame_loop_reset();
}

inline void open_picture(int driver = platform::VGA, int mode = platform::VGAHi) {
    platform::host_unit_reset();
    std::string error;
    platform::headless_start("", error);
    platform::set_script_end_handler(idle_is_a_fault);
    open_graph(driver, mode);
}

inline void close_picture() {
    render::free_display_list();
    platform::reset_graphics();
    platform::host_unit_reset();
}

// The items of the display list from the farthest on.
inline std::vector<render::DisplayItem> listed_items() { return render::listed_items(); }

// The common domain as the 3 x 3 grid -1, 0, 1 in x and y.
inline void use_small_common_grid() {
    auto& g = document::graph;
    for (int axis : {1, 2}) {
        g.domain_min[0][axis] = -1;
        g.domain_max[0][axis] = 1;
        g.domain_step[0][axis] = 1;
        g.domain_subdivisions[0][axis] = 3;
    }
}

class Picture : public testing::Test {
protected:
    void SetUp() override { open_picture(); }
    void TearDown() override { close_picture(); }
};

}  // namespace render_test
