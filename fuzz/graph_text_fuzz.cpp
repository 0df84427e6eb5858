// Any text given to the graph-text reader: it refuses it with a message that
// names a place, or gives a document drawing can rely on, whose own text
// reads back as the same document.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "document/graph_document.h"
#include "expr/faults.h"
#include "files/graph_file.h"
#include "files/graph_text.h"
#include "sound_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Compiling the texts counts the faults met; nobody shows them here.
    expr::reset_expr_faults();
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto doc = std::make_unique<document::GraphDocument>();
    std::string error;
    files::GraphTextNotes notes;
    if (!files::graph_from_text(text, "f.toml", *doc, error, &notes)) {
        fuzz::require(error.compare(0, 7, "f.toml:") == 0);
        return 0;
    }
    fuzz::check_sound(*doc);
    // The document's own text is read back as the same graph.
    const std::string written = files::graph_to_text(*doc);
    auto again = std::make_unique<document::GraphDocument>();
    fuzz::require(files::graph_from_text(written, "f.toml", *again, error));
    fuzz::require(files::encode_graph(*again) == files::encode_graph(*doc));
    fuzz::require(files::graph_to_text(*again) == written);
    return 0;
}
