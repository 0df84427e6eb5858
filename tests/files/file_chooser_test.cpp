// The file-name prompt and the file chooser, driven from scripts of keys and
// clicks on a VGA screen over a folder of files made for each case.
#include "files/file_chooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "files/screen_copy.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "shell/menu_bar.h"
#include "support/golden.h"
#include "support/headless_run.h"
#include "support/open_screen.h"
#include "support/scratch_dir.h"
#include "ui/pointer.h"
#include "ui/screen_metrics.h"

namespace {

namespace fs = std::filesystem;

// Screen places of the chooser on the 640 x 480 screen with an 8 x 8 font:
// the list spans x 312..392, y 40..152; row n's text starts at y 40 + 9 n.
constexpr int LIST_X = 350;
// The 3 added pixels put the pointer inside the row's 8-pixel text. Rows count from 1, and in an
// unscrolled list row 1 is the path entry, so F03 is in row 4, at y 79.
int row_y(int row) { return 40 + 9 * row + 3; }
constexpr int BELOW_LIST_Y = 156;
constexpr int CANCEL_X = 270, CANCEL_Y = 135;

// What one run of the chooser left behind. When returned is false the script ended with the
// chooser still open, so chosen and name are not an answer.
struct Outcome {
    bool returned = false;  // the chooser came back by itself before the script ran out
    bool chosen = false;
    std::string name;
};

// The current directory and the chooser's state belong to the whole process, so each test moves
// into its own scratch folder, resets that state, and goes back to the starting directory at the
// end.
class FileChooserTest : public ::testing::Test {
protected:
    test_support::ScratchDir scratch;
    // Refers into scratch, which must stay declared above it because members are initialised in
    // order of declaration.
    const fs::path& dir = scratch.path();
    std::string start_dir;

    void SetUp() override {
        start_dir = platform::current_directory();
        ASSERT_TRUE(platform::change_directory(dir.string()));
        files::reset_file_chooser();
        files::reset_screen_copy();
    }
    void TearDown() override {
        platform::change_directory(start_dir);
        files::reset_screen_copy();
        // One test below lowers the image limit; setting it here keeps that from reaching the next
        // test.
        platform::set_image_limit(0);
    }

    void empty_folder() {
        // The paths are gathered before anything is removed, because it is unspecified whether a
        // directory iterator notices entries deleted while it runs.
        std::vector<fs::path> inside;
        for (const auto& e : fs::directory_iterator(dir)) inside.push_back(e.path());
        for (const auto& p : inside) fs::remove_all(p);
    }
    // The folder given by in is relative to dir and must already exist: a stream does not create
    // folders, and a failed open goes unreported here.
    void make_files(std::initializer_list<const char*> names, const fs::path& in = {}) {
        for (const char* name : names) std::ofstream(dir / in / name) << "x";
    }
    // Files F01.VXF .. Fnn.VXF.
    void make_numbered(int n) {
        // Two digits make byte order the same as number order, F09 before F10, which the rows
        // expected by the tests rely on.
        for (int i = 1; i <= n; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "F%02d.VXF", i);
            std::ofstream(dir / name) << "x";
        }
    }

    // Runs the chooser on a freshly opened screen, with the script as its only input. Files and
    // the last file name carry over from one call to the next within a test.
    Outcome choose(const std::string& script) {
        Outcome out;
        const bool ran_out = test_support::run_headless(script, [&] {
            test_support::open_screen();
            files::choose_file("VXF", out.name, out.chosen);
        });
        // run_headless gives true when the script was used up before the body finished.
        out.returned = !ran_out;
        return out;
    }
};

std::string keys(const char* key, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += std::string("key ") + key + "\n";
    return s;
}

