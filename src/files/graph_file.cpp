// The graph file: record layout, decoding that checks and corrects the whole
// image before anything is handed back, and writing through a temporary file.
#include "files/graph_file.h"

#include <algorithm>
#include <array>

#include "document/setting_table.h"
#include "expr/compiler.h"
#include "files/settings_block.h"
#include "platform/dos.h"
#include "platform/math_fault.h"
#include "platform/number_text.h"
#include "render/frame_loop.h"

namespace files {

namespace {

using document::GraphDocument;
using document::Layer;

// Byte offsets of the settings record (record 0).
namespace settings_at {
// A text slot is a length byte followed by 255 characters, 256 bytes in all, so the title fills
// 2..257 and the version follows at 258. Nothing here writes bytes 0 and 1, which stay zero.
constexpr int TITLE = 2;
constexpr int VERSION = 258;
// Each number takes 11 bytes, a length byte and 10 characters, so three axes take 33. The table
// has room for seven domains: 260 + 7 * 33 = 491, where the next one starts. One more domain would
// run into the maxima.
constexpr int DOMAIN_MIN = 260;     // + 33 d + 11 (k - 1)
constexpr int DOMAIN_MAX = 491;     // likewise
constexpr int DOMAIN_STEP = 722;    // likewise
constexpr int SUBDIVISIONS = 953;   // + 6 d + 2 (k - 1)
constexpr int NORMALIZE = 995;
constexpr int SPARE = 996;          // written as 0, never read
constexpr int LEGEND = 997;
constexpr int AXES = 998;
constexpr int SPARE_A = 999;
// One byte at 999; bytes 1000 to 1010 before the view matrix are never written and stay zero.
constexpr int VIEW = 1011;
constexpr int ZOOM = 1110;
constexpr int F_LIMIT = 1121;
constexpr int PIXEL_LIMIT = 1132;
constexpr int SHIFT_X = 1143;
constexpr int SHIFT_Y = 1145;
constexpr int STAGGER = 1147;
constexpr int DOTTED = 1148;
constexpr int FIXED_WORD = 1153;
}  // namespace settings_at

// Byte offsets of the animation record (record 1).
namespace animation_at {
constexpr int SPARE_B = 2;
constexpr int T_START = 3;
constexpr int T_STOP = 14;
// The slot of T_STOP ends at byte 24, so bytes 25 to 35 are a gap that is written as zero and not
// read.
constexpr int FRAMES = 36;
constexpr int TIME_STATUS = 38;
constexpr int ANIMATING = 39;
constexpr int SAVE_FRAMES = 40;
constexpr int PAUSE = 41;
constexpr int AREA_TOP = 42;
constexpr int AREA_BOTTOM = 44;
constexpr int AREA_LEFT = 46;
constexpr int AREA_RIGHT = 48;
constexpr int START_VIEW = 50;
constexpr int FINAL_VIEW = 149;
constexpr int START_ZOOM = 248;
constexpr int FINAL_ZOOM = 259;
constexpr int ARROW_STYLE = 270;
constexpr int VECTOR_SCALE = 271;
constexpr int SOLID = 282;
}  // namespace animation_at

// Byte offsets of a layer entry (records 2 onwards).
namespace layer_at {
constexpr int OWN_DOMAIN = 2;
constexpr int NAME = 3;
constexpr int RESERVED = 259;
constexpr int LABEL_X = 260;
constexpr int LABEL_Y = 262;
// The two label words end at byte 263; bytes 264 to 267 are another gap left at zero.
constexpr int COLOR = 268;
constexpr int IS_SURFACE = 270;
constexpr int SHOWN = 271;
constexpr int OP = 272;
constexpr int BASE = 273;
constexpr int OPR1 = 275;
constexpr int OPR2 = 277;
constexpr int FLOW_ITERATIONS = 279;
constexpr int FLOW_INCREMENT = 281;
// Three text slots of 256 bytes each, at 292, 548 and 804, the last ending at byte 1059, inside
// the record of 1161.
constexpr int EXPR = 292;  // + 256 (j - 1)
}  // namespace layer_at

// The largest length a single length byte can hold.
constexpr int LONG_TEXT_MAX = 255;
constexpr int LAST_OP = document::Flow;
constexpr int LAST_AXES_MODE = 3;
constexpr int LAST_ARROW_STYLE = 3;
constexpr int LAST_COLOUR = 15;
constexpr int MAX_WALK = 65535;  // grid values a stored step may give along one axis

// d counts from 0 but k from 1. For the minimum of domain 2, axis 3: 260 + 66 + 22 = 348.
int number_at(int base, int d, int k) { return base + 33 * d + 11 * (k - 1); }
// Two bytes per count, six per domain. The last one, d = 6 and k = 3, lies at 953 + 36 + 4 = 993
// and ends just before NORMALIZE at 995.
int subdivisions_at(int d, int k) { return settings_at::SUBDIVISIONS + 6 * d + 2 * (k - 1); }

// ---- writing ----

using Record = std::array<std::uint8_t, GRAPH_RECORD_SIZE>;

// Keeps the low eight bits only; a flag passed as bool becomes 0 or 1.
void put_byte(Record& r, int at, int v) { r[at] = static_cast<std::uint8_t>(v); }

// Low byte first: 258 is stored as 2, 1 and -1 as 255, 255. RecordView::integer must keep the same
// order.
void put_int(Record& r, int at, int v) {
    auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    r[at] = static_cast<std::uint8_t>(u & 0xFF);
    r[at + 1] = static_cast<std::uint8_t>(u >> 8);
}

// Writes the length byte and the characters, cutting a longer text at max_len. The rest of the
// slot is left as it was, so the record must be zeroed beforehand. max_len may not exceed 255, or
// the length byte would wrap.
void put_text(Record& r, int at, const std::string& s, int max_len) {
    int n = std::min<int>(static_cast<int>(s.size()), max_len);
    r[at] = static_cast<std::uint8_t>(n);
    std::copy_n(s.begin(), n, r.begin() + at + 1);
}

// Numbers travel as text and not as bits, so a value read back is only as exact as the characters
// kept for it.
void put_number(Record& r, int at, Real x) { put_text(r, at, platform::real_to_text(x), NUMBER_TEXT_MAX); }

// Nine numbers row by row, 99 bytes: the element in row 2, column 3 lies 33 + 22 = 55 bytes after
// at.
void put_matrix(Record& r, int at, const Matrix3& m) {
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 3; ++col) put_number(r, at + 33 * (row - 1) + 11 * (col - 1), m.at(row, col));
}

// Expects a zeroed record, since gaps between the fields are not touched. Each field has a fixed
// offset, so the order of the calls is free, but read_settings must use the same offsets and
// widths.
void fill_settings(Record& r, const GraphDocument& g) {
    namespace at = settings_at;
    put_text(r, at::TITLE, g.title, LONG_TEXT_MAX);
    put_int(r, at::VERSION, GRAPH_FORMAT_VERSION);
    for (int d = 0; d < document::DOMAIN_COUNT; ++d) {
        for (int k = 1; k <= 3; ++k) {
            put_number(r, number_at(at::DOMAIN_MIN, d, k), g.domain_min[d][k]);
            put_number(r, number_at(at::DOMAIN_MAX, d, k), g.domain_max[d][k]);
            put_number(r, number_at(at::DOMAIN_STEP, d, k), g.domain_step[d][k]);
            put_int(r, subdivisions_at(d, k), g.domain_subdivisions[d][k]);
        }
    }
    put_byte(r, at::NORMALIZE, g.normalize_vectors);
    put_byte(r, at::SPARE, 0);
    put_byte(r, at::LEGEND, g.show_legend);
    put_byte(r, at::AXES, g.axes_mode);
    put_byte(r, at::SPARE_A, g.spare_byte_a);
    put_matrix(r, at::VIEW, g.view_matrix);
    put_number(r, at::ZOOM, g.view_zoom);
    put_number(r, at::F_LIMIT, g.singularity_f_limit);
    put_number(r, at::PIXEL_LIMIT, g.singularity_pixel_limit);
    put_int(r, at::SHIFT_X, g.shift_x);
    put_int(r, at::SHIFT_Y, g.shift_y);
    put_byte(r, at::STAGGER, g.stagger_layers);
    put_byte(r, at::DOTTED, g.dotted_axes);
    // Written from the document, though read_settings ignores the stored word and sets 2.
    put_int(r, at::FIXED_WORD, g.fixed_word);
}

void fill_animation(Record& r, const GraphDocument& g) {
    namespace at = animation_at;
    put_byte(r, at::SPARE_B, g.spare_byte_b);
    put_number(r, at::T_START, g.t_start);
    put_number(r, at::T_STOP, g.t_stop);
    put_int(r, at::FRAMES, g.frame_count);
    put_byte(r, at::TIME_STATUS, g.show_time_status);
    put_byte(r, at::ANIMATING, g.animate_next_draw);
    put_byte(r, at::SAVE_FRAMES, g.save_frames_to_disk);
    put_byte(r, at::PAUSE, g.pause_between_frames);
    // The document holds the area as left, top, right, bottom, while the record holds top, bottom,
    // left, right; hence the indices 1, 3, 0, 2. read_animation reverses this.
    put_int(r, at::AREA_TOP, g.frame_area[1]);
    put_int(r, at::AREA_BOTTOM, g.frame_area[3]);
    put_int(r, at::AREA_LEFT, g.frame_area[0]);
    put_int(r, at::AREA_RIGHT, g.frame_area[2]);
    put_matrix(r, at::START_VIEW, g.start_view);
    put_matrix(r, at::FINAL_VIEW, g.final_view);
    put_number(r, at::START_ZOOM, g.start_zoom);
    put_number(r, at::FINAL_ZOOM, g.final_zoom);
    put_byte(r, at::ARROW_STYLE, g.arrow_style);
    put_number(r, at::VECTOR_SCALE, g.vector_scale);
    put_byte(r, at::SOLID, g.solid);
}

void fill_layer(Record& r, const Layer& l) {
    namespace at = layer_at;
    put_byte(r, at::OWN_DOMAIN, l.own_domain);
    put_text(r, at::NAME, l.name, LONG_TEXT_MAX);
    put_byte(r, at::RESERVED, l.reserved);
    put_int(r, at::LABEL_X, l.label_x);
    put_int(r, at::LABEL_Y, l.label_y);
    put_int(r, at::COLOR, l.color);
    put_byte(r, at::IS_SURFACE, l.is_surface);
    put_byte(r, at::SHOWN, l.shown);
    put_byte(r, at::OP, l.op);
    put_int(r, at::BASE, l.base);
    put_int(r, at::OPR1, l.opr1);
    put_int(r, at::OPR2, l.opr2);
    put_int(r, at::FLOW_ITERATIONS, l.flow_iterations);
    put_number(r, at::FLOW_INCREMENT, l.flow_increment);
    // Only the texts are stored; the compiled code is rebuilt by read_layer.
    for (int j = 1; j <= 3; ++j) put_text(r, at::EXPR + 256 * (j - 1), l.expr[j].text, LONG_TEXT_MAX);
}

void append(Bytes& out, const Record& r) { out.insert(out.end(), r.begin(), r.end()); }

// ---- reading ----

struct RecordView {
    // Not owned, and no access is checked against an end: the caller must point it at a whole
    // record and keep the image alive while the view is used.
    const std::uint8_t* bytes;

