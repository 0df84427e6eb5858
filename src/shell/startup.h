// Start-up state of the shell: what the command line chose, the graphics
// driver and mode that were opened, and the settings of the whole run that
// no other unit owns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shell {

struct StartupState {
    bool display_forced = false;       // a command-line word chose the display class
    bool pointer_option_given = false; // MOUSE or NOMOUSE was given
    bool pointer_wanted = true;        // the last of them was MOUSE
    bool swap_given = false;
    bool page_flipping = false;        // playback draws on the hidden page, then shows it
    std::int16_t graphics_driver = 0, graphics_mode = 0, graphics_result = 0;
    std::int16_t detected_driver = 0;
    bool print_item_shown = true;      // the menu bar has "priNt"
    std::string start_directory;
    std::string graph_file;            // a graph named on the command line, loaded at start
    bool quit_requested = false;
};

extern StartupState startup;

// Everything back to the state before the command line is read.
void reset_startup_state();

// Reads the command-line words (any case, in full) into startup and the
// display class of the screen metrics. A word that names a graph file (see
// is_graph_file_word) is kept in graph_file and is no word for the rest: it
// leaves the printer kind alone.
void parse_command_line(const std::vector<std::string>& words);

// True for a word ending in ".VXF" or ".TOML" in any case: a graph file to
// load and draw at start rather than one of the command-line words.
bool is_graph_file_word(const std::string& word);

// The display class a display word (any case) names; false for other words.
bool display_word_class(const std::string& word, std::uint8_t& display_class);

// The first display word that chooses display_class ("" for none).
std::string display_class_word(std::uint8_t display_class);

// Detects or takes the display class, opens graphics and sets the screen
// metrics. False when graphics could not be opened; the two message lines
// have then been written.
bool graphics_setup();

}  // namespace shell
