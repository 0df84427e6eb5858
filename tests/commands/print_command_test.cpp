// Printing: the bytes each printer gets in every display class, the byte
// substitutions, the decoded printout of example graphs against the screen,
// cancelling between columns, printers that fail, and priNt through the
// real main loop.
#include "commands/print_command.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>

#include "../../tools/example_graphs.h"
#include "platform/console.h"
#include "platform/font8x8.h"
#include "platform/graphics.h"
#include "platform/printer.h"
#include "platform/snapshot.h"
#include "render/frame_loop.h"
#include "render/view.h"
#include "shell/program.h"
#include "support/headless_run.h"
#include "support/open_screen.h"
#include "support/print_decoder.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "ui/message_box.h"
#include "ui/screen_helpers.h"

namespace {

namespace fs = std::filesystem;

#if defined(LAYERPLOT_REAL48)
constexpr const char* REAL_NAME = "48";
#else
constexpr const char* REAL_NAME = "87";
#endif

const std::string ESC = "\x1b";

constexpr std::uint8_t LASER = platform::LASER_JET, DOT_MATRIX = platform::DOT_MATRIX;

// The printer kind that print jobs read.
void choose_printer(std::uint8_t kind) { platform::printer_settings.printer_kind = kind; }

// What the menu cycle does for "Redraw and Print": the picture drawn again
// at the printer's scale, printed, and the screen's scale set back.
void redraw_for_printer_and_print() {
    render::projection_setup(true, platform::printer_settings.printer_kind);
    ui::clear_screen();
    render::draw_frames(false);
    commands::print_screen();
    render::projection_setup(false, platform::printer_settings.printer_kind);
}

void print_with(std::uint8_t kind) {
    if (kind == LASER) commands::print_laser();
    else commands::print_dot_matrix();
}

struct Mode {
    const char* name;
    int driver, mode;
    int width, height;
};
const Mode VGA_MODE{"VGA", platform::VGA, platform::VGAHi, 640, 480};
const Mode EGA_MODE{"EGA", platform::EGA, platform::EGAHi, 640, 350};
const Mode CGA_HIGH{"CGA high", platform::CGA, platform::CGAHi, 640, 200};
const Mode CGA_LOW{"CGA low", platform::CGA, platform::CGAC1, 320, 200};
const Mode HERCULES{"Hercules", platform::HercMono, platform::HercMonoHi, 720, 348};

void fill_screen() {
    platform::setfillstyle(platform::SOLID_FILL, 1);
    platform::bar(0, 0, platform::getmaxx(), platform::getmaxy());
}

// About half the pixels set, in every colour of the mode.
void scatter_pixels() {
    std::minstd_rand random(14);
    const int colours = platform::getmaxcolor() + 1;
    for (int y = 0; y <= platform::getmaxy(); ++y)
        for (int x = 0; x <= platform::getmaxx(); ++x)
            if (random() % 2) platform::putpixel(x, y, static_cast<int>(random() % colours));
}

// The dots a printer must put down for a screen: every pixel that is not
// background, except that a laser byte of 26 goes out as 27 (one dot more at
// its last row), and a dot-matrix byte whose first four bits after its
// leading zeros are 1101 loses the fourth of them.
std::vector<std::uint8_t> expected_dots(const std::vector<std::uint8_t>& page, int width, int height,
                                        std::uint8_t kind) {
    std::vector<std::uint8_t> dots(page.size());
    for (std::size_t i = 0; i < page.size(); ++i) dots[i] = page[i] != 0;
    auto at = [&](int x, int y) -> std::uint8_t& { return dots[static_cast<std::size_t>(y) * width + x]; };
    if (kind == LASER) {
        for (int x = 0; x < width; ++x)
            for (int top = 0; top + 7 < height; top += 8) {
                int byte = 0;
                for (int j = 0; j < 8; ++j) byte = byte * 2 + at(x, top + j);
                if (byte == 26) at(x, top + 7) = 1;
            }
        return dots;
    }
    for (int x0 = width - 8; x0 >= 0; x0 -= 8)
        for (int y = 0; y < height; ++y) {
            int first = 0;
            while (first < 8 && !at(x0 + 7 - first, y)) ++first;
            if (first > 4) continue;
            const bool pattern_1101 =
                at(x0 + 7 - first - 1, y) && !at(x0 + 7 - first - 2, y) && at(x0 + 7 - first - 3, y);
            if (pattern_1101) at(x0 + 7 - first - 3, y) = 0;
        }
    return dots;
}

int count_dots(const std::vector<std::uint8_t>& dots) {
    int n = 0;
    for (std::uint8_t d : dots) n += d;
    return n;
}

const examples::ExampleGraph& example_named(const std::string& name) {
    static const std::vector<examples::ExampleGraph> gallery = examples::example_graphs();
    for (const examples::ExampleGraph& example : gallery)
        if (example.name == name) return example;
    throw std::runtime_error("no example " + name);
}

test_support::DecodedJob decode(std::uint8_t kind, const std::string& stream) {
    return kind == LASER ? test_support::decode_pcl(stream) : test_support::decode_escp(stream);
}

// Each test prints into a printer file of its own.
class Printing : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(LAYERPLOT_BINARY_DIR) / "scratch" / (std::string("print_") + REAL_NAME + "_" + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        printer_env.set(printer_file().c_str());
    }
    void TearDown() override {
        test_support::reset_platform();
        platform::reset_graphics();
        fs::remove_all(folder);
    }

