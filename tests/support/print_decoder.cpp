// The printer-language decoders of the printing tests.
#include "support/print_decoder.h"

#include <algorithm>

#include <cctype>

namespace test_support {

namespace {

constexpr unsigned char ESC = 27, CR = 13, LF = 10;

// A cursor over a stream it does not own, which must outlive it. next and peek check nothing:
// callers first ask done() or compare the bytes left with what they need.
struct Reader {
    const std::string& bytes;
    std::size_t at = 0;

    bool done() const { return at >= bytes.size(); }
    // Made unsigned so that bytes from 128 up do not turn negative where char is signed; peek does
    // the same for isdigit, which must not be given such values.
    unsigned char next() { return static_cast<unsigned char>(bytes[at++]); }
    unsigned char peek() const { return static_cast<unsigned char>(bytes[at]); }
};

// The position is the one after the last byte taken, so a stray first byte is reported at byte 1.
std::string where(const Reader& in) { return " at byte " + std::to_string(in.at); }

// One parameterised PCL command after ESC: a parameter character, a group
// character, a number and the upper-case letter that ends it.
struct PclCommand {
    char parameter = 0, group = 0, letter = 0;
    int value = 0;
};

// Starts behind the ESC. The bytes *b80W give parameter '*', group 'b', value 80 and letter 'W'.
// On false the reader stays where the command went wrong, which is the place where() then reports.
bool read_pcl_command(Reader& in, PclCommand& command) {
    if (in.done()) return false;
    command.parameter = static_cast<char>(in.next());
    if (command.parameter == 'E') return true;  // the two-byte reset
    if (command.parameter < '!' || command.parameter > '/' || in.done()) return false;
    command.group = static_cast<char>(in.next());
    if (command.group < '`' || command.group > '~') return false;
    std::string digits;
    while (!in.done() && std::isdigit(in.peek())) digits += static_cast<char>(in.next());
    // Six digits at most keep stoi inside the range of int.
    if (digits.empty() || digits.size() > 6 || in.done()) return false;
    command.value = std::stoi(digits);
    command.letter = static_cast<char>(in.next());
    // A lower-case letter here, with which PCL chains several commands after one ESC, is refused.
    return command.letter >= '@' && command.letter <= '^';
}

std::string pcl_name(const PclCommand& c) {
    if (c.parameter == 'E') return "E";
    // The number is written anew from its value, so *r00A is also named *r0A, the form decode_pcl
    // compares with.
    return std::string{c.parameter, c.group} + std::to_string(c.value) + c.letter;
}

// A raster row: count bytes, high bit first, on paper row row.
bool read_raster_row(Reader& in, int count, int row, PaperDots& paper) {
    // Checked before the first byte is taken, so a row cut short leaves no dots. The subtraction
    // cannot wrap, as at does not pass the size.
    if (in.bytes.size() - in.at < static_cast<std::size_t>(count)) return false;
    for (int i = 0; i < count; ++i) {
        const unsigned char byte = in.next();
        for (int bit = 0; bit < 8; ++bit)
            if (byte & (0x80 >> bit)) paper.set(row, 8 * i + bit);
    }
    // Clear dots at the right end count as part of the row, and a row of 0 bytes still takes its
    // place on the paper.
    paper.reach(row, 8 * count);
    return true;
}

}  // namespace

int PaperDots::dot(int row, int column) const {
    if (row < 0 || column < 0 || row >= static_cast<int>(rows.size())) return 0;
    const auto& line = rows[static_cast<std::size_t>(row)];
    return column < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(column)] : 0;
}

void PaperDots::set(int row, int column) {
    if (row >= static_cast<int>(rows.size())) rows.resize(static_cast<std::size_t>(row) + 1);
    // Comes after the row is made, because reach passes column -1 to get the row without a dot.
    // The row itself must not be negative.
    if (column < 0) return;
    auto& line = rows[static_cast<std::size_t>(row)];
    if (column >= static_cast<int>(line.size())) line.resize(static_cast<std::size_t>(column) + 1, 0);
    line[static_cast<std::size_t>(column)] = 1;
}

void PaperDots::reach(int row, int columns) {
    set(row, -1);
    auto& line = rows[static_cast<std::size_t>(row)];
    if (static_cast<int>(line.size()) < columns) line.resize(static_cast<std::size_t>(columns), 0);
}

DecodedJob decode_pcl(const std::string& stream) {
    DecodedJob job;
    Reader in{stream};
    bool raster = false;
    int row = 0;
    // The first error ends the decoding; the commands and dots found before it stay in the job.
    while (!in.done() && job.error.empty()) {
        if (in.next() != ESC) {
            job.error = "a byte outside a command" + where(in);
            break;
        }
        PclCommand c;
        if (!read_pcl_command(in, c)) {
            job.error = "not a PCL command" + where(in);
            break;
        }
        const std::string name = pcl_name(c);
        job.commands.push_back(name);
        if (name == "E") {
            raster = false;
        } else if (name == "*r0A") {
            raster = true;
        } else if (c.parameter == '*' && c.group == 'b' && c.letter == 'W') {
            // row counts over the whole stream: neither a reset nor a new *r0A sets it back, so
            // later rows land below the earlier ones.
            if (!raster) job.error = "a raster row outside raster graphics" + where(in);
            else if (!read_raster_row(in, c.value, row++, job.paper)) job.error = "a raster row cut short" + where(in);
        } else if (!(c.parameter == '*' && c.group == 't' && c.letter == 'R') &&
                   !(c.parameter == '&' && c.group == 'a' && c.letter == 'C')) {
            job.error = "an unknown command " + name + where(in);
        }
    }
    return job;
}