    int byte(int at) const { return bytes[at]; }
    bool flag(int at) const { return bytes[at] != 0; }
    // The bytes are joined as unsigned and then reinterpreted as signed 16 bits, so 255, 255 gives
    // -1 and not 65535.
    std::int16_t integer(int at) const {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8)));
    }
    // A short string; the length byte is trusted only as far as the slot reaches.
    std::string text(int at, int max_len) const {
        int n = std::min(static_cast<int>(bytes[at]), max_len);
        return std::string(reinterpret_cast<const char*>(bytes + at + 1), static_cast<std::size_t>(n));
    }
    // A damaged length byte of 200 still gives ten characters, so the text cannot run into the
    // next number's slot.
    Real number(int at) const {
        std::string t = text(at, NUMBER_TEXT_MAX);
        return platform::text_to_real(t);
    }
    Matrix3 matrix(int at) const {
        Matrix3 m;
        for (int row = 1; row <= 3; ++row)
            for (int col = 1; col <= 3; ++col) m.at(row, col) = number(at + 33 * (row - 1) + 11 * (col - 1));
        return m;
    }
};

// Copies the stored values as they are; an axes mode or step out of range stays in the document
// until correct_domains and correct_settings have run.
void read_settings(const RecordView& r, GraphDocument& g) {
    namespace at = settings_at;
    g.view_matrix = r.matrix(at::VIEW);
    g.view_zoom = r.number(at::ZOOM);
    g.axes_mode = static_cast<std::uint8_t>(r.byte(at::AXES));
    g.spare_byte_a = static_cast<std::uint8_t>(r.byte(at::SPARE_A));
    g.normalize_vectors = r.flag(at::NORMALIZE);
    g.show_legend = r.flag(at::LEGEND);
    for (int d = 0; d < document::DOMAIN_COUNT; ++d) {
        for (int k = 1; k <= 3; ++k) {
            g.domain_min[d][k] = r.number(number_at(at::DOMAIN_MIN, d, k));
            g.domain_max[d][k] = r.number(number_at(at::DOMAIN_MAX, d, k));
            g.domain_step[d][k] = r.number(number_at(at::DOMAIN_STEP, d, k));
            g.domain_subdivisions[d][k] = r.integer(subdivisions_at(d, k));
        }
    }
    g.singularity_f_limit = r.number(at::F_LIMIT);
    g.singularity_pixel_limit = r.number(at::PIXEL_LIMIT);
    g.title = r.text(at::TITLE, LONG_TEXT_MAX);
    g.shift_x = r.integer(at::SHIFT_X);
    g.shift_y = r.integer(at::SHIFT_Y);
    // A horizontal shift of exactly 100 marks a file whose shifts are not to be kept.
    if (g.shift_x == 100) g.shift_x = g.shift_y = 0;
    g.stagger_layers = r.flag(at::STAGGER);
    g.dotted_axes = r.flag(at::DOTTED);
    // The stored word is not looked at, so a document that was loaded writes 2 here when saved
    // again.
    g.fixed_word = 2;
}

