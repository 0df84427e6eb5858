// The command-line words: display class, pointer choice and printer kind.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include "platform/printer.h"
#include "ui/screen_metrics.h"

namespace {

// Feeds lists of words to shell::parse_command_line and compares what it leaves in shell::startup,
// ui::screen and platform::printer_settings with the values of a table row. One table covers the
// display, pointer, swap and printer words, the other the words that name a graph file. The
// results live in globals, so each row resets the start-up state and the screen metrics before it
// parses.
struct WordsCase {
    std::vector<std::string> words;
    bool display_forced;
    int display_class;  // 5 when nothing forced it
    // Kept apart from pointer_wanted because a pointer is wanted by default: without this flag an
    // explicit MOUSE would look the same as no word at all.
    bool pointer_option_given;
    bool pointer_wanted;
    bool swap_given;
    std::uint8_t printer_kind;
};

TEST(ParseCommandLine, WordsToSettings) {
    using platform::DOT_MATRIX;
    using platform::LASER_JET;
    // Among display words the last one wins, and so it is with pointer words: EGA then VGA gives
    // class 3, VGA then EGA gives 2. The printer depends on the last word alone, so LASER counts
    // after EGA but is lost before EGA, or even before an unknown word.
    const WordsCase cases[] = {
        {{}, false, 5, false, true, false, DOT_MATRIX},
        {{"vga"}, true, 3, false, true, false, DOT_MATRIX},
        {{"EGA", "VGA"}, true, 3, false, true, false, DOT_MATRIX},
        {{"VGA", "eGa"}, true, 2, false, true, false, DOT_MATRIX},
        {{"LASER", "EGA"}, true, 2, false, true, false, DOT_MATRIX},
        {{"EGA", "laser"}, true, 2, false, true, false, LASER_JET},
        {{"MCGALOW"}, true, 0, false, true, false, DOT_MATRIX},
        {{"CGALOW"}, true, 0, false, true, false, DOT_MATRIX},
        {{"CgaHigh"}, true, 1, false, true, false, DOT_MATRIX},
        {{"hercules"}, true, 4, false, true, false, DOT_MATRIX},
        {{"nomouse"}, false, 5, true, false, false, DOT_MATRIX},
        {{"NOMOUSE", "Mouse"}, false, 5, true, true, false, DOT_MATRIX},
        {{"MOUSE", "NOMOUSE"}, false, 5, true, false, false, DOT_MATRIX},
        {{"swap", "LASER"}, false, 5, false, true, true, LASER_JET},
        {{"LASER", "unknown"}, false, 5, false, true, false, DOT_MATRIX},
        {{"VG", "LASE", "hercule"}, false, 5, false, true, false, DOT_MATRIX},  // no abbreviations
        {{"--help-not-a-word"}, false, 5, false, true, false, DOT_MATRIX},
    };
    for (const WordsCase& test : cases) {
        std::string trace;
        for (const std::string& w : test.words) trace += w + " ";
        SCOPED_TRACE(trace);
        // Without the resets a row would inherit from the one before it: "nomouse" expects class 5
        // but runs right after "hercules", which forces 4.
        shell::reset_startup_state();
        ui::reset_screen_metrics();
        shell::parse_command_line(test.words);
        EXPECT_EQ(shell::startup.display_forced, test.display_forced);
        EXPECT_EQ(ui::screen.display_class, test.display_class);
        EXPECT_EQ(shell::startup.pointer_option_given, test.pointer_option_given);
        EXPECT_EQ(shell::startup.pointer_wanted, test.pointer_wanted);
        EXPECT_EQ(shell::startup.swap_given, test.swap_given);
        EXPECT_EQ(platform::printer_settings.printer_kind, test.printer_kind);
    }
}

// A word ending in a graph file's extension names the graph to open; it is
// no command-line word, so the printer kind is still the last word's.
TEST(ParseCommandLine, GraphFileWord) {
    using platform::DOT_MATRIX;
    using platform::LASER_JET;
    struct Case {
        std::vector<std::string> words;
        // Holds the path exactly as typed, case and folders included; empty when no word named a
        // file.
        std::string graph_file;
        int display_class;
        std::uint8_t printer_kind;
    };
    // Both endings match in any case, and the last file named wins, so "a.vxf" followed by
    // "b.toml" gives "b.toml". File words are passed over when the printer is chosen, which is why
    // LASER survives in front of one here.
    const Case cases[] = {
        {{"SADDLE.VXF"}, "SADDLE.VXF", 5, DOT_MATRIX},
        {{"graphs/wave.vxf"}, "graphs/wave.vxf", 5, DOT_MATRIX},
        {{"/home/me/Torus.Vxf", "EGA"}, "/home/me/Torus.Vxf", 2, DOT_MATRIX},
        {{"LASER", "a.VXF"}, "a.VXF", 5, LASER_JET},
        {{"a.vxf", "LASER", "b.toml"}, "b.toml", 5, LASER_JET},
        {{"graph.TOML"}, "graph.TOML", 5, DOT_MATRIX},
        {{".vxf"}, "", 5, DOT_MATRIX},             // an ending alone names no file
        {{"VXF", "LASER"}, "", 5, LASER_JET},
        {{"SADDLE.VXF.bak"}, "", 5, DOT_MATRIX},   // an unknown word as before
        {{"vga.vxf"}, "vga.vxf", 5, DOT_MATRIX},  // a file, not the display word
    };
    for (const Case& test : cases) {
        std::string trace;
        for (const std::string& w : test.words) trace += w + " ";
        SCOPED_TRACE(trace);
        shell::reset_startup_state();
        ui::reset_screen_metrics();
        shell::parse_command_line(test.words);
        EXPECT_EQ(shell::startup.graph_file, test.graph_file);
        EXPECT_EQ(ui::screen.display_class, test.display_class);
        EXPECT_EQ(platform::printer_settings.printer_kind, test.printer_kind);
    }
}

}  // namespace
