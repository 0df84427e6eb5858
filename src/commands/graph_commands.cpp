// Save.. and Load..: the prompts and messages around the graph file, and the
// loaded graph made live only once the whole file was read and checked.
#include "commands/graph_commands.h"

#include <memory>

#include "commands/fault_messages.h"
#include "document/graph_document.h"
#include "files/file_chooser.h"
#include "files/graph_file.h"
#include "files/graph_text.h"
#include "layers/operators.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "render/view.h"
#include "ui/message_box.h"

namespace commands {

namespace {

// The text form: refused with its cause, corrections told, derived layers
// without texts built once the document is live.
bool load_graph_text(const std::string& file_name, std::string* cause) {
    auto staging = std::make_unique<document::GraphDocument>(document::graph);
    std::string error;
    files::GraphTextNotes notes;
    if (!files::read_graph_text_file(file_name, *staging, error, &notes)) {
        if (cause) *cause = error;
        return false;
    }
    document::graph = *staging;
    render::refresh_view_working();
    for (const std::string& note : notes.corrections) ui::error_box("Error:", "Value corrected", note);
    for (int layer : notes.layers_to_derive) layers::build_operator_layer(layer);
    return true;
}

}  // namespace

bool load_graph_file(const std::string& file_name, std::string* cause) {
    if (files::is_graph_text_name(file_name)) return load_graph_text(file_name, cause);
    auto staging = std::make_unique<document::GraphDocument>(document::graph);
    files::GraphReadNotes notes;
    if (!files::read_graph_file(file_name, *staging, platform::getmaxx(), platform::getmaxy(), &notes)) return false;
    document::graph = *staging;
    render::refresh_view_working();
    if (notes.settings_ignored) ui::error_box("Error:", "Unknown settings ignored");
    return true;
}

bool write_graph(const std::string& file_name) {
    if (files::is_graph_text_name(file_name)) return files::write_graph_text_file(file_name, document::graph);
    return files::write_graph_file(file_name, document::graph);
}

namespace {

// Why a typed answer names no file that can be saved: no name after its
// folders, or a folder that does not exist. Empty when it can be tried.
std::string unusable_name(const std::string& answer) {
    const std::size_t slash = answer.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? answer : answer.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return "no file name";
    if (slash == std::string::npos) return {};
    const std::string folder = slash == 0 ? "/" : answer.substr(0, slash);
    return platform::folder_exists(folder) ? std::string() : "no such folder";
}

}  // namespace

void save_graph() {
    const std::string answer = files::ask_file_name();
    if (answer.empty()) return;
    std::string cause = unusable_name(answer);
    const std::string file_name = files::is_graph_text_name(answer) ? answer : files::graph_file_name(answer);
    if (cause.empty() && write_graph(file_name)) return;
    if (cause.empty()) cause = platform::dos_error_text();
    ui::error_box("Error:", "Cannot save", cause);
}

void load_graph(bool& opened) {
    opened = false;
    std::string name;
    bool chosen = false;
    files::choose_file("VXF", name, chosen, "toml");
    if (!chosen || name.empty()) return;
    std::string cause;
    const bool text = files::is_graph_text_name(name);
    const bool loaded = load_graph_file(text ? name : files::graph_file_name(name), &cause);
    tell_expr_faults();
    if (!loaded) {
        // A refused text says where: its line and column, without the name just chosen.
        if (text && cause.compare(0, name.size() + 1, name + ":") == 0) cause.erase(0, name.size() + 1);
        ui::error_box("Error:", "Cannot Load File.", cause);
        return;
    }
    opened = true;
}

}  // namespace commands