// max_x doubles as the switch for the frame area; with KEEP_FRAME_AREA, max_y is not used. The
// arrow style and frame count are still unchecked afterwards, which is why correct_settings and
// correct_time must follow this call.
void read_animation(const RecordView& r, GraphDocument& g, int max_x, int max_y) {
    namespace at = animation_at;
    g.spare_byte_b = static_cast<std::uint8_t>(r.byte(at::SPARE_B));
    g.t_start = r.number(at::T_START);
    g.t_stop = r.number(at::T_STOP);
    g.frame_count = r.integer(at::FRAMES);
    g.show_time_status = r.flag(at::TIME_STATUS);
    g.animate_next_draw = r.flag(at::ANIMATING);
    g.save_frames_to_disk = r.flag(at::SAVE_FRAMES);
    g.pause_between_frames = r.flag(at::PAUSE);
    g.start_view = r.matrix(at::START_VIEW);
    g.final_view = r.matrix(at::FINAL_VIEW);
    g.start_zoom = r.number(at::START_ZOOM);
    g.final_zoom = r.number(at::FINAL_ZOOM);
    // The stored frame area belongs to the screen it was saved on; only a
    // conversion between the file's two forms keeps it.
    if (max_x == KEEP_FRAME_AREA)
        g.frame_area = {r.integer(at::AREA_LEFT), r.integer(at::AREA_TOP), r.integer(at::AREA_RIGHT),
                        r.integer(at::AREA_BOTTOM)};
    else
        g.frame_area = {0, 0, static_cast<std::int16_t>(max_x), static_cast<std::int16_t>(max_y)};
    g.solid = r.flag(at::SOLID);
    g.arrow_style = static_cast<std::uint8_t>(r.byte(at::ARROW_STYLE));
    g.vector_scale = r.number(at::VECTOR_SCALE);
}

