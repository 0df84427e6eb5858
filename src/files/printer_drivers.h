// The two printer drivers: what a laser printer (PCL raster graphics) and a
// dot-matrix printer (ESC/P bit images) are sent for a picture on the screen,
// turned a quarter so that the right edge of the screen is the top of the paper.
#pragma once

#include <string>

namespace files {

// What a driver sends around the picture; an empty string is not sent.
struct PrinterStrings {
    std::string reset;
    std::string resolution;
    std::string margin;
    std::string start_graphics;
    std::string row_header;  // before each raster row or bit-image line
    std::string line_end;
};

// The escape character followed by text.
std::string escape(const char* text);

// Bytes in one laser raster row: enough for every screen row of the mode.
int laser_row_bytes();

// The laser printer's strings for rows of row_bytes bytes, at the
// resolution of the display class.
PrinterStrings laser_strings(int row_bytes);

// The dot-matrix printer's strings for lines of dots bytes.
PrinterStrings dot_matrix_strings(int dots);

// Screen column x as one raster row, the top of the screen first.
std::string laser_row(int x, int row_bytes);

// The band of screen columns x0 .. x0 + 7 as one bit-image line.
std::string dot_matrix_line(int x0, int dots);

}  // namespace files
