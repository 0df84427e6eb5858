// Save.. and Load.. through their dialogs: the typed name, a failed save,
// and a load that replaces the document only with a good file.
#include "commands/graph_commands.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "files/file_chooser.h"
#include "files/graph_file.h"
#include "files/graph_samples.h"
#include "platform/dos.h"
#include "render/view.h"
#include "shell/batch.h"
#include "ui/screen_metrics.h"
#include "support/headless_run.h"
#include "support/open_screen.h"
#include "support/program_run.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using document::GraphDocument;
using files::Bytes;
constexpr int REC = files::GRAPH_RECORD_SIZE;

std::unique_ptr<GraphDocument> make(void (*fill)(GraphDocument&)) {
    auto g = std::make_unique<GraphDocument>();
    fill(*g);
    return g;
}

Bytes read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}


class GraphFileCommands : public ::testing::Test {
protected:
    test_support::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    std::string path(const char* name) const { return (dir / name).string(); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string start_dir;
    void SetUp() override {
        platform::dos_unit_reset();
        start_dir = platform::current_directory();
        ASSERT_TRUE(platform::change_directory(dir.string()));
        files::reset_file_chooser();
        graph_samples::distinct(document::graph);
    }
    void TearDown() override {
        platform::change_directory(start_dir);
        graph_samples::plain(document::graph);
        platform::dos_unit_reset();
    }
    // Runs a command from a script on a fresh screen; true when it came back by itself.
    bool run(const std::string& script, const std::function<void()>& command) {
        return !test_support::run_headless(script, [&] {
            test_support::open_screen();
            command();
        });
    }
};

TEST_F(GraphFileCommands, SaveWritesTheTypedNameWithTheGraphExtension) {
    EXPECT_TRUE(run("text PLOT.DAT\nkey Enter\n", commands::save_graph));
    EXPECT_EQ(names(), std::vector<std::string>{"PLOT.VXF"});
    EXPECT_EQ(read_all(dir / "PLOT.VXF"), files::encode_graph(document::graph));
    EXPECT_TRUE(run("key Esc\n", commands::save_graph));  // no name: nothing written
    EXPECT_EQ(names(), std::vector<std::string>{"PLOT.VXF"});
}

TEST_F(GraphFileCommands, AFailedSaveSaysSoAndKeepsTheOldFile) {
    auto old_doc = make(graph_samples::plain);
    ASSERT_TRUE(files::write_graph_file(path("KEEP.VXF"), *old_doc));
    const Bytes old_bytes = read_all(dir / "KEEP.VXF");
    // The script ends while the message waits for a key.
    EXPECT_FALSE(run("text KEEP\nkey Enter\nkey y\n", [&] {
        platform::dos_fail_writes_after(3000);
        commands::save_graph();
    }));
    platform::dos_fail_writes_after(-1);
    EXPECT_EQ(read_all(dir / "KEEP.VXF"), old_bytes);
    EXPECT_FALSE(fs::exists(dir / "KEEP.VXF.tmp"));
    EXPECT_TRUE(test_support::screen_shows("Cannot save"));
}

// Every file below the scratch folder, as paths relative to it.
std::vector<std::string> tree(const fs::path& top) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(top)) out.push_back(fs::relative(e.path(), top).string());
    std::sort(out.begin(), out.end());
    return out;
}

