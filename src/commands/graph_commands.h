// "Save.." and "Load..": the graph document written to and read from a graph
// file chosen by the user.
#pragma once

#include <string>

namespace commands {

// Reads file_name (a binary graph file, or the text form when the name ends
// in ".toml") into the live document when the whole file is sound, and turns
// the view to the loaded graph; false with the document untouched and, for
// a refused text, why in cause ("name:line:column: what"). A damaged settings
// block is told with "Unknown settings ignored", each value a text gave out of
// range in one box; derived layers a text gives without their texts are
// built; the faults met compiling the texts are left for the caller to tell.
bool load_graph_file(const std::string& file_name, std::string* cause = nullptr);

// Writes the live document to file_name: the text form when the name ends
// in ".toml", else the binary graph file. False when it could not be written.
bool write_graph(const std::string& file_name);

// "Save..": asks for a name and writes the graph document under it.
void save_graph();

// "Load..": lets the user choose a graph file and loads it. opened is true
// when a file was chosen and read into the document.
void load_graph(bool& opened);

}  // namespace commands
