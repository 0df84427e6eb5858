// The graph file's settings block: a mark of eight bytes, a 16-bit
// little-endian length and that many bytes of key=value lines in ASCII.
#include "files/settings_block.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "document/setting_table.h"

namespace files {

namespace {

constexpr int MARK_SIZE = 8;
constexpr int LENGTH_SIZE = 2;
constexpr int TEXT_MAX = SETTINGS_BLOCK_SIZE - MARK_SIZE - LENGTH_SIZE;

std::string block_text(const document::GraphDocument& doc) {
    std::string text;
    for (const document::SettingRow& row : document::setting_rows())
        if (!document::setting_is_original(row, doc)) text += std::string(row.key) + "=" + row.write(doc) + "\n";
    return text;
}

bool printable(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// One line: a known key with a sound value is set, an unknown key skipped;
// false for a line that is not key=value or a value out of range.
bool take_line(std::string_view line, document::GraphDocument& doc) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0 || !printable(line)) return false;
    const document::SettingRow* row = document::find_setting(line.substr(0, eq));
    return !row || row->parse(line.substr(eq + 1), doc);
}

// Every line of text into doc; the last line may end without a newline.
bool take_lines(std::string_view text, document::GraphDocument& doc) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (!take_line(text.substr(0, end), doc)) return false;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return true;
}

}  // namespace

void put_settings_block(std::uint8_t* tail, const document::GraphDocument& doc) {
    const std::string text = block_text(doc);
    if (text.empty()) return;
    // The table's few short lines always fit; a cut could only lose its last ones.
    const auto n = static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), TEXT_MAX));
    std::copy_n(SETTINGS_MARK, MARK_SIZE, tail);
    tail[MARK_SIZE] = static_cast<std::uint8_t>(n & 0xFF);
    tail[MARK_SIZE + 1] = static_cast<std::uint8_t>(n >> 8);
    std::copy_n(text.begin(), n, tail + MARK_SIZE + LENGTH_SIZE);
}

BlockRead read_settings_block(const std::uint8_t* tail, document::GraphDocument& doc) {
    document::original_settings(doc);
    if (!std::equal(SETTINGS_MARK, SETTINGS_MARK + MARK_SIZE, tail)) return BlockRead::absent;
    const int n = tail[MARK_SIZE] | (tail[MARK_SIZE + 1] << 8);
    if (n > TEXT_MAX) return BlockRead::damaged;
    const std::string_view text(reinterpret_cast<const char*>(tail + MARK_SIZE + LENGTH_SIZE), static_cast<std::size_t>(n));
    if (take_lines(text, doc)) return BlockRead::read;
    document::original_settings(doc);  // what the lines before the fault set is dropped
    return BlockRead::damaged;
}

}  // namespace files
