// The settings block of the graph file: the settings of the setting table
// that differ from the original, as key=value lines behind a mark in the
// animation record's unused tail, which the original leaves as zeros.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/graph_document.h"

namespace files {

inline constexpr int SETTINGS_BLOCK_AT = 283;     // in the animation record
inline constexpr int SETTINGS_BLOCK_SIZE = 878;   // to the record's end
inline constexpr char SETTINGS_MARK[8] = "LPXSET1";  // seven letters and a zero byte

enum class BlockRead : std::uint8_t {
    absent,   // no mark: the file knows no new setting
    read,     // every line taken (unknown keys skipped)
    damaged,  // a bad length, line or value: nothing taken
};

// Writes the block into tail (SETTINGS_BLOCK_SIZE bytes, zeros) when some
// setting of doc is not the original's; otherwise tail stays zeros.
void put_settings_block(std::uint8_t* tail, const document::GraphDocument& doc);

// Sets every setting of doc to the original's, then takes those the block in
// tail holds, all of them or, when the block is damaged, none.
BlockRead read_settings_block(const std::uint8_t* tail, document::GraphDocument& doc);

}  // namespace files
