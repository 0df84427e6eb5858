// What the browser page asks of the running program: a graph file it was
// handed is opened and drawn as Load.. does (or refused with Load..'s
// message), and "download graph" writes exactly what Save.. writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "document/graph_document.h"
#include "commands/graph_commands.h"
#include "files/file_chooser.h"
#include "files/graph_file.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "shell/program.h"
#include "support/headless_run.h"
#include "support/open_screen.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::string requested_path;

// The page hands its file over while the menu waits, at the first poll.
void hand_over_once() {
    if (requested_path.empty()) return;
    platform::host_request_open(requested_path);
    requested_path.clear();
}

std::vector<std::uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class PageRequests : public ::testing::Test {
protected:
    test_support::ScratchDir dir;
    std::string home;

    void SetUp() override {
        fs::copy_file(fs::path(LAYERPLOT_SOURCE_DIR) / "examples" / "SADDLE.VXF", dir.path() / "SADDLE.VXF");
        home = platform::current_directory();
        ASSERT_TRUE(platform::change_directory(dir.path().string()));
    }
    void TearDown() override {
        platform::set_poll_hook(nullptr);
        platform::change_directory(home);
    }

    // The screen after the script, with path handed over at the start (none when empty).
    std::vector<std::uint8_t> run(const std::string& script, const std::string& path) {
        requested_path = path;
        EXPECT_TRUE(test_support::run_headless(script, [] {
            platform::set_poll_hook(hand_over_once);
            shell::run_program({});
        }));
        return test_support::visual_page();
    }
};

// Load.. by keys leaves the menu's mark on its own row; eleven Ups bring it to
// Draw, where it stands after a graph was opened from the page.
const char* const LOAD_BY_KEYS = "key l\nkey Down\nkey Enter\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\nkey Up\n"
                                 "key Up\nkey Up\nkey Up\nkey Up\nkey Up\nmove 0 0\n";

TEST_F(PageRequests, AHandedFileIsDrawnAsLoadDrawsIt) {
    fs::copy_file(dir.path() / "SADDLE.VXF", dir.path() / "MINE.VXF");
    const std::vector<std::uint8_t> loaded = run(LOAD_BY_KEYS, "");
    // The pointer's move is the program's first input: the menu waits, takes the file.
    const std::vector<std::uint8_t> opened = run("move 0 0\n", dir.file("MINE.VXF"));
    EXPECT_TRUE(loaded == opened);
    EXPECT_TRUE(test_support::screen_shows("Saddle: z = x^2 - y^2"));
    EXPECT_EQ(files::file_chooser.last_file_name, "MINE");
}

TEST_F(PageRequests, ADamagedFileIsRefusedAndTheGraphKept) {
    std::ofstream(dir.file("BAD.VXF")) << "not a graph";
    run("move 0 0\n", dir.file("BAD.VXF"));  // the script ends while the box waits for a key
    EXPECT_TRUE(test_support::screen_shows("Cannot Load File."));
    EXPECT_EQ(document::graph.layer_count, document::GraphDocument{}.layer_count);
    EXPECT_TRUE(files::file_chooser.last_file_name.empty());
}

TEST_F(PageRequests, TheDownloadIsWhatSaveWrites) {
    run(std::string(LOAD_BY_KEYS) + "key s\ntext ~COPY\nkey Enter\n", "");
    std::string name;
    ASSERT_TRUE(commands::write_graph_copy(dir.file("download"), name));
    EXPECT_EQ(name, "COPY.VXF");
    EXPECT_EQ(file_bytes(dir.file("download")), file_bytes(dir.file("COPY.VXF")));
}

TEST_F(PageRequests, AGraphNeverSavedDownloadsAsGraph) {
    run("move 0 0\n", "");
    std::string name;
    ASSERT_TRUE(commands::write_graph_copy(dir.file("download"), name));
    EXPECT_EQ(name, "GRAPH.VXF");
    EXPECT_EQ(file_bytes(dir.file("download")), files::encode_graph(document::graph));
}

}  // namespace