void read_layer(const RecordView& r, Layer& l) {
    namespace at = layer_at;
    l.own_domain = r.flag(at::OWN_DOMAIN);
    l.name = r.text(at::NAME, LONG_TEXT_MAX);
    l.reserved = static_cast<std::uint8_t>(r.byte(at::RESERVED));
    l.label_x = r.integer(at::LABEL_X);
    l.label_y = r.integer(at::LABEL_Y);
    l.color = r.integer(at::COLOR);
    l.is_surface = r.flag(at::IS_SURFACE);
    l.shown = r.flag(at::SHOWN);
    l.op = static_cast<std::uint8_t>(r.byte(at::OP));
    l.base = r.integer(at::BASE);
    l.opr1 = r.integer(at::OPR1);
    l.opr2 = r.integer(at::OPR2);
    l.flow_iterations = r.integer(at::FLOW_ITERATIONS);
    l.flow_increment = r.number(at::FLOW_INCREMENT);
    for (int j = 1; j <= 3; ++j) {
        l.expr[j].text = r.text(at::EXPR + 256 * (j - 1), LONG_TEXT_MAX);
        int error_position = 0;
        // The file has no compiled form, so each text is compiled on loading. The error position
        // is not used: an expression with an error does not make the load fail.
        expr::compile_expression(l.expr[j].text, l.expr[j].code, error_position);
    }
}

