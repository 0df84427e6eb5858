// The graph's text form: exact round trips with the binary file for every
// example and fixture, the minimal text, the errors with their lines and
// columns, and the corrections each told once.
#include "files/graph_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "files/graph_file.h"

namespace {

namespace fs = std::filesystem;
using document::GraphDocument;

// Checks the reading and writing of a graph as TOML text, with the binary file format as the
// yardstick. Graph files found on disk are decoded, written as text, read back and encoded again,
// and the bytes must agree; other tests feed short texts in and look at the document, the error or
// the notes that come out. Most go through from_text, while the test of refused texts calls the
// reader directly because it has to inspect the document after a failure. read_bytes gives an
// empty result for a file that cannot be opened.
files::Bytes read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return files::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Looks directly in three folders of the source tree, not in their subfolders. The extension is
// compared with its case, so a file ending in .vxf is passed over, and a missing folder throws.
// The order of the result is whatever the file system gives.
std::vector<fs::path> binary_graphs() {
    const fs::path root(LAYERPLOT_SOURCE_DIR);
    std::vector<fs::path> out;
    for (const fs::path& dir : {root / "examples", root / "tests" / "files" / "fixtures", root / "tests" / "layers" / "fixtures"})
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".VXF") out.push_back(e.path());
    return out;
}

// Gives null when the text is refused, with the reason in error. The name g.toml is not opened; it
// is what positions in messages begin with, as in "g.toml:2:9:". Leave notes out when the
// corrections do not matter to the test.
std::unique_ptr<GraphDocument> from_text(const std::string& text, std::string& error,
                                         files::GraphTextNotes* notes = nullptr) {
    auto doc = std::make_unique<GraphDocument>();
    if (!files::graph_from_text(text, "g.toml", *doc, error, notes)) return nullptr;
    return doc;
}

// A binary file to text and back is the same bytes; that text read and
// written again is the same text.
TEST(GraphText, EveryExampleAndFixtureRoundTripsExactly) {
    const std::vector<fs::path> graphs = binary_graphs();
    // Guards against an empty or half-empty list, with which the loop below would pass while
    // checking little or nothing.
    ASSERT_GE(graphs.size(), 12u);
    for (const fs::path& p : graphs) {
        SCOPED_TRACE(p.filename().string());
        const files::Bytes bytes = read_bytes(p);
        auto doc = std::make_unique<GraphDocument>();
        // KEEP_FRAME_AREA stands where a load passes the screen's size. The byte comparison below
        // covers the frame area too, so it has to come through as it was stored.
        ASSERT_TRUE(files::decode_graph(bytes, *doc, files::KEEP_FRAME_AREA, files::KEEP_FRAME_AREA));
        const std::string text = files::graph_to_text(*doc);
        std::string error;
        auto back = from_text(text, error);
        ASSERT_TRUE(back) << error;
        // Comparing bytes rather than fields means that a newly stored field is covered here
        // without a change to the test.
        EXPECT_EQ(files::encode_graph(*back), bytes);
        EXPECT_EQ(files::graph_to_text(*back), text);
    }
}

// Anything not given is a new graph's: one layer with z alone is a saddle.
TEST(GraphText, AMinimalTextIsANewGraphWithWhatItGives) {
    std::string error;
    auto doc = from_text("[[layer]]\nz = \"x^2-y^2\"\n", error);
    ASSERT_TRUE(doc) << error;
    auto expected = std::make_unique<GraphDocument>();
    document::new_graph(*expected, 639, 479);
    expected->layers[1].expr[3].text = "x^2-y^2";
    // The expected graph makes one trip through the binary form, so the comparison is with what a
    // loaded file holds, its real numbers already rounded to their stored decimals.
    auto stored = std::make_unique<GraphDocument>();
    ASSERT_TRUE(files::decode_graph(files::encode_graph(*expected), *stored, files::KEEP_FRAME_AREA,
                                    files::KEEP_FRAME_AREA));
    EXPECT_EQ(files::encode_graph(*doc), files::encode_graph(*stored));
    EXPECT_EQ(doc->layer_count, 1);
    // A bare GraphDocument starts with Euler, so this value shows that the reader began from a new
    // graph's settings.
    EXPECT_EQ(doc->flow_integrator, document::RungeKutta) << "a new graph's setting";
    // Reading the text also compiles the formula; it does not merely store it.
    EXPECT_TRUE(doc->layers[1].expr[3].code.usable);

    // An empty text is not an error: it gives the new graph with its one default layer.
    auto empty = from_text("", error);
    ASSERT_TRUE(empty) << error;
    EXPECT_EQ(empty->layers[1].name, "Layer One");
}

