// Filled shapes: bar, bar3d and fillpoly in the current fill style. Fill
// patterns are 8x8 cells aligned to the screen; a pattern's 0 bits paint
// colour 0, so a patterned fill covers what was there.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/graphics_state.h"
#include "platform/picture_device.h"

namespace platform {

namespace {

// The standard patterns, EMPTY_FILL..CLOSE_DOT_FILL, top row first, the
// leftmost pixel in the most significant bit.
constexpr std::uint8_t FILL_PATTERNS[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // EMPTY_FILL: colour 0
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // SOLID_FILL
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // LINE_FILL: ---
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // LTSLASH_FILL: ///
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // SLASH_FILL: thick ///
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // BKSLASH_FILL: thick backslashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // LTBKSLASH_FILL: thin backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // HATCH_FILL
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // XHATCH_FILL
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // INTERLEAVE_FILL
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // WIDE_DOT_FILL
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // CLOSE_DOT_FILL
};

// An edge of a polygon that spans rows: it counts for rows from its upper
// end top up to but not including its lower end bottom, so a vertex between
// two edges is counted once and horizontal edges never. Its crossing with
// the current row is whole + rest / rise exactly (0 <= rest < rise); a row
// further down adds step_whole + step_rest / rise. Within the exact bound
// every one of them fits 32 bits.
struct FillEdge {
    std::int32_t top, bottom, rise;
    std::int32_t whole, rest;
    std::int32_t step_whole, step_rest;
};

// Working space of fillpoly for polygons of more than SMALL_POLYGON
// corners, kept between calls; smaller ones, the display list's thousands
// of cells a frame, work on the stack.
constexpr std::size_t SMALL_POLYGON = 8;

struct FillScratch {
    std::vector<PointType> points;
    std::vector<FillEdge> edges;
    std::vector<std::int32_t> keys;
    std::vector<double> crossings;
};
FillScratch scratch;

// What a fill paints: the pattern's rows and the colour of its set bits.
struct FillInk {
    const std::uint8_t* pattern;
    std::uint8_t colour;
};

FillInk current_ink() {
    const GraphicsState& g = graphics_state();
    return {g.fill.pattern == USER_FILL ? g.user_fill.data() : FILL_PATTERNS[g.fill.pattern], mode_colour(g.fill.color)};
}

// Sets count bytes (1 to 16) at p to c: a few stores that may overlap,
// where a call to fill memory would cost more than the span itself.
void fill_short(std::uint8_t* p, int count, std::uint8_t c) {
    const std::uint64_t wide = 0x0101010101010101ULL * c;
    if (count >= 8) {
        std::memcpy(p, &wide, 8);
        std::memcpy(p + count - 8, &wide, 8);
    } else if (count >= 4) {
        const auto word = static_cast<std::uint32_t>(wide);
        std::memcpy(p, &word, 4);
        std::memcpy(p + count - 4, &word, 4);
    } else {
        p[0] = p[count / 2] = p[count - 1] = c;
    }
}

// Fills screen row y from x1 to x2 (inclusive, already clipped).
void fill_span(const FillInk& ink, int y, int x1, int x2) {
    std::uint8_t* row = active_pixels() + static_cast<std::size_t>(y) * graphics_state().width;
    const std::uint8_t bits = ink.pattern[y & 7];
    if (bits == 0xFF || bits == 0x00) {
        const std::uint8_t colour = bits ? ink.colour : std::uint8_t{0};
        if (x2 - x1 < 16) {
            fill_short(row + x1, x2 - x1 + 1, colour);
        } else {
            std::fill(row + x1, row + x2 + 1, colour);
        }
        return;
    }
    for (int x = x1; x <= x2; ++x) row[x] = (bits & (0x80 >> (x & 7))) ? ink.colour : 0;
}

// Fills a rectangle in screen coordinates, clipped.
void fill_rect(long long left, long long top, long long right, long long bottom) {
    ClipRect clip = clip_rect();
    long long x1 = std::max<long long>(left, clip.left), x2 = std::min<long long>(right, clip.right);
    long long y1 = std::max<long long>(top, clip.top), y2 = std::min<long long>(bottom, clip.bottom);
    if (x1 > x2) return;
    const FillInk ink = current_ink();
    for (long long y = y1; y <= y2; ++y) fill_span(ink, int(y), int(x1), int(x2));
}

// Coordinates within this bound keep every crossing of the exact sums below
// far enough from an integer for the floating-point form to round the same.
constexpr long long EXACT_BOUND = 1LL << 20;

bool within_exact_bound(std::span<const PointType> pts) {
    for (const PointType& p : pts)
        if (p.x < -EXACT_BOUND || p.x > EXACT_BOUND || p.y < -EXACT_BOUND || p.y > EXACT_BOUND) return false;
    return true;
}

// q and r of n = q * d + r with 0 <= r < d (d > 0), where q fits 32 bits.
template <typename Int>
void divide_down(Int n, Int d, std::int32_t& q, std::int32_t& r) {
    Int whole = n / d, rest = n % d;
    if (rest < 0) {
        --whole;
        rest += d;
    }
    q = static_cast<std::int32_t>(whole);
    r = static_cast<std::int32_t>(rest);
}

// The upper end lo and the lower end hi of the edge from a to b; false for
// a level edge, which no row counts.
bool edge_ends(const PointType& a, const PointType& b, const PointType*& lo, const PointType*& hi) {
    if (a.y == b.y) return false;
    lo = a.y < b.y ? &a : &b;
    hi = a.y < b.y ? &b : &a;
    return true;
}

// The edge from lo to hi at its crossing with row from (lo.y <= from <
// hi.y); with steps, also what a row further down adds. Within the exact
// bound a run and a rise fit 32 bits.
[[gnu::always_inline]] inline FillEdge edge_from(const PointType& lo, const PointType& hi, int from, bool steps) {
    const std::int32_t run = hi.x - lo.x, rise = hi.y - lo.y;
    FillEdge e{lo.y, hi.y, rise, lo.x, 0, 0, 0};
    if (steps) divide_down(run, rise, e.step_whole, e.step_rest);
    if (from > lo.y) {
        std::int32_t whole = 0;
        divide_down((from - lo.y) * static_cast<long long>(run), static_cast<long long>(rise), whole, e.rest);
        e.whole += whole;
    }
    return e;
}

// The crossing as twice its floor plus 1 when it is not a whole pixel: so
// the key halved (rounding down) is the crossing's floor, and that plus the
// low bit its ceiling.
std::int32_t crossing_key(const FillEdge& e) { return 2 * e.whole + (e.rest != 0); }

// The edge on to its crossing with the next row.
void step_down(FillEdge& e) {
    e.whole += e.step_whole;
    e.rest += e.step_rest;
    if (e.rest >= e.rise) {
        e.rest -= e.rise;
        ++e.whole;
    }
}

void sort_keys(std::int32_t* keys, std::size_t count) {
    for (std::size_t i = 1; i < count; ++i)
        for (std::size_t j = i; j > 0 && keys[j] < keys[j - 1]; --j) std::swap(keys[j], keys[j - 1]);
}

// Row y between each pair of sorted crossing keys, from the ceiling of the
// first to the floor of the second, clipped.
template <typename Span>
[[gnu::always_inline]] inline void spans_between_keys(const ClipRect& clip, int y, const std::int32_t* keys,
                                                      std::size_t count, Span span) {
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        const int from = std::max((keys[i] >> 1) + (keys[i] & 1), clip.left);
        const int to = std::min(keys[i + 1] >> 1, clip.right);
        if (from <= to) span(y, from, to);
    }
}

[[gnu::always_inline]] inline void fill_between_keys(const FillInk& ink, const ClipRect& clip, int y,
                                                     const std::int32_t* keys, std::size_t count) {
    spans_between_keys(clip, y, keys, count, [&](int row, int from, int to) { fill_span(ink, row, from, to); });
}

// The edges that meet rows y1..y2, each at its crossing with its first row
// from y1 on, written to edges (room for as many as there are corners);
// returns how many.
std::size_t fill_edges(std::span<const PointType> pts, long long y1, long long y2, FillEdge* edges) {
    std::size_t count = 0;
    const std::size_t n = pts.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const PointType *lo = nullptr, *hi = nullptr;
        if (!edge_ends(pts[j], pts[i], lo, hi)) continue;
        if (hi->y <= y1 || lo->y > y2) continue;
        edges[count++] = edge_from(*lo, *hi, static_cast<int>(std::max<long long>(lo->y, y1)), true);
    }
    return count;
}

