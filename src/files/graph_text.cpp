// The graph's text form. Writing is our own, in one fixed order; reading
// parses with the TOML library, walks every table against the keys it may
// hold, and then passes the document through the binary file's encoder and
// decoder, so that a text loads exactly as the same graph saved in binary.
#include "files/graph_text.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

// Must stand before the toml++ include. With exceptions off, toml::parse returns a result that
// graph_from_text tests for failure, and a syntax error is not thrown past it.
#define TOML_EXCEPTIONS 0
// The Writer below builds the text itself, so the library's output side is not needed.
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include "document/setting_table.h"
#include "expr/compiler.h"
#include "files/graph_file.h"
#include "platform/dos.h"
#include "platform/math_fault.h"
#include "platform/number_text.h"

namespace files {

namespace {

using document::GraphDocument;
using document::Layer;

// Counted by read_text in the program's one-byte characters, after the UTF-8 from the parser has
// been folded back, so an accented letter counts once.
constexpr std::size_t LONG_TEXT_MAX = 255;

// Operator names as the layer editor's row shows them; in code order.
constexpr const char* OPERATOR_NAMES[] = {"func", "dot", "cros", "grad", "divr", "curl", "lapl", "dt", "d2t", "flow"};
// Axes modes in code order.
constexpr const char* AXES_NAMES[] = {"none", "planes", "axes", "box"};
// Axes are numbered 1 to 3 here, as in expr[k] and domain_min[d][k]. Entry 0 is a filler that lets
// the same k index this list.
constexpr const char* AXIS_KEYS[] = {"", "x", "y", "z"};

// ---- writing ----

// A number as the binary file stores it: its three-decimal text, cut alike.
std::string number(Real x) {
    std::string text = platform::real_to_text(x);
    // The text is cut, not rounded, at NUMBER_TEXT_MAX characters. tell_corrections compares
    // numbers through this function too, so a change that the stored text cannot show is not
    // reported as a correction.
    if (text.size() > static_cast<std::size_t>(NUMBER_TEXT_MAX)) text.resize(NUMBER_TEXT_MAX);
    return text;
}

std::string whole(int n) { return platform::int_to_text(n); }
std::string flag(bool b) { return b ? "true" : "false"; }

// A TOML basic string of the bytes of text: printable ASCII as it is, every
// other byte as the code point of the same number, so any byte comes back.
std::string quoted(const std::string& text) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string out = "\"";
    // The unsigned type matters: with a signed char, bytes from 0x80 up would be negative and c >>
    // 4 would index outside HEX.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\u00";
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out + "\"";
}

// Three nested arrays, one for each row, in the shape read_matrix expects: [[a, b, c], [d, e, f],
// [g, h, i]]. Matrix3 counts its rows and columns from 1.
std::string matrix(const Matrix3& m) {
    std::string out = "[";
    for (int r = 1; r <= 3; ++r) {
        out += r > 1 ? ", [" : "[";
        for (int c = 1; c <= 3; ++c) out += (c > 1 ? ", " : "") + number(m.at(r, c));
        out += "]";
    }
    return out + "]";
}

// Collects the text in the order of the calls. A line belongs to the table header last written, as
// TOML reads it, so a key has to be written before the next table() call.
struct Writer {
    std::string out;
    void line(const std::string& key, const std::string& value) { out += key + " = " + value + "\n"; }
    void table(const std::string& name) { out += "\n[" + name + "]\n"; }
};

// A setting's text as a TOML value: 0 and 1 as a boolean, anything else a string.
std::string setting_value(const std::string& text) {
    // read_setting makes the same exchange the other way, true to "1" and false to "0", so the
    // setting's own parser gets back the text its write function gave. A setting with the text "2"
    // is written as a quoted string.
    if (text == "0" || text == "1") return flag(text == "1");
    return quoted(text);
}

void write_display(Writer& w, const GraphDocument& g) {
    w.table("display");
    // The mode is held to 3, the last index of AXES_NAMES, so a larger code is written as "box"
    // and does not read past the list.
    w.line("axes", quoted(AXES_NAMES[std::min<int>(g.axes_mode, 3)]));
    w.line("dotted_axes", flag(g.dotted_axes));
    w.line("legend", flag(g.show_legend));
    w.line("stagger_layers", flag(g.stagger_layers));
    w.line("solid", flag(g.solid));
    w.line("f_limit", number(g.singularity_f_limit));
    w.line("pixel_limit", number(g.singularity_pixel_limit));
    w.line("shift", "[" + whole(g.shift_x) + ", " + whole(g.shift_y) + "]");
    // The setting table's rows share [display] with the fixed keys above. A row added to that
    // table is written here and found by read_display with no change in this code.
    for (const document::SettingRow& row : document::setting_rows()) w.line(row.key, setting_value(row.write(g)));
}

void write_views(Writer& w, const GraphDocument& g) {
    w.table("vectors");
    w.line("normalize", flag(g.normalize_vectors));
    w.line("arrow_style", whole(g.arrow_style));
    w.line("scale", number(g.vector_scale));
    // The matrices are held by reference, so nothing is copied before writing. The names must
    // agree with TOP_TABLES, whose index leads the reader back to the same three views.
    const struct {
        const char* name;
        const Matrix3& m;
        Real zoom;
    } views[] = {{"view", g.view_matrix, g.view_zoom}, {"final_view", g.final_view, g.final_zoom},
                 {"start_view", g.start_view, g.start_zoom}};
    for (const auto& v : views) {
        w.table(v.name);
        w.line("matrix", matrix(v.m));
        w.line("zoom", number(v.zoom));
    }
}

void write_time(Writer& w, const GraphDocument& g) {
    w.table("time");
    w.line("start", number(g.t_start));
    w.line("stop", number(g.t_stop));
    w.line("frames", whole(g.frame_count));
    w.line("show_status", flag(g.show_time_status));
    w.line("pause", flag(g.pause_between_frames));
    w.line("save_to_disk", flag(g.save_frames_to_disk));
    w.line("animating", flag(g.animate_next_draw));
    const auto& a = g.frame_area;
    w.line("frame_area", "[" + whole(a[0]) + ", " + whole(a[1]) + ", " + whole(a[2]) + ", " + whole(a[3]) + "]");
}

// Domain 0 becomes domains.common and domain 3 becomes domains.layer3. The KEYS list in
// read_domains holds the same names in the same order and has to change together with this.
std::string domain_table_name(int d) { return d == 0 ? "domains.common" : "domains.layer" + whole(d); }

void write_domains(Writer& w, const GraphDocument& g) {
    for (int d = 0; d < document::DOMAIN_COUNT; ++d) {
        w.table(domain_table_name(d));
        for (int k = 1; k <= 3; ++k)
            w.line(AXIS_KEYS[k], "{ min = " + number(g.domain_min[d][k]) + ", max = " + number(g.domain_max[d][k]) +
                                     ", step = " + number(g.domain_step[d][k]) +
                                     ", values = " + whole(g.domain_subdivisions[d][k]) + " }");
    }
}

void write_layer(Writer& w, const Layer& l) {
    // Double brackets add one element to the array named layer. No number is written: the position
    // among these tables is the layer's number when the text is read back.
    w.out += "\n[[layer]]\n";
    w.line("name", quoted(l.name));
    w.line("kind", quoted(l.is_surface ? "surface" : "vector"));
    w.line("colour", whole(l.color));
    w.line("shown", flag(l.shown));
    // An operator code above Flow is written as "flow", which keeps the index inside
    // OPERATOR_NAMES.
    w.line("operator", quoted(OPERATOR_NAMES[std::min<int>(l.op, document::Flow)]));
    w.line("opr1", whole(l.opr1));
    w.line("opr2", whole(l.opr2));
    w.line("base", whole(l.base));
    w.line("own_domain", flag(l.own_domain));
    w.line("label", "[" + whole(l.label_x) + ", " + whole(l.label_y) + "]");
    w.line("flow_iterations", whole(l.flow_iterations));
    w.line("flow_increment", number(l.flow_increment));
    // Left out when zero, so ordinary layers do not show the key.
    if (l.reserved != 0) w.line("reserved", whole(l.reserved));
    for (int k = 1; k <= 3; ++k) w.line(AXIS_KEYS[k], quoted(l.expr[k].text));
}

// ---- reading ----

// Where a value was given, for the messages that name it.
struct Place {
    // Lines and columns count from 1. Zero in both means that the text gave no such value, as for
    // a default that was later corrected.
    int line = 0, column = 0;
};

Place place_of(const toml::node& node) {
    const toml::source_region& r = node.source();
    return {static_cast<int>(r.begin.line), static_cast<int>(r.begin.column)};
}

// The reading of one text: the source lines (numbers are read from their own
// digits), the first error, and where each correctable value was given.
struct Reader {
    std::string source;
    // Views into the caller's text, not copies: the text handed to split_lines must outlive the
    // Reader.
    std::vector<std::string_view> lines;
    // Empty as long as nothing has failed. Only the first failure is kept, in the form
    // source:line:column: message.
    std::string error;
    // Keyed by paths built by hand, such as "shift", "layer.2.opr1", "layer.1.text3" or
    // "domain.0.x.step". The readers store under them, and compile_texts and tell_corrections look
    // them up, so the spelling must match on both sides; a mismatch only shows as place 0:0.
    std::map<std::string, Place> given;
    std::vector<int> texts_missing;  // layers whose three texts were all left out

