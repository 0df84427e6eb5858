// The graph file: one whole graph document as fixed records of 1161 bytes
// with numbers as decimal text, so both programs read each other's files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/graph_document.h"

namespace files {

inline constexpr int GRAPH_RECORD_SIZE = 1161;
inline constexpr std::int16_t GRAPH_FORMAT_VERSION = 2;
inline constexpr int NUMBER_TEXT_MAX = 10;  // characters kept of a number's text

using Bytes = std::vector<std::uint8_t>;

// The whole file image of doc: the settings record, the animation record and
// one entry per layer, 2 + layer_count records. Unused bytes are zero.
Bytes encode_graph(const document::GraphDocument& doc);

// What a load that succeeded tells beside the document: a settings block
// that was damaged and so ignored, the graph then tracing and colouring as
// a file without it does.
struct GraphReadNotes {
    bool settings_ignored = false;
    std::string failure;  // why a read gave no graph: the host's reason, or "Not a graph file"
};

// Reads a whole file image into doc and compiles the layers' expressions.
// Returns false, with doc untouched, when the image holds no whole settings
// record or no whole layer entry. Layer entries beyond the sixth and a partial
// record at the end are ignored; values that would make drawing loop forever
// or read outside a table are corrected. The frame area becomes the screen
// 0..max_x, 0..max_y. The settings the record layout has no field for come
// from the settings block when there is a sound one, else are the original's.
// A max_x of KEEP_FRAME_AREA keeps the stored frame area instead, for the
// conversions between the binary file and the text form.
inline constexpr int KEEP_FRAME_AREA = -1;
bool decode_graph(const Bytes& bytes, document::GraphDocument& doc, int max_x, int max_y,
                  GraphReadNotes* notes = nullptr);

// True when the pictures of "Draw" walk from t_start to t_stop by their fixed
// step and end: the step not lost against the values, and no more pictures
// than an axis may have values. A loaded range that does not keeps t_start only.
bool time_range_walks(Real t_start, Real t_stop);

// The file name for a bare name as the prompts give it: the name and ".VXF".
std::string graph_file_name(const std::string& name);

// Writes doc to file_name through a temporary file beside it that replaces
// the target only once every record is written. False on any failure, the
// target then as it was.
bool write_graph_file(const std::string& file_name, const document::GraphDocument& doc);

// Reads file_name into doc as decode_graph does. False when the file cannot
// be read or is refused; doc is then untouched.
bool read_graph_file(const std::string& file_name, document::GraphDocument& doc, int max_x, int max_y,
                     GraphReadNotes* notes = nullptr);

}  // namespace files
