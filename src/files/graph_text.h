// The graph's text form: the whole graph document as a TOML file, written in
// one canonical order and number format, and read back with every error
// named by its line and column. The binary graph file stays the program's
// own format; the text is a second, exact view of the same document.
#pragma once

#include <string>
#include <vector>

#include "document/graph_document.h"

namespace files {

// True when name ends in ".toml", in any case.
bool is_graph_text_name(const std::string& name);

// The canonical text of doc: fixed order, numbers as the binary file stores
// them, so that a graph converted twice gives the same text.
std::string graph_to_text(const document::GraphDocument& doc);

// What reading a text found that the caller tells or finishes.
struct GraphTextNotes {
    std::vector<std::string> corrections;  // "source:line:column: values 0 corrected to 1"
    std::vector<int> layers_to_derive;     // derived layers given without their texts
};

// Reads text into doc, fields not given taking the values of a new graph.
// The result is exactly the document that loading the same graph from a
// binary file gives (its corrections included). False, with doc untouched,
// when the text is refused; error then reads "source:line:column: what".
bool graph_from_text(const std::string& text, const std::string& source, document::GraphDocument& doc,
                     std::string& error, GraphTextNotes* notes = nullptr);

// graph_to_text written to file_name through a temporary file beside it
// that replaces the target only once the whole text is on the disk.
bool write_graph_text_file(const std::string& file_name, const document::GraphDocument& doc);

// The file read and given to graph_from_text; a file that cannot be read is
// an error too.
bool read_graph_text_file(const std::string& file_name, document::GraphDocument& doc, std::string& error,
                          GraphTextNotes* notes = nullptr);

}  // namespace files
