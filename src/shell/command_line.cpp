// The command line: the ten words in any case and a graph file to open,
// read into the start-up state.
#include "shell/startup.h"

#include "platform/printer.h"
#include "ui/screen_metrics.h"

namespace shell {

// Turns the command-line words into settings held in three shared places: startup, ui::screen and
// platform::printer_settings. parse_command_line first clears what an earlier call left, then goes
// through the words in order, keeping a graph file's name or passing the word in upper case to
// apply_word. The display words sit in one table that is searched both ways, word to class and
// class to word.
StartupState startup;

void reset_startup_state() { startup = StartupState{}; }

namespace {

// Changes only the letters a to z; other bytes, such as those of accented letters, pass through as
// they are.
std::string upper_case(const std::string& word) {
    std::string upper = word;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

struct DisplayWord {
    const char* word;
    std::uint8_t display_class;
};

// Order matters where two words share a class: display_class_word returns the first, so
// CLASS_CGA_LOW gives MCGALOW.
const DisplayWord DISPLAY_WORDS[] = {
    {"MCGALOW", ui::CLASS_CGA_LOW}, {"CGALOW", ui::CLASS_CGA_LOW}, {"CGAHIGH", ui::CLASS_CGA_HIGH},
    {"EGA", ui::CLASS_EGA},         {"VGA", ui::CLASS_VGA},        {"HERCULES", ui::CLASS_HERCULES},
};

// Expects upper case, since MOUSE, SWAP and LASER are compared exactly. An unknown word still sets
// the printer kind.
void apply_word(const std::string& word) {
    if (word == "MOUSE" || word == "NOMOUSE") {
        startup.pointer_option_given = true;
        startup.pointer_wanted = (word == "MOUSE");
    }
    if (word == "SWAP") startup.swap_given = true;
    std::uint8_t display_class = 0;
    if (display_word_class(word, display_class)) {
        startup.display_forced = true;
        ui::screen.display_class = display_class;
    }
    // Every word decides the printer kind, so the last word wins.
    platform::printer_settings.printer_kind = (word == "LASER") ? platform::LASER_JET : platform::DOT_MATRIX;
}

// The endings of the files Load.. reads, in upper case.
const char* const GRAPH_FILE_ENDINGS[] = {".VXF", ".TOML"};

}  // namespace

bool is_graph_file_word(const std::string& word) {
    const std::string upper = upper_case(word);
    // The word must be longer than the ending: "a.vxf" matches from position 1, while a bare
    // ".vxf" does not count as a file.
    for (const std::string ending : GRAPH_FILE_ENDINGS)
        if (upper.size() > ending.size() && upper.compare(upper.size() - ending.size(), ending.size(), ending) == 0)
            return true;
    return false;
}

// Leaves display_class untouched when it returns false.
bool display_word_class(const std::string& word, std::uint8_t& display_class) {
    const std::string upper = upper_case(word);
    for (const DisplayWord& entry : DISPLAY_WORDS) {
        if (upper == entry.word) {
            display_class = entry.display_class;
            return true;
        }
    }
    return false;
}

std::string display_class_word(std::uint8_t display_class) {
    for (const DisplayWord& entry : DISPLAY_WORDS)
        if (entry.display_class == display_class) return entry.word;
    return "";
}

// pointer_wanted and the screen's display class are not reset here, so without a word for them
// they keep their earlier values.
void parse_command_line(const std::vector<std::string>& words) {
    startup.swap_given = false;
    startup.display_forced = false;
    startup.pointer_option_given = false;
    startup.graph_file.clear();
    platform::printer_settings.printer_kind = platform::DOT_MATRIX;
    for (const std::string& word : words) {
        // The name keeps its own case, and the last of several wins. It bypasses apply_word, so
        // LASER followed by a graph file stays LASER_JET.
        if (is_graph_file_word(word))
            startup.graph_file = word;
        else
            apply_word(upper_case(word));
    }
}

}  // namespace shell
