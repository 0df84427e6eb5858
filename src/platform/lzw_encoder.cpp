// GIF's LZW for four-bit pixels. A code stands for a string of pixels; the
// table holds, for every code, the code of that string followed by each of
// the 16 colours (0: none yet), so extending a string is one look-up.
// Pictures are mostly long stretches of one colour, so a stretch is taken
// whole: the codes of a string followed by one, two, three ... pixels of a
// colour form a chain, and the longest code a stretch reaches is found by
// its place in the chain instead of pixel by pixel.
#include "platform/lzw_encoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace platform {

namespace {

constexpr int PIXEL_BITS = 4;
constexpr int COLOURS = 1 << PIXEL_BITS;
constexpr int CLEAR_CODE = COLOURS, END_CODE = COLOURS + 1, FIRST_FREE_CODE = COLOURS + 2;
constexpr int FIRST_WIDTH = PIXEL_BITS + 1;
constexpr int LAST_CODE = 4095;  // codes are at most 12 bits
constexpr std::uint8_t MAX_BLOCK = 255;

// Codes packed from the low bit up into bytes, the bytes into sub-blocks
// each led by its length.
struct CodeWriter {
    std::vector<std::uint8_t>& out;
    std::size_t block_at = 0;  // the length byte of the open sub-block
    bool block_open = false;
    std::uint32_t bits = 0;
    int bit_count = 0;
    int width = FIRST_WIDTH;

    void put_byte(std::uint8_t byte) {
        if (!block_open || out[block_at] == MAX_BLOCK) {
            block_at = out.size();
            out.push_back(0);
            block_open = true;
        }
        out.push_back(byte);
        ++out[block_at];
    }

    void put_code(int code) {
        bits |= static_cast<std::uint32_t>(code) << bit_count;
        bit_count += width;
        while (bit_count >= 8) {
            put_byte(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            bit_count -= 8;
        }
    }

    void finish() {
        if (bit_count > 0) put_byte(static_cast<std::uint8_t>(bits));
        bits = 0;
        bit_count = 0;
        out.push_back(0);
    }
};

// A chain: the codes of one string (its base) followed by 1, 2, ... pixels
// of one colour, kept in order in the pool. A chain only grows at its end,
// since a string one pixel longer is made only from the longest one.
struct Chain {
    std::uint16_t start = 0, length = 0, room = 0;
};

// Every code is in one chain; a chain is at most as long as the codes made,
// and one that outgrows its room moves to the pool's end with twice as
// much, so the pool needs at most six places a code.
constexpr int CHAIN_POOL = 6 * (LAST_CODE + 1);

// The tables are kept from one image to the next (they are cleared at
// every start): fresh ones a frame cost more in the system's page faults
// than the encoding itself. Each thread that encodes has its own, made by
// that thread when it first encodes: held in the thread's own storage they
// would be cleared by whichever thread starts it, in pages it never uses.
struct Tables {
    std::array<std::uint16_t, std::size_t{LAST_CODE + 1} * COLOURS> successor{};
    // For each code: its chain, its place there and its string's last colour.
    std::array<std::uint16_t, LAST_CODE + 1> chain_of{};
    std::array<std::uint16_t, LAST_CODE + 1> place{};
    std::array<std::uint8_t, LAST_CODE + 1> last_colour{};
    std::array<Chain, LAST_CODE + 1> chains{};
    std::array<std::uint16_t, CHAIN_POOL> pool{};
    int chain_count = 0, pool_used = 0;
};

Tables& tables() {
    thread_local std::unique_ptr<Tables> t;
    if (!t) t = std::make_unique<Tables>();
    return *t;
}

struct Encoder {
    CodeWriter writer;
    Tables& t = tables();
    int next_code = FIRST_FREE_CODE;

    // The decoder widens its codes once the next free code no longer fits,
    // counting every code it reads; the writer widens at the same point.
    void emit(int code) {
        writer.put_code(code);
        if (next_code >= (1 << writer.width)) ++writer.width;
    }

    int new_chain(int first_code) {
        const int id = t.chain_count++;
        t.chains[id] = Chain{static_cast<std::uint16_t>(t.pool_used), 1, 2};
        t.pool[t.pool_used] = static_cast<std::uint16_t>(first_code);
        t.pool_used += 2;
        return id;
    }

    void append(int id, int code) {
        Chain& c = t.chains[id];
        if (c.length == c.room) {
            std::copy_n(t.pool.begin() + c.start, c.length, t.pool.begin() + t.pool_used);
            c.start = static_cast<std::uint16_t>(t.pool_used);
            c.room = static_cast<std::uint16_t>(2 * c.room);
            t.pool_used += c.room;
        }
        t.pool[c.start + c.length++] = static_cast<std::uint16_t>(code);
    }

    int code_at(int id, int at) const { return t.pool[t.chains[id].start + at]; }

    // The single pixels' codes are the chains of the empty string, numbered
    // by their colour.
    void forget_codes() {
        std::fill(t.successor.begin(), t.successor.end(), std::uint16_t{0});
        t.chain_count = 0;
        t.pool_used = 0;
        for (int c = 0; c < COLOURS; ++c) {
            new_chain(c);
            t.chain_of[c] = static_cast<std::uint16_t>(c);
            t.place[c] = 0;
            t.last_colour[c] = static_cast<std::uint8_t>(c);
        }
        next_code = FIRST_FREE_CODE;
        writer.width = FIRST_WIDTH;
    }