// The crossings of the edges with row y, sorted; the edges crossed step on
// to row y + 1. Returns how many keys were written.
std::size_t row_keys(std::span<FillEdge> edges, long long y, std::int32_t* keys) {
    std::size_t count = 0;
    for (FillEdge& e : edges) {
        if (y < e.top || y >= e.bottom) continue;
        keys[count++] = crossing_key(e);
        step_down(e);
    }
    sort_keys(keys, count);
    return count;
}

// The inside by the even-odd rule in whole numbers: between each pair of
// crossings, from the ceiling of the first to the floor of the second.
// edges and keys have room for as many as there are corners.
void fill_polygon_exact(std::span<const PointType> pts, const ClipRect& clip, long long y1, long long y2,
                        FillEdge* edges, std::int32_t* keys) {
    const FillInk ink = current_ink();
    const std::span<FillEdge> crossing(edges, fill_edges(pts, y1, y2, edges));
    for (long long y = y1; y <= y2; ++y) fill_between_keys(ink, clip, int(y), keys, row_keys(crossing, y, keys));
}

// Polygons of at most this many rows, as well as SMALL_POLYGON corners, are
// filled edge by edge instead of row by row.
constexpr int SMALL_ROWS = 16;

// The same crossings and spans as fill_polygon_exact, gathered edge by
// edge into a table of rows: no edge is looked at in a row it does not
// cross, and an edge of one row needs no step worked out. span(y, from,
// to) is given each span.
template <typename Span>
void small_polygon_spans(std::span<const PointType> pts, const ClipRect& clip, int y1, int y2, Span span) {
    std::int32_t keys[SMALL_ROWS][SMALL_POLYGON];
    int counts[SMALL_ROWS] = {};
    const std::size_t n = pts.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const PointType *lo = nullptr, *hi = nullptr;
        if (!edge_ends(pts[j], pts[i], lo, hi)) continue;
        const int from = std::max(lo->y, y1), to = std::min(hi->y - 1, y2);
        if (from > to) continue;
        FillEdge e = edge_from(*lo, *hi, from, to > from);
        for (int row = from - y1; row <= to - y1; ++row) {
            keys[row][counts[row]++] = crossing_key(e);
            step_down(e);
        }
    }
    for (int row = 0; row <= y2 - y1; ++row) {
        const auto count = static_cast<std::size_t>(counts[row]);
        sort_keys(keys[row], count);
        spans_between_keys(clip, y1 + row, keys[row], count, span);
    }
}