    // Returns false so that a reader can record its message and stop in one statement. The readers
    // pass that false up to graph_from_text, which hands out the error.
    bool fail(const Place& at, const std::string& what) {
        if (error.empty()) error = source + ":" + whole(at.line) + ":" + whole(at.column) + ": " + what;
        return false;
    }
    bool fail(const toml::node& node, const std::string& what) { return fail(place_of(node), what); }
    bool ok() const { return error.empty(); }
};

void split_lines(Reader& r, std::string_view text) {
    std::size_t start = 0;
    // The comparison includes the end of the text, so a text that ends in a newline gets a last
    // empty line and an empty text gets one empty line. The loop ends at the break, when no
    // further newline is found.
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        r.lines.push_back(text.substr(start, end == std::string_view::npos ? text.size() - start : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

// The number literal that starts at the node's place, underscores dropped.
std::string literal_at(const Reader& r, const toml::node& node) {
    const Place p = place_of(node);
    // A node without a place in the source has no digits to read, and an index of line - 1 would
    // fall outside the list.
    if (p.line < 1 || static_cast<std::size_t>(p.line) > r.lines.size()) return "";
    const std::string_view line = r.lines[static_cast<std::size_t>(p.line - 1)];
    std::string out;
    // The parser's columns count characters and this index counts bytes. The two agree because
    // ascii_only has already refused any byte from 0x80 up.
    for (std::size_t i = static_cast<std::size_t>(p.column - 1); i < line.size(); ++i) {
        const char c = line[i];
        if (c == '_') continue;
        // Copying ends at the first character that cannot belong to a decimal number, such as a
        // blank, a comma, a bracket or a comment sign. From "1_000.5, max" the result is "1000.5".
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'))
            break;
        out += c;
    }
    return out;
}

// The least number of insertions, deletions and replacements that turn a into b, with one row of
// the usual table kept and overwritten in place. From "colr" to "colour" it is 2: an o and a u are
// put in.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // The value up and to the left of the current cell. It is carried in its own variable
        // because row[j - 1] already belongs to the new row by the time row[j] is worked out.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// "unknown key "colr" in [[layer]] 1; did you mean "colour"?"
std::string unknown_key(std::string_view key, const std::string& where, std::span<const char* const> keys) {
    std::string text = "unknown key \"" + std::string(key) + "\" " + where;
    const char* best = nullptr;
    // Starting at 3 means that a key is suggested only when it is at most two edits away. Since a
    // later key must be strictly nearer, the first one listed wins a tie.
    std::size_t best_distance = 3;
    for (const char* k : keys) {
        const std::size_t d = edit_distance(key, k);
        if (d < best_distance) {
            best = k;
            best_distance = d;
        }
    }
    if (best != nullptr) text += std::string("; did you mean \"") + best + "\"?";
    return text;
}

bool read_real(Reader& r, const toml::node& node, const std::string& key, Real& out) {
    if (!node.is_number()) return r.fail(node, "expected a number for \"" + key + "\"");
    // The parser's value serves the type and range checks only. What is stored comes from the
    // digits of the literal, through the program's own number reader.
    const double v = node.is_integer() ? static_cast<double>(node.as_integer()->get()) : node.as_floating_point()->get();
    // Written as a negated range so that nan is refused as well: both comparisons are false for
    // it, and the negation makes the test true. The infinities fail the same way.
    if (!(v > -1e38 && v < 1e38)) return r.fail(node, "the number for \"" + key + "\" is out of range");
    std::string text = literal_at(r, node);
    out = platform::text_to_real(text);
    // Any fault the conversion recorded is dropped here, so that it is not taken for one of a
    // later calculation.
    platform::clear_math_fault();
    return true;
}

bool read_int16(Reader& r, const toml::node& node, const std::string& key, std::int16_t& out) {
    if (!node.is_integer()) return r.fail(node, "expected a whole number for \"" + key + "\"");
    const std::int64_t v = node.as_integer()->get();
    // Checked while the value still has 64 bits; after the narrowing below, 65536 would pass as 0.
    if (v < -32768 || v > 32767) return r.fail(node, "expected a whole number from -32768 to 32767 for \"" + key + "\"");
    out = static_cast<std::int16_t>(v);
    return true;
}

bool read_byte(Reader& r, const toml::node& node, const std::string& key, std::uint8_t& out) {
    std::int16_t v = 0;
    // Goes through the 16-bit reader first, so 300 is answered with the range 0 to 255, while
    // 40000 gets that reader's message with the wider range.
    if (!read_int16(r, node, key, v)) return false;
    if (v < 0 || v > 255) return r.fail(node, "expected a whole number from 0 to 255 for \"" + key + "\"");
    out = static_cast<std::uint8_t>(v);
    return true;
}

bool read_bool(Reader& r, const toml::node& node, const std::string& key, bool& out) {
    if (!node.is_boolean()) return r.fail(node, "expected true or false for \"" + key + "\"");
    out = node.as_boolean()->get();
    return true;
}

// A string of the program's character set: code points 0..255, one byte each.
bool read_text(Reader& r, const toml::node& node, const std::string& key, std::string& out) {
    if (!node.is_string()) return r.fail(node, "expected a string for \"" + key + "\"");
    const std::string& utf8 = node.as_string()->get();
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // Decodes one UTF-8 sequence: the lead byte gives the length n and the top bits, and each
        // following byte adds six more. For C3 A9 the lead gives 3, then 3 * 64 + 41 = 233, which
        // is byte 0xE9.
        std::uint32_t cp = c;
        std::size_t n = 1;
        if (c >= 0xF0) cp = c & 7, n = 4;
        else if (c >= 0xE0) cp = c & 15, n = 3;
        else if (c >= 0xC0) cp = c & 31, n = 2;
        // The bound on i + k keeps the loop inside the string if a sequence were cut short at its
        // end.
        for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 63);
        // Each character has to fit one byte, so a code point above 255, such as the euro sign at
        // 0x20AC, is refused and not replaced by a lookalike.
        if (cp > 255) return r.fail(node, "\"" + key + "\" holds a character the program cannot show");
        bytes += static_cast<char>(cp);
        i += n;
    }
    if (bytes.size() > LONG_TEXT_MAX) return r.fail(node, "\"" + key + "\" is longer than 255 characters");
    out = bytes;
    return true;
}

bool read_name(Reader& r, const toml::node& node, const std::string& key, std::span<const char* const> names,
               std::uint8_t& out) {
    std::string text;
    // The comparison below is exact, capitals included, and the position of the match is the code
    // stored. The order of a names list is therefore part of the format's meaning.
    if (!read_text(r, node, key, text)) return false;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (text == names[i]) {
            out = static_cast<std::uint8_t>(i);
            return true;
        }
    // Built only after no name matched; the message lists the whole choice, so the user need not
    // look it up.
    std::string expected;
    for (const char* n : names) expected += std::string(expected.empty() ? "" : ", ") + "\"" + n + "\"";
    return r.fail(node, "expected one of " + expected + " for \"" + key + "\"");
}

// [a, b] or [a, b, c, d] of whole numbers.
bool read_pair(Reader& r, const toml::node& node, const std::string& key, std::span<std::int16_t* const> out) {
    const toml::array* a = node.as_array();
    // The number of targets sets the length required: two for shift and label, four for
    // frame_area. A longer or shorter array is refused whole, before anything is stored.
    if (a == nullptr || a->size() != out.size())
        return r.fail(node, "expected an array of " + whole(static_cast<int>(out.size())) + " whole numbers for \"" +
                                key + "\"");
    // Elements before a bad one are already stored when this fails. That does no harm because the
    // readers fill a staging document which graph_from_text drops on failure.
    for (std::size_t i = 0; i < out.size(); ++i)
        if (!read_int16(r, *a->get(i), key, *out[i])) return false;
    return true;
}

bool read_matrix(Reader& r, const toml::node& node, Matrix3& m) {
    const toml::array* rows = node.as_array();
    const std::string expected = "expected three rows of three numbers for \"matrix\"";
    if (rows == nullptr || rows->size() != 3) return r.fail(node, expected);
    for (int i = 1; i <= 3; ++i) {
        // as_array gives null for an element that is no array, so [1, 2, 3] in place of three rows
        // ends in the same message as a row of the wrong length. The library counts from 0 and
        // Matrix3 from 1, hence the i - 1 and j - 1.
        const toml::array* row = rows->get(static_cast<std::size_t>(i - 1))->as_array();
        if (row == nullptr || row->size() != 3) return r.fail(node, expected);
        for (int j = 1; j <= 3; ++j)
            if (!read_real(r, *row->get(static_cast<std::size_t>(j - 1)), "matrix", m.at(i, j))) return false;
    }
    return true;
}

// A table's keys and what each reads into the document.
using KeyReader = bool (*)(Reader&, const toml::node&, GraphDocument&, int index);
// The reader is a plain function pointer, so the lambdas in the lists below can capture nothing;
// the layer or view they work on arrives as index. A null reader marks a key that is listed for
// spelling suggestions but read through the setting table.
struct KeyRow {
    const char* key;
    KeyReader read;
};

// On null the error has already been recorded, so callers just return false.
const toml::table* as_table(Reader& r, const toml::node& node, const std::string& name) {
    const toml::table* t = node.as_table();
    if (t == nullptr) r.fail(node, "expected a table for \"" + name + "\"");
    return t;
}

bool read_table(Reader& r, const toml::table& table, std::span<const KeyRow> rows, const std::string& where,
                GraphDocument& g, int index) {
    std::vector<const char*> keys;
    for (const KeyRow& row : rows) keys.push_back(row.key);
    // toml::table keeps its keys sorted, so this walk follows the alphabet and not the text. With
    // two mistakes in one table, the one reported need not be the upper one, and no key's reader
    // may count on another key having been read before it.
    for (auto&& [key, node] : table) {
        const KeyRow* found = nullptr;
        for (const KeyRow& row : rows)
            if (key.str() == row.key) found = &row;
        if (found == nullptr) return r.fail(place_of(node), unknown_key(key.str(), where, keys));
        if (!found->read(r, node, g, index)) return false;
    }
    return true;
}

// ---- the tables' keys ----

const KeyRow DISPLAY_KEYS[] = {
    {"axes", [](Reader& r, const toml::node& n, GraphDocument& g, int) { return read_name(r, n, "axes", AXES_NAMES, g.axes_mode); }},
    {"dotted_axes", [](Reader& r, const toml::node& n, GraphDocument& g, int) { return read_bool(r, n, "dotted_axes", g.dotted_axes); }},
    {"legend", [](Reader& r, const toml::node& n, GraphDocument& g, int) { return read_bool(r, n, "legend", g.show_legend); }},
    {"stagger_layers", [](Reader& r, const toml::node& n, GraphDocument& g, int) { return read_bool(r, n, "stagger_layers", g.stagger_layers); }},
    {"solid", [](Reader& r, const toml::node& n, GraphDocument& g, int) { return read_bool(r, n, "solid", g.solid); }},
    {"f_limit", [](Reader& r, const toml::node& n, GraphDocument& g, int) { return read_real(r, n, "f_limit", g.singularity_f_limit); }},
    {"pixel_limit", [](Reader& r, const toml::node& n, GraphDocument& g, int) { return read_real(r, n, "pixel_limit", g.singularity_pixel_limit); }},
    {"shift", [](Reader& r, const toml::node& n, GraphDocument& g, int) {
         // The place is noted before reading, for tell_corrections. The keys that note one are
         // those whose value the binary decoder may change.
         r.given["shift"] = place_of(n);
         std::int16_t* out[] = {&g.shift_x, &g.shift_y};
         return read_pair(r, n, "shift", out);
     }},
    {"flow_integrator", nullptr},
    {"colour_by_value", nullptr},
};

// A setting of the setting table, by its row's own parser.
bool read_setting(Reader& r, const toml::node& n, const std::string& key, GraphDocument& g) {
    // The text is put in the form the row's parser takes, the reverse of setting_value. A float,
    // an array or a table leaves it empty and is refused below, as is an empty string.
    const document::SettingRow* row = document::find_setting(key);
    std::string text;
    if (n.is_boolean()) text = n.as_boolean()->get() ? "1" : "0";
    else if (n.is_string()) text = n.as_string()->get();
    else if (n.is_integer()) text = whole(static_cast<int>(n.as_integer()->get()));
    if (row == nullptr || text.empty() || !row->parse(text, g)) return r.fail(n, "not a value of \"" + key + "\"");
    return true;
}

const KeyRow VECTOR_KEYS[] = {
    {"normalize", [](Reader& r, const toml::node& n, GraphDocument& g, int) { return read_bool(r, n, "normalize", g.normalize_vectors); }},
    {"arrow_style", [](Reader& r, const toml::node& n, GraphDocument& g, int) {
         // Noted because tell_corrections compares this value before and after the pass through
         // the binary form.
         r.given["arrow_style"] = place_of(n);
         return read_byte(r, n, "arrow_style", g.arrow_style);
     }},
    {"scale", [](Reader& r, const toml::node& n, GraphDocument& g, int) { return read_real(r, n, "scale", g.vector_scale); }},
};

// index: 0 the view, 1 the final view, 2 the start view.
Matrix3& view_matrix_of(GraphDocument& g, int index) {
    // Returns a reference into the document, so one VIEW_KEYS list can fill any of the three
    // views. The numbering must agree with view_zoom_of and with the index column of TOP_TABLES.
    return index == 0 ? g.view_matrix : index == 1 ? g.final_view : g.start_view;
}
Real& view_zoom_of(GraphDocument& g, int index) { return index == 0 ? g.view_zoom : index == 1 ? g.final_zoom : g.start_zoom; }

const KeyRow VIEW_KEYS[] = {
    {"matrix", [](Reader& r, const toml::node& n, GraphDocument& g, int i) { return read_matrix(r, n, view_matrix_of(g, i)); }},
    {"zoom", [](Reader& r, const toml::node& n, GraphDocument& g, int i) { return read_real(r, n, "zoom", view_zoom_of(g, i)); }},
};

const KeyRow TIME_KEYS[] = {
    {"start", [](Reader& r, const toml::node& n, GraphDocument& g, int) { return read_real(r, n, "start", g.t_start); }},
    {"stop", [](Reader& r, const toml::node& n, GraphDocument& g, int) {
         r.given["stop"] = place_of(n);
         return read_real(r, n, "stop", g.t_stop);
     }},
    {"frames", [](Reader& r, const toml::node& n, GraphDocument& g, int) {
         r.given["frames"] = place_of(n);
         return read_int16(r, n, "frames", g.frame_count);
     }},
    {"show_status", [](Reader& r, const toml::node& n, GraphDocument& g, int) { return read_bool(r, n, "show_status", g.show_time_status); }},
    {"pause", [](Reader& r, const toml::node& n, GraphDocument& g, int) { return read_bool(r, n, "pause", g.pause_between_frames); }},
    {"save_to_disk", [](Reader& r, const toml::node& n, GraphDocument& g, int) { return read_bool(r, n, "save_to_disk", g.save_frames_to_disk); }},
    {"animating", [](Reader& r, const toml::node& n, GraphDocument& g, int) { return read_bool(r, n, "animating", g.animate_next_draw); }},
    {"frame_area", [](Reader& r, const toml::node& n, GraphDocument& g, int) {
         std::int16_t* out[] = {&g.frame_area[0], &g.frame_area[1], &g.frame_area[2], &g.frame_area[3]};
         return read_pair(r, n, "frame_area", out);
     }},
};

// graph_to_text writes this table only when at least one of the two bytes is not zero.
const KeyRow SPARE_KEYS[] = {
    {"a", [](Reader& r, const toml::node& n, GraphDocument& g, int) { return read_byte(r, n, "a", g.spare_byte_a); }},
    {"b", [](Reader& r, const toml::node& n, GraphDocument& g, int) { return read_byte(r, n, "b", g.spare_byte_b); }},
};

// One axis of domain d: { min, max, step, values }; a step not given is the
// one the domain editor would set for the values on min..max.
bool read_axis(Reader& r, const toml::node& node, GraphDocument& g, int d, int k) {
    const std::string name = std::string(AXIS_KEYS[k]);
    const toml::table* t = as_table(r, node, name);
    if (t == nullptr) return false;
    static const char* const KEYS[] = {"min", "max", "step", "values"};
    // Whether a step was in the text cannot be told from the number in the document, which already
    // holds one from the new graph, so it is tracked apart.
    bool step_given = false;
    for (auto&& [key, value] : *t) {
        // For the step of x in domain 2 the path is "domain.2.x.step", the form tell_corrections
        // puts together again.
        const std::string path = "domain." + whole(d) + "." + name + "." + std::string(key.str());
        if (key.str() == "min") {
            if (!read_real(r, value, "min", g.domain_min[d][k])) return false;
        } else if (key.str() == "max") {
            if (!read_real(r, value, "max", g.domain_max[d][k])) return false;
        } else if (key.str() == "step") {
            r.given[path] = place_of(value);
            step_given = true;
            if (!read_real(r, value, "step", g.domain_step[d][k])) return false;
        } else if (key.str() == "values") {
            r.given[path] = place_of(value);
            if (!read_int16(r, value, "values", g.domain_subdivisions[d][k])) return false;
        } else {
            return r.fail(place_of(value), unknown_key(key.str(), "in " + name + " of a domain", KEYS));
        }
    }
    // Done after the loop because min, max and values may come in any order or be missing, in
    // which case the document's present value counts.
    if (!step_given) {
        const int n = g.domain_subdivisions[d][k];
        const Real span = g.domain_max[d][k] - g.domain_min[d][k];
        // Five values on -2..2 lie 4 / (5 - 1) = 1 apart. With fewer than two values there is no
        // gap to divide by, and the whole span is taken, which also avoids a division by zero.
        g.domain_step[d][k] = n >= 2 ? span / Real(n - 1) : span;
    }
    return true;
}

bool read_domain(Reader& r, const toml::node& node, GraphDocument& g, int d) {
    const toml::table* t = as_table(r, node, "domain");
    if (t == nullptr) return false;
    static const char* const KEYS[] = {"x", "y", "z"};
    for (auto&& [key, value] : *t) {
        // Zero stands for no match, which is free to use because axes count from 1.
        int k = 0;
        for (int a = 1; a <= 3; ++a)
            if (key.str() == AXIS_KEYS[a]) k = a;
        if (k == 0) return r.fail(place_of(value), unknown_key(key.str(), "in a domain", KEYS));
        if (!read_axis(r, value, g, d, k)) return false;
    }
    return true;
}

bool read_domains(Reader& r, const toml::node& node, GraphDocument& g) {
    const toml::table* t = as_table(r, node, "domains");
    if (t == nullptr) return false;
    // The position in this list is the domain's number, 0 for the common one and the layer's
    // number for the others. The loop below indexes it up to DOMAIN_COUNT, so the list must not be
    // shorter than that.
    static const char* const KEYS[] = {"common", "layer1", "layer2", "layer3", "layer4", "layer5", "layer6"};
    for (auto&& [key, value] : *t) {
        int d = -1;
        for (int i = 0; i < document::DOMAIN_COUNT; ++i)
            if (key.str() == KEYS[i]) d = i;
        if (d < 0) return r.fail(place_of(value), unknown_key(key.str(), "in [domains]", KEYS));
        if (!read_domain(r, value, g, d)) return false;
    }
    return true;
}

// Layers count from 1, as in the messages and in "layer.1.opr1".
Layer& layer_of(GraphDocument& g, int i) { return g.layers[static_cast<std::size_t>(i)]; }

// A key reader has no parameter for the axis, so it is fixed at compile time: x, y and z each get
// their own instance. The text is only stored here; compile_texts compiles it once all tables have
// been read.
template <int Slot>
bool read_expression(Reader& r, const toml::node& n, GraphDocument& g, int i) {
    r.given["layer." + whole(i) + ".text" + whole(Slot)] = place_of(n);
    return read_text(r, n, AXIS_KEYS[Slot], layer_of(g, i).expr[Slot].text);
}

// For the whole-number keys of a layer that the decoder may correct, colour among them. The key is
// also the last part of the path under which the place is noted.
bool read_operand(Reader& r, const toml::node& n, const char* key, int i, std::int16_t& out) {
    r.given["layer." + whole(i) + "." + key] = place_of(n);
    return read_int16(r, n, key, out);
}

const KeyRow LAYER_KEYS[] = {
    {"name", [](Reader& r, const toml::node& n, GraphDocument& g, int i) { return read_text(r, n, "name", layer_of(g, i).name); }},
    {"kind", [](Reader& r, const toml::node& n, GraphDocument& g, int i) {
         // The list's order gives vector 0 and surface 1. The code goes through a local byte
         // because the layer keeps the kind as a flag.
         static const char* const KINDS[] = {"vector", "surface"};
         std::uint8_t kind = 1;
         if (!read_name(r, n, "kind", KINDS, kind)) return false;
         layer_of(g, i).is_surface = kind == 1;
         return true;
     }},
    {"colour", [](Reader& r, const toml::node& n, GraphDocument& g, int i) { return read_operand(r, n, "colour", i, layer_of(g, i).color); }},
    {"shown", [](Reader& r, const toml::node& n, GraphDocument& g, int i) { return read_bool(r, n, "shown", layer_of(g, i).shown); }},
    {"operator", [](Reader& r, const toml::node& n, GraphDocument& g, int i) { return read_name(r, n, "operator", OPERATOR_NAMES, layer_of(g, i).op); }},
    {"opr1", [](Reader& r, const toml::node& n, GraphDocument& g, int i) { return read_operand(r, n, "opr1", i, layer_of(g, i).opr1); }},
    {"opr2", [](Reader& r, const toml::node& n, GraphDocument& g, int i) { return read_operand(r, n, "opr2", i, layer_of(g, i).opr2); }},
    {"base", [](Reader& r, const toml::node& n, GraphDocument& g, int i) { return read_operand(r, n, "base", i, layer_of(g, i).base); }},
    {"own_domain", [](Reader& r, const toml::node& n, GraphDocument& g, int i) { return read_bool(r, n, "own_domain", layer_of(g, i).own_domain); }},
    {"label", [](Reader& r, const toml::node& n, GraphDocument& g, int i) {
         std::int16_t* out[] = {&layer_of(g, i).label_x, &layer_of(g, i).label_y};
         return read_pair(r, n, "label", out);
     }},
    {"flow_iterations", [](Reader& r, const toml::node& n, GraphDocument& g, int i) { return read_int16(r, n, "flow_iterations", layer_of(g, i).flow_iterations); }},
    {"flow_increment", [](Reader& r, const toml::node& n, GraphDocument& g, int i) { return read_real(r, n, "flow_increment", layer_of(g, i).flow_increment); }},
    {"reserved", [](Reader& r, const toml::node& n, GraphDocument& g, int i) { return read_byte(r, n, "reserved", layer_of(g, i).reserved); }},
    {"x", read_expression<1>},
    {"y", read_expression<2>},
    {"z", read_expression<3>},
};

// The kind a layer gets from its operator: these four give a surface, the others a vector layer.
// read_layers asks only when the text names an operator other than func and does not state the
// kind.
bool operator_makes_surface(std::uint8_t op) {
    return op == document::Dot || op == document::Divr || op == document::Lapl || op == document::Flow;
}

// Layer i as a new layer of that place: layer 1 as the reset makes it, the
// others as the layer editor's "Add Layer" copies it, label two lines lower.
void start_layer(GraphDocument& g, int i, const Layer& first) {
    Layer& l = layer_of(g, i);
    // The whole layer is copied first, so a key left out of the text keeps the value of first, and
    // read_table then overwrites what is given.
    l = first;
    if (i == 1) return;
    l.name = "New Layer";
    // The shift is counted from layer 1, not from the layer before: layer 3 lies 16 * 2 = 32
    // further on in both x and y, so the labels step down without covering one another.
    l.label_x = static_cast<std::int16_t>(l.label_x + 16 * (i - 1));
    l.label_y = static_cast<std::int16_t>(l.label_y + 16 * (i - 1));
}

bool read_layers(Reader& r, const toml::node& node, GraphDocument& g) {
    const toml::array* layers = node.as_array();
    if (layers == nullptr || !layers->is_array_of_tables()) return r.fail(node, "expected [[layer]] tables");
    // Refused before any layer is filled, as the slots end at MAX_LAYERS. The message points at
    // the first layer too many, which has index MAX_LAYERS when counted from 0.
    if (layers->size() > static_cast<std::size_t>(document::MAX_LAYERS))
        return r.fail(*layers->get(document::MAX_LAYERS), "a graph holds at most 6 layers");
    // A copy, not a reference: the first pass of the loop overwrites layer 1 with the text's
    // values, and the later layers must still start from the reset state.
    const Layer first = layer_of(g, 1);
    for (std::size_t e = 0; e < layers->size(); ++e) {
        const int i = static_cast<int>(e) + 1;
        start_layer(g, i, first);
        const toml::table& t = *layers->get(e)->as_table();
        if (!read_table(r, t, LAYER_KEYS, "in [[layer]] " + whole(i), g, i)) return false;
        Layer& l = layer_of(g, i);
        // An operator layer that gives none of x, y and z is put on a list, which graph_from_text
        // hands to the caller as layers_to_derive. One text given is enough to keep a layer off
        // it.
        if (!t.contains("x") && !t.contains("y") && !t.contains("z") && l.op != document::Func)
            r.texts_missing.push_back(i);
        // An operator chooses the kind, as the layer editor does, unless the text says it.
        if (!t.contains("kind") && l.op != document::Func) l.is_surface = operator_makes_surface(l.op);
    }
    // A text with no [[layer]] at all does not come here and keeps the layer count of the new
    // graph.
    if (!layers->empty()) g.layer_count = static_cast<std::int16_t>(layers->size());
    return true;
}

// [display]: its own keys and the rows of the setting table.
bool read_display(Reader& r, const toml::table& table, GraphDocument& g) {
    std::vector<const char*> keys;
    for (const KeyRow& row : DISPLAY_KEYS) keys.push_back(row.key);
    for (auto&& [key, node] : table) {
        const std::string name(key.str());
        // The setting table is asked first, so a name found there never reaches the rows of
        // DISPLAY_KEYS.
        if (document::find_setting(name) != nullptr) {
            if (!read_setting(r, node, name, g)) return false;
            continue;
        }
        // Rows with a null reader are passed over here, so the call below cannot go through a null
        // pointer; they serve the suggestions through keys alone.
        const KeyRow* found = nullptr;
        for (const KeyRow& row : DISPLAY_KEYS)
            if (name == row.key && row.read != nullptr) found = &row;
        if (found == nullptr) return r.fail(place_of(node), unknown_key(name, "in [display]", keys));
        if (!found->read(r, node, g, 0)) return false;
    }
    return true;
}

// The top-level tables read by their key rows alone; index tells the views apart.
struct TopTable {
    const char* name;
    std::span<const KeyRow> rows;
    int index;
};
// The three view entries share one key list and differ in index alone, as view_matrix_of numbers
// them. The other tables ignore the index.
const TopTable TOP_TABLES[] = {
    {"vectors", VECTOR_KEYS, 0}, {"view", VIEW_KEYS, 0},       {"final_view", VIEW_KEYS, 1},
    {"start_view", VIEW_KEYS, 2}, {"time", TIME_KEYS, 0},      {"spare", SPARE_KEYS, 0},
};

// Handles one top-level key: title, domains, layer and display have readers of their own, and the
// rest go through TOP_TABLES. A table that the text leaves out is never visited, so its values
// stay as the new graph set them.
bool read_top_entry(Reader& r, std::string_view key, const toml::node& node, GraphDocument& g) {
    if (key == "title") return read_text(r, node, "title", g.title);
    if (key == "domains") return read_domains(r, node, g);
    if (key == "layer") return read_layers(r, node, g);
    if (key == "display") {
        const toml::table* t = as_table(r, node, "display");
        return t != nullptr && read_display(r, *t, g);
    }
    for (const TopTable& top : TOP_TABLES) {
        if (key != top.name) continue;
        const toml::table* t = as_table(r, node, top.name);
        return t != nullptr && read_table(r, *t, top.rows, "in [" + std::string(top.name) + "]", g, top.index);
    }
    // Used for the suggestion only. A table added to the tests above or to TOP_TABLES needs its
    // name here too, or a misspelling of it gets no hint.
    static const char* const KEYS[] = {"title", "display", "vectors", "view", "final_view", "start_view",
                                       "time", "domains", "layer", "spare"};
    return r.fail(place_of(node), unknown_key(key, "at the top of the graph", KEYS));
}

bool read_top(Reader& r, const toml::table& top, GraphDocument& g) {
    // The entries come in sorted order, domains before layer and layer before time, whatever their
    // order in the text, so no table's reader may depend on another's.
    for (auto&& [key, node] : top)
        if (!read_top_entry(r, key.str(), node, g)) return false;
    return true;
}

// Each text must compile; the fault is named by its place in the string.
bool compile_texts(Reader& r, GraphDocument& g) {
    // Runs after read_top, when the layer count and all texts are final. Texts that were not given
    // are compiled as well, since a layer's starting formulas need their compiled form too.
    for (int i = 1; i <= g.layer_count; ++i)
        for (int k = 1; k <= 3; ++k) {
            expr::ExprSlot& slot = layer_of(g, i).expr[k];
            // Returns 0 for a good formula, otherwise the place of the fault, counted from 1.
            const int fault = expr::set_expression(slot, slot.text);
            if (fault == 0) continue;
            auto at = r.given.find("layer." + whole(i) + ".text" + whole(k));
            Place p = at == r.given.end() ? Place{} : at->second;
            // The fault's place counts the text without its blanks; the column counts them.
            int seen = 0;
            std::size_t index = 0;
            // Steps over fault - 1 characters that are not blanks. For "x  +*y" with a fault at 3
            // it passes x, two blanks and the plus sign and stops at index 4, the star.
            while (index < slot.text.size() && seen < fault - 1) {
                if (slot.text[index] != ' ') ++seen;
                ++index;
            }
            // The noted column is that of the opening quote, so one more is added to reach the
            // first character. In the example above the star lies 1 + 4 = 5 columns after the
            // quote.
            p.column += 1 + static_cast<int>(index);
            return r.fail(p, std::string("\"") + AXIS_KEYS[k] + "\" of [[layer]] " + whole(i) +
                                 " is not a formula: syntax error at character " + whole(fault));
        }
    return true;
}

// The corrections the binary loader made, each told once where it was given.
void tell_corrections(const Reader& r, const GraphDocument& before, const GraphDocument& after,
                      std::vector<std::string>& notes) {
    auto note = [&](const std::string& path, const std::string& what, const std::string& was, const std::string& now) {
        // Both sides are compared as text, in the form in which they would be shown, so a message
        // never says that a value was corrected to itself.
        if (was == now) return;
        // A value the text did not give can still be corrected, for instance a step worked out by
        // read_axis. It has no place of its own and is told at 0:0.
        auto at = r.given.find(path);
        const Place p = at == r.given.end() ? Place{} : at->second;
        notes.push_back(r.source + ":" + whole(p.line) + ":" + whole(p.column) + ": " + what + " " + was +
                        " corrected to " + now);
    };
    for (int d = 0; d < document::DOMAIN_COUNT; ++d)
        for (int k = 1; k <= 3; ++k) {
            const std::string axis = "domain." + whole(d) + "." + AXIS_KEYS[k];
            note(axis + ".values", "values", whole(before.domain_subdivisions[d][k]), whole(after.domain_subdivisions[d][k]));
            note(axis + ".step", "step", number(before.domain_step[d][k]), number(after.domain_step[d][k]));
        }
    note("stop", "stop", number(before.t_stop), number(after.t_stop));
    note("frames", "frames", whole(before.frame_count), whole(after.frame_count));
    note("arrow_style", "arrow_style", whole(before.arrow_style), whole(after.arrow_style));
    note("shift", "shift", whole(before.shift_x), whole(after.shift_x));
    // The layers are walked by the decoded graph's count, and before and after are matched by
    // layer number.
    for (int i = 1; i <= after.layer_count; ++i) {
        const Layer& a = before.layers[static_cast<std::size_t>(i)];
        const Layer& b = after.layers[static_cast<std::size_t>(i)];
        const std::string layer = "layer." + whole(i) + ".";
        note(layer + "colour", "colour", whole(a.color), whole(b.color));
        note(layer + "opr1", "opr1", whole(a.opr1), whole(b.opr1));
        note(layer + "opr2", "opr2", whole(a.opr2), whole(b.opr2));
        note(layer + "base", "base", whole(a.base), whole(b.base));
    }
}

// An editor's byte order mark at the start is no part of the text.
std::string_view without_byte_order_mark(std::string_view text) {
    // On a text shorter than three bytes substr gives what there is, so no length test is needed.
    // This must come before split_lines: the mark's bytes would fail ascii_only and would move the
    // columns of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

// The text is ASCII: the program's other characters are written as \u00XX.
// The parser is never given other bytes, since some code points outside
// strings drive it into a state it does not handle.
bool ascii_only(Reader& r) {
    // Comments are checked as well as strings, since whole lines are looked at. Places are given
    // from 1, as the parser gives them.
    for (std::size_t n = 0; n < r.lines.size(); ++n) {
        const std::string_view line = r.lines[n];
        for (std::size_t i = 0; i < line.size(); ++i)
            if (static_cast<unsigned char>(line[i]) >= 0x80)
                return r.fail(Place{static_cast<int>(n + 1), static_cast<int>(i + 1)},
                              "only ASCII characters are read; write others as \\u00XX");
    }
    return true;
}

}  // namespace

bool is_graph_text_name(const std::string& name) {
    // Keeps the subtraction below from wrapping round for a short name. The ending is compared
    // without regard to case, so PLOT.TOML counts as a text graph.
    if (name.size() < 5) return false;
    std::string tail = name.substr(name.size() - 5);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".toml";
}

std::string graph_to_text(const GraphDocument& doc) {
    Writer w;
    w.out = "# A layerplot graph.\n";
    // The title has to come before the first table header; after one, TOML would take it as a key
    // of that table.
    w.line("title", quoted(doc.title));
    write_display(w, doc);
    write_views(w, doc);
    write_time(w, doc);
    write_domains(w, doc);
    if (doc.spare_byte_a != 0 || doc.spare_byte_b != 0) {
        w.table("spare");
        w.line("a", whole(doc.spare_byte_a));
        w.line("b", whole(doc.spare_byte_b));
    }
    // The layers are written in number order because the reader numbers them by position.
    for (int i = 1; i <= doc.layer_count; ++i) write_layer(w, doc.layers[static_cast<std::size_t>(i)]);
    // Numbers too large for their text record a fault that belongs to no drawing.
    platform::clear_math_fault();
    return w.out;
}

bool graph_from_text(const std::string& given, const std::string& source, GraphDocument& doc, std::string& error,
                     GraphTextNotes* notes) {
    Reader r;
    r.source = source;
    const std::string_view text = without_byte_order_mark(given);
    split_lines(r, text);
    // Must pass before the parser sees the text, and literal_at later relies on it for its
    // columns.
    if (!ascii_only(r)) {
        error = r.error;
        return false;
    }
    toml::parse_result parsed = toml::parse(text, source);
    if (!parsed) {
        const toml::parse_error& e = parsed.error();
        r.fail(Place{static_cast<int>(e.source().begin.line), static_cast<int>(e.source().begin.column)},
               std::string(e.description()));
        error = r.error;
        return false;
    }
    // Everything is read into this staging graph. doc is assigned in one step at the very end, so
    // each failure on the way leaves the caller's graph as it was.
    auto staging = std::make_unique<GraphDocument>();
    // Fills in the defaults first, so a text needs to name only what differs from a new graph.
    document::new_graph(*staging, 639, 479);
    // The formulas are compiled only if the whole text was read, so a reading error is reported
    // ahead of a faulty formula.
    if (!read_top(r, parsed.table(), *staging) || !compile_texts(r, *staging)) {
        error = r.error;
        return false;
    }
    // Through the binary file's own encoder and decoder: the same corrections,
    // the same numbers and the same settings as a binary file of this graph.
    auto loaded = std::make_unique<GraphDocument>();
    // Decoded into a second graph and not back into staging, because tell_corrections needs the
    // values both before and after the decoder's corrections.
    if (!decode_graph(encode_graph(*staging), *loaded, KEEP_FRAME_AREA, KEEP_FRAME_AREA)) {
        error = source + ": the graph cannot be stored";
        return false;
    }
    // notes may be null for a caller that does not want them. Corrections are added to what the
    // list already holds, while layers_to_derive is replaced.
    if (notes) {
        tell_corrections(r, *staging, *loaded, notes->corrections);
        notes->layers_to_derive = r.texts_missing;
    }
    doc = *loaded;
    return true;
}

bool write_graph_text_file(const std::string& file_name, const GraphDocument& doc) {
    // The text is complete before any file is created, so the disk work below is a single block.
    const std::string text = graph_to_text(doc);
    std::string target;
    if (!platform::save_target(file_name, target)) return false;
    platform::DosFile file;
    std::string temporary;
    // The text goes to a temporary file beside the target and takes the target's name only on
    // commit, after the whole block has been written.
    if (!platform::file_create_beside(file, target, 1, temporary)) return false;
    if (platform::file_write_block(file, text.data(), text.size())) return platform::file_commit_beside(file, temporary, target);
    // Closed before it is removed, as an open file cannot be deleted on every system. The commit
    // is not reached on this path.
    platform::file_close(file);
    platform::file_remove(temporary);
    return false;
}

bool read_graph_text_file(const std::string& file_name, GraphDocument& doc, std::string& error,
                          GraphTextNotes* notes) {
    platform::DosFile file;
    if (!platform::file_open(file, file_name, platform::FileMode::read, 1)) {
        error = file_name + ": cannot be read";
        return false;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const std::size_t got = platform::file_read_block(file, buffer, sizeof buffer);
        text.append(buffer, got);
        // A block that is not full marks the end of the file: 100000 bytes arrive as 65536 and
        // then 34464. The second test ends the reading once more than 16777216 bytes are held,
        // which bounds the memory used.
        if (got < sizeof buffer || text.size() > (1u << 24)) break;
    }
    platform::file_close(file);
    // The file name doubles as the source name, so messages begin with it, as in name:line:column.
    return graph_from_text(text, file_name, doc, error, notes);
}

}  // namespace files