// The name rules are the file name's; folders typed before it are where it
// goes. Typed in the folder "inner" of the scratch folder.
TEST_F(GraphFileCommands, TypedFoldersSaveWhereTheySay) {
    struct Case {
        std::string typed;
        std::string saved;  // relative to the scratch folder; empty: refused
        const char* cause;
    };
    fs::create_directories(dir / "inner" / "box");
    fs::create_directories(dir / "abs");
    const Case cases[] = {
        {"box/ABS", "inner/box/ABS.VXF", ""},
        {"BOX/Plot.dat", "inner/box/Plot.VXF", ""},
        {"../UP", "UP.VXF", ""},
        {(dir / "abs" / "FULL").string(), "abs/FULL.VXF", ""},
        {"box/ABCDEFGHIJKLMNOPQRST", "inner/box/ABCDEFGHIJKLMN.VXF", ""},
        {"box/", "", "no file name"},
        {".", "", "no file name"},
        {"..", "", "no file name"},
        {"box/..", "", "no file name"},
        {"nowhere/X", "", "no such folder"},
    };
    ASSERT_TRUE(platform::change_directory((dir / "inner").string()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::vector<std::string> before = tree(dir);
        files::reset_file_chooser();
        const bool came_back = run("text " + c.typed + "\nkey Enter\n", commands::save_graph);
        std::vector<std::string> after = tree(dir);
        if (c.saved.empty()) {
            EXPECT_FALSE(came_back) << "the box waits for a key";
            EXPECT_TRUE(test_support::screen_shows("Cannot save"));
            EXPECT_TRUE(test_support::screen_shows(c.cause));
            EXPECT_EQ(after, before) << "nothing written anywhere";
            continue;
        }
        EXPECT_TRUE(came_back);
        ASSERT_TRUE(fs::exists(dir / c.saved));
        EXPECT_EQ(read_all(dir / c.saved), files::encode_graph(document::graph));
        after.erase(std::find(after.begin(), after.end(), c.saved));
        EXPECT_EQ(after, before) << "only the one file written";
        fs::remove(dir / c.saved);
    }
}

// A link another user planted in a folder others may write to is not
// followed: the save is refused with the cause, the link and its target
// stay as they were.
TEST_F(GraphFileCommands, AnotherUsersLinkInASharedFolderIsRefused) {
    if (geteuid() != 0) {
        if (std::getenv("CI") != nullptr) FAIL() << "CI must be able to act as another user";
        GTEST_SKIP() << "cannot act as another user here";
    }
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    auto mine = make(graph_samples::plain);
    ASSERT_TRUE(files::write_graph_file(path("MINE.VXF"), *mine));
    const Bytes mine_bytes = read_all(dir / "MINE.VXF");
    const std::string plant = "setpriv --reuid=65534 --regid=65534 --clear-groups ln -s '" + path("MINE.VXF") +
                              "' '" + (shared / "G.VXF").string() + "'";
    ASSERT_EQ(std::system(plant.c_str()), 0);
    EXPECT_FALSE(run("text shared/G\nkey Enter\nkey y\n", commands::save_graph));
    EXPECT_TRUE(test_support::screen_shows("Cannot save"));
    EXPECT_TRUE(test_support::screen_shows("link owned by another user"));
    EXPECT_TRUE(fs::is_symlink(shared / "G.VXF"));
    EXPECT_EQ(read_all(dir / "MINE.VXF"), mine_bytes);
}

TEST_F(GraphFileCommands, LoadReplacesTheDocumentOnlyWithAGoodFile) {
    auto other = make(graph_samples::plain);
    other->title = "loaded";
    other->view_matrix = graph_samples::matrix({0, 1, 0, -1, 0, 0, 0, 0, 1});
    ASSERT_TRUE(files::write_graph_file(path("GOOD.VXF"), *other));
    Bytes bad = files::encode_graph(*other);
    bad.resize(REC + 10);
    std::ofstream(dir / "BAD.VXF", std::ios::binary).write(reinterpret_cast<const char*>(bad.data()), bad.size());

    bool opened = true;
    // The list: [PATH...], BAD, GOOD.
    EXPECT_TRUE(run("key Down\nkey Enter\nkey Space\n", [&] { commands::load_graph(opened); }));
    EXPECT_FALSE(opened);
    graph_samples::expect_same_document(*make(graph_samples::distinct), document::graph);

    EXPECT_TRUE(run("key Esc\n", [&] { commands::load_graph(opened); }));
    EXPECT_FALSE(opened);
    EXPECT_EQ(document::graph.title, "Saddle test");

    EXPECT_TRUE(run("key Down\nkey Down\nkey Enter\n", [&] { commands::load_graph(opened); }));
    EXPECT_TRUE(opened);
    graph_samples::expect_same_document(*other, document::graph);
    graph_samples::expect_same_matrix(render::view.view_working, other->view_matrix);
    EXPECT_EQ(files::file_chooser.last_file_name, "GOOD");
}

// ---- No graph lost: the questions, through the whole program ----------------

// The program from start-up in a scratch folder of its own; its graph is
// changed first by a new title, "Mine".
class NoGraphLost : public ::testing::Test {
protected:
    test_support::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    std::string start_dir;
    void SetUp() override {
        start_dir = platform::current_directory();
        ASSERT_TRUE(platform::change_directory(dir.string()));
    }
    void TearDown() override { platform::change_directory(start_dir); }

    test_support::ProgramRun run(const std::string& script) {
        const test_support::ProgramRun r = test_support::run_program(script);
        platform::change_directory(dir.string());
        return r;
    }
    // The title of a graph file in the folder, or "(none)" when it is not there.
    std::string title_of(const char* name) const {
        GraphDocument doc;
        if (!files::read_graph_file((dir / name).string(), doc, 639, 479)) return "(none)";
        return doc.title;
    }
    void put_graph(const char* name, const char* title) const {
        auto g = make(graph_samples::plain);
        g->title = title;
        ASSERT_TRUE(files::write_graph_file((dir / name).string(), *g));
    }
};

const std::string RETITLE = "key t\nkey ~\ntext Mine\nkey Enter\n";
const std::string SAVE_AS_MINE = "text MINE\nkey Enter\n";

struct QuestionCase {
    const char* what;
    std::string script;
    bool ended;           // the program ended by itself (Quit went through)
    const char* saved;    // the title MINE.VXF holds afterwards
    const char* title;    // the graph's title afterwards, when still running
};

// Y saves through Save.. and then goes on, N goes on without saving, Esc
// gives the command up; a save given up gives the command up too.
TEST_F(NoGraphLost, QuitAndResetOnAChangedGraphAskToSaveItFirst) {
    const QuestionCase cases[] = {
        {"Quit, Y", RETITLE + "key q\nkey y\n" + SAVE_AS_MINE + "key y\n", true, "Mine", nullptr},
        {"Quit, N", RETITLE + "key q\nkey n\nkey y\n", true, "(none)", nullptr},
        {"Quit, Esc", RETITLE + "key q\nkey Esc\n", false, "(none)", "Mine"},
        {"Quit, Y, the name given up", RETITLE + "key q\nkey y\nkey Esc\n", false, "(none)", "Mine"},
        {"Quit, unchanged", "key q\nkey y\n", true, "(none)", nullptr},
        {"Quit after Save..", RETITLE + "key s\n" + SAVE_AS_MINE + "key q\nkey y\n", true, "Mine", nullptr},
        {"Reset, Y", RETITLE + "key r\nkey y\n" + SAVE_AS_MINE + "key y\n", false, "Mine", ""},
        {"Reset, N", RETITLE + "key r\nkey n\nkey y\n", false, "(none)", ""},
        {"Reset, Esc", RETITLE + "key r\nkey Esc\n", false, "(none)", "Mine"},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "MINE.VXF");
        const test_support::ProgramRun r = run(c.script);
        EXPECT_EQ(!r.script_ended, c.ended);
        if (c.ended) {
            EXPECT_EQ(r.exit_code, 0);
        }
        EXPECT_EQ(title_of("MINE.VXF"), c.saved);
        if (c.title != nullptr) {
            EXPECT_EQ(document::graph.title, c.title);
        }
    }
}