void fill_small_polygon(std::span<const PointType> pts, const ClipRect& clip, int y1, int y2) {
    const FillInk ink = current_ink();
    small_polygon_spans(pts, clip, y1, y2, [&](int y, int from, int to) { fill_span(ink, y, from, to); });
}

// The crossings of the polygon's edges with screen row y, sorted, in
// floating point, for polygons beyond the exact bound.
void row_crossings(std::span<const PointType> pts, long long y, std::vector<double>& xs) {
    xs.clear();
    std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        const PointType *lo = nullptr, *hi = nullptr;
        if (!edge_ends(pts[i], pts[(i + 1) % n], lo, hi)) continue;
        if (y < lo->y || y >= hi->y) continue;
        xs.push_back(lo->x + static_cast<double>(y - lo->y) * (hi->x - lo->x) / (hi->y - lo->y));
    }
    std::sort(xs.begin(), xs.end());
}

// The inside of a polygon (screen coordinates) by the even-odd rule.
void fill_polygon(std::span<const PointType> pts) {
    ClipRect clip = clip_rect();
    auto [lo, hi] = std::minmax_element(pts.begin(), pts.end(), [](auto& a, auto& b) { return a.y < b.y; });
    long long y1 = std::max<long long>(lo->y, clip.top), y2 = std::min<long long>(hi->y, clip.bottom);
    if (y1 > y2) return;
    if (within_exact_bound(pts)) {
        if (pts.size() <= SMALL_POLYGON && y2 - y1 < SMALL_ROWS)
            return fill_small_polygon(pts, clip, static_cast<int>(y1), static_cast<int>(y2));
        if (pts.size() <= SMALL_POLYGON) {
            FillEdge edges[SMALL_POLYGON];
            std::int32_t keys[SMALL_POLYGON];
            return fill_polygon_exact(pts, clip, y1, y2, edges, keys);
        }
        scratch.edges.resize(pts.size());
        scratch.keys.resize(pts.size());
        return fill_polygon_exact(pts, clip, y1, y2, scratch.edges.data(), scratch.keys.data());
    }
    const FillInk ink = current_ink();
    std::vector<double>& xs = scratch.crossings;
    for (long long y = y1; y <= y2; ++y) {
        row_crossings(pts, y, xs);
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            double from = std::max<double>(std::ceil(xs[i]), clip.left);
            double to = std::min<double>(std::floor(xs[i + 1]), clip.right);
            if (from <= to) fill_span(ink, int(y), int(from), int(to));
        }
    }
}

