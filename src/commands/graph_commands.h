// "Save.." and "Load..": the graph document written to and read from a graph
// file chosen by the user, and what keeps a changed graph from being lost:
// the graph as it was last saved, loaded or begun, and the questions asked
// before a command would drop it or a save would replace another file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace commands {

struct GraphCommandsState {
    std::vector<std::uint8_t> unchanged;  // the file image of the graph as last saved, loaded or begun
    std::string file_path;                 // the full path it was loaded from or last saved to
};

extern GraphCommandsState graph_commands;

// No graph marked yet: nothing counts as changed.
void graph_commands_reset();

// The graph as it is now is the one a new start or Reset.. gives:
// unchanged, and from no file.
void mark_graph_unchanged();

// True when the graph differs from the one last saved, loaded or begun in
// anything its file would hold.
bool graph_changed();

// Before Load.., Reset.. and Quit: on a changed graph asks "Save changes to
// the graph? (Y/N)". Y saves through Save.. and goes on only when the graph
// was written; Esc cancels; any other answer goes on without saving. True
// to go on with the command.
bool changes_settled();

// Reads file_name (a binary graph file, or the text form when the name ends
// in ".toml") into the live document when the whole file is sound, and turns
// the view to the loaded graph; false with the document untouched and why in
// cause: the host's reason, "Not a graph file", or for a refused text
// "name:line:column: what". A damaged settings block is told with "Unknown
// settings ignored", each value a text gave out of range in one box; derived
// layers a text gives without their texts are built; the faults met
// compiling the texts are left for the caller to tell. A loaded graph counts
// as unchanged.
bool load_graph_file(const std::string& file_name, std::string* cause = nullptr);

// Writes the live document to file_name: the text form when the name ends
// in ".toml", else the binary graph file. False when it could not be written.
bool write_graph(const std::string& file_name);

// "Save..": asks for a name and writes the graph document under it. A name
// whose file exists, other than the graph's own file, asks "Replace
// NAME.VXF? (Y/N)": N asks for the name again, Esc gives up. True when the
// graph was written.
bool save_graph_asked();
void save_graph();

// "Load..": on a settled graph, lets the user choose a graph file and loads
// it. opened is true when a file was chosen and read into the document.
void load_graph(bool& opened);

// The page's "download graph" (browser build): the graph written to path as
// Save.. writes it, and the name Save.. would offer for it.
bool write_graph_copy(const std::string& path, std::string& name);

// Opens a graph file given by its path (a file the page was handed): loads
// it as Load.. does, or says "Cannot Load File."; Save.. then offers its name.
void open_graph_file(const std::string& path, bool& opened);

}  // namespace commands
