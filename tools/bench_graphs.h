// The graphs of the whole-job benchmark: the surface sin(x*y) + x^2 over
// -2..2 with 150 points a row in a turned view, as a wire frame (MESH150),
// drawn solid (MESH150S) and moving over 400 frames (MESHRUN, long enough to
// be interrupted); and the same wire and solid with 300 and 1000 points a
// row. Shared by tools/make_bench_graphs.cpp and bench/.
#pragma once

#include <cmath>
#include <string>

#include "example_graphs.h"
#include "files/graph_file.h"

namespace examples {

struct BenchGraph {
    const char* name;
    bool solid;
    const char* z_text;
    int frames;
    int points = 150;  // a row
};

inline constexpr BenchGraph BENCH_GRAPHS[] = {
    {"MESH150", false, "sin(x*y)+x^2", 0},
    {"MESH150S", true, "sin(x*y)+x^2", 0},
    {"MESHRUN", false, "sin(x*y-t)+x^2", 400},
    {"MESH300", false, "sin(x*y)+x^2", 0, 300},
    {"MESH300S", true, "sin(x*y)+x^2", 0, 300},
    {"MESH1000", false, "sin(x*y)+x^2", 0, 1000},
    {"MESH1000S", true, "sin(x*y)+x^2", 0, 1000},
};

// Leaves the graph in document::graph, with points a row (the pictures test
// draws the solid one at other sizes too).
inline void build_bench_graph(const BenchGraph& g, int points = 150) {
    using namespace detail;
    start("sin(x*y)+x^2");
    name_first("mesh", 11);
    set_axis(0, document::AXIS_X, -2, 2, points);
    set_axis(0, document::AXIS_Y, -2, 2, points);
    set_texts(1, "x", "y", g.z_text);
    graph.solid = g.solid;
    graph.axes_mode = 3;
    graph.view_zoom = 0.6;
    view(TURN_37, TILT_53);
    graph.frame_count = static_cast<std::int16_t>(g.frames);
    graph.t_start = 0;
    graph.t_stop = 10;
    graph.final_view = graph.view_matrix;
    graph.final_zoom = graph.view_zoom;
}

// The file of g in folder; false when it could not be written. Graphs of
// more points than 150 a row end x and y where a step of three decimals
// (what the file keeps) walks exactly that many points from -2.
inline bool write_bench_graph(const BenchGraph& g, const std::string& folder) {
    build_bench_graph(g, g.points);
    if (g.points != 150) {
        const double step = std::round(4000.0 / (g.points - 1)) / 1000;
        for (int axis : {document::AXIS_X, document::AXIS_Y})
            detail::set_axis(0, axis, -2, -2 + step * (g.points - 1), g.points);
    }
    return files::write_graph_file(folder + "/" + files::graph_file_name(g.name), document::graph);
}

}  // namespace examples