// The corners moved to screen coordinates, without a last one that closes
// the polygon on the first; returns how many there are.
std::size_t screen_corners(int n, const PointType* points, PointType* out) {
    const GraphicsState& g = graphics_state();
    for (int i = 0; i < n; ++i) out[i] = {points[i].x + g.view.left, points[i].y + g.view.top};
    std::size_t count = static_cast<std::size_t>(n);
    if (count > 1 && out[0].x == out[count - 1].x && out[0].y == out[count - 1].y) --count;
    return count;
}

// The cells of a solid picture are mostly a few pixels across, and a cell
// of four corners within a square of CELL_SIDE pixels has one of few
// shapes: which of its square's pixels the fill sets and which the outline
// walks over follow from its corners' places in the square alone. A shape
// is worked out by the same fill and walks a larger cell takes and kept as
// two masks of the square's pixels (row by row from the top, the leftmost
// pixel in the lowest bit), in a table that a shape of the same index
// replaces.
constexpr int CELL_SIDE = 8;
constexpr int CELL_SHAPES_BITS = 13;
constexpr std::size_t CELL_SLOTS = std::size_t{1} << CELL_SHAPES_BITS;

struct CellShape {
    std::uint32_t key = 0;             // the corners' places (cell_key)
    std::uint64_t paint = 0, outline = 0;  // every pixel it sets, and those of the outline
};

// The table's slots name their shapes, which are kept side by side in the
// order first seen: a picture of a few hundred shapes touches a few pages
// of memory instead of every page of a table of shapes by slot.
struct CellShapeTable {
    std::array<std::uint16_t, CELL_SLOTS> slot_shape{};  // a shape's place plus 1; 0 is an empty slot
    std::array<CellShape, CELL_SLOTS> shapes{};
    std::size_t used = 0;
};
CellShapeTable cell_shapes;

// Eight bits spread to eight bytes, each 0xFF where its bit is set.
constexpr std::array<std::uint64_t, 256> BYTE_MASKS = [] {
    std::array<std::uint64_t, 256> masks{};
    for (unsigned bits = 0; bits < 256; ++bits)
        for (int k = 0; k < 8; ++k)
            if (bits & (1u << k)) masks[bits] |= std::uint64_t{0xFF} << (8 * k);
    return masks;
}();
static_assert(CELL_SIDE == 8, "a row of a shape is one byte of its mask");

// The corners' places in the square, a byte each: x + 8 y.
std::uint32_t cell_key(const PointType* pts, int left, int top) {
    std::uint32_t key = 0;
    for (int i = 0; i < 4; ++i)
        key |= static_cast<std::uint32_t>((pts[i].x - left) + CELL_SIDE * (pts[i].y - top)) << (8 * i);
    return key;
}

// The shape of the cell whose corners lie at the key's places: the fill
// and the closed outline painted into a square of its own.
CellShape work_out_shape(std::uint32_t key) {
    PointType offsets[4];
    for (int i = 0; i < 4; ++i) {
        const int place = static_cast<int>((key >> (8 * i)) & 0xFF);
        offsets[i] = {place % CELL_SIDE, place / CELL_SIDE};
    }
    std::uint8_t square[CELL_SIDE * CELL_SIDE] = {};
    const ClipRect whole{0, 0, CELL_SIDE - 1, CELL_SIDE - 1};
    int bottom = 0;
    for (int i = 0; i < 4; ++i) bottom = std::max(bottom, offsets[i].y);
    small_polygon_spans(std::span<const PointType>(offsets, 4), whole, 0, bottom, [&](int y, int from, int to) {
        for (int x = from; x <= to; ++x) square[y * CELL_SIDE + x] = 1;
    });
    for (int i = 0; i < 4; ++i) solid_walk(square, CELL_SIDE, offsets[i], offsets[(i + 1) % 4], 2);
    CellShape shape;
    for (int k = 0; k < CELL_SIDE * CELL_SIDE; ++k) {
        if (square[k] != 0) shape.paint |= std::uint64_t{1} << k;
        if (square[k] == 2) shape.outline |= std::uint64_t{1} << k;
    }
    shape.key = key;
    return shape;
}

