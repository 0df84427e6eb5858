// Any text given to the graph-text reader: it refuses it with a message that
// names a place, or gives a document drawing can rely on, whose own text
// reads back as the same document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "document/graph_document.h"
#include "expr/faults.h"
#include "files/graph_file.h"
#include "files/graph_text.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

void check_sound(const document::GraphDocument& g) {
    require(g.layer_count >= 1 && g.layer_count <= document::MAX_LAYERS);
    for (int i = 1; i <= g.layer_count; ++i) {
        const auto& l = g.layers[i];
        require(l.op <= document::Flow && l.color >= 0 && l.color <= 15);
        for (int operand : {l.base, l.opr1, l.opr2}) require(operand >= 0 && operand < i);
    }
    for (int d = 0; d < document::DOMAIN_COUNT; ++d)
        for (int k = 1; k <= 3; ++k) require(g.domain_subdivisions[d][k] >= 1 && g.domain_step[d][k] > Real(0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Compiling the texts counts the faults met; nobody shows them here.
    expr::reset_expr_faults();
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto doc = std::make_unique<document::GraphDocument>();
    std::string error;
    files::GraphTextNotes notes;
    if (!files::graph_from_text(text, "f.toml", *doc, error, &notes)) {
        require(error.compare(0, 7, "f.toml:") == 0);
        return 0;
    }
    check_sound(*doc);
    // The document's own text is read back as the same graph.
    const std::string written = files::graph_to_text(*doc);
    auto again = std::make_unique<document::GraphDocument>();
    require(files::graph_from_text(written, "f.toml", *again, error));
    require(files::encode_graph(*again) == files::encode_graph(*doc));
    require(files::graph_to_text(*again) == written);
    return 0;
}