// ---- corrections of loaded values ----

std::int16_t clamp16(int v, int lo, int hi) { return static_cast<std::int16_t>(std::clamp(v, lo, hi)); }

// A step that walks the axis: positive, moving the walk at both ends, and
// giving no more than MAX_WALK values over the range.
bool step_walks(Real lo, Real hi, Real step) {
    // The two equalities catch a step so small beside the ends that adding it changes nothing; a
    // loop adding it would never reach hi.
    if (!(step > Real(0)) || lo + step == lo || hi + step == hi) return false;
    // Compares by multiplying, without dividing by the step. On 0..10 a step of 0.001 passes with
    // 10000 steps, while 0.0001 would need 100000 and is refused. A reversed range has a negative
    // width and passes here.
    return !(hi - lo > step * Real(MAX_WALK));
}

// The step the domain editor would set for n values on lo..hi, or, where the
// range gives none, one that ends the walk after its first value.
Real derived_step(Real lo, Real hi, int n) {
    // n values have n - 1 gaps: 11 values on 0..10 give a step of 1. A single value has no gap, so
    // the whole width is used, which also avoids a division by zero.
    Real step = n >= 2 ? (hi - lo) / Real(n - 1) : hi - lo;
    if (step_walks(lo, hi, step)) return step;
    // Reached when the range is empty or reversed, or its step is lost or too fine. For lo = hi =
    // 5 the width is 0, so the step becomes 5 and the second value, 10, is already past hi. The
    // floor of 1 keeps the step positive for 0..0.
    Real big = std::max({real_abs(lo), real_abs(hi), Real(1)});
    return big;
}

void correct_domains(GraphDocument& g) {
    for (int d = 0; d < document::DOMAIN_COUNT; ++d) {
        for (int k = 1; k <= 3; ++k) {
            // A reference, so raising the count changes the document; it comes first because
            // derived_step uses the count.
            auto& n = g.domain_subdivisions[d][k];
            if (n < 1) n = 1;
            Real lo = g.domain_min[d][k], hi = g.domain_max[d][k];
            // Only a step that cannot walk is replaced. A good step stays even if it disagrees
            // with the subdivisions, and the range itself is never changed, not even when lo
            // exceeds hi.
            if (!step_walks(lo, hi, g.domain_step[d][k])) g.domain_step[d][k] = derived_step(lo, hi, n);
        }
    }
}