    // run, which was not followed by colour in the table, goes out; the
    // longer string becomes a code, or the table starts again when full.
    void end_run(int run, int colour) {
        emit(run);
        if (next_code >= LAST_CODE) {
            emit(CLEAR_CODE);
            forget_codes();
            return;
        }
        const int code = next_code++;
        t.successor[static_cast<std::size_t>(run) * COLOURS + colour] = static_cast<std::uint16_t>(code);
        t.last_colour[code] = static_cast<std::uint8_t>(colour);
        if (t.last_colour[run] == colour) {  // one pixel more of run's own stretch
            const int id = t.chain_of[run];
            t.chain_of[code] = static_cast<std::uint16_t>(id);
            t.place[code] = static_cast<std::uint16_t>(t.place[run] + 1);
            append(id, code);
        } else {
            t.chain_of[code] = static_cast<std::uint16_t>(new_chain(code));
            t.place[code] = 0;
        }
    }

    // The code at place `at` of chain id is followed by `more` pixels of the
    // chain's colour: what a pixel-by-pixel walk through the table would do,
    // a chain's length at a time. Gives the code of the string left open.
    int follow_chain(int id, int at, int more, int colour) {
        for (;;) {
            const int length = t.chains[id].length;
            if (at + more < length) return code_at(id, at + more);
            more -= length - 1 - at;
            end_run(code_at(id, length - 1), colour);
            id = colour;  // the string that starts at the next pixel
            at = 0;
            --more;
        }
    }

    // The open string (-1: none) followed by a stretch of `count` pixels of
    // colour; gives the code of the string left open.
    int take_stretch(int run, int colour, int count) {
        if (run < 0) return follow_chain(colour, 0, count - 1, colour);
        const int longer = t.successor[static_cast<std::size_t>(run) * COLOURS + colour];
        if (longer == 0) {
            end_run(run, colour);
            return follow_chain(colour, 0, count - 1, colour);
        }
        return follow_chain(t.chain_of[longer], t.place[longer], count - 1, colour);
    }
};

std::uint64_t word_at(const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// A row of a byte a pixel (only the low four bits count).
struct ByteRow {
    const std::uint8_t* pixels;

    int colour_at(int x) const { return pixels[x] & (COLOURS - 1); }

    // Pixels of the colour from `from` on (up to width), eight at a time
    // where it can.
    int same_colour_ahead(int from, int width, int colour) const {
        constexpr std::uint64_t LOW_BITS = 0x0F0F0F0F0F0F0F0FULL;
        const std::uint64_t all = LOW_BITS / 0x0F * static_cast<std::uint64_t>(colour);
        int x = from;
        for (; x + 8 <= width; x += 8) {
            const std::uint64_t differ = (word_at(pixels + x) & LOW_BITS) ^ all;
            if (differ != 0) return x + std::countr_zero(differ) / 8 - from;
        }
        while (x < width && colour_at(x) == colour) ++x;
        return x - from;
    }
};

// A row of two pixels a byte, the rectangle's pixel x at place left + x.
struct PackedRow {
    const std::uint8_t* bytes;
    int left;

    int colour_at(int x) const {
        const int at = left + x;
        return (bytes[at >> 1] >> ((at & 1) << 2)) & (COLOURS - 1);
    }

    // As ByteRow's, sixteen pixels at a time from a whole byte on.
    int same_colour_ahead(int from, int width, int colour) const {
        int x = from;
        while (x < width && ((left + x) & 1) != 0) {
            if (colour_at(x) != colour) return x - from;
            ++x;
        }
        const std::uint64_t all = 0x1111111111111111ULL * static_cast<std::uint64_t>(colour);
        for (; x + 16 <= width; x += 16) {
            const std::uint64_t differ = word_at(bytes + ((left + x) >> 1)) ^ all;
            if (differ != 0) return x + std::countr_zero(differ) / 4 - from;
        }
        while (x < width && colour_at(x) == colour) ++x;
        return x - from;
    }
};

// The word loads above take the first pixels from the low byte.
static_assert(std::endian::native == std::endian::little);

template <typename RowAt>
void encode_rows(int width, int height, RowAt row_at, std::vector<std::uint8_t>& out) {
    out.push_back(PIXEL_BITS);
    Encoder e{CodeWriter{out}};
    e.forget_codes();
    e.emit(CLEAR_CODE);
    int run = -1;  // the code of the pixels read and not yet written
    for (int y = 0; y < height; ++y) {
        const auto row = row_at(y);
        for (int x = 0; x < width;) {
            const int colour = row.colour_at(x);
            const int stretch = 1 + row.same_colour_ahead(x + 1, width, colour);
            run = e.take_stretch(run, colour, stretch);
            x += stretch;
        }
    }
    if (run >= 0) e.emit(run);
    e.emit(END_CODE);
    e.writer.finish();
}

}  // namespace

void lzw_encode_gif(const PixelRect& rect, std::vector<std::uint8_t>& out) {
    encode_rows(rect.width, rect.height,
                [&](int y) { return ByteRow{rect.first + static_cast<std::size_t>(y) * rect.stride}; }, out);
}

void lzw_encode_gif(const PackedRect& rect, std::vector<std::uint8_t>& out) {
    encode_rows(rect.width, rect.height,
                [&](int y) { return PackedRow{rect.first + static_cast<std::size_t>(y) * rect.stride, rect.left}; },
                out);
}

}  // namespace platform