TEST_F(NoGraphLost, TheQuestionIsAsked) {
    run(RETITLE + "key q\n");
    EXPECT_TRUE(test_support::screen_shows("Save changes to the graph?"));
    EXPECT_TRUE(test_support::screen_shows("(Y/N)"));
}

// Load.. on a changed graph: the chooser lists [PATH...], MINE, OTHER.
TEST_F(NoGraphLost, LoadOnAChangedGraphAsksToSaveItFirst) {
    put_graph("OTHER.VXF", "Other");
    const QuestionCase cases[] = {
        {"Y", RETITLE + "key l\nkey y\n" + SAVE_AS_MINE + "key Down\nkey Down\nkey Enter\nkey z\n", false, "Mine",
         "Other"},
        {"N", RETITLE + "key l\nkey n\nkey Down\nkey Enter\nkey z\n", false, "(none)", "Other"},
        {"Esc", RETITLE + "key l\nkey Esc\n", false, "(none)", "Mine"},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "MINE.VXF");
        run(c.script);
        EXPECT_EQ(title_of("MINE.VXF"), c.saved);
        EXPECT_EQ(document::graph.title, c.title);
        EXPECT_EQ(title_of("OTHER.VXF"), "Other");
    }
    run("key l\nkey Down\nkey Enter\nkey z\nkey q\n");
    EXPECT_FALSE(test_support::screen_shows("Save changes to the graph?")) << "a graph just loaded is unchanged";
}

