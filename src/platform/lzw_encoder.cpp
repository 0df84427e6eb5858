// GIF's LZW for four-bit pixels. A code stands for a string of pixels; the
// table holds, for every code, the code of that string followed by each of
// the 16 colours (0: none yet), so extending a string is one look-up. Long
// stretches of one colour (most of a picture) are taken a stretch at a time.
#include "platform/lzw_encoder.h"

#include <algorithm>
#include <array>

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

// The tables are kept from one image to the next (they are cleared at
// every start): fresh ones a frame cost more in the system's page faults
// than the encoding itself. Each thread that encodes has its own.
struct Tables {
    std::vector<std::uint16_t> successor = std::vector<std::uint16_t>(static_cast<std::size_t>(LAST_CODE + 1) * COLOURS, 0);
    // A code that stands for k pixels of one colour: k and the colour (k 0
    // for any other code); and for each colour its codes of 1, 2, ... pixels.
    std::array<std::uint16_t, LAST_CODE + 1> run_length{};
    std::array<std::uint8_t, LAST_CODE + 1> run_colour{};
    std::array<std::vector<std::uint16_t>, COLOURS> runs;
};

Tables& tables() {
    thread_local Tables t;
    return t;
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

    void forget_codes() {
        std::fill(t.successor.begin(), t.successor.end(), std::uint16_t{0});
        for (int c = 0; c < COLOURS; ++c) {
            t.run_length[c] = 1;
            t.run_colour[c] = static_cast<std::uint8_t>(c);
            t.runs[c].assign(1, static_cast<std::uint16_t>(c));
        }
        next_code = FIRST_FREE_CODE;
        writer.width = FIRST_WIDTH;
    }

    // run, which was not followed by colour in the table, goes out; the
    // longer run becomes a code, or the table starts again when full.
    void end_run(int run, int colour) {
        emit(run);
        if (next_code >= LAST_CODE) {
            emit(CLEAR_CODE);
            forget_codes();
            return;
        }
        const auto code = static_cast<std::uint16_t>(next_code++);
        t.successor[static_cast<std::size_t>(run) * COLOURS + colour] = code;
        const bool same = t.run_length[run] != 0 && t.run_colour[run] == colour;
        t.run_length[code] = same ? static_cast<std::uint16_t>(t.run_length[run] + 1) : 0;
        t.run_colour[code] = static_cast<std::uint8_t>(colour);
        if (same) t.runs[colour].push_back(code);
    }

    // The run of k pixels of colour c is followed by `more` pixels of c:
    // what a pixel-by-pixel walk through the table would do, in steps of
    // the longest run code. Gives the code of the run left open.
    int extend_run(int c, int k, int more) {
        for (;;) {
            const int longest = static_cast<int>(t.runs[c].size());
            if (k + more <= longest) return t.runs[c][static_cast<std::size_t>(k + more - 1)];
            more -= longest - k;
            end_run(t.runs[c][static_cast<std::size_t>(longest - 1)], c);
            k = 1;
            --more;
        }
    }
};

int same_colour_ahead(const std::uint8_t* row, int from, int width, int colour) {
    int x = from;
    while (x < width && (row[x] & (COLOURS - 1)) == colour) ++x;
    return x - from;
}

}  // namespace

// A string is all of one colour only from its first pixel on; so each
// string that starts with a stretch of one colour takes the stretch whole.
void lzw_encode_gif(const PixelRect& rect, std::vector<std::uint8_t>& out) {
    out.push_back(PIXEL_BITS);
    Encoder e{CodeWriter{out}};
    e.forget_codes();
    e.emit(CLEAR_CODE);
    int run = -1;  // the code of the pixels read and not yet written
    for (int y = 0; y < rect.height; ++y) {
        const std::uint8_t* row = rect.first + static_cast<std::size_t>(y) * rect.stride;
        int x = 0;
        while (x < rect.width) {
            if (run < 0) {
                const int colour = row[x] & (COLOURS - 1);
                const int stretch = 1 + same_colour_ahead(row, x + 1, rect.width, colour);
                run = e.extend_run(colour, 1, stretch - 1);
                x += stretch;
                continue;
            }
            const int colour = row[x] & (COLOURS - 1);
            const std::uint16_t longer = e.t.successor[static_cast<std::size_t>(run) * COLOURS + colour];
            if (longer != 0) {
                run = longer;
                ++x;
                continue;
            }
            e.end_run(run, colour);
            run = -1;  // the string that starts at this pixel
        }
    }
    if (run >= 0) e.emit(run);
    e.emit(END_CODE);
    e.writer.finish();
}

}  // namespace platform