// The shape of the cell whose corners' places are key: from the table, or
// worked out into the slot of its index.
[[gnu::always_inline]] inline const CellShape& cell_shape(std::uint32_t key) {
    CellShapeTable& table = cell_shapes;
    std::uint16_t& slot = table.slot_shape[(key * 0x9E3779B1u) >> (32 - CELL_SHAPES_BITS)];
    if (slot != 0 && table.shapes[slot - 1u].key == key) [[likely]] return table.shapes[slot - 1u];
    if (slot == 0) slot = static_cast<std::uint16_t>(++table.used);
    CellShape& shape = table.shapes[slot - 1u];
    shape = work_out_shape(key);
    return shape;
}

// A cell within the square at left, top of the screen whose corners' places
// are key, filled solid in fill and outlined in outline: its shape's pixels
// written in.
[[gnu::always_inline]] inline void paint_cell_shape(std::uint32_t key, int left, int top, std::uint8_t fill,
                                                    std::uint8_t outline) {
    const CellShape& shape = cell_shape(key);
    const GraphicsState& g = graphics_state();
    const int width = g.width;
    std::uint8_t* const corner = active_pixels() + static_cast<std::size_t>(top) * width + left;
    if (left + CELL_SIDE > width) [[unlikely]] {
        for (std::uint64_t left_over = shape.paint; left_over != 0; left_over &= left_over - 1) {
            const int k = std::countr_zero(left_over);
            corner[(k / CELL_SIDE) * width + k % CELL_SIDE] = (shape.outline >> k) & 1 ? outline : fill;
        }
        return;
    }
    // Away from the right edge each row is eight bytes, rewritten whole with
    // the shape's pixels put in: the fill's colour, the outline's where it goes.
    const std::uint64_t fill_bytes = 0x0101010101010101ULL * fill;
    const std::uint64_t change = fill_bytes ^ (0x0101010101010101ULL * outline);
    const auto paint_row = [&](int y) {
        const std::uint64_t m = BYTE_MASKS[(shape.paint >> (CELL_SIDE * y)) & 0xFF];
        const std::uint64_t o = BYTE_MASKS[(shape.outline >> (CELL_SIDE * y)) & 0xFF];
        std::uint8_t* row = corner + static_cast<std::ptrdiff_t>(y) * width;
        std::uint64_t bytes;
        std::memcpy(&bytes, row, 8);
        bytes ^= (bytes ^ (fill_bytes ^ (change & o))) & m;
        std::memcpy(row, &bytes, 8);
    };
    // Four or eight rows are rewritten whatever the cell's height, rows
    // below it unchanged, rather than counted; most cells are at most four.
    const int rows = (63 - std::countl_zero(shape.paint)) / CELL_SIDE + 1;
    if (rows <= 4 && top + 4 <= g.height) [[likely]] {
        for (int y = 0; y < 4; ++y) paint_row(y);
    } else if (top + CELL_SIDE <= g.height) {
        for (int y = 0; y < CELL_SIDE; ++y) paint_row(y);
    } else {
        for (int y = 0; y < rows; ++y) paint_row(y);
    }
}

// A polygon's or a cell's square on the screen: the least and largest x
// and y of its corners and, for a cell within a square of CELL_SIDE, the
// corners' places in it (cell_key).
struct ScreenCell {
    int left, top, right, bottom;
    std::uint32_t key;
};

// The square of n corners on the screen, without a key.
ScreenCell square_of(const PointType* pts, int n) {
    ScreenCell square{pts[0].x, pts[0].y, pts[0].x, pts[0].y, 0};
    for (int i = 1; i < n; ++i) {
        square.left = std::min(square.left, pts[i].x);
        square.right = std::max(square.right, pts[i].x);
        square.top = std::min(square.top, pts[i].y);
        square.bottom = std::max(square.bottom, pts[i].y);
    }
    return square;
}

