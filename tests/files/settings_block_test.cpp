// The settings block in the animation record's tail: absent for a graph that
// uses no new setting, read back by both builds, and a damaged block ignored
// with one message while the graph still loads.
#include "files/settings_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "commands/graph_commands.h"
#include "document/setting_table.h"
#include "files/graph_file.h"
#include "files/graph_samples.h"
#include "support/headless_run.h"
#include "support/open_screen.h"
#include "support/scratch_dir.h"

namespace {

using document::GraphDocument;
using files::Bytes;
// Checks how the newer settings travel inside a graph file, from the table that parses and writes
// single values, through encoding and decoding, up to a load with its message on the screen. The
// block starts with an eight-byte mark, then a two-byte length with the low byte first, then that
// many characters of key=value lines. with_block plants a sound or damaged block in the image of a
// plain graph; the tests decode it and look at the two settings and at notes.settings_ignored.
// Documents are often given other settings before decoding, to show that the load itself decides
// them.
constexpr int REC = files::GRAPH_RECORD_SIZE;
// The first record fills bytes 0 to REC - 1, so an offset within the second record is counted from
// REC.
constexpr int TAIL = REC + files::SETTINGS_BLOCK_AT;  // the block's first byte in a file image

std::unique_ptr<GraphDocument> plain() {
    auto g = std::make_unique<GraphDocument>();
    graph_samples::plain(*g);
    return g;
}

// Reads back the text of a block by its own length: bytes 0x14 and 0x00 mean 20 characters, as for
// "flow_integrator=rk4" with its newline. The length is not checked against the image, so use it
// only on what encode_graph has just written with a block.
std::string tail_text(const Bytes& b) {
    const int n = b[TAIL + 8] | (b[TAIL + 9] << 8);
    return std::string(reinterpret_cast<const char*>(&b[TAIL + 10]), static_cast<std::size_t>(n));
}

// A file image of a plain graph whose tail holds mark, length and text as given.
Bytes with_block(const std::string& text, int length) {
    Bytes b = files::encode_graph(*plain());
    // Eight bytes for seven letters: the zero that ends the literal is part of the mark.
    std::memcpy(&b[TAIL], "LPXSET1", 8);
    b[TAIL + 8] = static_cast<std::uint8_t>(length & 0xFF);
    b[TAIL + 9] = static_cast<std::uint8_t>(length >> 8);
    // The length above is written as given, whatever the text's real size, which is how a test
    // makes the two disagree. The text itself is cut to the block's size less the ten bytes before
    // it, so the copy stays inside the block.
    std::memcpy(&b[TAIL + 10], text.data(), std::min<std::size_t>(text.size(), files::SETTINGS_BLOCK_SIZE - 10));
    return b;
}

// The length is the string's own size, so a zero byte inside the text is counted and copied like
// any other.
Bytes with_block(const std::string& text) { return with_block(text, static_cast<int>(text.size())); }

TEST(SettingTable, NewGraphsAndOriginalFilesDifferOnlyInTheIntegrator) {
    GraphDocument g;
    EXPECT_EQ(g.flow_integrator, document::Euler);
    document::new_graph_settings(g);
    EXPECT_EQ(g.flow_integrator, document::RungeKutta);
    EXPECT_FALSE(g.colour_by_value);
    // Set so that original_settings has something to undo in both settings, not just in the
    // integrator.
    g.colour_by_value = true;
    document::original_settings(g);
    EXPECT_EQ(g.flow_integrator, document::Euler);
    EXPECT_FALSE(g.colour_by_value);
}

TEST(SettingTable, ValuesParseOnlyFromTheirOwnTexts) {
    struct Case {
        const char* key;
        const char* text;
        bool ok;
    };
    // Values must match exactly: no other case, no trailing blank, and 0 or 1 but not true for a
    // switch.
    const Case cases[] = {
        {"flow_integrator", "rk4", true}, {"flow_integrator", "euler", true}, {"flow_integrator", "RK4", false},
        {"flow_integrator", "", false},   {"flow_integrator", "rk4 ", false}, {"colour_by_value", "1", true},
        {"colour_by_value", "0", true},   {"colour_by_value", "2", false},    {"colour_by_value", "true", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        const document::SettingRow* row = document::find_setting(c.key);
        ASSERT_NE(row, nullptr);
        GraphDocument g;
        EXPECT_EQ(row->parse(c.text, g), c.ok);
        // An accepted value must be written back as the same text, so parse and write cannot drift
        // apart.
        if (c.ok) {
            EXPECT_EQ(row->write(g), c.text);
        }
    }
    // A key is matched whole; the beginning of one is not enough.
    EXPECT_EQ(document::find_setting("flow"), nullptr);
}

TEST(SettingsBlock, AGraphWithOnlyOriginalSettingsWritesZerosThere) {
    const auto g = plain();
    const Bytes b = files::encode_graph(*g);
    for (int i = 0; i < files::SETTINGS_BLOCK_SIZE; ++i) ASSERT_EQ(b[TAIL + i], 0) << i;
    auto back = plain();
    // Neither value is the original one, so the checks below pass only if a file without a block
    // resets the settings rather than leaving them alone.
    back->flow_integrator = document::RungeKutta;
    back->colour_by_value = true;
    files::GraphReadNotes notes;
    ASSERT_TRUE(files::decode_graph(b, *back, 639, 479, &notes));
    EXPECT_EQ(back->flow_integrator, document::Euler);
    EXPECT_FALSE(back->colour_by_value);
    EXPECT_FALSE(notes.settings_ignored);
    EXPECT_EQ(files::encode_graph(*back), b);
}

TEST(SettingsBlock, WritesOnlyWhatDiffersFromTheOriginal) {
    struct Case {
        document::FlowIntegrator integrator;
        bool colour;
        const char* text;
    };
    const Case cases[] = {
        {document::RungeKutta, false, "flow_integrator=rk4\n"},
        {document::Euler, true, "colour_by_value=1\n"},
        {document::RungeKutta, true, "flow_integrator=rk4\ncolour_by_value=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto g = plain();
        g->flow_integrator = c.integrator;
        g->colour_by_value = c.colour;
        const Bytes b = files::encode_graph(*g);
        ASSERT_EQ(b.size(), 3u * REC);  // the record count is untouched
        EXPECT_EQ(std::memcmp(&b[TAIL], "LPXSET1\0", 8), 0);
        EXPECT_EQ(tail_text(b), c.text);
        // The text starts after eight bytes of mark and two of length. From its end to the end of
        // the second record there must be zeros, so nothing stray is saved.
        const std::size_t end = TAIL + 10 + std::strlen(c.text);
        for (std::size_t i = end; i < 2u * REC; ++i) ASSERT_EQ(b[i], 0) << i;
        auto back = plain();
        files::GraphReadNotes notes;
        ASSERT_TRUE(files::decode_graph(b, *back, 639, 479, &notes));
        EXPECT_FALSE(notes.settings_ignored);
        graph_samples::expect_same_document(*g, *back);
        EXPECT_EQ(files::encode_graph(*back), b);
    }
}

TEST(SettingsBlock, SoundBlocksFromElsewhereAreRead) {
    struct Case {
        const char* name;
        std::string text;
        document::FlowIntegrator integrator;
        bool colour;
    };
    // What a reader has to tolerate: keys it does not know, even with an empty value, a repeated
    // key, and a mark followed by a length of zero, which counts as a sound block that changes
    // nothing.
    const Case cases[] = {
        {"no newline at the end", "colour_by_value=1", document::Euler, true},
        {"unknown keys skipped", "smoothing=7\nflow_integrator=rk4\nz=\n", document::RungeKutta, false},
        {"the last of a key wins", "colour_by_value=1\ncolour_by_value=0\n", document::Euler, false},
        {"an empty block", "", document::Euler, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = plain();
        files::GraphReadNotes notes;
        ASSERT_TRUE(files::decode_graph(with_block(c.text), *g, 639, 479, &notes));
        EXPECT_FALSE(notes.settings_ignored);
        EXPECT_EQ(g->flow_integrator, c.integrator);
        EXPECT_EQ(g->colour_by_value, c.colour);
    }
}

TEST(SettingsBlock, DamagedBlocksAreIgnoredWholeAndTheGraphLoads) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const std::string good = "flow_integrator=rk4\ncolour_by_value=1\n";
    // Several of these have a sound line ahead of the faulty one. Its value must not stay behind,
    // since a block is taken whole or not at all. The first length is one more than the
    // SETTINGS_BLOCK_SIZE - 10 characters that fit, the smallest that is too long; the last text
    // gives its size of 19 because the string would otherwise end at the zero byte.
    const Case cases[] = {
        {"length past the record", with_block(good, files::SETTINGS_BLOCK_SIZE - 9)},
        {"length of all ones", with_block(good, 0xFFFF)},
        {"a line without =", with_block("flow_integrator=rk4\ncolour\n")},
        {"an empty line", with_block("flow_integrator=rk4\n\ncolour_by_value=1\n")},
        {"no key", with_block("flow_integrator=rk4\n=1\n")},
        {"value out of range", with_block("flow_integrator=rk4\ncolour_by_value=5\n")},
        {"unknown integrator", with_block("colour_by_value=1\nflow_integrator=midpoint\n")},
        {"a byte not ASCII", with_block("flow_integrator=rk4\ncolour_by_value=1\xff\n")},
        {"a zero byte inside", with_block(std::string("colour_by_value=1\0\n", 19))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = plain();
        // The stored title is empty, so this one must be gone if the rest of the file was really
        // read.
        g->title = "before";
        files::GraphReadNotes notes;
        ASSERT_TRUE(files::decode_graph(c.bytes, *g, 639, 479, &notes));
        EXPECT_TRUE(notes.settings_ignored);
        EXPECT_EQ(g->flow_integrator, document::Euler);
        EXPECT_FALSE(g->colour_by_value);
        EXPECT_EQ(g->title, "");  // the rest of the graph was loaded
    }
}

// Only the exact mark counts: a file from elsewhere may hold anything there.
TEST(SettingsBlock, ATailWithoutTheMarkIsNoBlock) {
    for (const char* mark : {"LPXSET2", "lpxset1", "LPXSET"}) {
        SCOPED_TRACE(mark);
        Bytes b = with_block("colour_by_value=1\n");
        // Clearing first matters for the short mark: "LPXSET" copied over the old mark would leave
        // its final 1 in place and the block would still be valid. The text after it is sound, so
        // the mark alone decides that it is not applied.
        std::memset(&b[TAIL], 0, 8);
        std::memcpy(&b[TAIL], mark, std::strlen(mark));
        auto g = plain();
        files::GraphReadNotes notes;
        ASSERT_TRUE(files::decode_graph(b, *g, 639, 479, &notes));
        EXPECT_FALSE(notes.settings_ignored);
        EXPECT_FALSE(g->colour_by_value);
    }
}

// A first-version file has no animation record, so nothing new: the original's behaviour.
TEST(SettingsBlock, AFirstVersionFileTracesByEuler) {
    Bytes b = files::encode_graph(*plain());
    // Cuts out the second record, so what followed it now comes directly after the first.
    b.erase(b.begin() + REC, b.begin() + 2 * REC);
    b[258] = 1;
    auto g = plain();
    g->flow_integrator = document::RungeKutta;
    ASSERT_TRUE(files::decode_graph(b, *g, 639, 479));
    EXPECT_EQ(g->flow_integrator, document::Euler);
}

// Loading as the user does: the message waits on the loaded graph, and one
// key is all it takes.
TEST(SettingsBlockLoad, ADamagedBlockIsToldOnceAndTheGraphIsLoaded) {
    test_support::ScratchDir dir;
    Bytes b = with_block("colour_by_value=9\n");
    // The title is stored as a length byte followed by its characters, so the 6 has to agree with
    // the six letters copied next.
    b[2] = 6;
    std::memcpy(&b[3], "Broken", 6);  // the title
    const std::string file = dir.file("BROKEN.VXF");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    bool loaded = false;
    auto load = [&] {
        test_support::open_screen();
        loaded = commands::load_graph_file(file);
    };
    // With no keys in the script the run ends inside the message box, before load_graph_file
    // returns. The checks that follow therefore show that the graph was already in place while the
    // message waited.
    EXPECT_TRUE(test_support::run_headless("", load));  // the script ends while the box waits
    EXPECT_TRUE(test_support::screen_shows("Unknown settings ignored"));
    EXPECT_EQ(document::graph.title, "Broken");
    EXPECT_FALSE(document::graph.colour_by_value);
    // One Enter lets the load finish before the script runs out. A second message would wait for
    // another key and make this true again.
    EXPECT_FALSE(test_support::run_headless("key Enter\n", load));
    EXPECT_TRUE(loaded);
}

}  // namespace