DecodedJob decode_escp(const std::string& stream) {
    DecodedJob job;
    Reader in{stream};
    int spacing = 12;   // 1/6 inch, the printer's own line spacing
    int head_row = 0;   // in 1/72 inch
    int head_column = 0;
    bool imaged = false;
    while (!in.done() && job.error.empty()) {
        const unsigned char byte = in.next();
        if (byte == CR) {
            job.commands.push_back("CR");
            head_column = 0;
            continue;
        }
        if (byte == LF) {
            job.commands.push_back("LF");
            // LF moves only down and CR only to the left, so an image after a lone LF starts at
            // the column where the last one ended.
            head_row += spacing;
            continue;
        }
        if (byte != ESC || in.done()) {
            job.error = "a byte outside a command" + where(in);
            break;
        }
        const unsigned char command = in.next();
        if (command == '@') {
            job.commands.push_back("@");
            // The reset restores the spacing but leaves the head where it is.
            spacing = 12;
        } else if (command == 'A' && !in.done()) {
            spacing = in.next();
            job.commands.push_back("A" + std::to_string(spacing));
        } else if (command == 'K' && in.bytes.size() - in.at >= 2) {
            const int n1 = in.next(), n2 = in.next();
            // Low byte first: 224 and 1 make 224 + 256 = 480 columns.
            const int columns = n1 + 256 * n2;
            job.commands.push_back("K" + std::to_string(columns));
            // Line feeds before the first image are not part of the picture: after two of them at
            // spacing 12, top_row is 24.
            if (!imaged) job.top_row = head_row;
            imaged = true;
            if (in.bytes.size() - in.at < static_cast<std::size_t>(columns)) {
                job.error = "a bit image cut short" + where(in);
                break;
            }
            // All eight rows get the full width, even where no pin strikes.
            for (int pin = 0; pin < 8; ++pin) job.paper.reach(head_row + pin, head_column + columns);
            for (int i = 0; i < columns; ++i, ++head_column) {
                const unsigned char pins = in.next();
                // The high bit is the top pin: 0x81 marks head_row and head_row + 7.
                for (int pin = 0; pin < 8; ++pin)
                    if (pins & (0x80 >> pin)) job.paper.set(head_row + pin, head_column);
            }
        } else {
            // An A or K whose own number bytes are missing ends here as well.
            job.error = "an unknown command" + where(in);
        }
    }
    return job;
}

namespace {

// Where the job that starts at at ends: after its closing reset, or at the end.
std::size_t job_end(const std::string& s, std::size_t at, bool laser) {
    const char reset = laser ? 'E' : '@';
    // Steps over the opening reset, which would otherwise be taken for the closing one.
    at += 2;
    while (at + 1 < s.size()) {
        if (static_cast<unsigned char>(s[at]) != ESC) {
            ++at;
            continue;
        }
        const char c = s[at + 1];
        if (c == reset) return at + 2;
        // Raster data is jumped over, as it may hold the two bytes of a reset by chance. For ESC
        // *b80W the W is at + 5, so the scan goes on at at + 86.
        if (laser && c == '*' && at + 2 < s.size() && s[at + 2] == 'b') {
            std::size_t i = at + 3;
            std::size_t n = 0;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + static_cast<std::size_t>(s[i++] - '0');
            at = i < s.size() && s[i] == 'W' ? i + 1 + n : i;
        } else if (!laser && c == 'K' && at + 3 < s.size()) {
            // ESC, K and two count bytes, then the image, skipped for the same reason.
            at += 4 + static_cast<unsigned char>(s[at + 2]) + 256u * static_cast<unsigned char>(s[at + 3]);
        } else {
            // ESC A has a third byte, its spacing, which could itself be 27.
            at += !laser && c == 'A' ? 3 : 2;
        }
    }
    return s.size();
}

}  // namespace

std::vector<JobBytes> split_jobs(const std::string& stream) {
    std::vector<JobBytes> jobs;
    std::size_t at = 0;
    while (at < stream.size()) {
        const bool starts = at + 1 < stream.size() && static_cast<unsigned char>(stream[at]) == ESC &&
                            (stream[at + 1] == 'E' || stream[at + 1] == '@');
        if (!starts) {
            // What does not begin with a reset is kept whole as a last piece, not marked as laser,
            // so that no byte of the stream is lost.
            jobs.push_back({false, stream.substr(at)});
            break;
        }
        const bool laser = stream[at + 1] == 'E';
        const std::size_t end = std::min(job_end(stream, at, laser), stream.size());
        jobs.push_back({laser, stream.substr(at, end - at)});
        // A job holds at least its two-byte reset, so each pass moves forward.
        at = end;
    }
    return jobs;
}

// Undoes a quarter turn: screen x runs up the paper rows and y along the columns. At width 640, x
// 0 is read from row top_row + 639 and x 639 from top_row. Places the paper does not reach come
// out as 0.
std::vector<std::uint8_t> screen_of_paper(const DecodedJob& job, int width, int height) {
    std::vector<std::uint8_t> screen(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) screen[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(job.paper.dot(job.top_row + width - 1 - x, y));
    return screen;
}

}  // namespace test_support
