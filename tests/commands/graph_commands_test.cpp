// Save.. and Load.. through their dialogs: the typed name, a failed save,
// and a load that replaces the document only with a good file.
#include "commands/graph_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    EXPECT_FALSE(run("text KEEP\nkey Enter\n", [&] {
        platform::dos_fail_writes_after(3000);
        commands::save_graph();
    }));
    platform::dos_fail_writes_after(-1);
    EXPECT_EQ(read_all(dir / "KEEP.VXF"), old_bytes);
    EXPECT_FALSE(fs::exists(dir / "KEEP.VXF.tmp"));
    EXPECT_TRUE(test_support::screen_shows("Cannot save"));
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