    fs::path printer_file() const { return folder / "LPT1.PRN"; }

    // What reached the printer file; the device is closed first and emptied
    // for the next job.
    std::string printed() {
        platform::printer_unit_reset();
        std::ifstream in(printer_file(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(printer_file());
        return bytes;
    }

    struct PrintRun {
        bool waiting = false;  // the script ran out with a box open
        std::vector<std::uint8_t> before, after;
        std::string stream;
    };

    // The screen opened in mode and drawn, then printed under the script.
    PrintRun print_run(const std::string& script, const Mode& mode, const std::function<void()>& draw,
                       const std::function<void()>& print) {
        PrintRun run;
        run.waiting = test_support::run_headless(script, [&] {
            test_support::open_screen(mode.driver, mode.mode);
            draw();
            run.before = test_support::visual_page();
            print();
        });
        run.after = test_support::visual_page();
        run.stream = printed();
        return run;
    }

    fs::path folder;
    test_support::ScopedEnv printer_env{"LAYERPLOT_PRINTER", nullptr};
};

std::string laser_stream_of_full_screen(const char* dpi, int columns, int row_bytes, unsigned char last) {
    std::string stream = ESC + "E" + ESC + "*t" + dpi + "R" + ESC + "&a40C" + ESC + "*r0A";
    std::string row = ESC + "*b" + std::to_string(row_bytes) + "W" + std::string(row_bytes - 1, '\xff');
    row += static_cast<char>(last);
    for (int x = 0; x < columns; ++x) stream += row;
    return stream + ESC + "E";
}

std::string dot_matrix_stream_of_full_screen(int lines, int dots) {
    std::string stream = ESC + "@" + ESC + "A\x08" + "\r\n";
    std::string line = ESC + "K";
    line += static_cast<char>(dots % 256);
    line += static_cast<char>(dots / 256);
    line += std::string(dots, '\xff') + "\n\r";
    for (int n = 0; n < lines; ++n) stream += line;
    return stream + ESC + "@";
}

TEST_F(Printing, EachDisplayClassGetsItsResolutionRowsAndLines) {
    struct Case {
        Mode mode;
        const char* dpi;
        int row_bytes;
        unsigned char last_byte;  // rows below the screen print nothing
        int lines;
    };
    const Case cases[] = {
        {VGA_MODE, "100", 60, 0xff, 80},
        {CGA_HIGH, "75", 25, 0xff, 80},
        {EGA_MODE, "100", 44, 0xfc, 80},
        {HERCULES, "100", 44, 0xf0, 90},
        {CGA_LOW, "75", 25, 0xff, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.name);
        const PrintRun laser = print_run("", c.mode, fill_screen, commands::print_laser);
        EXPECT_FALSE(laser.waiting);
        EXPECT_TRUE(laser.stream == laser_stream_of_full_screen(c.dpi, c.mode.width, c.row_bytes, c.last_byte))
            << laser.stream.size() << " bytes";
        EXPECT_TRUE(laser.after == laser.before) << "the marks are gone";

        const PrintRun dots = print_run("", c.mode, fill_screen, commands::print_dot_matrix);
        EXPECT_FALSE(dots.waiting);
        EXPECT_TRUE(dots.stream == dot_matrix_stream_of_full_screen(c.lines, c.mode.height))
            << dots.stream.size() << " bytes";
        EXPECT_TRUE(dots.after == dots.before) << "the marks are gone";
    }
}

TEST_F(Printing, TheHeadersCarryTheirCounts) {
    const PrintRun laser = print_run("", VGA_MODE, fill_screen, commands::print_laser);
    EXPECT_EQ(laser.stream.substr(20, 6), ESC + "*b60W");
    const PrintRun dots = print_run("", VGA_MODE, fill_screen, commands::print_dot_matrix);
    EXPECT_EQ(dots.stream.substr(7, 4), ESC + "K\xe0\x01");  // 224 1: 480 dot columns
}

TEST_F(Printing, BytesTheDriversSubstitute) {
    struct Case {
        std::uint8_t kind;
        std::vector<std::pair<int, int>> pixels;  // screen (x, y)
        int sent;
    };
    // The laser's first byte is column 639, rows 0..7 from the top bit; the
    // dot matrix's is row 0, columns 639 (top bit) down to 632.
    const Case cases[] = {
        {LASER, {{639, 3}, {639, 4}, {639, 6}}, 27},              // 26
        {LASER, {{639, 3}, {639, 4}, {639, 6}, {639, 7}}, 27},    // 27
        {LASER, {{639, 2}, {639, 3}, {639, 5}}, 52},
        {DOT_MATRIX, {{639, 0}, {638, 0}, {636, 0}}, 192},        // 208
        {DOT_MATRIX, {{639, 0}, {638, 0}, {636, 0}, {632, 0}}, 193},  // 209
        {DOT_MATRIX, {{635, 0}, {634, 0}, {632, 0}}, 12},         // 13
        {DOT_MATRIX, {{636, 0}, {635, 0}, {633, 0}}, 24},         // 26
        {DOT_MATRIX, {{638, 0}, {637, 0}, {635, 0}}, 96},         // 104
        {DOT_MATRIX, {{639, 0}, {637, 0}, {636, 0}, {634, 0}}, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        const auto draw = [&] {
            for (auto [x, y] : c.pixels) platform::putpixel(x, y, 1);
        };
        const PrintRun run = print_run("", VGA_MODE, draw, [&] { print_with(c.kind); });
        const std::size_t first_byte = c.kind == LASER ? 20 + 6 : 7 + 4;
        ASSERT_GT(run.stream.size(), first_byte);
        EXPECT_EQ(static_cast<unsigned char>(run.stream[first_byte]), c.sent);
    }
}

// Example graphs drawn for the printer and printed; decoded, the printout
// is the screen.
TEST_F(Printing, DecodedPrintoutsOfExampleGraphsAreTheScreen) {
    for (const Mode& mode : {VGA_MODE, EGA_MODE, CGA_HIGH, CGA_LOW, HERCULES}) {
        for (std::uint8_t kind : {LASER, DOT_MATRIX}) {
            for (const char* name : {"SADDLE", "VORTEX", "FLOWLINE", "SOLID"}) {
                const examples::ExampleGraph& example = example_named(name);
                SCOPED_TRACE(std::string(mode.name) + (kind == LASER ? " laser " : " dot matrix ") + example.name);
                const PrintRun run = print_run("", mode, [] {}, [&] {
                    render::view_unit_reset();
                    render::view_reset();
                    example.build();
                    choose_printer(kind);
                    redraw_for_printer_and_print();
                });
                EXPECT_FALSE(run.waiting);
                const test_support::DecodedJob job = decode(kind, run.stream);
                ASSERT_EQ(job.error, "");
                const auto printout = test_support::screen_of_paper(job, mode.width, mode.height);
                const auto expected = expected_dots(run.after, mode.width, mode.height, kind);
                EXPECT_GT(count_dots(expected), 300) << "a picture was drawn";
                EXPECT_TRUE(printout == expected)
                    << count_dots(printout) << " dots printed, " << count_dots(expected) << " on the screen";
            }
        }
    }
}

// The decoders themselves on a screen of every colour: each command where
// the layout puts it, and every pixel back.
TEST_F(Printing, DecodedScatteredScreenIsTheScreen) {
    for (std::uint8_t kind : {LASER, DOT_MATRIX}) {
        SCOPED_TRACE(kind == LASER ? "laser" : "dot matrix");
        const PrintRun run = print_run("", VGA_MODE, scatter_pixels, [&] { print_with(kind); });
        const test_support::DecodedJob job = decode(kind, run.stream);
        ASSERT_EQ(job.error, "");
        const std::vector<std::string> head =
            kind == LASER ? std::vector<std::string>{"E", "*t100R", "&a40C", "*r0A"}
                          : std::vector<std::string>{"@", "A8", "CR", "LF"};
        ASSERT_GT(job.commands.size(), head.size() + 1);
        EXPECT_EQ(std::vector<std::string>(job.commands.begin(), job.commands.begin() + 4), head);
        EXPECT_EQ(job.commands.back(), kind == LASER ? "E" : "@");
        EXPECT_TRUE(test_support::screen_of_paper(job, 640, 480) == expected_dots(run.before, 640, 480, kind));
        EXPECT_TRUE(run.after == run.before) << "the marks are gone";
    }
}

TEST_F(Printing, AKeyOrClickBetweenColumnsAsksWhetherToCancel) {
    struct Case {
        const char* script;
        bool cancelled;
    };
    // The first poll comes after the first column or band; the Yes square of
    // the question is at (263, 127).
    const Case cases[] = {
        {"key! x\nkey n", false},
        {"key! x\nkey Enter", false},
        {"key! x\nkey y", true},
        {"key! x\nkey Y", true},
        {"click! 10 10\nkey n", false},
        {"click! 10 10\nclick 263 127", true},
    };
    for (std::uint8_t kind : {LASER, DOT_MATRIX}) {
        const std::string whole = print_run("", VGA_MODE, scatter_pixels, [&] { print_with(kind); }).stream;
        // Header and the first raster row or bit-image line, then the reset.
        const std::string first_part =
            kind == LASER ? whole.substr(0, 20 + 6 + 60) + ESC + "E" : whole.substr(0, 7 + 4 + 480 + 2) + ESC + "@";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind == LASER ? "laser: " : "dot matrix: ") + c.script);
            const PrintRun run = print_run(c.script, VGA_MODE, scatter_pixels, [&] { print_with(kind); });
            EXPECT_FALSE(run.waiting) << "the script answered the question";
            EXPECT_TRUE(run.stream == (c.cancelled ? first_part : whole)) << run.stream.size() << " bytes";
            EXPECT_TRUE(run.after == run.before) << "question and marks are gone";
        }
    }
}

