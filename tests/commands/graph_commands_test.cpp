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
#include "support/headless_run.h"
#include "support/open_screen.h"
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

}  // namespace