// The pictures of "Draw" walk t from t_start by a fixed step: a range that
// walk would not end (a step lost against the values, or more pictures than
// an axis may have values) keeps only its first picture.
void correct_time(GraphDocument& g) {
    if (!time_range_walks(g.t_start, g.t_stop)) g.t_stop = g.t_start;
}

// The modes are unsigned bytes, so only their upper end needs a limit: a stored axes mode of 200
// becomes 3.
void correct_settings(GraphDocument& g) {
    g.axes_mode = static_cast<std::uint8_t>(std::min<int>(g.axes_mode, LAST_AXES_MODE));
    g.arrow_style = static_cast<std::uint8_t>(std::min<int>(g.arrow_style, LAST_ARROW_STYLE));
    if (g.frame_count < 0) g.frame_count = 0;
}

// Layer i may take its input from layers 1..i-1 only.
void correct_layer(Layer& l, int i) {
    l.op = static_cast<std::uint8_t>(std::min<int>(l.op, LAST_OP));
    l.base = clamp16(l.base, 0, i - 1);
    l.opr1 = clamp16(l.opr1, 0, i - 1);
    l.opr2 = clamp16(l.opr2, 0, i - 1);
    l.color = clamp16(l.color, 0, LAST_COLOUR);
}

}  // namespace

Bytes encode_graph(const GraphDocument& doc) {
    Bytes out;
    // Room for all records at once: three layers make 5 * 1161 = 5805 bytes.
    out.reserve(static_cast<std::size_t>(GRAPH_RECORD_SIZE) * (2 + doc.layer_count));
    Record r{};
    fill_settings(r, doc);
    append(out, r);
    // The same buffer serves every record and the put functions write only their own bytes, so
    // without this the tail of a longer text from the record before would be saved too.
    r.fill(0);
    fill_animation(r, doc);
    // The block shares the animation record, so it has to be put in after the clearing and before
    // append copies the record out.
    put_settings_block(r.data() + SETTINGS_BLOCK_AT, doc);
    append(out, r);
    // Layers count from 1; entry 0 of the array is not stored.
    for (int i = 1; i <= doc.layer_count; ++i) {
        r.fill(0);
        fill_layer(r, doc.layers[i]);
        append(out, r);
    }
    // Numbers too large for their text record a fault that belongs to no drawing.
    platform::clear_math_fault();
    return out;
}

bool decode_graph(const Bytes& bytes, GraphDocument& doc, int max_x, int max_y, GraphReadNotes* notes) {
    // Whole records only: 3000 bytes count as 2, and the 678 left over are ignored.
    const std::size_t records = bytes.size() / GRAPH_RECORD_SIZE;
    if (records < 1) return false;
    const RecordView settings{bytes.data()};
    // An image of version 1 or below has no animation record, and its layers start at record 1
    // instead of 2.
    const bool has_animation = settings.integer(settings_at::VERSION) > 1;
    const std::size_t first_layer = has_animation ? 2 : 1;
    // At least one layer entry is required: two records are enough for version 1 but not for
    // version 2. This is the last refusal, and it comes before doc is first written, which is what
    // leaves doc untouched on false.
    if (records <= first_layer) return false;

    read_settings(settings, doc);
    correct_domains(doc);
    // Must precede read_settings_block, which replaces these values when the block is sound. An
    // image without an animation record has no block and keeps them.
    document::original_settings(doc);
    if (has_animation) {
        read_animation(RecordView{bytes.data() + GRAPH_RECORD_SIZE}, doc, max_x, max_y);
        const BlockRead block = read_settings_block(bytes.data() + GRAPH_RECORD_SIZE + SETTINGS_BLOCK_AT, doc);
        if (notes) notes->settings_ignored = block == BlockRead::damaged;
    }
    // Both corrections wait until the animation record has been read, since it supplies the arrow
    // style, frame count and time range they check.
    correct_settings(doc);
    correct_time(doc);
    // Ten records of version 2 hold eight entries, of which the first MAX_LAYERS are taken.
    const std::size_t entries = std::min<std::size_t>(records - first_layer, document::MAX_LAYERS);
    for (std::size_t e = 0; e < entries; ++e) {
        const int i = static_cast<int>(e) + 1;
        read_layer(RecordView{bytes.data() + (first_layer + e) * GRAPH_RECORD_SIZE}, doc.layers[i]);
        correct_layer(doc.layers[i], i);
    }
    // Entries of doc.layers above this count are not cleared and keep what the caller's document
    // held.
    doc.layer_count = static_cast<std::int16_t>(entries);
    // Clears faults recorded while the numbers were converted, so that the next drawing does not
    // take them for its own.
    platform::clear_math_fault();
    return true;
}