// Every failing printer gives the box that names the device and says why,
// and the printer file is left as it was before the job.
TEST_F(Printing, APrinterThatFailsGivesTheErrorBox) {
    struct Case {
        const char* what;
        std::string device;          // empty: the test's printer file
        std::int64_t fail_after;     // bytes that get through, -1 all
        std::string name;            // as the box's first line shows it
        const char* cause;
    };
    const fs::path pipe = folder / "PIPE";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder_name = folder.filename().string().substr(0, 14);
    const Case cases[] = {
        {"a folder", folder.string(), -1, folder_name, "Is a directory"},
        {"a missing folder", (folder / "none" / "LPT1.PRN").string(), -1, "LPT1.PRN", "No such file or directory"},
        {"a device that is full", "/dev/full", -1, "full", "No space left on device"},
        {"a pipe that nobody reads", pipe.string(), -1, "PIPE", "not on line"},
        {"the reset refused", "", 0, "LPT1.PRN", "off line"},
        {"off line after a few columns", "", 1000, "LPT1.PRN", "off line"},
    };
    for (std::uint8_t kind : {LASER, DOT_MATRIX}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind == LASER ? "laser: " : "dot matrix: ") + c.what);
            // The box as it looks over the same picture.
            const PrintRun reference = print_run("", VGA_MODE, scatter_pixels, [&] {
                ui::error_box("Printer Error: " + c.name, "Abandoning print job.", c.cause);
            });
            ASSERT_TRUE(reference.waiting);
            if (!c.device.empty()) printer_env.set(c.device.c_str());
            const auto print = [&] {
                platform::printer_fail_writes_after(c.fail_after);
                platform::printer_set_deadline_ms(100);
                print_with(kind);
            };
            const PrintRun open = print_run("", VGA_MODE, scatter_pixels, print);
            EXPECT_TRUE(open.waiting) << "the box waits for a key";
            EXPECT_TRUE(open.after == reference.after) << "the box over the picture, the marks gone";
            const PrintRun closed = print_run("key x", VGA_MODE, scatter_pixels, print);
            EXPECT_FALSE(closed.waiting);
            EXPECT_TRUE(closed.after == closed.before);
            printer_env.set(printer_file().c_str());
            EXPECT_EQ(closed.stream, "") << "a failed job is cut off the printer file";
        }
    }
}