// Save.. onto a file the graph did not come from asks first; N goes back to
// the name, Esc gives the save up. The graph's own file is written at once.
TEST_F(NoGraphLost, SaveAsksBeforeItReplacesAnotherFile) {
    struct Case {
        const char* what;
        std::string script;
        const char* keep;   // KEEP.VXF's title afterwards
        const char* fresh;  // NEW.VXF's
    };
    const std::string save_keep = RETITLE + "key s\ntext KEEP\nkey Enter\n";
    const Case cases[] = {
        {"Y", save_keep + "key y\n", "Mine", "(none)"},
        {"N, then another name", save_keep + "key n\ntext NEW\nkey Enter\n", "Kept", "Mine"},
        {"Esc", save_keep + "key Esc\n", "Kept", "(none)"},
        {"the file loaded", "key l\nkey Down\nkey Enter\nkey z\n" + RETITLE + "key s\ntext KEEP\nkey Enter\n",
         "Mine", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "NEW.VXF");
        put_graph("KEEP.VXF", "Kept");
        run(c.script);
        EXPECT_EQ(title_of("KEEP.VXF"), c.keep);
        EXPECT_EQ(title_of("NEW.VXF"), c.fresh);
    }
    put_graph("KEEP.VXF", "Kept");
    run(RETITLE + "key s\ntext KEEP\nkey Enter\n");
    EXPECT_TRUE(test_support::screen_shows("Replace KEEP.VXF?"));
}

// In a batch run the questions take the answer the message policy gives,
// no, as one line each on standard error: the command goes on unsaved, and
// a save onto another file is given up.
TEST_F(NoGraphLost, InABatchRunTheQuestionsAnswerNo) {
    test_support::start_headless_polling();
    std::string error;
    ASSERT_TRUE(shell::start_batch(ui::CLASS_VGA, error)) << error;
    document::graph.title = "Mine";
    put_graph("KEEP.VXF", "Kept");
    files::file_chooser.last_file_name = "KEEP";
    testing::internal::CaptureStderr();
    EXPECT_TRUE(commands::changes_settled());
    EXPECT_FALSE(commands::save_graph_asked());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Save changes to the graph? (Y/N)\nEnter file name " + dir.string() + "\nReplace KEEP.VXF? (Y/N)\n");
    EXPECT_EQ(title_of("KEEP.VXF"), "Kept");
    test_support::reset_platform();
}

// ---- Why a save or a load failed, through the whole program ----------------

// A folder on a file system of its own, mounted for the test (root only):
// tmpfs of 64 KiB, read-only or filled to its last byte.
class MountedFolder {
public:
    MountedFolder(const fs::path& at, bool read_only) : at_(at) {
        fs::create_directories(at);
        const std::string options = std::string("size=64k") + (read_only ? ",ro" : "");
        mounted_ = std::system(("mount -t tmpfs -o " + options + " tmpfs '" + at.string() + "'").c_str()) == 0;
        if (mounted_ && !read_only)
            std::system(("dd if=/dev/zero of='" + (at / "FILL").string() + "' bs=1k count=128 2>/dev/null").c_str());
    }
    ~MountedFolder() {
        if (mounted_) std::system(("umount '" + at_.string() + "'").c_str());
    }
    bool mounted() const { return mounted_; }

private:
    fs::path at_;
    bool mounted_ = false;
};

class CauseLines : public NoGraphLost {
protected:
    void SetUp() override {
        NoGraphLost::SetUp();
        if (geteuid() != 0) {
            if (std::getenv("CI") != nullptr) FAIL() << "CI must be able to mount a file system";
            GTEST_SKIP() << "cannot mount a file system here";
        }
    }
};

// "Cannot save" says the host's reason on its third line.
TEST_F(CauseLines, AFullOrReadOnlyDiskSaysWhyTheSaveFailed) {
    struct Case {
        const char* what;
        bool read_only;
        const char* cause;
    };
    for (const Case c : {Case{"full", false, "No space left on device"}, Case{"read-only", true, "Read-only file system"}}) {
        SCOPED_TRACE(c.what);
        const MountedFolder disk(dir / c.what, c.read_only);
        ASSERT_TRUE(disk.mounted());
        run(RETITLE + "key s\ntext " + std::string(c.what) + "/MINE\nkey Enter\n");
        EXPECT_TRUE(test_support::screen_shows("Cannot save"));
        EXPECT_TRUE(test_support::screen_shows(c.cause));
        EXPECT_FALSE(fs::exists(dir / c.what / "MINE.VXF"));
    }
}

// "Cannot Load File." says why: a file too short for a graph is none.
TEST_F(NoGraphLost, ALoadThatFailsSaysWhy) {
    std::ofstream(dir / "BAD.VXF", std::ios::binary) << std::string(100, 'x');
    run("key l\nkey Down\nkey Enter\n");
    EXPECT_TRUE(test_support::screen_shows("Cannot Load File."));
    EXPECT_TRUE(test_support::screen_shows("Not a graph file"));
}

}  // namespace
