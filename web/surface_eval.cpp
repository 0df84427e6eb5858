// The evaluation of the 150 x 150 surface sin(x*y) + x^2 through
// evaluate_layers, timed: built natively and for the browser from the same
// source, so the two are measured side by side. Prints the median time of
// one whole evaluation over the runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "document/graph_document.h"
#include "expr/compiler.h"
#include "layers/layer_chain.h"
#include "platform/math_fault.h"

namespace {

constexpr int POINTS = 150;
constexpr int RUNS = 41;
// Untimed runs first: the browser compiles hot code again, optimised, in
// the background a while after it first runs.
constexpr int WARM_UP_RUNS = 60;

void set_surface() {
    document::reset_graph();
    document::Layer& layer = document::graph.layers[1];
    expr::set_expression(layer.expr[1], "x");
    expr::set_expression(layer.expr[2], "y");
    expr::set_expression(layer.expr[3], "sin(x*y)+x^2");
    document::graph.layer_count = 1;
    platform::clear_math_fault();
}

// One evaluation of the grid over -2..2; the sum of z keeps the work. Kept
// out of main, which the browser build instruments for waits as it does the
// program's loops that poll; the evaluation itself never waits.
[[gnu::noinline]] double evaluate_grid() {
    double sum = 0;
    for (int j = 0; j < POINTS; ++j)
        for (int i = 0; i < POINTS; ++i) {
            Vec3 point{Real(-2.0 + 4.0 * i / (POINTS - 1)), Real(-2.0 + 4.0 * j / (POINTS - 1)), Real(0)};
            Vec3 result;
            bool failed = false;
            layers::evaluate_layers(1, point, Real(0), result, failed);
            if (!failed) sum += static_cast<double>(real_to_ld(result.z));
        }
    return sum;
}

}  // namespace

int main() {
    set_surface();
    std::vector<double> ms;
    double check = 0;
    for (int run = 0; run < WARM_UP_RUNS; ++run) check += evaluate_grid();
    check = 0;
    for (int run = 0; run < RUNS; ++run) {
        const auto start = std::chrono::steady_clock::now();
        check += evaluate_grid();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("surface %dx%d: %.3f ms (median of %d, check %.6g)\n", POINTS, POINTS, ms[RUNS / 2], RUNS, check / RUNS);
    return 0;
}