// ---- priNt through the real program -------------------------------------------

using test_support::ProgramRun;
using test_support::run_program;

// n (or the priNt row) and Enter in the print menu print the redrawn
// picture; Space then hides the bar so that the screen is the picture that
// was printed.
TEST_F(Printing, PrintFromTheMenuSendsThePictureToThePrinter) {
    struct Case {
        const char* what;
        std::vector<std::string> words;
        const char* script;
        std::uint8_t kind;
        Mode mode;
    };
    const Case cases[] = {
        {"n, dot matrix", {}, "key n\nkey Enter\nkey Space", DOT_MATRIX, VGA_MODE},
        {"N with LASER", {"LASER"}, "key N\nkey Enter\nkey Space", LASER, VGA_MODE},
        {"a click on row 15", {"EGA"}, "click 575 190\nkey Enter\nkey Space", DOT_MATRIX, EGA_MODE},
        {"n in CGA high, not a row", {"CGAHIGH", "LASER"}, "key n\nkey Enter\nkey Space", LASER, CGA_HIGH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = run_program(c.script, c.words);
        EXPECT_TRUE(run.script_ended);
        const test_support::DecodedJob job = decode(c.kind, printed());
        ASSERT_EQ(job.error, "");
        const auto expected = expected_dots(run.screen, c.mode.width, c.mode.height, c.kind);
        EXPECT_GT(count_dots(expected), 1000);
        EXPECT_TRUE(test_support::screen_of_paper(job, c.mode.width, c.mode.height) == expected);
    }
}

TEST_F(Printing, ThePrinterScaleIsForThePrintOnly) {
    const ProgramRun drawn = run_program("key d\nkey Space");
    const ProgramRun printed_run = run_program("key n\nkey Enter\nkey Space");
    const ProgramRun after = run_program("key n\nkey Enter\nkey d\nkey Space");
    EXPECT_FALSE(printed_run.screen == drawn.screen) << "the dot-matrix scale is not the screen's";
    EXPECT_TRUE(after.screen == drawn.screen) << "Draw after a print uses the screen's scale";
}

TEST_F(Printing, InCgaRowFifteenIsQuitAndPrintsNothing) {
    const ProgramRun run = run_program("click 575 190\nkey y", {"CGAHIGH"});
    EXPECT_FALSE(run.script_ended);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_FALSE(fs::exists(printer_file()));
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The glyph pixel (r, b) of character c is set in the 8x8 font.
bool glyph_set(char c, int r, int b) { return (platform::glyph_rows(static_cast<unsigned char>(c))[r] & (0x80 >> b)) != 0; }

// Somewhere in the picture the text stands in the 8x8 font: every pixel of
// its glyphs in one colour and the other pixels of their cells in others.
bool picture_shows(const std::vector<std::uint32_t>& rgb, int width, const std::string& text) {
    int first_r = 0, first_b = 0;  // the first set pixel of the first glyph
    while (!glyph_set(text[0], first_r, first_b))
        if (++first_b == 8) first_b = 0, ++first_r;
    const int height = static_cast<int>(rgb.size()) / width, cells = 8 * static_cast<int>(text.size());
    auto at = [&](int x, int y) { return rgb[static_cast<std::size_t>(y) * width + x]; };
    for (int top = 0; top + 8 <= height; ++top)
        for (int left = 0; left + cells <= width; ++left) {
            const std::uint32_t ink = at(left + first_b, top + first_r);
            bool all = true;
            for (int k = 0; k < static_cast<int>(text.size()) && all; ++k)
                for (int r = 0; r < 8 && all; ++r)
                    for (int b = 0; b < 8 && all; ++b) all = (at(left + 8 * k + b, top + r) == ink) == glyph_set(text[k], r, b);
            if (all) return true;
        }
    return false;
}

// "PDF file" (hot letter F), then "Redraw and Print": the picture on paper
// goes into the PDF that LAYERPLOT_PRINTER names, the screen shows it drawn
// again and a box names the file.
TEST_F(Printing, ThePdfFilePrinterWritesThePictureOnPaperAndABoxNamesIt) {
    const fs::path pdf = folder / "notes.pdf";
    printer_env.set(pdf.string().c_str());
    const std::string box = (folder / "box.png").string();
    const ProgramRun run =
        run_program("key Space\nkey n\nkey f\nkey Space\nkey Enter\nsnap " + box + "\nkey Space");
    EXPECT_TRUE(run.script_ended);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(read_file(pdf).rfind("%PDF-", 0), 0u);
    EXPECT_EQ(platform::printer_settings.printer_kind, platform::PDF_FILE) << "the choice stays for the next print";
    EXPECT_FALSE(fs::exists(folder / "LPT1.PRN"));

    int w = 0, h = 0;
    std::vector<std::uint32_t> shown;
    std::string error;
    ASSERT_TRUE(platform::read_png_rgb(box, w, h, shown, error)) << error;
    EXPECT_TRUE(picture_shows(shown, w, "Picture printed to"));
    EXPECT_TRUE(picture_shows(shown, w, "notes.pdf"));

    const std::string page = (folder / "page").string();
    ASSERT_EQ(std::system(("pdftoppm -png -r 72 -singlefile '" + pdf.string() + "' '" + page + "'").c_str()), 0);
    std::vector<std::uint32_t> paper;
    ASSERT_TRUE(platform::read_png_rgb(page + ".png", w, h, paper, error)) << error;
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    EXPECT_EQ(paper[0], 0xFFFFFFu) << "on paper";
    // Where the screen's picture has a line, the page has ink near it.
    int lines = 0, inked = 0;
    for (int y = 2; y < 470; ++y)
        for (int x = 2; x < 638; ++x) {
            if (run.screen[static_cast<std::size_t>(y) * 640 + x] == 0) continue;
            ++lines;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx) near = paper[(y + dy) * 640 + x + dx] != 0xFFFFFF;
            inked += near;
        }
    EXPECT_GT(lines, 1000);
    EXPECT_GT(inked, lines * 95 / 100);
}

TEST_F(Printing, AfterAPrinterErrorTheProgramGoesOn) {
    printer_env.set(folder.string().c_str());
    const ProgramRun run = run_program("key n\nkey Enter\nkey x\nkey d\nkey q\nkey y");
    EXPECT_FALSE(run.script_ended) << "Quit ended the program";
    EXPECT_EQ(run.exit_code, 0);
}

}  // namespace
