// Save.. and Load..: the prompts and messages around the graph file, the
// loaded graph made live only once the whole file was read and checked, and
// the graph's own file image kept to tell whether it changed since.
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
#include "ui/message_policy.h"
#include "ui/pointer.h"

namespace commands {

GraphCommandsState graph_commands;

namespace {

GraphCommandsState& st = graph_commands;

std::string full_path(const std::string& file_name) {
    return platform::expand_path(platform::resolve_name(file_name));
}

void mark_saved_as(const std::string& file_name) {
    st.unchanged = files::encode_graph(document::graph);
    st.file_path = full_path(file_name);
}

enum class Answer { Yes, No, Cancel };

// A yes/no question: "y" or "Y" is yes, Esc cancels, anything else is no.
Answer ask(const std::string& question) {
    std::string answer;
    ui::ask_box(false, answer, question, "(Y/N)", true);
    if (answer == "y" || answer == "Y") return Answer::Yes;
    if (answer == std::string(1, static_cast<char>(ui::CHAR_ESC))) return Answer::Cancel;
    return Answer::No;
}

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

// Whether file_name may be written: yes when no file has the name or it is
// the graph's own file, else the user's answer. In a batch run no one can
// give another name, so a no gives up.
Answer replace_allowed(const std::string& file_name) {
    if (!platform::file_exists(file_name) || full_path(file_name) == st.file_path) return Answer::Yes;
    const std::size_t slash = file_name.find_last_of("/\\");
    const std::string shown = slash == std::string::npos ? file_name : file_name.substr(slash + 1);
    const Answer answer = ask("Replace " + shown + "?");
    return answer == Answer::No && ui::batch_messages() ? Answer::Cancel : answer;
}

// A loaded document replaces the live one, and the view turns to it.
void make_live(const document::GraphDocument& loaded) {
    document::graph = loaded;
    render::refresh_view_working();
}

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
    make_live(*staging);
    for (const std::string& note : notes.corrections) ui::error_box("Error:", "Value corrected", note);
    for (int layer : notes.layers_to_derive) layers::build_operator_layer(layer);
    return true;
}

bool load_graph_binary(const std::string& file_name, std::string* cause) {
    auto staging = std::make_unique<document::GraphDocument>(document::graph);
    files::GraphReadNotes notes;
    if (!files::read_graph_file(file_name, *staging, platform::getmaxx(), platform::getmaxy(), &notes)) {
        if (cause) *cause = notes.failure;
        return false;
    }
    make_live(*staging);
    if (notes.settings_ignored) ui::error_box("Error:", "Unknown settings ignored");
    return true;
}

}  // namespace

void graph_commands_reset() { graph_commands = GraphCommandsState{}; }

void mark_graph_unchanged() {
    st.unchanged = files::encode_graph(document::graph);
    st.file_path.clear();
}

bool graph_changed() { return !st.unchanged.empty() && files::encode_graph(document::graph) != st.unchanged; }

bool changes_settled() {
    if (!graph_changed()) return true;
    const Answer answer = ask("Save changes to the graph?");
    if (answer == Answer::Cancel) return false;
    return answer == Answer::No || save_graph_asked();
}

bool load_graph_file(const std::string& file_name, std::string* cause) {
    const bool loaded = files::is_graph_text_name(file_name) ? load_graph_text(file_name, cause)
                                                             : load_graph_binary(file_name, cause);
    if (loaded) mark_saved_as(file_name);
    return loaded;
}

bool write_graph(const std::string& file_name) {
    if (files::is_graph_text_name(file_name)) return files::write_graph_text_file(file_name, document::graph);
    return files::write_graph_file(file_name, document::graph);
}

bool save_graph_asked() {
    for (;;) {
        const std::string answer = files::ask_file_name();
        if (answer.empty()) return false;
        const std::string file_name = files::is_graph_text_name(answer) ? answer : files::graph_file_name(answer);
        std::string cause = unusable_name(answer);
        if (cause.empty()) {
            const Answer replace = replace_allowed(file_name);
            if (replace == Answer::No) continue;
            if (replace == Answer::Cancel) return false;
            if (write_graph(file_name)) {
                mark_saved_as(file_name);
                return true;
            }
            cause = platform::dos_error_text();
        }
        ui::error_box("Error:", "Cannot save", cause);
        return false;
    }
}

void save_graph() { save_graph_asked(); }

void load_graph(bool& opened) {
    opened = false;
    if (!changes_settled()) return;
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

bool write_graph_copy(const std::string& path, std::string& name) {
    const std::string& last = files::file_chooser.last_file_name;
    name = files::graph_file_name(last.empty() ? "GRAPH" : last);
    return files::write_graph_file(path, document::graph);
}

void open_graph_file(const std::string& path, bool& opened) {
    opened = load_graph_file(path);
    tell_expr_faults();
    if (!opened) {
        ui::error_box("Error:", "Cannot Load File.");
        return;
    }
    const std::string name = path.substr(path.rfind('/') + 1);
    files::file_chooser.last_file_name = name.substr(0, name.find('.'));
}

}  // namespace commands
