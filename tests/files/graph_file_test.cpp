// The graph file's layout, round trips, the files of the other build, and
// damaged files that are refused or corrected.
#include "files/graph_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include "expr/compiler.h"
#include "expr/evaluator.h"
#include "files/graph_samples.h"
#include "layers/layer_chain.h"
#include "platform/dos.h"
#include "support/scratch_dir.h"

namespace {

using document::GraphDocument;
using files::Bytes;
// The sizes expected below put a record at 1161 bytes: a document with one layer takes 3483, which
// is three records.
constexpr int REC = files::GRAPH_RECORD_SIZE;
// Passed to decode_graph as the largest screen coordinates. Loading a version 2 file builds
// frame_area from them instead of from the stored numbers.
constexpr int MAX_X = 639, MAX_Y = 479;

// Builds the document on the heap and lets a sample function fill it in. The caller owns the
// result.
std::unique_ptr<GraphDocument> make(void (*fill)(GraphDocument&)) {
    auto g = std::make_unique<GraphDocument>();
    fill(*g);
    return g;
}

// Addresses a byte by record and by offset within that record. at() throws past the end, so a file
// that came out too short fails the test instead of being read out of bounds.
int byte_at(const Bytes& b, int record, int offset) { return b.at(static_cast<std::size_t>(record * REC + offset)); }

// Integers are stored low byte first in two bytes. The cast to sixteen bits brings the sign back:
// F9 FF joins to 65529, which becomes -7.
int int_at(const Bytes& b, int record, int offset) {
    return static_cast<std::int16_t>(byte_at(b, record, offset) | (byte_at(b, record, offset + 1) << 8));
}

// Text is stored as a length byte followed by its characters, so a length of 0 gives an empty
// string and 255 is the longest possible.
std::string text_at(const Bytes& b, int record, int offset) {
    const int n = byte_at(b, record, offset);
    std::string s;
    for (int i = 1; i <= n; ++i) s += static_cast<char>(byte_at(b, record, offset + i));
    return s;
}

// The reverse of int_at. Negative values go in as two's complement, so -9 is written as F7 FF.
void set_int(Bytes& b, int record, int offset, int v) {
    b.at(static_cast<std::size_t>(record * REC + offset)) = static_cast<std::uint8_t>(v & 0xFF);
    b.at(static_cast<std::size_t>(record * REC + offset + 1)) = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// Overwrites the length and the new characters and leaves the rest of the slot alone. Putting "0"
// over "0.125" keeps ".125" in the bytes, but the length of 1 excludes it. Nothing checks that s
// fits its slot, so the caller must.
void set_text(Bytes& b, int record, int offset, const std::string& s) {
    b.at(static_cast<std::size_t>(record * REC + offset)) = static_cast<std::uint8_t>(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) b.at(record * REC + offset + 1 + i) = static_cast<std::uint8_t>(s[i]);
}

// A file holds the settings record, the animation record and one record per layer. One layer gives
// 3 * 1161 = 3483 bytes, six give 8 * 1161 = 9288.
TEST(GraphFileLayout, RecordCountFollowsTheLayers) {
    auto g = make(graph_samples::plain);
    EXPECT_EQ(files::encode_graph(*g).size(), 3483u);
    g->layer_count = 6;
    // Layers are numbered from 1, so the new entries 2 to 6 are copies of layer 1.
    for (int i = 2; i <= 6; ++i) g->layers[i] = g->layers[1];
    EXPECT_EQ(files::encode_graph(*g).size(), 9288u);
}

// Selects how a field is read back and which expected member it is compared with: text for Text,
// value for the other two.
enum class Kind { Byte, Int, Text };

// One expected field of the encoded file. The offset counts bytes from the start of its record,
// and whichever of value and text the kind does not use holds a filler 0 or nullptr.
struct FieldAt {
    const char* field;
    int record, offset;
    Kind kind;
    int value;
    const char* text;
};

// Offsets and stored forms of the sample document's fields, worked out by hand
// from the record layout (domain slots at base + 33 d + 11 (k - 1)).
const FieldAt FIELDS[] = {
    {"title", 0, 2, Kind::Text, 0, "Saddle test"},
    {"format version", 0, 258, Kind::Int, 2, nullptr},
    {"domain_min[0][1]", 0, 260, Kind::Text, 0, "-0.25"},
    {"domain_min[2][3]", 0, 260 + 66 + 22, Kind::Text, 0, "-2.75"},
    {"domain_max[6][3]", 0, 491 + 198 + 22, Kind::Text, 0, "7.5"},
    {"domain_max[1][2]", 0, 491 + 33 + 11, Kind::Text, 0, "2"},
    {"domain_step[3][2]", 0, 722 + 99 + 11, Kind::Text, 0, "0.625"},
    {"domain_step[0][1]", 0, 722, Kind::Text, 0, "0.125"},
    {"domain_subdivisions[0][1]", 0, 953, Kind::Int, 2, nullptr},
    {"domain_subdivisions[5][3]", 0, 953 + 30 + 4, Kind::Int, 11, nullptr},
    {"domain_subdivisions[6][3]", 0, 993, Kind::Int, 12, nullptr},
    {"normalize_vectors", 0, 995, Kind::Byte, 0, nullptr},
    {"spare at 996", 0, 996, Kind::Byte, 0, nullptr},
    {"show_legend", 0, 997, Kind::Byte, 0, nullptr},
    {"axes_mode", 0, 998, Kind::Byte, 3, nullptr},
    {"spare_byte_a", 0, 999, Kind::Byte, 0xAB, nullptr},
    {"view_matrix[1][1]", 0, 1011, Kind::Text, 0, "0.5"},
    {"view_matrix[1][2]", 0, 1022, Kind::Text, 0, "-0.25"},
    {"view_matrix[2][1]", 0, 1044, Kind::Text, 0, "0.125"},
    {"view_matrix[2][3]", 0, 1066, Kind::Text, 0, "0.5"},
    {"view_matrix[3][1]", 0, 1077, Kind::Text, 0, "-1"},
    {"view_matrix[3][3]", 0, 1099, Kind::Text, 0, "0.875"},
    {"view_zoom", 0, 1110, Kind::Text, 0, "1.25"},
    {"singularity_f_limit", 0, 1121, Kind::Text, 0, "50"},
    {"singularity_pixel_limit", 0, 1132, Kind::Text, 0, "150.5"},
    {"shift_x", 0, 1143, Kind::Int, -7, nullptr},
    {"shift_y", 0, 1145, Kind::Int, 300, nullptr},
    {"stagger_layers", 0, 1147, Kind::Byte, 1, nullptr},
    {"dotted_axes", 0, 1148, Kind::Byte, 1, nullptr},
    {"fixed_word", 0, 1153, Kind::Int, 2, nullptr},
    {"spare_byte_b", 1, 2, Kind::Byte, 0x5A, nullptr},
    {"t_start", 1, 3, Kind::Text, 0, "-1.5"},
    {"t_stop", 1, 14, Kind::Text, 0, "2.25"},
    {"frame_count", 1, 36, Kind::Int, 25, nullptr},
    {"show_time_status", 1, 38, Kind::Byte, 0, nullptr},
    {"animating", 1, 39, Kind::Byte, 1, nullptr},
    {"save_frames_to_disk", 1, 40, Kind::Byte, 1, nullptr},
    {"pause_between_frames", 1, 41, Kind::Byte, 1, nullptr},
    {"frame_area.top", 1, 42, Kind::Int, 5, nullptr},
    {"frame_area.bottom", 1, 44, Kind::Int, 470, nullptr},
    {"frame_area.left", 1, 46, Kind::Int, 3, nullptr},
    {"frame_area.right", 1, 48, Kind::Int, 630, nullptr},
    {"start_view[2][3]", 1, 50 + 33 + 22, Kind::Text, 0, "1"},
    {"start_view[3][1]", 1, 50 + 66, Kind::Text, 0, "-1"},
    {"final_view[1][3]", 1, 149 + 22, Kind::Text, 0, "0.75"},
    {"final_view[3][1]", 1, 149 + 66, Kind::Text, 0, "-0.75"},
    {"start_zoom", 1, 248, Kind::Text, 0, "2"},
    {"final_zoom", 1, 259, Kind::Text, 0, "0.5"},
    {"arrow_style", 1, 270, Kind::Byte, 2, nullptr},
    {"vector_scale", 1, 271, Kind::Text, 0, "1.5"},
    {"solid", 1, 282, Kind::Byte, 1, nullptr},
    {"layer 1 own_domain", 2, 2, Kind::Byte, 1, nullptr},
    {"layer 1 name", 2, 3, Kind::Text, 0, "Saddle"},
    {"layer 1 reserved", 2, 259, Kind::Byte, 7, nullptr},
    {"layer 1 label_x", 2, 260, Kind::Int, 12, nullptr},
    {"layer 1 label_y", 2, 262, Kind::Int, -30, nullptr},
    {"layer 1 color", 2, 268, Kind::Int, 4, nullptr},
    {"layer 1 is_surface", 2, 270, Kind::Byte, 1, nullptr},
    {"layer 1 shown", 2, 271, Kind::Byte, 0, nullptr},
    {"layer 1 op", 2, 272, Kind::Byte, 0, nullptr},
    {"layer 1 flow_iterations", 2, 279, Kind::Int, 12, nullptr},
    {"layer 1 flow_increment", 2, 281, Kind::Text, 0, "0.02"},
    {"layer 1 expr 1", 2, 292, Kind::Text, 0, "x"},
    {"layer 1 expr 2", 2, 548, Kind::Text, 0, "y"},
    {"layer 1 expr 3", 2, 804, Kind::Text, 0, "x^2-y^2"},
    {"layer 2 own_domain", 3, 2, Kind::Byte, 0, nullptr},
    {"layer 2 name", 3, 3, Kind::Text, 0, "Its gradient"},
    {"layer 2 label_x", 3, 260, Kind::Int, 300, nullptr},
    {"layer 2 color", 3, 268, Kind::Int, 14, nullptr},
    {"layer 2 is_surface", 3, 270, Kind::Byte, 0, nullptr},
    {"layer 2 shown", 3, 271, Kind::Byte, 1, nullptr},
    {"layer 2 op", 3, 272, Kind::Byte, 3, nullptr},
    {"layer 2 base", 3, 273, Kind::Int, 1, nullptr},
    {"layer 2 opr1", 3, 275, Kind::Int, 1, nullptr},
    {"layer 2 opr2", 3, 277, Kind::Int, 0, nullptr},
    {"layer 2 flow_iterations", 3, 279, Kind::Int, -3, nullptr},
    {"layer 2 flow_increment", 3, 281, Kind::Text, 0, "-0.125"},
    {"layer 2 expr 2", 3, 548, Kind::Text, 0, "-(2*y)"},
};

// Checks the encoder alone against the table, so a mistake made alike in encoder and decoder,
// which a round trip would hide, still shows. The domain tables adjoin: domain_max[6][3] lies at
// 491 + 198 + 22 = 711, and its eleven bytes end where domain_step begins, at 722. Subdivisions
// take two bytes each, at 953 + 6 d + 2 (k - 1).
TEST(GraphFileLayout, FieldsLieAtTheirOffsets) {
    auto g = make(graph_samples::distinct);
    const Bytes b = files::encode_graph(*g);
    // Settings, animation and two layers make four records. The assertion stops the test here,
    // because the lookups below depend on that size.
    ASSERT_EQ(b.size(), 4u * REC);
    for (const FieldAt& f : FIELDS) {
        // Names the field in a failure message, since the loop reports the same source line for
        // each of them.
        SCOPED_TRACE(f.field);
        switch (f.kind) {
        case Kind::Byte: EXPECT_EQ(byte_at(b, f.record, f.offset), f.value); break;
        case Kind::Int: EXPECT_EQ(int_at(b, f.record, f.offset), f.value); break;
        case Kind::Text: EXPECT_EQ(text_at(b, f.record, f.offset), f.text); break;
        }
    }
}

// The target starts as the other sample, so a field that decoding forgot to set would keep the
// plain value and differ wherever the two samples do.
TEST(GraphFileRoundTrip, EveryStoredFieldSurvives) {
    auto g = make(graph_samples::distinct);
    auto back = make(graph_samples::plain);
    ASSERT_TRUE(files::decode_graph(files::encode_graph(*g), *back, MAX_X, MAX_Y));
    graph_samples::expect_same_document(*g, *back);
}

// A number slot is eleven bytes, a length and up to ten characters. Values are rounded to three
// decimals first and then cut, not rounded again: -1234567.891 loses its last two characters and
// becomes -1234567.8. A small negative value that rounds to nothing is stored as "0", without a
// sign.
TEST(GraphFileRoundTrip, NumbersAreKeptToThreeDecimalsAndTenCharacters) {
    struct Case {
        double value;
        const char* stored;
        double read_back;
    };
    const Case cases[] = {
        {2.0 / 3.0, "0.667", 0.667},
        {-0.0004, "0", 0},
        {0.0006, "0.001", 0.001},
        {-1234567.891, "-1234567.8", -1234567.8},  // twelve characters cut to ten
        {123456.789, "123456.789", 123456.789},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto g = make(graph_samples::plain);
        g->view_zoom = c.value;
        const Bytes b = files::encode_graph(*g);
        // 1110 is the offset of view_zoom in the settings record.
        EXPECT_EQ(text_at(b, 0, 1110), c.stored);
        auto back = make(graph_samples::plain);
        ASSERT_TRUE(files::decode_graph(b, *back, MAX_X, MAX_Y));
        // A tolerance is needed because a decimal such as 0.667 has no exact binary form.
        EXPECT_NEAR(graph_samples::ld(back->view_zoom), c.read_back, 1e-6);
    }
}

// Some stored values are not taken over as they stand. Each is given a number in the file that
// differs from the one expected after loading, so the replacement is visible.
TEST(GraphFileLoad, SettingsThatLoadingReplaces) {
    auto g = make(graph_samples::distinct);
    Bytes b = files::encode_graph(*g);
    set_int(b, 0, 1153, 77);   // fixed_word
    set_int(b, 0, 1143, 100);  // a horizontal shift of 100 clears both shifts
    set_int(b, 0, 1145, -55);
    auto back = make(graph_samples::plain);
    // These limits differ from MAX_X and MAX_Y, and the file itself stores 5, 470, 3 and 630. The
    // frame_area expected below can therefore only come from the arguments.
    ASSERT_TRUE(files::decode_graph(b, *back, 319, 199));
    EXPECT_EQ(back->fixed_word, 2);
    EXPECT_EQ(back->shift_x, 0);
    EXPECT_EQ(back->shift_y, 0);
    const std::array<std::int16_t, 4> screen{0, 0, 319, 199};
    EXPECT_EQ(back->frame_area, screen);
    EXPECT_TRUE(back->animate_next_draw);  // a save made during an animation animates when drawn

    // The other side of the limit: at 99 both shifts are kept. The vertical -55 is still in the
    // bytes from above, although the first load cleared it in the document.
    set_int(b, 0, 1143, 99);
    ASSERT_TRUE(files::decode_graph(b, *back, MAX_X, MAX_Y));
    EXPECT_EQ(back->shift_x, 99);
    EXPECT_EQ(back->shift_y, -55);
}

TEST(GraphFileLoad, UnusedBytesAreIgnored) {
    auto g = make(graph_samples::distinct);
    Bytes b = files::encode_graph(*g);
    // Pairs of record and offset, several of them right behind a known field: 25 follows the
    // eleven bytes of t_stop at 14, 283 follows solid, and 1060 follows the third expression, 804
    // + 256. Offset 1160 is the last byte of a record.
    const std::pair<int, int> unused[] = {{0, 0}, {0, 996}, {0, 1000}, {0, 1149}, {0, 1155}, {1, 25},
                                          {1, 283}, {1, 1160}, {2, 0}, {2, 264}, {2, 1060}, {3, 1160}};
    for (auto [record, offset] : unused) b.at(static_cast<std::size_t>(record * REC + offset)) = 0xEE;
    auto back = make(graph_samples::plain);
    ASSERT_TRUE(files::decode_graph(b, *back, MAX_X, MAX_Y));
    graph_samples::expect_same_document(*g, *back);
}

// Version 1 is imitated by cutting record 1 out of a version 2 file and changing the version
// number. The layers then start at record 1 instead of 2.
TEST(GraphFileLoad, VersionOneHasNoAnimationRecord) {
    auto written = make(graph_samples::distinct);
    Bytes full = files::encode_graph(*written);
    Bytes v1 = full;
    // Removes the bytes from REC up to 2 * REC, which is the whole animation record; the two layer
    // records move up behind the settings.
    v1.erase(v1.begin() + REC, v1.begin() + 2 * REC);
    set_int(v1, 0, 258, 1);

    auto back = make(graph_samples::plain);
    ASSERT_TRUE(files::decode_graph(v1, *back, MAX_X, MAX_Y));
    ASSERT_EQ(back->layer_count, 2);
    // The last layer is the telling one: reading from the wrong starting record would shift or
    // lose it.
    graph_samples::expect_same_layer(written->layers[2], back->layers[2]);
    EXPECT_EQ(back->title, "Saddle test");
    auto fresh = make(graph_samples::plain);  // the animation settings stay as they were
    EXPECT_EQ(back->frame_count, fresh->frame_count);
    EXPECT_EQ(back->solid, fresh->solid);
    EXPECT_EQ(back->arrow_style, fresh->arrow_style);
    EXPECT_STORED_NEAR(back->t_stop, fresh->t_stop);
    EXPECT_EQ(back->frame_area, fresh->frame_area);
}

// The source text is kept even when it does not compile, so the user can correct it; only the
// usable flag of the compiled code tells the two cases apart.
TEST(GraphFileLoad, ExpressionsAreCompiledAndABadOneNeverEvaluates) {
    auto g = make(graph_samples::plain);
    g->layers[1].expr[3].text = "x*y+";    // ends where an operand is expected
    g->layers[1].expr[2].text = " Y ";     // kept as typed, blanks and case
    auto back = make(graph_samples::plain);
    ASSERT_TRUE(files::decode_graph(files::encode_graph(*g), *back, MAX_X, MAX_Y));
    const auto& layer = back->layers[1];
    EXPECT_EQ(layer.expr[3].text, "x*y+");
    EXPECT_EQ(layer.expr[2].text, " Y ");
    EXPECT_TRUE(layer.expr[1].code.usable);
    EXPECT_TRUE(layer.expr[2].code.usable);
    EXPECT_FALSE(layer.expr[3].code.usable);

    // evaluate_layers takes a layer number and no document. It works on the shared
    // document::graph, so the loaded document has to be copied there first.
    document::graph = *back;
    Vec3 value;
    bool failed = false;
    // One unusable expression out of three is enough to make the whole layer fail.
    layers::evaluate_layers(1, Vec3{Real(1), Real(2), Real(0)}, Real(0), value, failed);
    EXPECT_TRUE(failed);
    // Text and code are separate members. Assigning the text does not compile it, so
    // compile_expression is called to fill in the code.
    document::graph.layers[1].expr[3].text = "x*y";
    int error_position = 0;
    expr::compile_expression("x*y", document::graph.layers[1].expr[3].code, error_position);
    // The flag is still true from the first call, so the check below also shows that a successful
    // evaluation clears it.
    layers::evaluate_layers(1, Vec3{Real(1), Real(2), Real(0)}, Real(0), value, failed);
    EXPECT_FALSE(failed);
    // The third expression gives z: x*y at x = 1, y = 2 is 2.
    EXPECT_EQ(graph_samples::ld(value.z), 2.0L);
    // The graph is shared by the whole process, so it is set to the plain sample again instead of
    // keeping this test's layer for later tests.
    graph_samples::plain(document::graph);
}

// ---- damaged files ----

struct Damage {
    const char* name;
    std::function<void(Bytes&)> damage;  // applied to the sample's two-layer file
    // When set, decode_graph must return false and leave the document untouched, and check is not
    // run. Otherwise the load must succeed with the damage corrected.
    bool refused;
    std::function<void(const GraphDocument&)> check;  // on the loaded document
};

void resize(Bytes& b, std::size_t n) { b.resize(n); }

// Appends copies of the first layer entry named "Entry 3", "Entry 4", ...
void add_layer_entries(Bytes& b, int count) {
    // The settings and animation records are not layers, hence the 2. The sample's four records
    // give 2 layers.
    const std::size_t layers = b.size() / REC - 2;
    b.resize(b.size() + static_cast<std::size_t>(count) * REC);
    for (int i = 0; i < count; ++i) {
        // The first new entry goes right behind the existing ones: with 2 layers that is record 4,
        // which is layer 3 and so is named "Entry 3".
        const int record = static_cast<int>(layers) + 2 + i;
        // The iterators are taken after the resize above, which may move the buffer and make
        // earlier ones invalid.
        std::copy_n(b.begin() + 2 * REC, REC, b.begin() + record * REC);
        set_text(b, record, 3, "Entry " + std::to_string(record - 1));
    }
}

// The sample being damaged has four records, 4644 bytes. Loading needs the settings and at least
// one whole layer record, with the animation record between them unless the version is 1. Files
// below that are refused; bad values inside a large enough file are corrected.
const Damage DAMAGES[] = {
    {"empty", [](Bytes& b) { b.clear(); }, true, nullptr},
    {"shorter than a record", [](Bytes& b) { resize(b, REC - 1); }, true, nullptr},
    {"a record and a half", [](Bytes& b) { resize(b, REC + REC / 2); }, true, nullptr},
    {"no layer entry", [](Bytes& b) { resize(b, 2 * REC); }, true, nullptr},
    {"no layer entry, two and a half records", [](Bytes& b) { resize(b, 2 * REC + 600); }, true, nullptr},
    {"version 1 with the settings record alone",
     [](Bytes& b) {
         // Even without an animation record a file needs a layer, so a single record is too little
         // for version 1 as well.
         resize(b, REC);
         set_int(b, 0, 258, 1);
     },
     true, nullptr},
    {"a partial record after the layers", [](Bytes& b) { resize(b, 3 * REC + 700); }, false,
     [](const GraphDocument& g) {
         // Only whole records count. The 700 bytes left over hold the second layer's name and
         // operator, yet that layer is dropped.
         EXPECT_EQ(g.layer_count, 1);
         EXPECT_EQ(g.layers[1].name, "Saddle");
     }},
    {"eight layer entries", [](Bytes& b) { add_layer_entries(b, 6); }, false,
     [](const GraphDocument& g) {
         // Loading stops at six layers. Entries 7 and 8 are ignored and the file is still
         // accepted.
         EXPECT_EQ(g.layer_count, 6);
         EXPECT_EQ(g.layers[2].name, "Its gradient");
         EXPECT_EQ(g.layers[6].name, "Entry 6");
     }},
    {"lengths of 255 with garbage",
     [](Bytes& b) {
         // The same offsets are hit in both records, whatever lies there. In the settings they
         // include the title length and view_zoom, in the layer the flow increment and the length
         // of the first expression.
         for (int record : {0, 2}) {
             for (int off : {2, 3, 292, 1110, 281}) b.at(static_cast<std::size_t>(record * REC + off)) = 255;
             // Fills the ten characters of the number slot. Its length of 255 claims far more than
             // the slot holds.
             for (int i = 1; i <= 255 && i < 11; ++i) b.at(static_cast<std::size_t>(record * REC + 1110 + i)) = 0xB2;
         }
         // The expression's characters become the byte values 1 to 255. The last one lands on 292
         // + 255 = 547, just before the second expression at 548.
         for (int i = 1; i <= 255; ++i) b.at(static_cast<std::size_t>(2 * REC + 292 + i)) = static_cast<std::uint8_t>(i);
     },
     false,
     [](const GraphDocument& g) {
         // Text slots do have room for 255 characters, the title from 3 to 257, so here the full
         // length is accepted.
         EXPECT_EQ(g.title.size(), 255u);
         EXPECT_EQ(g.layers[1].expr[1].text.size(), 255u);
         EXPECT_FALSE(g.layers[1].expr[1].code.usable);
         EXPECT_EQ(graph_samples::ld(g.view_zoom), 0.0L);  // a number slot that is no number reads as 0
         EXPECT_EQ(g.layers[2].name, "Its gradient");
     }},
    {"operator code 200", [](Bytes& b) { b.at(2 * REC + 272) = 200; b.at(3 * REC + 272) = 10; }, false,
     [](const GraphDocument& g) {
         // A code that is out of range does not refuse the file; the layer is loaded as Flow.
         EXPECT_EQ(g.layers[1].op, document::Flow);
         EXPECT_EQ(g.layers[2].op, document::Flow);
     }},
    {"operands pointing forward",
     [](Bytes& b) {
         // Both layers get operands that are too large and too small. An operand may only name a
         // layer before its own, or 0.
         set_int(b, 2, 275, 1);   // layer 1 naming itself
         set_int(b, 2, 277, 6);
         set_int(b, 2, 273, -4);
         set_int(b, 3, 273, 2);   // layer 2 naming itself
         set_int(b, 3, 275, 32767);
         set_int(b, 3, 277, -1);
     },
     false,
     [](const GraphDocument& g) {
         // Operands are clamped to the range from 0 to the layer's number minus 1. For layer 1
         // that leaves only 0; for layer 2 the 2 and the 32767 become 1 and the -1 becomes 0.
         // Since references lead only to lower numbers, layers cannot refer to each other in a
         // circle.
         EXPECT_EQ(g.layers[1].opr1, 0);
         EXPECT_EQ(g.layers[1].opr2, 0);
         EXPECT_EQ(g.layers[1].base, 0);
         EXPECT_EQ(g.layers[2].base, 1);
         EXPECT_EQ(g.layers[2].opr1, 1);
         EXPECT_EQ(g.layers[2].opr2, 0);
     }},
    {"subdivisions 0 and negative",
     [](Bytes& b) {
         set_int(b, 0, 953, 0);
         // Domain 4, axis 2: six bytes per domain and two per axis.
         set_int(b, 0, 953 + 6 * 4 + 2, -9);
     },
     false,
     [](const GraphDocument& g) {
         // Counts below 1 are raised to 1.
         EXPECT_EQ(g.domain_subdivisions[0][1], 1);
         EXPECT_EQ(g.domain_subdivisions[4][2], 1);
         EXPECT_STORED_NEAR(g.domain_step[0][1], 0.125);  // a step that walks is kept
     }},
    {"steps 0 and negative",
     [](Bytes& b) {
         set_text(b, 0, 722, "0");                // domain 0, x: -0.25..0.5 in 2 values
         set_text(b, 0, 722 + 33 * 3 + 11, "-2");  // domain 3, y: -3.5..4 in 7 values
         set_text(b, 0, 722 + 33 * 1 + 22, "");    // domain 1, z: -1.75..2.5 in 7 values
     },
     false,
     [](const GraphDocument& g) {
         // An unusable step is computed again as the range divided by one less than the number of
         // values: 0.75 / 1, 7.5 / 6 and 4.25 / 6.
         EXPECT_STORED_NEAR(g.domain_step[0][1], 0.75);
         EXPECT_STORED_NEAR(g.domain_step[3][2], 7.5 / 6);
         EXPECT_STORED_NEAR(g.domain_step[1][3], 4.25 / 6);
     }},
    {"a step too small to move along the axis",
     [](Bytes& b) {
         // The sample's step of 0.125 vanishes in rounding when added to 1e30, so a walk along the
         // axis would never arrive. The replacement is (2e30 - 1e30) / (2 - 1) = 1e30.
         set_text(b, 0, 260, "1E30");             // domain 0, x from 1e30 ...
         set_text(b, 0, 491, "2E30");             // ... to 2e30 in 2 values
         set_text(b, 0, 260 + 33, "0");           // domain 1, x: 0..1 ...
         set_text(b, 0, 491 + 33, "1");
         // The text is put into the slot directly, because the encoder keeps only three decimals
         // and would lose a step this small.
         set_text(b, 0, 722 + 33, "0.00001");     // ... by a step of 1e-5: 100001 values
     },
     false,
     [](const GraphDocument& g) {
         // The tolerance is one part in 100000 of the value, as 1e30 is not held exactly.
         EXPECT_NEAR(graph_samples::ld(g.domain_step[0][1]), 1e30L, 1e25L);
         EXPECT_STORED_NEAR(g.domain_step[1][1], 1.0 / 2);  // 3 values: 1 + 2 * 1
     }},
    {"a time range too wide for the pictures of Draw to walk",
     [](Bytes& b) {
         set_text(b, 1, 3, "-1E20");  // t from -1e20 ...
         set_text(b, 1, 14, "1E20");  // ... to 1e20 by 10000
     },
     false,
     [](const GraphDocument& g) {
         // The start is kept and the stop is moved onto it, so the range shrinks to a single
         // moment.
         EXPECT_NEAR(graph_samples::ld(g.t_start), -1e20L, 1e15L);
         EXPECT_EQ(graph_samples::ld(g.t_stop), graph_samples::ld(g.t_start));  // one picture
     }},
    {"version 9", [](Bytes& b) { set_int(b, 0, 258, 9); }, false,
     [](const GraphDocument& g) {
         // An unknown higher version is read with the version 2 layout: the animation record gives
         // the 25 frames and two layers follow.
         EXPECT_EQ(g.layer_count, 2);
         EXPECT_EQ(g.frame_count, 25);
     }},
    {"version 1 over a version 2 file", [](Bytes& b) { set_int(b, 0, 258, 1); }, false,
     [](const GraphDocument& g) {
         EXPECT_EQ(g.layer_count, 3);  // the animation record is read as a layer entry
         // The plain sample's own count: under version 1 no animation settings are read, so the
         // document keeps what it had.
         EXPECT_EQ(g.frame_count, 10);
     }},
    {"negative frame count and out-of-table styles",
     [](Bytes& b) {
         // Each value lies outside its range and is moved to the nearer end: -5 frames to 0,
         // styles 250 and 17 to 3, colours 300 and -2 to 15 and 0.
         set_int(b, 1, 36, -5);
         b.at(1 * REC + 270) = 250;
         b.at(998) = 17;
         set_int(b, 2, 268, 300);
         set_int(b, 3, 268, -2);
     },
     false,
     [](const GraphDocument& g) {
         EXPECT_EQ(g.frame_count, 0);
         EXPECT_EQ(g.arrow_style, 3);
         EXPECT_EQ(g.axes_mode, 3);
         EXPECT_EQ(g.layers[1].color, 15);
         EXPECT_EQ(g.layers[2].color, 0);
     }},
};

TEST(GraphFileLoad, DamagedFilesAreRefusedOrCorrected) {
    const auto sample = make(graph_samples::distinct);
    const Bytes good = files::encode_graph(*sample);
    for (const Damage& d : DAMAGES) {
        SCOPED_TRACE(d.name);
        // Each case damages its own copy, so no damage carries over to the next.
        Bytes b = good;
        d.damage(b);
        // Two equal documents, one of them never given to decode_graph, show whether a refused
        // file changed anything.
        auto before = make(graph_samples::plain);
        auto g = make(graph_samples::plain);
        const bool loaded = files::decode_graph(b, *g, MAX_X, MAX_Y);
        EXPECT_EQ(loaded, !d.refused);
        if (d.refused) {
            graph_samples::expect_same_document(*before, *g);
            // Compared separately: loading replaces frame_area with the screen, so the round trips
            // above could not pass if expect_same_document covered it.
            EXPECT_EQ(g->frame_area, before->frame_area);
        } else if (d.check) {
            d.check(*g);
        }
    }
}

// Whatever the bytes, a loaded document keeps the rules drawing relies on.
TEST(GraphFileLoad, ArbitraryBytesLoadOnlyIntoASoundDocument) {
    // A fixed seed makes the rounds repeat exactly, since the standard defines the output of
    // mt19937. The round number in the trace then finds a failure again.
    std::mt19937 random(20261222);
    const Bytes good = files::encode_graph(*make(graph_samples::distinct));
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        Bytes b = good;
        // Sizes run from 0 to one byte less than nine records. Cutting removes layers or whole
        // parts; growing past four records adds layer entries filled with 0x41.
        b.resize(static_cast<std::size_t>(random() % (9 * REC)), 0x41);
        const int changes = static_cast<int>(random() % 400);
        // The test for an empty file also prevents a remainder by zero.
        for (int i = 0; i < changes && !b.empty(); ++i) b[random() % b.size()] = static_cast<std::uint8_t>(random());
        auto g = make(graph_samples::plain);
        // Refusing is a valid outcome for random bytes, so only files that load are examined.
        if (!files::decode_graph(b, *g, MAX_X, MAX_Y)) continue;
        // These two are assertions because the count bounds the loop over the layers below.
        ASSERT_GE(g->layer_count, 1);
        ASSERT_LE(g->layer_count, document::MAX_LAYERS);
        for (int i = 1; i <= g->layer_count; ++i) {
            const auto& l = g->layers[i];
            EXPECT_LE(l.op, document::Flow);
            for (int operand : {l.base, l.opr1, l.opr2}) {
                EXPECT_GE(operand, 0);
                // Strictly below the layer's own number, so layer 1 can hold nothing but 0.
                EXPECT_LT(operand, i);
            }
        }
        for (int d = 0; d < document::DOMAIN_COUNT; ++d)
            for (int k = 1; k <= 3; ++k) {
                EXPECT_GE(g->domain_subdivisions[d][k], 1);
                // A step of zero or less would never carry a walk from the minimum to the maximum.
                EXPECT_GT(graph_samples::ld(g->domain_step[d][k]), 0.0L);
            }
        EXPECT_GE(g->frame_count, 0);
        EXPECT_LE(g->axes_mode, 3);
        EXPECT_LE(g->arrow_style, 3);
    }
}

// ---- files written by the other build ----

std::filesystem::path fixture(const char* name) {
    // Built from the source folder fixed at compile time, so the tests find the files from any
    // working directory.
    return std::filesystem::path(LAYERPLOT_SOURCE_DIR) / "tests" / "files" / "fixtures" / name;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty result
// instead of an error, and the fixture test uses that to notice a missing file.
Bytes read_all(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#if defined(LAYERPLOT_REAL48)
// Own is the file this build compares with its output and writes when missing; other comes from
// the opposite setting of LAYERPLOT_REAL48 and is only read.
constexpr const char* OWN_FIXTURE = "written48.VXF";
constexpr const char* OTHER_FIXTURE = "written87.VXF";
#else
constexpr const char* OWN_FIXTURE = "written87.VXF";
constexpr const char* OTHER_FIXTURE = "written48.VXF";
#endif

// Each build keeps the file its writer made of the sample document; a missing
// one is written and the test fails so that it can be looked at and committed.
TEST(GraphFileFixtures, EachBuildReadsTheOthersFile) {
    const auto sample = make(graph_samples::distinct);
    const Bytes written = files::encode_graph(*sample);
    const auto own = fixture(OWN_FIXTURE);
    if (!std::filesystem::exists(own)) {
        std::filesystem::create_directories(own.parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the failure is reported.
        std::ofstream(own, std::ios::binary).write(reinterpret_cast<const char*>(written.data()),
                                                   static_cast<std::streamsize>(written.size()));
        FAIL() << "wrote the missing fixture " << OWN_FIXTURE;
    }
    // Any change to the layout or to the sample document shows up here, because the stored file
    // keeps the earlier bytes.
    EXPECT_EQ(read_all(own), written);

    const Bytes other = read_all(fixture(OTHER_FIXTURE));
    ASSERT_FALSE(other.empty()) << OTHER_FIXTURE << " is missing";
    EXPECT_EQ(other, written);  // both programs write the same bytes
    auto back = make(graph_samples::plain);
    ASSERT_TRUE(files::decode_graph(other, *back, MAX_X, MAX_Y));
    graph_samples::expect_same_document(*sample, *back);
}

}  // namespace

// ---- saving and reading files ----

namespace {

namespace fs = std::filesystem;

// A fresh folder of its own for each test, removed afterwards.
class GraphFileOnDisk : public ::testing::Test {
protected:
    // Must stay declared before dir: members are initialised in the order of declaration, and dir
    // refers to the path this object holds.
    test_support::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    // Called on both sides of a test. TearDown also runs after a failed assertion, so a test that
    // stops early with a write limit set still gets there.
    void SetUp() override { platform::dos_unit_reset(); }
    void TearDown() override { platform::dos_unit_reset(); }
    std::string path(const char* name) const { return (dir / name).string(); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted to be comparable.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(GraphFileOnDisk, WrittenFileReadsBack) {
    auto g = make(graph_samples::distinct);
    ASSERT_TRUE(files::write_graph_file(path("SADDLE.VXF"), *g));
    EXPECT_EQ(read_all(dir / "SADDLE.VXF"), files::encode_graph(*g));
    EXPECT_EQ(names(), std::vector<std::string>{"SADDLE.VXF"});  // no temporary left behind
    auto back = make(graph_samples::plain);
    ASSERT_TRUE(files::read_graph_file(path("saddle.vxf"), *back, MAX_X, MAX_Y));  // any case
    graph_samples::expect_same_document(*g, *back);
}

// On a file system that tells case apart, a plain save would leave two files. The existing file
// has to be found whatever its case, and it keeps the spelling it had.
TEST_F(GraphFileOnDisk, SavingOverANameInAnotherCaseReplacesThatFile) {
    auto g = make(graph_samples::plain);
    ASSERT_TRUE(files::write_graph_file(path("Plot.vxf"), *g));
    g->title = "second";
    ASSERT_TRUE(files::write_graph_file(path("PLOT.VXF"), *g));
    EXPECT_EQ(names(), std::vector<std::string>{"Plot.vxf"});
    EXPECT_EQ(text_at(read_all(dir / "Plot.vxf"), 0, 2), "second");
}

TEST_F(GraphFileOnDisk, AFailedWriteLeavesTheOldFile) {
    auto old_doc = make(graph_samples::plain);
    ASSERT_TRUE(files::write_graph_file(path("KEEP.VXF"), *old_doc));
    const Bytes old_bytes = read_all(dir / "KEEP.VXF");
    auto g = make(graph_samples::distinct);
    // The disk fills at once, within the first record, at a record boundary, and one byte before
    // the end of the 4644-byte file.
    for (std::int64_t room : {0, 1000, 2 * REC, 4 * REC - 1}) {
        SCOPED_TRACE(room);
        platform::dos_fail_writes_after(room);  // the disk fills after this many bytes
        EXPECT_FALSE(files::write_graph_file(path("KEEP.VXF"), *g));
        // Takes the limit off again before the folder is examined.
        platform::dos_fail_writes_after(-1);
        EXPECT_EQ(read_all(dir / "KEEP.VXF"), old_bytes);
        EXPECT_EQ(names(), std::vector<std::string>{"KEEP.VXF"});
    }
}

// Saves into folder/NAME.VXF as the user nobody, in a child process; true
// when the save succeeded. A folder nobody may write into is the control.
bool saves_as_nobody(const fs::path& folder, const GraphDocument& doc) {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) return false;
    // A process that gives up root with setuid cannot take it back, so a child does it and the
    // test keeps its rights.
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed first: after setuid the process would no longer be allowed to
        // change it. The save is attempted only when both changes succeeded.
        const bool ok = setgid(nobody->pw_gid) == 0 && setuid(nobody->pw_uid) == 0 &&
                        files::write_graph_file((folder / "NAME.VXF").string(), doc);
        // Ends the child without running exit handlers or flushing buffers copied from the parent,
        // which could otherwise print test output twice.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal counts as a failed save.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(GraphFileOnDisk, AReadOnlyFolderLeavesTheOldFile) {
    auto old_doc = make(graph_samples::plain);
    auto g = make(graph_samples::distinct);
    if (geteuid() == 0) {
        // Root writes anywhere: the save is made as nobody, beside a folder
        // nobody may write into, so the refusal is the folder's.
        char base_name[] = "/tmp/layerplot-read-only-XXXXXX";
        // mkdtemp writes the chosen name over the X characters, which is why base_name is a
        // writable array and not a pointer to a literal.
        ASSERT_NE(mkdtemp(base_name), nullptr);
        const fs::path base(base_name);
        // mkdtemp creates the folder for its owner alone. Others need to read and enter it, or
        // nobody could not reach either subfolder and the control would fail too.
        fs::permissions(base, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        fs::create_directory(base / "kept");
        fs::create_directory(base / "open");
        ASSERT_EQ(chown((base / "open").c_str(), getpwnam("nobody")->pw_uid, 0), 0);
        // The old file is written before the write permission is taken from the folder.
        ASSERT_TRUE(files::write_graph_file((base / "kept" / "NAME.VXF").string(), *old_doc));
        const Bytes old_bytes = read_all(base / "kept" / "NAME.VXF");
        fs::permissions(base / "kept", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        // The control: it shows that the switch of user and the save itself work, so the refusal
        // below is due to the folder's permissions.
        EXPECT_TRUE(saves_as_nobody(base / "open", *g)) << "nobody saves where it may";
        EXPECT_FALSE(saves_as_nobody(base / "kept", *g));
        EXPECT_EQ(read_all(base / "kept" / "NAME.VXF"), old_bytes);
        // Only NAME.VXF remains, so the refused save left no temporary behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(base / "kept"), fs::directory_iterator{}), 1);
        fs::permissions(base / "kept", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(base);
        return;
    }
    ASSERT_TRUE(files::write_graph_file(path("KEEP.VXF"), *old_doc));
    const Bytes old_bytes = read_all(dir / "KEEP.VXF");
    // Without write permission on the folder no new file can be created in it, while reading and
    // listing still work.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    // Tries to create a file. If that succeeds, the permissions are not enforced here and the test
    // would prove nothing, so it is skipped.
    if (std::ofstream(dir / "probe")) GTEST_SKIP() << "permissions do not hold for this user";
    EXPECT_FALSE(files::write_graph_file(path("KEEP.VXF"), *g));
    EXPECT_EQ(read_all(dir / "KEEP.VXF"), old_bytes);
}

// The temporary is a new hidden file of its own: a user's file whose name
// looks like one is never touched, and nothing is left beside the graph.
TEST_F(GraphFileOnDisk, SavingNeverTouchesAUsersFileOfAnotherName) {
    std::ofstream(dir / "KEEP.VXF.tmp") << "the user's notes";
    auto g = make(graph_samples::distinct);
    ASSERT_TRUE(files::write_graph_file(path("KEEP.VXF"), *g));
    // Saved twice on purpose: the first save creates the file, the second replaces it.
    ASSERT_TRUE(files::write_graph_file(path("KEEP.VXF"), *g));
    std::ifstream notes(dir / "KEEP.VXF.tmp");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(notes), std::istreambuf_iterator<char>()), "the user's notes");
    // The graph and the user's notes are the only two entries.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 2);
}

// Over a symbolic link the file it points to is replaced, with its
// permissions; the link stays a link.
TEST_F(GraphFileOnDisk, SavingOverALinkWritesTheFileItPointsTo) {
    auto old_doc = make(graph_samples::plain);
    ASSERT_TRUE(files::write_graph_file(path("REAL.VXF"), *old_doc));
    // Read and write for the owner and read for the group, a combination a newly created file is
    // unlikely to get by itself, so the check below means something.
    fs::permissions(dir / "REAL.VXF", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The target is a bare name, which is resolved from the folder of the link and not from the
    // working directory.
    fs::create_symlink("REAL.VXF", dir / "LINK.VXF");
    auto g = make(graph_samples::distinct);
    ASSERT_TRUE(files::write_graph_file(path("LINK.VXF"), *g));
    // Renaming a new file onto the link would replace the link itself and leave REAL.VXF with the
    // old contents.
    EXPECT_TRUE(fs::is_symlink(dir / "LINK.VXF"));
    EXPECT_EQ(read_all(dir / "REAL.VXF"), files::encode_graph(*g));
    EXPECT_EQ(fs::status(dir / "REAL.VXF").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Covers a file that does not exist and one far shorter than a record. In both cases the call
// returns false, and the document is compared with a newly made sample to show that it was not
// changed.
TEST_F(GraphFileOnDisk, MissingAndRefusedFilesLeaveTheDocument) {
    auto g = make(graph_samples::distinct);
    std::ofstream(dir / "SHORT.VXF") << "too short";
    for (const char* name : {"NONE.VXF", "SHORT.VXF"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files::read_graph_file(path(name), *g, MAX_X, MAX_Y));
        graph_samples::expect_same_document(*make(graph_samples::distinct), *g);
    }
}

}  // namespace
