// Encoding and decoding a graph file image of six layers: the text
// conversion of every number and the recompilation of eighteen expressions.
#include <benchmark/benchmark.h>

#include <memory>

#include "document/graph_document.h"
#include "expr/compiler.h"
#include "files/graph_file.h"

namespace {

// Fills slots 1 to 6 with the same three formulas, and each domain with the same limits. Only the
// expression text is set here; nothing is compiled.
std::unique_ptr<document::GraphDocument> six_layers() {
    auto g = std::make_unique<document::GraphDocument>();
    g->layer_count = 6;
    for (int i = 1; i <= 6; ++i) {
        auto& layer = g->layers[i];
        layer.name = "Layer";
        layer.expr[1].text = "x*cos(y)+sin(t)";
        layer.expr[2].text = "x*sin(y)-cos(t)";
        layer.expr[3].text = "exp(-(x^2+y^2)/4)*cos(3*x)";
    }
    for (int d = 0; d < document::DOMAIN_COUNT; ++d)
        for (int k = 1; k <= 3; ++k) {
            g->domain_min[d][k] = -2.25;
            g->domain_max[d][k] = 2.125;
            // 0.444 has no exact binary form, unlike -2.25 and 2.125, so the number conversion
            // meets both kinds.
            g->domain_step[d][k] = 0.444;
            g->domain_subdivisions[d][k] = 10;
        }
    return g;
}

void BM_EncodeSixLayers(benchmark::State& state) {
    auto g = six_layers();
    for (auto _ : state) benchmark::DoNotOptimize(files::encode_graph(*g));
}
BENCHMARK(BM_EncodeSixLayers);

void BM_DecodeSixLayers(benchmark::State& state) {
    auto g = six_layers();
    // Encoded once before the loop, so only decoding is timed.
    const files::Bytes bytes = files::encode_graph(*g);
    auto back = std::make_unique<document::GraphDocument>();
    // The same document is decoded into each time, so from the second pass on it already holds six
    // layers.
    for (auto _ : state) benchmark::DoNotOptimize(files::decode_graph(bytes, *back, 639, 479));
}
BENCHMARK(BM_DecodeSixLayers);

}  // namespace
