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
#include "sound_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Compiling the texts counts the faults met; nobody shows them here.
    expr::reset_expr_faults();
    const files::Bytes bytes(data, data + size);
    auto doc = std::make_unique<document::GraphDocument>();
    if (files::decode_graph(bytes, *doc, 639, 479)) {
        fuzz::check_sound(*doc);
        // What was loaded saves and loads back into a sound document again.
        auto again = std::make_unique<document::GraphDocument>();
        files::GraphReadNotes notes;
        fuzz::require(files::decode_graph(files::encode_graph(*doc), *again, 639, 479, &notes));
        fuzz::check_sound(*again);
        // The settings block it writes is always sound and gives the same settings.
        fuzz::require(!notes.settings_ignored);
        fuzz::require(again->flow_integrator == doc->flow_integrator && again->colour_by_value == doc->colour_by_value);
    }
    return 0;
}
