// Decoders of the two printer languages the program sends, written from
// their byte layouts: a PCL raster job and an ESC/P bit-image job back into
// the dots they put on the paper. A byte outside the layout is an error, so
// the decoders also check that nothing else was sent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// Dots on the paper, row by row from the top; 1 for a dot.
struct PaperDots {
    std::vector<std::vector<std::uint8_t>> rows;  // each as long as its last dot needs

    int dot(int row, int column) const;  // 0 where nothing was printed
    void set(int row, int column);       // a column of -1 only makes the row exist
    void reach(int row, int columns);    // the row exists and is at least that wide
};

struct DecodedJob {
    std::string error;  // empty: every byte followed the layout
    // The commands in order, written short: PCL "E", "*t100R", "&a40C",
    // "*r0A", "*b60W"; ESC/P "@", "A8", "K480", "CR", "LF".
    std::vector<std::string> commands;
    PaperDots paper;
    int top_row = 0;  // the paper row of the first raster row or bit image
};

// PCL: ESC "E" resets and ends the page; ESC "*t" n "R" the resolution;
// ESC "&a" n "C" the left margin in columns; ESC "*r0A" starts raster
// graphics; ESC "*b" n "W" and n bytes are one raster row, the high bit of
// the first byte leftmost. Each row is one paper row.
DecodedJob decode_pcl(const std::string& stream);

// ESC/P: ESC "@" resets; ESC "A" n sets the line spacing to n/72 inch; CR
// takes the head to the left edge; LF feeds one line; ESC "K" n1 n2 and
// n1 + 256 n2 bytes print that many dot columns at the head, eight pins a
// column, the top pin in the high bit. Paper rows are 1/72 inch, one pin apart.
DecodedJob decode_escp(const std::string& stream);

// One print job of a printer file: from its first reset to the reset that
// ends it, in the language that reset names (ESC "E" PCL, ESC "@" ESC/P).
struct JobBytes {
    bool laser = false;
    std::string bytes;
};

// A printer file cut into its jobs, which may be of either language; the
// lengths of raster rows and bit images are followed, so their data never
// read as a reset. Bytes that start no job end the list with one job of
// them (laser false), for the decoder to refuse.
std::vector<JobBytes> split_jobs(const std::string& stream);

// The screen a printout came from, row by row (1 for a pixel that is not
// background): paper row top_row + r is screen column width - 1 - r, paper
// column c is screen row c.
std::vector<std::uint8_t> screen_of_paper(const DecodedJob& job, int width, int height);

}  // namespace test_support