// A small polygon, all on the screen and outlined in plain lines, as the
// cells of a solid picture are: its corners moved to the screen and checked
// once, its fill row by row, then its sides walked as drawpoly and the
// closing line walk them. Within two pixels each way it is just its corners
// in the line colour: the fill leaves out the bottom row and spans the top
// one only between corners, and each side is its two ends. Returns false,
// with nothing drawn, for any other polygon.
bool small_plain_polygon(int n, const PointType* points) {
    if (n < 2 || static_cast<std::size_t>(n) > SMALL_POLYGON + 1 || !lines_plain()) return false;
    PointType pts[SMALL_POLYGON + 1];
    const std::size_t corners = screen_corners(n, points, pts);
    if (corners > SMALL_POLYGON) return false;
    const ScreenCell square = square_of(pts, n);
    const int left = square.left, top = square.top, right = square.right, bottom = square.bottom;
    const ClipRect& clip = clip_rect();
    if (left < clip.left || right > clip.right || top < clip.top || bottom > clip.bottom) return false;
    if (bottom - top >= SMALL_ROWS) return false;
    const GraphicsState& g = graphics_state();
    std::uint8_t* const pixels = active_pixels();
    const std::uint8_t colour = mode_colour(g.colour);
    if (right - left <= 1 && bottom - top <= 1) {
        for (int i = 0; i < n; ++i) pixels[static_cast<std::size_t>(pts[i].y) * g.width + pts[i].x] = colour;
        return true;
    }
    if (corners == 4 && right - left < CELL_SIDE && bottom - top < CELL_SIDE && g.fill.pattern == SOLID_FILL) {
        paint_cell_shape(cell_key(pts, left, top), left, top, mode_colour(g.fill.color), colour);
        return true;
    }
    fill_small_polygon(std::span<const PointType>(pts, corners), clip, top, bottom);
    for (int i = 1; i < n; ++i) solid_walk(pixels, g.width, pts[i - 1], pts[i], colour);
    if (corners == static_cast<std::size_t>(n)) solid_walk(pixels, g.width, pts[n - 1], pts[0], colour);
    return true;
}

#ifdef __SSE2__
// The square worked out on the four corners at once, in 16 bits: a corner
// beyond them saturates there, which the clip, within them, then refuses.
// The key is only worth reading where the square is within CELL_SIDE.
ScreenCell screen_cell(const PointType* corners) {
    const GraphicsState& g = graphics_state();
    const __m128i at = _mm_set_epi32(g.view.top, g.view.left, g.view.top, g.view.left);
    const __m128i first = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(corners)), at);
    const __m128i second = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(corners + 2)), at);
    const __m128i points = _mm_packs_epi32(first, second);  // x0 y0 x1 y1 x2 y2 x3 y3
    const __m128i swapped = _mm_shuffle_epi32(points, _MM_SHUFFLE(1, 0, 3, 2));
    __m128i low = _mm_min_epi16(points, swapped), high = _mm_max_epi16(points, swapped);
    low = _mm_min_epi16(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(2, 3, 0, 1)));
    high = _mm_max_epi16(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(2, 3, 0, 1)));
    const __m128i places = _mm_madd_epi16(_mm_sub_epi16(points, low), _mm_set1_epi32(CELL_SIDE << 16 | 1));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(places, places), places);
    ScreenCell cell;
    cell.left = static_cast<std::int16_t>(_mm_extract_epi16(low, 0));
    cell.top = static_cast<std::int16_t>(_mm_extract_epi16(low, 1));
    cell.right = static_cast<std::int16_t>(_mm_extract_epi16(high, 0));
    cell.bottom = static_cast<std::int16_t>(_mm_extract_epi16(high, 1));
    cell.key = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
    return cell;
}
#else
// As small_plain_polygon takes the square of a cell.
ScreenCell screen_cell(const PointType* corners) {
    const GraphicsState& g = graphics_state();
    PointType pts[4];
    for (int i = 0; i < 4; ++i) pts[i] = {corners[i].x + g.view.left, corners[i].y + g.view.top};
    ScreenCell cell = square_of(pts, 4);
    cell.key = cell_key(pts, cell.left, cell.top);
    return cell;
}
#endif

// Whether the clip is within 16 bits, as the square's sums need; any
// screen is.
bool clip_fits_cells() {
    const ClipRect& clip = clip_rect();
    return clip.right < INT16_MAX && clip.bottom < INT16_MAX;
}