TEST(GraphText, RefusedTextsSayWhereAndWhat) {
    struct Case {
        const char* what;
        const char* text;
        // Only the beginning of the expected message; what follows it is free to change.
        const char* error;
    };
    // Lines and columns count from 1, and a wrong value is reported where the value starts, not
    // its key: in "    colr = 3" the 3 is at column 12. A formula is located more closely: its
    // text starts at column 6 and the error points at the '*' in column 11.
    const Case cases[] = {
        {"syntax", "title = \"a\"\n[display\n", "g.toml:2:9:"},
        {"unknown key with a guess", "[[layer]]\nname = \"s\"\n    colr = 3\n",
         "g.toml:3:12: unknown key \"colr\" in [[layer]] 1; did you mean \"colour\"?"},
        {"unknown table", "[displya]\n", "g.toml:1:1: unknown key \"displya\" at the top of the graph; did you mean \"display\"?"},
        {"wrong type", "[display]\nsolid = 1\n", "g.toml:2:9: expected true or false for \"solid\""},
        {"wrong type of number", "[time]\nframes = 2.5\n", "g.toml:2:10: expected a whole number for \"frames\""},
        {"a word not in its list", "[[layer]]\noperator = \"grd\"\n", "g.toml:2:12: expected one of"},
        {"a formula that does not compile", "[[layer]]\nz = \"x^2 -* y\"\n",
         "g.toml:2:11: \"z\" of [[layer]] 1 is not a formula: syntax error at character 5"},
        {"a setting out of its values", "[display]\nflow_integrator = \"rk5\"\n",
         "g.toml:2:19: not a value of \"flow_integrator\""},
        {"too many layers", "[[layer]]\n[[layer]]\n[[layer]]\n[[layer]]\n[[layer]]\n[[layer]]\n[[layer]]\n",
         "g.toml:7:1: a graph holds at most 6 layers"},
        {"a whole number out of 16 bits", "[[layer]]\ncolour = 40000\n",
         "g.toml:2:10: expected a whole number from -32768 to 32767 for \"colour\""},
        {"a character the program cannot show", "title = \"\\u2207f\"\n",
         "g.toml:1:9: \"title\" holds a character the program cannot show"},
        {"a byte beyond ASCII", "title = \"caf\xC3\xA9\"\n",
         "g.toml:1:13: only ASCII characters are read; write others as \\u00XX"},
        {"a code point the parser cannot take", "\xEF\xBA\xBF[\x1F]2-\n", "g.toml:1:1: only ASCII"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = std::make_unique<GraphDocument>();
        // A mark to show afterwards that a refused text leaves the caller's document as it was.
        doc->title = "untouched";
        std::string error;
        EXPECT_FALSE(files::graph_from_text(c.text, "g.toml", *doc, error));
        // compare takes at most the expected length from the message, so a message that is too
        // short counts as different and does not throw.
        EXPECT_EQ(error.compare(0, std::string(c.error).size(), c.error), 0) << error;
        EXPECT_EQ(doc->title, "untouched");
    }
}

// Values out of range take the binary loader's corrections, each told once
// where it was given.
TEST(GraphText, CorrectionsAreTheBinaryLoadersEachToldOnce) {
    // The first, empty [[layer]] makes the second one layer 2, and the colour and operand belong
    // to that.
    const std::string text =
        "[domains.common]\n"
        "x = { min = -2, max = 2, values = 0 }\n"
        "[time]\n"
        "frames = -4\n"
        "[[layer]]\n"
        "[[layer]]\n"
        "colour = 99\n"
        "opr1 = 5\n";
    std::string error;
    files::GraphTextNotes notes;
    auto doc = from_text(text, error, &notes);
    ASSERT_TRUE(doc) << error;
    // Domain 0 is the common one and axis 1 is x, so this is the "values = 0" of the second line.
    EXPECT_EQ(doc->domain_subdivisions[0][1], 1);
    EXPECT_EQ(doc->frame_count, 0);
    EXPECT_EQ(doc->layers[2].color, 15);
    EXPECT_EQ(doc->layers[2].opr1, 1);
    const std::vector<std::string> expected = {
        "g.toml:2:35: values 0 corrected to 1",
        "g.toml:4:10: frames -4 corrected to 0",
        "g.toml:7:10: colour 99 corrected to 15",
        "g.toml:8:8: opr1 5 corrected to 1",
    };
    // Whole lists are compared, so a correction told twice, left out or out of the text's order
    // fails.
    EXPECT_EQ(notes.corrections, expected);
}

// Every byte of a text field comes back, the ones beyond ASCII as escapes.
TEST(GraphText, TextsKeepEveryByte) {
    auto doc = std::make_unique<GraphDocument>();
    document::new_graph(*doc, 639, 479);
    doc->title = std::string("grad \xF9 \"q\" \\ \x01");
    doc->layers[1].name = "\x1F\xF9";
    const std::string text = files::graph_to_text(*doc);
    EXPECT_NE(text.find("title = \"grad \\u00F9 \\\"q\\\" \\\\ \\u0001\""), std::string::npos) << text;
    std::string error;
    auto back = from_text(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->title, doc->title);
    EXPECT_EQ(back->layers[1].name, doc->layers[1].name);
}

// A derived layer given without its texts is left for the caller to build.
TEST(GraphText, ADerivedLayerWithoutTextsIsToBeBuilt) {
    std::string error;
    files::GraphTextNotes notes;
    auto doc = from_text("[[layer]]\nz = \"x^2\"\n[[layer]]\noperator = \"grad\"\nopr1 = 1\n", error, &notes);
    ASSERT_TRUE(doc) << error;
    // The list holds layer numbers counted from 1. Layer 1 is absent because it came with a
    // formula of its own.
    EXPECT_EQ(notes.layers_to_derive, std::vector<int>{2});
}

}  // namespace
