// The graph settings that the record layout has no field for, as one table:
// each setting's key, its value as text both ways, the value a new graph
// starts with and the one that behaves as a file without the setting does.
// The graph file's settings block and the graph's text form both use it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "document/graph_document.h"

namespace document {

struct SettingRow {
    const char* key;
    std::string (*write)(const GraphDocument& doc);
    // Sets the value from its text; false, doc untouched, for a value out of range.
    bool (*parse)(std::string_view text, GraphDocument& doc);
    const char* new_value;       // what reset_graph sets
    const char* original_value;  // what a file without the setting means
};

// Every row, in the order they are written.
std::span<const SettingRow> setting_rows();

// The row of key, or null for a key this program does not know.
const SettingRow* find_setting(std::string_view key);

// True when the setting of row in doc behaves as the original program did,
// so that a file need not hold it.
bool setting_is_original(const SettingRow& row, const GraphDocument& doc);

// Every setting of the table to its new-graph value, or to its original one.
void new_graph_settings(GraphDocument& doc);
void original_settings(GraphDocument& doc);

}  // namespace document