// Whether the cell is on the screen within a square of CELL_SIDE, and so
// painted straight from its corners.
bool cell_plain(const ScreenCell& cell) {
    const ClipRect& clip = clip_rect();
    return cell.left >= clip.left && cell.right <= clip.right && cell.top >= clip.top && cell.bottom <= clip.bottom &&
           cell.right - cell.left < CELL_SIDE && cell.bottom - cell.top < CELL_SIDE;
}

// A cell within two pixels each way is just its corners, in the outline's
// colour.
bool paint_tiny_cell(const ScreenCell& cell, std::uint8_t outline) {
    if (cell.right - cell.left > 1 || cell.bottom - cell.top > 1) return false;
    const int width = graphics_state().width;
    std::uint8_t* const pixels = active_pixels() + static_cast<std::size_t>(cell.top) * width + cell.left;
    for (int i = 0; i < 4; ++i) {
        const auto place = static_cast<int>((cell.key >> (8 * i)) & 0xFF);
        pixels[(place / CELL_SIDE) * width + place % CELL_SIDE] = outline;
    }
    return true;
}

// A cell of four corners on the screen within a square of CELL_SIDE,
// painted as small_plain_polygon paints it, lines being plain and the fill
// solid; false, with nothing painted, for any other.
bool small_plain_cell(const PointType* corners, std::uint8_t fill, std::uint8_t outline) {
    if (!clip_fits_cells()) [[unlikely]] return false;
    const ScreenCell cell = screen_cell(corners);
    if (!cell_plain(cell)) return false;
    if (!paint_tiny_cell(cell, outline)) paint_cell_shape(cell.key, cell.left, cell.top, fill, outline);
    return true;
}

}  // namespace

void bar(int left, int top, int right, int bottom) {
    const GraphicsState& g = graphics_state();
    if (!g.open) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (picture_device_active()) {
        const PointType corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        return picture_polygon(4, corners, true, false);
    }
    fill_rect(static_cast<long long>(left) + g.view.left, static_cast<long long>(top) + g.view.top,
              static_cast<long long>(right) + g.view.left, static_cast<long long>(bottom) + g.view.top);
    visual_touched();
}

// The side and top faces go back up and to the right by depth pixels.
void bar3d(int left, int top, int right, int bottom, int depth, bool top_face) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    bar(left, top, right, bottom);
    rectangle(left, top, right, bottom);
    if (depth > 0) {
        line(right, bottom, right + depth, bottom - depth);
        line(right + depth, bottom - depth, right + depth, top - depth);
        if (top_face) {
            line(right, top, right + depth, top - depth);
            line(left, top, left + depth, top - depth);
            line(left + depth, top - depth, right + depth, top - depth);
        }
    }
}

void fillpoly(int n, const PointType* points) {
    const GraphicsState& g = graphics_state();
    if (!g.open || n <= 0) return;
    if (picture_device_active()) return picture_polygon(n, points, true, true);
    if (small_plain_polygon(n, points)) return visual_touched();
    const auto corners = static_cast<std::size_t>(n);
    if (corners <= SMALL_POLYGON + 1) {
        PointType pts[SMALL_POLYGON + 1];
        fill_polygon(std::span<const PointType>(pts, screen_corners(n, points, pts)));
    } else {
        scratch.points.resize(corners);
        fill_polygon(std::span<const PointType>(scratch.points.data(), screen_corners(n, points, scratch.points.data())));
    }
    drawpoly(n, points);
    if (points[0].x != points[n - 1].x || points[0].y != points[n - 1].y)
        line(points[n - 1].x, points[n - 1].y, points[0].x, points[0].y);
    visual_touched();
}

void fillpoly_in(int n, const PointType* points, int fill_colour, int line_colour) {
    GraphicsState& g = graphics_state();
    g.fill = FillSettingsType{SOLID_FILL, fill_colour};
    const int colour = g.colour;
    g.colour = line_colour;
    fillpoly(n, points);
    g.colour = colour;
}

void fill_cell_in(const PointType* corners, int fill_colour, int line_colour) {
    GraphicsState& g = graphics_state();
    g.fill = FillSettingsType{SOLID_FILL, fill_colour};
    if (lines_plain() && !picture_device_active() &&
        small_plain_cell(corners, mode_colour(fill_colour), mode_colour(line_colour)))
        return visual_touched();
    const PointType closed[5] = {corners[0], corners[1], corners[2], corners[3], corners[0]};
    const int colour = g.colour;
    g.colour = line_colour;
    fillpoly(5, closed);
    g.colour = colour;
}

}  // namespace platform
