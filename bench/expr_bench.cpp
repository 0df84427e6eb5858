// Speed of evaluate_layers over a 20 x 20 grid: a one-layer surface and a
// six-layer chain, each beside the same formulas written directly in C++
// on long double, the floor the evaluator is measured against.
#include <benchmark/benchmark.h>

#include <cmath>

#include "document/graph_document.h"
#include "expr/compiler.h"
#include "expr/evaluator.h"
#include "layers/layer_chain.h"
#include "platform/math_fault.h"

namespace {

constexpr int GRID = 20;

// A layer in short form. The operands are layer numbers counted from 1, and the first layer has 0
// for both: {Cros, 3, 2} takes layer 3 crossed with layer 2, in that order.
struct LayerText {
    const char* x;
    const char* y;
    const char* z;
    std::uint8_t op;
    std::int16_t opr1, opr2;
};

// Replaces the global graph, which evaluate_layers then works on without being handed it, so this
// has to run before run_grid.
void set_graph(std::initializer_list<LayerText> layers) {
    document::reset_graph();
    int i = 0;
    for (const LayerText& t : layers) {
        // The increment comes first, so the layers fill 1, 2 and so on and slot 0 is left alone.
        // After the loop i equals the number of layers.
        document::Layer& layer = document::graph.layers[++i];
        expr::set_expression(layer.expr[1], t.x);
        expr::set_expression(layer.expr[2], t.y);
        expr::set_expression(layer.expr[3], t.z);
        layer.op = t.op;
        layer.opr1 = t.opr1;
        layer.opr2 = t.opr2;
    }
    document::graph.layer_count = static_cast<std::int16_t>(i);
    // A fault left over from setting the expressions would otherwise carry into the evaluation.
    platform::clear_math_fault();
}

// Grid coordinate i of GRID over -2..2.
long double grid_value(int i) { return -2.0L + 4.0L * i / (GRID - 1); }

// Evaluates layer n at 400 points per iteration, from (-2, -2) to (2, 2) in steps of 4/19. Failed
// points are counted and the sweep goes on.
void run_grid(benchmark::State& state, int n) {
    for (auto _ : state) {
        int failures = 0;
        for (int j = 0; j < GRID; ++j)
            for (int i = 0; i < GRID; ++i) {
                // The conversions to Real are inside the timed part, a cost the native loops don't
                // have.
                Vec3 point{Real(grid_value(i)), Real(grid_value(j)), Real(0)};
                Vec3 result;
                bool failed = false;
                layers::evaluate_layers(n, point, Real(0.5), result, failed);
                failures += failed;
                benchmark::DoNotOptimize(result);
            }
        benchmark::DoNotOptimize(failures);
    }
    state.SetItemsProcessed(state.iterations() * GRID * GRID);
}

void BM_SurfaceLayer(benchmark::State& state) {
    set_graph({{"x", "y", "sin(x*y)+x^2", document::Func, 0, 0}});
    run_grid(state, 1);
}
BENCHMARK(BM_SurfaceLayer);

struct V {
    long double x, y, z;
};

// Calls grid_value just as run_grid does, so the cost of the coordinates is on both sides of the
// comparison.
void BM_SurfaceNative(benchmark::State& state) {
    for (auto _ : state) {
        for (int j = 0; j < GRID; ++j)
            for (int i = 0; i < GRID; ++i) {
                long double x = grid_value(i), y = grid_value(j);
                V v{x, y, std::sin(x * y) + x * x};
                benchmark::DoNotOptimize(v);
            }
    }
    state.SetItemsProcessed(state.iterations() * GRID * GRID);
}
BENCHMARK(BM_SurfaceNative);

void BM_SixLayerChain(benchmark::State& state) {
    // Each layer builds on earlier ones, and BM_SixLayerNative repeats them as l1 to l6. A formula
    // changed here must be changed there too. The divisor 1+y^2 and the logarithm's argument 1+x^2
    // are at least 1, so neither can reach zero.
    set_graph({
        {"x", "y", "sin(x*y)+x^2", document::Func, 0, 0},
        {"x*cos(z)", "y*sin(z)", "z/2", document::Func, 1, 0},
        {"x+y", "x-y", "exp(-z^2)", document::Func, 2, 0},
        {"x", "y", "z", document::Cros, 3, 2},
        {"x/(1+y^2)", "log(1+x^2)", "tanh(z)", document::Func, 4, 0},
        {"x", "y", "z", document::Dot, 5, 1},
    });
    run_grid(state, 6);
}
BENCHMARK(BM_SixLayerChain);

// The order of the arguments matters: (1,0,0) with (0,1,0) gives (0,0,1), and swapping them turns
// the sign. The call for l4 therefore follows the operands 3, 2 of the Cros layer.
V cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

void BM_SixLayerNative(benchmark::State& state) {
    for (auto _ : state) {
        for (int j = 0; j < GRID; ++j)
            for (int i = 0; i < GRID; ++i) {
                long double x = grid_value(i), y = grid_value(j);
                V l1{x, y, std::sin(x * y) + x * x};
                V l2{l1.x * std::cos(l1.z), l1.y * std::sin(l1.z), l1.z / 2};
                // The minus applies to the square: z = 2 gives exp(-4).
                V l3{l2.x + l2.y, l2.x - l2.y, std::exp(-(l2.z * l2.z))};
                V l4 = cross(l3, l2);
                V l5{l4.x / (1 + l4.y * l4.y), std::log(1 + l4.x * l4.x), std::tanh(l4.z)};
                // The dot product of l5 and l1 goes into z, while x and y stay those of the grid
                // point.
                V l6{x, y, l5.x * l1.x + l5.y * l1.y + l5.z * l1.z};
                benchmark::DoNotOptimize(l6);
            }
    }
    state.SetItemsProcessed(state.iterations() * GRID * GRID);
}
BENCHMARK(BM_SixLayerNative);

}  // namespace
