// The table of graph settings kept as key=value text, and the helpers that
// set a whole document to the values of a new graph or of the original.
#include "document/setting_table.h"

namespace document {

namespace {

std::string write_integrator(const GraphDocument& doc) { return doc.flow_integrator == RungeKutta ? "rk4" : "euler"; }

bool parse_integrator(std::string_view text, GraphDocument& doc) {
    if (text == "euler") doc.flow_integrator = Euler;
    else if (text == "rk4") doc.flow_integrator = RungeKutta;
    else return false;
    return true;
}

std::string write_colour(const GraphDocument& doc) { return doc.colour_by_value ? "1" : "0"; }

bool parse_colour(std::string_view text, GraphDocument& doc) {
    if (text != "0" && text != "1") return false;
    doc.colour_by_value = text == "1";
    return true;
}

constexpr SettingRow SETTINGS[] = {
    {"flow_integrator", write_integrator, parse_integrator, "rk4", "euler"},
    {"colour_by_value", write_colour, parse_colour, "0", "0"},
};

}  // namespace

std::span<const SettingRow> setting_rows() { return SETTINGS; }

const SettingRow* find_setting(std::string_view key) {
    for (const SettingRow& row : SETTINGS)
        if (key == row.key) return &row;
    return nullptr;
}

bool setting_is_original(const SettingRow& row, const GraphDocument& doc) { return row.write(doc) == row.original_value; }

// The table's own values always parse, so the results are not looked at.
void new_graph_settings(GraphDocument& doc) {
    for (const SettingRow& row : SETTINGS) row.parse(row.new_value, doc);
}

void original_settings(GraphDocument& doc) {
    for (const SettingRow& row : SETTINGS) row.parse(row.original_value, doc);
}

}  // namespace document
