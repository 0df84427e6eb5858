// "Save.." and "Load..": the graph document written to and read from a graph
// file chosen by the user.
#pragma once

#include <string>

namespace commands {

// Reads file_name into the live document when the whole file is sound, and
// turns the view to the loaded graph; false with the document untouched. A
// damaged settings block is told with "Unknown settings ignored"; the faults
// met compiling the texts are left for the caller to tell.
bool load_graph_file(const std::string& file_name);

// "Save..": asks for a name and writes the graph document under it.
void save_graph();

// "Load..": lets the user choose a graph file and loads it. opened is true
// when a file was chosen and read into the document.
void load_graph(bool& opened);

}  // namespace commands
