// Any bytes given to the graph-file decoder: it refuses them or gives a
// document drawing can rely on (layer count, operator codes, operands that
// name earlier layers, steps that walk, counts and styles in their tables,
// settings the block names in their range).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "document/graph_document.h"
#include "expr/faults.h"
#include "files/graph_file.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

void check_sound(const document::GraphDocument& g) {
    require(g.layer_count >= 1 && g.layer_count <= document::MAX_LAYERS);
    for (int i = 1; i <= g.layer_count; ++i) {
        const auto& l = g.layers[i];
        require(l.op <= document::Flow);
        for (int operand : {l.base, l.opr1, l.opr2}) require(operand >= 0 && operand < i);
        require(l.color >= 0 && l.color <= 15);
    }
    for (int d = 0; d < document::DOMAIN_COUNT; ++d)
        for (int k = 1; k <= 3; ++k) {
            require(g.domain_subdivisions[d][k] >= 1);
            require(g.domain_step[d][k] > Real(0));
            require(g.domain_min[d][k] + g.domain_step[d][k] != g.domain_min[d][k]);
        }
    require(g.frame_count >= 0 && g.axes_mode <= 3 && g.arrow_style <= 3);
    require(g.flow_integrator == document::Euler || g.flow_integrator == document::RungeKutta);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Compiling the texts counts the faults met; nobody shows them here.
    expr::reset_expr_faults();
    const files::Bytes bytes(data, data + size);
    auto doc = std::make_unique<document::GraphDocument>();
    if (files::decode_graph(bytes, *doc, 639, 479)) {
        check_sound(*doc);
        // What was loaded saves and loads back into a sound document again.
        auto again = std::make_unique<document::GraphDocument>();
        files::GraphReadNotes notes;
        require(files::decode_graph(files::encode_graph(*doc), *again, 639, 479, &notes));
        check_sound(*again);
        // The settings block it writes is always sound and gives the same settings.
        require(!notes.settings_ignored);
        require(again->flow_integrator == doc->flow_integrator && again->colour_by_value == doc->colour_by_value);
    }
    return 0;
}