std::string graph_file_name(const std::string& name) { return name + ".VXF"; }

namespace {

// Writes every record into a new file beside target and puts it in the
// target's place once all of it is on the disk.
bool write_records(const std::string& target, const Bytes& bytes) {
    platform::DosFile file;
    std::string temporary;
    if (!platform::file_create_beside(file, target, GRAPH_RECORD_SIZE, temporary)) return false;
    bool ok = true;
    for (std::size_t at = 0; ok && at < bytes.size(); at += GRAPH_RECORD_SIZE)
        ok = platform::file_write_record(file, bytes.data() + at);
    // The file is handed over still open; the outcome of the commit is the outcome of the save.
    if (ok) return platform::file_commit_beside(file, temporary, target);
    // Closed before it is removed, since some systems refuse to delete an open file.
    platform::file_close(file);
    platform::file_remove(temporary);
    return false;
}

// The records a load can use: settings, animation and six layer entries.
constexpr std::size_t RECORDS_READ = 2 + document::MAX_LAYERS;

}  // namespace

bool time_range_walks(Real t_start, Real t_stop) {
    // A stop at or before the start passes without a step test, so correct_time leaves such a
    // range as it is.
    return !(t_stop > t_start) || step_walks(t_start, t_stop, render::PICTURE_TIME_STEP);
}

bool write_graph_file(const std::string& file_name, const GraphDocument& doc) {
    // The image is complete in memory before the disk is touched.
    const Bytes bytes = encode_graph(doc);
    // Beside the target, so that the rename stays on one file system; over a
    // symbolic link, the file it points to is the one replaced.
    std::string target;
    return platform::save_target(file_name, target) && write_records(target, bytes);
}

bool read_graph_file(const std::string& file_name, GraphDocument& doc, int max_x, int max_y, GraphReadNotes* notes) {
    platform::DosFile file;
    if (!platform::file_open(file, file_name, platform::FileMode::read, GRAPH_RECORD_SIZE)) {
        // Fetched right after the failed open, before another file call can replace the error.
        if (notes != nullptr) notes->failure = platform::dos_error_text();
        return false;
    }
    Bytes bytes(RECORDS_READ * GRAPH_RECORD_SIZE);
    std::size_t records = 0;
    // The count is tested before the read, so a long file cannot write past the buffer. The first
    // read that does not succeed ends the loop.
    while (records < RECORDS_READ && platform::file_read_record(file, bytes.data() + records * GRAPH_RECORD_SIZE))
        ++records;
    platform::file_close(file);
    // Cut to what was read; otherwise decode_graph would count the zeroed rest of the buffer as
    // layer entries.
    bytes.resize(records * GRAPH_RECORD_SIZE);
    if (decode_graph(bytes, doc, max_x, max_y, notes)) return true;
    if (notes != nullptr) notes->failure = "Not a graph file";
    return false;
}

}  // namespace files
