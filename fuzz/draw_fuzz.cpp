// Any bytes that load as a graph are drawn, headless and in a batch run: the
// picture of "Draw" with the grid and the time range bounded so that one
// input takes milliseconds. Nothing may crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/graph_document.h"
#include "files/graph_file.h"
#include "fuzz_host.h"
#include "render/frame_loop.h"
#include "shell/batch.h"
#include "ui/screen_metrics.h"

namespace {

constexpr int MOST_VALUES = 12;  // grid values per axis in one fuzz picture

// Keeps the walks short without changing what they walk over.
void bound(document::GraphDocument& g) {
    for (int d = 0; d < document::DOMAIN_COUNT; ++d)
        for (int k = 1; k <= 3; ++k) {
            const Real span = g.domain_max[d][k] - g.domain_min[d][k];
            if (span > g.domain_step[d][k] * Real(MOST_VALUES)) g.domain_step[d][k] = span / Real(MOST_VALUES - 1);
        }
    g.t_stop = g.t_start;
    for (int i = 1; i <= g.layer_count; ++i)
        if (g.layers[i].flow_iterations > 4) g.layers[i].flow_iterations = 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::start_headless_once();
    std::string error;
    if (!shell::start_batch(ui::CLASS_VGA, error)) return 0;
    if (!files::decode_graph(files::Bytes(data, data + size), document::graph, 639, 479)) return 0;
    bound(document::graph);
    render::draw_frames(false);
    return 0;
}
