// The printer drivers: the printer languages' strings and the screen's
// columns and bands as raster rows and bit-image lines.
#include "files/printer_drivers.h"

#include "platform/graphics.h"
#include "platform/number_text.h"
#include "ui/screen_metrics.h"

namespace files {
namespace {

constexpr char ESC = 27;

}  // namespace

std::string escape(const char* text) { return std::string(1, ESC) + text; }

// Bytes in one raster row: enough for every screen row, in EGA rounded up so
// that the two rows below the screen are sent as background.
int laser_row_bytes() {
    const int maxy = platform::getmaxy();
    const int m = platform::display_class() == ui::CLASS_EGA ? (maxy + 1) / 8 : maxy / 8;
    return m + 1;
}

PrinterStrings laser_strings(int row_bytes) {
    const int display_class = platform::display_class();
    const bool low_resolution = display_class == ui::CLASS_CGA_LOW || display_class == ui::CLASS_CGA_HIGH;
    return {escape("E"),
            escape(low_resolution ? "*t75R" : "*t100R"),
            escape("&a40C"),
            escape("*r0A"),
            escape("*b") + platform::int_to_text(row_bytes) + "W",
            ""};
}

PrinterStrings dot_matrix_strings(int dots) {
    std::string header = escape("K");
    header += static_cast<char>(dots % 256);
    header += static_cast<char>(dots / 256);
    return {escape("@"), "", "", "", header, "\r\n"};
}

// Screen column x as one raster row: eight screen rows a byte, row 0 in the
// top bit of the first byte. A byte of 26 goes out as 27.
std::string laser_row(int x, int row_bytes) {
    std::string row(static_cast<std::size_t>(row_bytes), '\0');
    for (int i = 0; i < row_bytes; ++i) {
        int byte = 0;
        for (int j = 0; j < 8; ++j) byte = byte * 2 + (platform::getpixel(x, 8 * i + j) != 0 ? 1 : 0);
        if (byte == 26) byte = 27;
        row[static_cast<std::size_t>(i)] = static_cast<char>(byte);
    }
    return row;
}

// The band of columns x0 .. x0 + 7 as one bit-image line: one byte per screen
// row, column x0 + 7 on the top pin. Whenever the bits so far make 13 they
// are taken as 12.
std::string dot_matrix_line(int x0, int dots) {
    std::string line(static_cast<std::size_t>(dots), '\0');
    for (int i = 1; i <= dots; ++i) {
        int byte = 0;
        for (int k = 7; k >= 0; --k) {
            byte = byte * 2 + (platform::getpixel(x0 + k, i - 1) != 0 ? 1 : 0);
            if (byte == 13) byte = 12;
        }
        line[static_cast<std::size_t>(i - 1)] = static_cast<char>(byte);
    }
    return line;
}

}  // namespace files