std::string move(int x, int y) { return "move " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
std::string click(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

// The pointer kept at one place for a number of the program's idle moments.
std::string rest(int x, int y, int moments) {
    std::string s;
    for (int i = 0; i < moments; ++i) s += move(x, y);
    return s;
}

// One script and its expected result. The name is compared only where chosen is true.
struct ChooserCase {
    const char* what;
    int numbered_files;  // F01.VXF ...
    std::string script;
    bool chosen;
    const char* name;
};

TEST_F(FileChooserTest, KeysAndPointerPickAnEntry) {
    // The path entry comes first and is highlighted at the start, so n files make n + 1 entries
    // and one Down reaches F01. Eleven rows show at once. With 11 files, 11 Downs scroll by one to
    // entries 2..12; 10 Ups then reach the top row, F01, and an eleventh reaches the path entry.
    // With 29 files, resting below for 5 moments shows entries 6..16, so row 11 holds F15; 25
    // moments exceed the 19 lines there are to scroll, so the list stops with F29 in row 11.
    const ChooserCase cases[] = {
        {"Enter on the first file", 3, "key Down\nkey Enter\n", true, "F01"},
        {"Esc leaves", 3, "key Down\nkey Esc\n", false, ""},
        {"11 entries fit: Down stops on the last row", 10, keys("Down", 12) + "key Enter\n", true, "F10"},
        {"the 12th entry by Down", 11, keys("Down", 11) + "key Enter\n", true, "F11"},
        {"the 12th entry by End", 11, "key End\nkey Enter\n", true, "F11"},
        {"Up after scrolling keeps the scrolled page", 11, keys("Down", 11) + keys("Up", 10) + "key Enter\n", true,
         "F01"},
        {"Up from the top row scrolls back to the path entry", 11,
         keys("Down", 11) + keys("Up", 11) + "key Enter\nkey Esc\nkey Esc\n", false, ""},
        {"End with 30 entries: the cursor on entry 30", 29, "key End\nkey Enter\n", true, "F29"},
        {"End with 30 entries shows entries 20..30", 29, "key End\n" + keys("Up", 10) + "key Enter\n", true, "F19"},
        {"above entry 20 the list scrolls", 29, "key End\n" + keys("Up", 11) + "key Enter\n", true, "F18"},
        {"Home goes back to entry 1", 29, "key End\nkey Home\nkey Down\nkey Enter\n", true, "F01"},
        {"the highlight follows the pointer", 5, move(LIST_X, row_y(4)) + "key Enter\n", true, "F03"},
        {"a click on an entry", 5, click(LIST_X, row_y(3)), true, "F02"},
        {"a click on Cancel", 5, click(CANCEL_X, CANCEL_Y), false, ""},
        {"a click outside the list and Cancel does nothing", 5, click(600, 400) + "key Down\nkey Enter\n", true,
         "F01"},
        {"resting below the list scrolls a line at a time", 29,
         rest(LIST_X, BELOW_LIST_Y, 5) + move(LIST_X, row_y(11)) + "key Enter\n", true, "F15"},
        {"resting below the list scrolls to its end", 29,
         rest(LIST_X, BELOW_LIST_Y, 25) + move(LIST_X, row_y(11)) + click(LIST_X, row_y(11)), true, "F29"},
        {"resting above the list scrolls back", 29,
         "key End\n" + rest(LIST_X, 36, 25) + move(LIST_X, row_y(2)) + "key Enter\n", true, "F01"},
    };
    for (const ChooserCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so files left from a case with 29 would spoil a following
        // case with 5.
        empty_folder();
        make_numbered(c.numbered_files);
        const Outcome out = choose(c.script);
        // Without this check, a case that expects no choice would also pass if the chooser were
        // still open when the script ended.
        EXPECT_TRUE(out.returned);
        EXPECT_EQ(out.chosen, c.chosen);
        if (c.chosen) {
            EXPECT_EQ(out.name, c.name);
            // The choice must also reach the shared last name, which the file-name prompt offers
            // as its default.
            EXPECT_EQ(files::file_chooser.last_file_name, c.name);
        }
    }
}

TEST_F(FileChooserTest, NamesAreListedUpToTheirFirstDotInAnyCase) {
    // A.B.VXF is cut at its first dot to A, and the longest name is cut to 14 characters.
    // NOTES.TXT has the wrong extension, and FOLDER.VXF below matches but is a directory, so
    // neither is listed.
    make_files({"A.B.VXF", "plot.vxf", "Other.Vxf", "NOTES.TXT", "LONGERTHANFOURTEEN.VXF"});
    fs::create_directory(dir / "FOLDER.VXF");
    std::vector<std::string> entries;
    bool ok = false;
    // No folder is passed: the list is made from the current directory, which SetUp moved to the
    // scratch folder.
    files::build_entry_list("VXF", entries, ok);
    EXPECT_TRUE(ok);
    // Sorted by byte: capitals before small letters.
    const std::vector<std::string> expected = {"[PATH...]", "A", "LONGERTHANFOUR", "Other", "plot"};
    EXPECT_EQ(entries, expected);
    const Outcome out = choose("key Down\nkey Enter\n");
    EXPECT_EQ(out.name, "A");
}

TEST_F(FileChooserTest, AtMostFortyNineFilesAreListed) {
    make_numbered(60);
    std::vector<std::string> entries;
    bool ok = false;
    files::build_entry_list("VXF", entries, ok);
    // The path entry and 49 files. Which 49 of the 60 are kept is left open; the checks below ask
    // only that they are sorted and distinct.
    ASSERT_EQ(entries.size(), 50u);
    EXPECT_EQ(entries[0], "[PATH...]");
    EXPECT_TRUE(std::is_sorted(entries.begin() + 1, entries.end()));
    // A set drops duplicates, so a size of 49 shows that no name is listed twice.
    EXPECT_EQ(std::set<std::string>(entries.begin() + 1, entries.end()).size(), 49u);
}

// The chooser's screen when the script is used up with the chooser still
// open, against its reference picture in tests/files/golden. The line that
// shows the current directory is blanked, the folder being the test's.
void expect_chooser_golden(const char* name) {
    // Reads the screen as the last run left it, so this has to follow a run that ended with the
    // chooser open, with no other run between.
    test_support::Picture shown = test_support::screen_picture();
    // The box spans 208 pixels about the middle; its directory line is text row 4.
    const int box_left = (shown.width - 1 - 208) / 2;
    // On a 640-wide screen box_left is 215, so x 218..421 is blanked. The 3 pixels kept at each
    // side leave the box's edges in the comparison. Only the copied picture is changed.
    for (int y = 32; y < 40; ++y)
        for (int x = box_left + 3; x <= shown.width - 1 - box_left - 3; ++x) shown.at(x, y) = 0;
    test_support::expect_golden(shown, std::string("tests/files/golden/") + name + ".png");
}

TEST_F(FileChooserTest, NoFilesShowsTheNoticeAndAsksForAPath) {
    // Each call starts the chooser again from its first screen, so the scripts grow by the keys
    // needed to get one stage further: the notice, then the path prompt, then out.
    EXPECT_FALSE(choose("").returned);
    expect_chooser_golden("chooser_no_files");
    EXPECT_FALSE(choose("key Enter\n").returned);
    expect_chooser_golden("chooser_path_prompt");
    const Outcome out = choose("key Enter\nkey Esc\nkey Esc\n");
    EXPECT_TRUE(out.returned);
    EXPECT_FALSE(out.chosen);
}

// The key cases find the visible rows only through the name that gets picked; the picture checks
// what is drawn, entries 20..30.
TEST_F(FileChooserTest, EndWithThirtyEntriesShowsTheLastEleven) {
    make_numbered(29);
    EXPECT_FALSE(choose("key End\n").returned);
    expect_chooser_golden("chooser_thirty_end");
}

// The chooser's places follow the text columns of the mode: 40 in the
// 320-wide mode, and a list set 10 pixels further right on the 720-wide one.
TEST_F(FileChooserTest, LayoutInTheNarrowAndTheHerculesModes) {
    struct Mode {
        int driver, mode;
        const char* golden;
    };
    for (Mode m : {Mode{platform::CGA, platform::CGAC1, "chooser_cga_low"},
                   Mode{platform::HercMono, platform::HercMonoHi, "chooser_hercules"}}) {
        SCOPED_TRACE(m.golden);
        empty_folder();
        make_numbered(12);
        std::string name;
        bool chosen = false;
        // Used twice with the same opening keys: the first run ends with the chooser open so that
        // its screen can be compared, the second adds Enter so that it returns. That is why one
        // result is true and the other false.
        auto run = [&](const std::string& script) {
            return test_support::run_headless(script, [&] {
                test_support::open_screen(m.driver, m.mode);
                ui::move_pointer(0, 0);  // off the list, which it would highlight
                files::choose_file("VXF", name, chosen);
            });
        };
        EXPECT_TRUE(run("key Down\nkey Down\n"));
        expect_chooser_golden(m.golden);
        EXPECT_FALSE(run("key Down\nkey Down\nkey Enter\n"));
        EXPECT_EQ(name, "F02");
    }
}

TEST_F(FileChooserTest, ChangingTheDirectory) {
    fs::create_directory(dir / "Sub");
    make_files({"INNER.VXF"}, "Sub");
    make_files({"OUTER.VXF"});
    // Enter on the path entry opens the prompt. The typed name is in small letters but still finds
    // Sub, and the list is then made anew with the path entry highlighted, so one Down reaches
    // INNER.
    const Outcome into = choose("key Enter\ntext sub\nkey Enter\nkey Down\nkey Enter\n");
    EXPECT_TRUE(into.chosen);
    EXPECT_EQ(into.name, "INNER");
    EXPECT_EQ(fs::path(platform::current_directory()).filename(), "Sub");  // the change stays in force

    // The first run left the process inside Sub, where OUTER.VXF would not be listed.
    ASSERT_TRUE(platform::change_directory(dir.string()));
    // Space answers the error notice; the Down and Enter after it show that the old list and
    // highlight are still in place.
    const Outcome bad = choose("key Enter\ntext nowhere\nkey Enter\nkey Space\nkey Down\nkey Enter\n");
    EXPECT_TRUE(bad.chosen);
    EXPECT_EQ(bad.name, "OUTER");  // after "Bad Path or Drive" the chooser is as it was
    EXPECT_EQ(fs::path(platform::current_directory()), dir);
}

TEST_F(FileChooserTest, TheScreenUnderTheChooserComesBack) {
    make_numbered(3);
    std::vector<std::uint8_t> before, after;
    // Both pages are taken inside the same run, around the call, so only the chooser can account
    // for a difference.
    test_support::run_headless("key Esc\n", [&] {
        test_support::open_screen();
        platform::setcolor(5);
        // The lines cross the whole screen, so a part under the box that is not put back shows up
        // in the comparison.
        for (int x = 0; x < 640; x += 7) platform::line(x, 0, 639 - x, 479);
        before = test_support::visual_page();
        std::string name;
        bool chosen = true;
        files::choose_file("VXF", name, chosen);
        after = test_support::visual_page();
    });
    EXPECT_EQ(after, before);
    EXPECT_FALSE(ui::screen.menu_redraw_needed);

    // Stays at -1 if the body does not get as far as the count, which then fails the check for 0.
    int lit = -1;
    test_support::run_headless("key Esc\n", [&] {
        test_support::open_screen();
        // At 4 bits a pixel the 640 x 480 screen takes 153600 bytes of rows, more than twice this
        // limit.
        platform::set_image_limit(65536);  // a VGA screen is above one such block
        platform::setcolor(5);
        platform::line(0, 0, 639, 479);
        std::string name;
        bool chosen = true;
        files::choose_file("VXF", name, chosen);
        // All pixels less those of colour 0 leaves the number still drawn. The result of 0 means
        // that the diagonal is gone: the screen was cleared instead of restored, and the menu is
        // marked for redrawing.
        lit = 640 * 480 - test_support::count_colour(0, 0, 639, 479, 0);
    });
    EXPECT_EQ(lit, 0);
    EXPECT_TRUE(ui::screen.menu_redraw_needed);
}

TEST_F(FileChooserTest, TheFileNamePromptDropsTheExtensionAndOffersTheLastName) {
    struct Prompt {
        std::string script;
        const char* answer;
    };
    // The order matters, because each prompt starts from the last name left by the one before:
    // GRAPH is typed in the first and offered in the second, and Esc in the third empties it.
    const Prompt prompts[] = {
        {"text GRAPH.OLD\nkey Enter\n", "GRAPH"},
        {"key Enter\n", "GRAPH"},  // the last name is the default
        {"key Esc\n", ""},
        {"text ABCDEFGHIJKLMNOP.Q\nkey Enter\n", "ABCDEFGHIJKLMN"},  // cut to 14
    };
    for (const Prompt& p : prompts) {
        SCOPED_TRACE(p.script);
        // A starting value that no case expects, so the empty answer after Esc is known to come
        // from the prompt.
        std::string answer = "unset";
        EXPECT_FALSE(test_support::run_headless(p.script, [&] {
            test_support::open_screen();
            answer = files::ask_file_name();
        }));
        EXPECT_EQ(answer, p.answer);
        EXPECT_EQ(files::file_chooser.last_file_name, p.answer);
    }
}

TEST_F(FileChooserTest, ANameChosenInTheChooserIsTheNextDefault) {
    make_files({"PICKED.VXF"});
    // The prompt below runs separately on a newly opened screen and gets only Enter, so PICKED can
    // come only from the name the chooser stored.
    ASSERT_TRUE(choose("key Down\nkey Enter\n").chosen);
    std::string answer;
    test_support::run_headless("key Enter\n", [&] {
        test_support::open_screen();
        answer = files::ask_file_name();
    });
    EXPECT_EQ(answer, "PICKED");
}

}  // namespace
