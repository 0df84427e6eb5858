// The command-line forms run in-process as the program runs them: --render
// gives the picture a user gets from Load.. and Draw, --animate the frames of
// an interactive Animate, --play the frames recorded, and every refused run is one line on standard
// error with nothing written.
#include "shell/command_forms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "commands/graph_commands.h"
#include "document/graph_document.h"
#include "commands/playback.h"
#include "commands/recording.h"
#include "files/animation_file.h"
#include "files/graph_file.h"
#include "platform/host.h"
#include "platform/dos.h"
#include "platform/gif_file.h"
#include "platform/graphics.h"
#include "platform/real.h"
#include "platform/snapshot.h"
#include "render/frame_loop.h"
#include "shell/menu_bar.h"
#include "shell/program.h"
#include "shell/units.h"
#include "support/headless_run.h"
#include "support/scoped_env.h"
#include "ui/screen_metrics.h"

namespace {

namespace fs = std::filesystem;

fs::path example(const std::string& name) { return fs::path(LAYERPLOT_SOURCE_DIR) / "examples" / (name + ".VXF"); }

// A fresh folder of this test's own, apart from the other build's tests.
fs::path fresh_folder(const std::string& name) {
    // REAL_IS_48 is part of the name, so the two builds can run their tests at once in one binary
    // directory without clearing each other's files.
    const fs::path folder = fs::path(LAYERPLOT_BINARY_DIR) / (std::string("forms") + (REAL_IS_48 ? "48_" : "87_") + name);
    // A failed ASSERT returns before the test's own clean-up, so what an earlier run left is
    // removed here; the counts of files at the end of some tests rely on an empty start.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A file that is absent or cannot be opened reads as an empty string, not as an error, so a caller
// that must tell the two apart checks for it.
std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The unnamed stream is closed at the end of the statement, so the bytes are on disk before the
// next call reads them. An existing file is replaced.
void write_bytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

struct FormRun {
    int exit_code = -1;
    std::string errors;  // what went to standard error
};

// The words are those after the program's name, which goes in separately and comes back as the
// "layerplot: " before a refusal. Capture starts after the polling is set up, so errors holds only
// what the form itself writes.
FormRun run_form(const std::vector<std::string>& words) {
    test_support::start_headless_polling();
    FormRun run;
    testing::internal::CaptureStderr();
    run.exit_code = shell::run_command_form(words, "layerplot");
    run.errors = testing::internal::GetCapturedStderr();
    return run;
}

// The snapshot a user takes in the program: Load.. picks the one graph in
// the folder (the row below "[PATH...]"), the picture is drawn, Space hides
// the menu bar.
std::string snapshot_after_load(const fs::path& folder, const fs::path& png) {
    // The menu's Load.. is to list this folder, hence the change of directory around the run. The
    // way back comes before the caller removes the folder, so no later step works from a directory
    // that is gone.
    const std::string home = platform::current_directory();
    platform::change_directory(folder.string());
    const std::string script = "key l\nkey Down\nkey Enter\nkey Space\nsnap " + png.string() + "\n";
    test_support::run_headless(script, [] { shell::run_program({}); });
    platform::change_directory(home);
    return read_bytes(png);
}

// Both routes end in a PNG file and the files are compared byte for byte, which is stricter than
// equal pixels: size, colours and encoding must agree too.
TEST(CommandForms, RenderGivesTheBytesOfASnapshotAfterLoadAndDraw) {
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(LAYERPLOT_SOURCE_DIR) / "examples")) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const fs::path folder = fresh_folder("snap_" + name);
        // The copy is alone in its folder, so the one Down in the script lands on it whatever the
        // example is called.
        fs::copy_file(entry.path(), folder / entry.path().filename());
        const std::string snapped = snapshot_after_load(folder, folder / "snapped.png");
        // A snapshot that was not taken reads as an empty string; stopping here tells that apart
        // from two pictures that differ.
        ASSERT_FALSE(snapped.empty());
        const FormRun run = run_form({"--render", entry.path().string(), (folder / "rendered.png").string()});
        ASSERT_EQ(run.exit_code, 0) << run.errors;
        EXPECT_TRUE(read_bytes(folder / "rendered.png") == snapped);
        fs::remove_all(folder);
        ++compared;
    }
    // Without the count, a loop over an empty directory would pass. A new example in the folder
    // means a new number here.
    EXPECT_EQ(compared, 13);
}

// The frames an interactive Animate shows, taken as each one is finished.
std::vector<std::vector<std::uint32_t>> shown_frames;

// Runs as the hook for each finished frame and copies the visible page as RGB values. Returning
// true lets the animation go on; the frames collect in shown_frames, which each test clears before
// it starts.
bool take_shown_frame(bool) {
    shown_frames.push_back(platform::visual_page_rgb());
    return true;
}

// Two independent routes to the same frames: the hook copies them from the screen while the menu's
// Animate runs, and --animate writes them to a GIF that is decoded again. They are then compared
// pixel by pixel.
TEST(CommandForms, AnimateHoldsEveryFrameThatAnimateShows) {
    shown_frames.clear();
    test_support::run_headless("key a\n", [] {
        shell::start_units();
        shell::open_graphics(ui::CLASS_VGA);
        // A failed ASSERT in here leaves only the lambda, not the test; the count of frames after
        // the run is what then stops it.
        ASSERT_TRUE(commands::load_graph_file(example("WAVE").string()));
        // Set after the load, so nothing shown before Animate can get into shown_frames. Only the
        // middle hook is given, as nothing is recorded.
        render::set_frame_hook({nullptr, take_shown_frame, nullptr});
        // Nothing inside leaves this loop. The key script is what ends it: once "key a" has been
        // used and the animation is over, run_headless takes control back.
        for (;;) {
            bool quit = false;
            shell::main_loop(quit);
        }
    });
    ASSERT_EQ(shown_frames.size(), 21u) << "WAVE animates in 21 frames";

    const fs::path folder = fresh_folder("animate");
    const FormRun run = run_form({"--animate", example("WAVE").string(), (folder / "wave.gif").string(), "--fps", "20"});
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    int w = 0, h = 0;
    std::vector<std::vector<std::uint32_t>> frames;
    std::vector<int> delays;
    std::string error;
    ASSERT_TRUE(platform::read_gif_frames((folder / "wave.gif").string(), w, h, frames, delays, error)) << error;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // An ASSERT, since the loop below uses one index for both lists.
    ASSERT_EQ(frames.size(), shown_frames.size());
    // EXPECT_TRUE on the comparison rather than EXPECT_EQ, which on a failure would print from two
    // lists of 640 * 480 = 307200 pixels.
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_TRUE(frames[i] == shown_frames[i]) << "frame " << i;
    // GIF delays count hundredths of a second: 20 frames a second give 100 / 20 = 5, the same for
    // all 21 frames.
    EXPECT_EQ(delays, std::vector<int>(21, 5));
    // Guards the comparison above, which 21 copies of one still picture could also pass.
    EXPECT_FALSE(frames.front() == frames.back()) << "the view and the wave move";

    // The last frame is the picture at t stop in the final view and zoom,
    // but for the lines that the turn's rounding moves by a pixel.
    auto final = std::make_unique<document::GraphDocument>();
    // 639 and 479 are the last column and row of the 640 x 480 screen the GIF was just checked
    // for.
    ASSERT_TRUE(files::read_graph_file(example("WAVE").string(), *final, 639, 479));
    final->view_matrix = final->final_view;
    final->view_zoom = final->final_zoom;
    // A still picture is drawn at t start, so moving the start to the stop gives the moment of the
    // last frame. The view and zoom are set to their final values for the same reason.
    final->t_start = final->t_stop;
    ASSERT_TRUE(files::write_graph_file((folder / "FINAL.VXF").string(), *final));
    ASSERT_EQ(run_form({"--render", (folder / "FINAL.VXF").string(), (folder / "final.png").string()}).exit_code, 0);
    std::vector<std::uint32_t> picture;
    ASSERT_TRUE(platform::read_png_rgb((folder / "final.png").string(), w, h, picture, error)) << error;
    // The top left pixel stands for the background, so drawn counts the pixels that belong to the
    // picture, and differing those that disagree with the last frame.
    int differing = 0, drawn = 0;
    for (std::size_t k = 0; k < picture.size(); ++k) {
        differing += picture[k] != frames.back()[k];
        drawn += picture[k] != picture[0];
    }
    EXPECT_GT(drawn, 5000);
    // Fewer than one in twenty of the drawn pixels may differ: with 8000 drawn the bound is 400,
    // so 399 pass and 400 fail. The check on drawn before it keeps a blank picture from counting
    // as a match.
    EXPECT_LT(differing, drawn / 20);
    fs::remove_all(folder);
}

// Every output row is a source row stretched to twice the width; together
// they run down the whole screen in order, so nothing is cut or turned over.
TEST(CommandForms, ScaleGivesTheWindowsPictureOfTheMode) {
    const fs::path folder = fresh_folder("scale");
    ASSERT_EQ(run_form({"--render", example("SPHERE").string(), (folder / "ega.png").string(), "EGA"}).exit_code, 0);
    // The display word is in small letters here and in capitals above, so both spellings are
    // covered. Scale 2 doubles the 640 columns to 1280, and 4:3 then asks for 960 rows in place of
    // 2 * 350 = 700.
    ASSERT_EQ(run_form({"--render", example("SPHERE").string(), (folder / "ega2.png").string(), "ega", "--scale", "2"})
                  .exit_code, 0);
    int sw = 0, sh = 0, w = 0, h = 0;
    std::vector<std::uint32_t> screen, scaled;
    std::string error;
    ASSERT_TRUE(platform::read_png_rgb((folder / "ega.png").string(), sw, sh, screen, error)) << error;
    ASSERT_TRUE(platform::read_png_rgb((folder / "ega2.png").string(), w, h, scaled, error)) << error;
    ASSERT_EQ(sw, 640);
    ASSERT_EQ(sh, 350);
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 960);
    // Moves only forward through the source rows. A repeated output row leaves it where it is, and
    // a new one advances it to the next source row that fits; a picture upside down would soon
    // find none.
    int source_row = 0;
    for (int y = 0; y < h; ++y) {
        auto stretched = [&](int row) {
            // Output columns 0 and 1 both come from source column 0, and 1278 and 1279 from column
            // 639, hence x / 2.
            for (int x = 0; x < w; ++x)
                if (scaled[y * w + x] != screen[row * sw + x / 2]) return false;
            return true;
        };
        while (source_row < sh && !stretched(source_row)) ++source_row;
        // Reaching sh means that no row from the last match onwards fits. The test must stop then,
        // as stretched would read beyond the screen for such a row.
        ASSERT_LT(source_row, sh) << "row " << y << " is no later source row";
    }
    // Holds only if the last source row differs from the one above it, because equal neighbours
    // leave source_row on the first of them. Keep that in mind when choosing another example.
    EXPECT_EQ(source_row, sh - 1);

    // With no display word both runs use the VGA screen, so scale 1 has to give the same pixels as
    // no scale at all.
    ASSERT_EQ(run_form({"--render", example("SPHERE").string(), (folder / "vga1.png").string(), "--scale", "1"})
                  .exit_code, 0);
    ASSERT_EQ(run_form({"--render", example("SPHERE").string(), (folder / "vga.png").string()}).exit_code, 0);
    std::vector<std::uint32_t> vga, vga1;
    ASSERT_TRUE(platform::read_png_rgb((folder / "vga.png").string(), w, h, vga, error)) << error;
    ASSERT_TRUE(platform::read_png_rgb((folder / "vga1.png").string(), w, h, vga1, error)) << error;
    EXPECT_TRUE(vga == vga1) << "a 640 x 480 screen is already 4:3";
    fs::remove_all(folder);
}

// Records the frame, then copies the page it was taken from. The answer of record_frame is passed
// on, so recording still decides whether the animation continues.
bool record_and_take_frame(bool animating) {
    const bool go_on = commands::record_frame(animating);
    shown_frames.push_back(platform::visual_page_rgb());
    return go_on;
}

// WAVE recorded by Animate with "Save to disk", the whole screen a frame in
// bands of at most 64 KB, then played into a GIF, then refused in another
// display class and cut short.
TEST(CommandForms, PlayGivesTheRecordedFramesExactly) {
    const fs::path folder = fresh_folder("play");
    shown_frames.clear();
    // The script is empty because draw_frames is called directly and no menu key is needed.
    test_support::run_headless("", [&] {
        shell::start_units();
        shell::open_graphics(ui::CLASS_VGA);
        ASSERT_TRUE(commands::load_graph_file(example("WAVE").string()));
        // Set after the load, which fills document::graph and could otherwise replace the flag.
        document::graph.save_frames_to_disk = true;
        // The name goes in without an extension; the recording is found as WAVE.ANM below.
        files::animation_file.animation_name = (folder / "WAVE").string();
        platform::set_image_limit(65536);
        render::set_frame_hook({commands::begin_recording, record_and_take_frame, commands::end_recording});
        render::draw_frames(true);
        // The limit outlasts this run, so it is put back for the tests that follow in the same
        // process.
        platform::set_image_limit(0);
    });
    ASSERT_EQ(shown_frames.size(), 21u);

    const std::string recorded = (folder / "WAVE.ANM").string();
    const FormRun run = run_form({"--play", recorded, (folder / "played.gif").string()});
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    int w = 0, h = 0;
    std::vector<std::vector<std::uint32_t>> frames;
    std::vector<int> delays;
    std::string error;
    ASSERT_TRUE(platform::read_gif_frames((folder / "played.gif").string(), w, h, frames, delays, error)) << error;
    ASSERT_EQ(frames.size(), shown_frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_TRUE(frames[i] == shown_frames[i]) << "frame " << i;

    const FormRun ega = run_form({"--play", recorded, (folder / "ega.gif").string(), "EGA"});
    EXPECT_EQ(ega.exit_code, 1);
    EXPECT_EQ(ega.errors, "layerplot: " + recorded + ": recorded in another display class; give the display word VGA\n");
    const std::string bytes = read_bytes(recorded);
    // Half the bytes of 21 frames end about ten and a half frames in, so ten are whole and the
    // eleventh is torn; the message expected below names frame 10.
    write_bytes(folder / "CUT.ANM", bytes.substr(0, bytes.size() / 2));
    const FormRun cut = run_form({"--play", (folder / "CUT.ANM").string(), (folder / "cut.gif").string()});
    EXPECT_EQ(cut.exit_code, 1);
    EXPECT_EQ(cut.errors, "layerplot: " + (folder / "CUT.ANM").string() + ": damaged after frame 10\n");
    EXPECT_FALSE(fs::exists(folder / "ega.gif"));
    // Ten good frames come before the damage, and still no shortened GIF may be left.
    EXPECT_FALSE(fs::exists(folder / "cut.gif"));
    fs::remove_all(folder);
}

struct Refusal {
    const char* name;
    std::vector<std::string> words;  // IN, OUT and DIR stand for the files of the row
    // nullptr marks the row whose reason in brackets is worded by the system; only the start of
    // its line is compared.
    const char* line;                // the one line expected, DIR standing for the folder
};

// The search starts again from the front after each replacement, so the folder's own path must not
// contain the letters DIR, or the loop would not end.
std::string with_folder(std::string text, const fs::path& folder) {
    for (std::size_t at; (at = text.find("DIR")) != std::string::npos;) text.replace(at, 3, folder.string());
    return text;
}

TEST(CommandForms, ARefusedRunIsOneLineExitOneAndWritesNothing) {
    const std::string wave = read_bytes(example("WAVE"));
    // The sizes lie one step outside a bound with the other number in range (319x200, 320x199,
    // 8193x480, 640X8193), so each bound is tested by itself. Likewise 16.01 is just too wide,
    // while 1.125 is within range and refused for its third decimal.
    const Refusal refusals[] = {
        {"no such file", {"--render", "DIR/none.VXF", "DIR/out.png"}, "layerplot: DIR/none.VXF: no such file\n"},
        {"empty file", {"--render", "DIR/empty.VXF", "DIR/out.png"},
         "layerplot: DIR/empty.VXF: cannot load the graph (missing, unreadable or damaged)\n"},
        {"damaged file", {"--animate", "DIR/cut.VXF", "DIR/out.png"},
         "layerplot: DIR/cut.VXF: cannot load the graph (missing, unreadable or damaged)\n"},
        {"a directory as output", {"--render", "DIR/wave.VXF", "DIR/sub"}, "layerplot: DIR/sub: cannot write (Is a directory)\n"},
        {"an output in a read-only place", {"--render", "DIR/wave.VXF", "/proc/out.png"}, nullptr},
        {"scale 0", {"--render", "DIR/wave.VXF", "DIR/out.png", "--scale", "0"},
         "layerplot: --scale 0: give a whole number from 1 to 8\n"},
        {"scale abc", {"--render", "DIR/wave.VXF", "DIR/out.png", "--scale", "abc"},
         "layerplot: --scale abc: give a whole number from 1 to 8\n"},
        {"fps without a number", {"--animate", "DIR/wave.VXF", "DIR/out.png", "--fps"},
         "layerplot: --fps: give a whole number from 1 to 100\n"},
        {"an unknown word", {"--render", "DIR/wave.VXF", "DIR/out.png", "SVGA"},
         "layerplot: SVGA: unknown word (display words: MCGALOW CGALOW CGAHIGH EGA VGA HERCULES)\n"},
        {"no output named", {"--render", "DIR/wave.VXF"}, "layerplot: --render: give GRAPH.VXF OUT.png|OUT.svg|OUT.pdf\n"},
        {"a width below 320", {"--render", "DIR/wave.VXF", "DIR/out.png", "--size", "319x200"},
         "layerplot: --size 319x200: give WIDTHxHEIGHT from 320x200 to 8192x8192\n"},
        {"a height below 200", {"--render", "DIR/wave.VXF", "DIR/out.svg", "--size", "320x199"},
         "layerplot: --size 320x199: give WIDTHxHEIGHT from 320x200 to 8192x8192\n"},
        {"a width beyond 8192", {"--render", "DIR/wave.VXF", "DIR/out.pdf", "--size", "8193x480"},
         "layerplot: --size 8193x480: give WIDTHxHEIGHT from 320x200 to 8192x8192\n"},
        {"a height beyond 8192", {"--render", "DIR/wave.VXF", "DIR/out.png", "--size", "640X8193"},
         "layerplot: --size 640X8193: give WIDTHxHEIGHT from 320x200 to 8192x8192\n"},
        {"a size of one number", {"--render", "DIR/wave.VXF", "DIR/out.png", "--size", "640"},
         "layerplot: --size 640: give WIDTHxHEIGHT from 320x200 to 8192x8192\n"},
        {"a size without its width", {"--render", "DIR/wave.VXF", "DIR/out.png", "--size", "x480"},
         "layerplot: --size x480: give WIDTHxHEIGHT from 320x200 to 8192x8192\n"},
        {"a size with more after it", {"--render", "DIR/wave.VXF", "DIR/out.png", "--size", "640x480x2"},
         "layerplot: --size 640x480x2: give WIDTHxHEIGHT from 320x200 to 8192x8192\n"},
        {"a size in pixels with a sign", {"--render", "DIR/wave.VXF", "DIR/out.png", "--size", "-640x480"},
         "layerplot: --size -640x480: give WIDTHxHEIGHT from 320x200 to 8192x8192\n"},
        {"size without a value", {"--render", "DIR/wave.VXF", "DIR/out.png", "--size"},
         "layerplot: --size: give WIDTHxHEIGHT from 320x200 to 8192x8192\n"},
        {"line width 0", {"--render", "DIR/wave.VXF", "DIR/out.svg", "--line-width", "0"},
         "layerplot: --line-width 0: give a width in pixels from 0.1 to 16\n"},
        {"line width beyond 16", {"--render", "DIR/wave.VXF", "DIR/out.svg", "--line-width", "16.01"},
         "layerplot: --line-width 16.01: give a width in pixels from 0.1 to 16\n"},
        {"line width of three decimals", {"--render", "DIR/wave.VXF", "DIR/out.svg", "--line-width", "1.125"},
         "layerplot: --line-width 1.125: give a width in pixels from 0.1 to 16\n"},
        {"line width ending in a point", {"--render", "DIR/wave.VXF", "DIR/out.svg", "--line-width", "2."},
         "layerplot: --line-width 2.: give a width in pixels from 0.1 to 16\n"},
        {"size for an animation", {"--animate", "DIR/wave.VXF", "DIR/out.png", "--size", "800x600"},
         "layerplot: --size, --paper and --line-width go with --render only\n"},
        {"paper for a playback", {"--play", "DIR/wave.VXF", "DIR/out.png", "--paper"},
         "layerplot: --size, --paper and --line-width go with --render only\n"},
        {"scale for an SVG", {"--render", "DIR/wave.VXF", "DIR/out.svg", "--scale", "2"},
         "layerplot: --scale: not for SVG, PDF or a picture with --size, --paper or --line-width (give --size)\n"},
        {"scale with a size", {"--render", "DIR/wave.VXF", "DIR/out.png", "--size", "800x600", "--scale", "2"},
         "layerplot: --scale: not for SVG, PDF or a picture with --size, --paper or --line-width (give --size)\n"},
        {"two forms", {"--render", "DIR/wave.VXF", "DIR/out.png", "--animate", "DIR/wave.VXF", "DIR/out.png"},
         "layerplot: --animate: give only one of --render, --animate, --play and --convert\n"},
        {"an option without a form", {"--scale", "2"}, "layerplot: give one of --render, --animate, --play and --convert\n"},
        {"a graph given to --play", {"--play", "DIR/wave.VXF", "DIR/out.png"},
         "layerplot: DIR/wave.VXF: not an animation file, or damaged at its start\n"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        const fs::path folder = fresh_folder("refused");
        write_bytes(folder / "wave.VXF", wave);
        write_bytes(folder / "empty.VXF", "");
        // One and a half records: the first is whole and the second breaks off, so the damage
        // shows only after a good start. The example must be longer than this, or substr would
        // return all of it.
        write_bytes(folder / "cut.VXF", wave.substr(0, files::GRAPH_RECORD_SIZE * 3 / 2));
        // An output that already exists with known contents shows that a refused run neither
        // empties nor replaces it, which a missing file could not show.
        write_bytes(folder / "out.png", "the picture of before");
        fs::create_directory(folder / "sub");
        std::vector<std::string> words;
        for (const std::string& word : r.words) words.push_back(with_folder(word, folder));

        const FormRun run = run_form(words);
        EXPECT_EQ(run.exit_code, 1);
        // The row without a line writes to /proc, where no file can be created even by a
        // privileged user, so it is refused whoever runs the tests.
        if (r.line != nullptr) EXPECT_EQ(run.errors, with_folder(r.line, folder));
        else EXPECT_TRUE(run.errors.rfind("layerplot: /proc/out.png: cannot write (", 0) == 0) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1);
        EXPECT_EQ(read_bytes(folder / "out.png"), "the picture of before");
        EXPECT_TRUE(fs::is_empty(folder / "sub"));
        // The five are wave.VXF, empty.VXF, cut.VXF, out.png and sub. A temporary file or a new
        // out.svg or out.pdf would make six.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 5) << "no file left behind";
        fs::remove_all(folder);
    }
}

// A picture that a message cut short or thinned is still written, its
// message the one line on standard error, and the exit code says it is not
// the whole graph: 3, against 0 for the same picture drawn whole.
struct Incomplete {
    const char* name;
    const char* form;
    const char* example;
    int x_values;        // 0: as the example has it
    bool solid;
    const char* heap;    // LAYERPLOT_HEAP, nullptr for the default
    const char* told;    // what every line on standard error starts with; nullptr: nothing
    int exit_code;
    // Rows that leave it out get 21. It is compared only for --animate, as a PNG has one picture.
    std::size_t frames = 21;  // of a GIF: every frame of WAVE, or the one a long row cut short
};

TEST(CommandForms, AnIncompletePictureIsWrittenWithExitThree) {
    // Each limit is met from both sides: 1000 points end with 0 and 1001 with 3, and the solid
    // picture ends with 0 on the default heap and 3 with "100". Running out of memory still leaves
    // all 21 frames of an animation, while the long row leaves one.
    const Incomplete cases[] = {
        {"a row of 1000 points", "--render", "WAVE", 1000, false, nullptr, nullptr, 0},
        {"a row of 1001 points", "--render", "WAVE", 1001, false, nullptr, "Error: Too complicated", 3},
        {"a solid picture in its memory", "--render", "SOLID", 0, true, nullptr, nullptr, 0},
        {"a solid picture out of memory", "--render", "SOLID", 0, true, "100", "Error: Picture too complicated.", 3},
        {"a solid animation out of memory", "--animate", "WAVE", 0, true, "100", "Error: Picture too complicated.", 3},
        {"an animation with a row of 1001 points", "--animate", "WAVE", 1001, false, nullptr,
         "Error: Too complicated (more than 1000 points in a row)", 3, 1},
    };
    for (const Incomplete& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = fresh_folder("incomplete");
        auto graph = std::make_unique<document::GraphDocument>();
        ASSERT_TRUE(files::read_graph_file(example(c.example).string(), *graph, 639, 479));
        if (c.x_values > 0) {  // a step the file keeps exactly in its three decimals
            graph->domain_subdivisions[0][document::AXIS_X] = static_cast<std::int16_t>(c.x_values);
            graph->domain_min[0][document::AXIS_X] = -2;
            graph->domain_step[0][document::AXIS_X] = Real(0.004);
            // The end follows from the start, step and count: 1000 values reach -2 + 0.004 * 999 =
            // 1.996 and 1001 reach exactly 2, so the range agrees with the number of points.
            graph->domain_max[0][document::AXIS_X] = Real(-2 + 0.004 * (c.x_values - 1));
        }
        graph->solid = c.solid;
        ASSERT_TRUE(files::write_graph_file((folder / "GRAPH.VXF").string(), *graph));
        // The std::string makes this a comparison of characters; two const char pointers would
        // compare addresses. The extension also decides below how the result is read back.
        const fs::path out = folder / (std::string("out") + (c.form == std::string("--render") ? ".png" : ".gif"));

        // Has to exist before the form runs, and lasts to the end of this round, so one row's heap
        // does not reach the next.
        const test_support::ScopedEnv heap("LAYERPLOT_HEAP", c.heap);
        const FormRun run = run_form({c.form, (folder / "GRAPH.VXF").string(), out.string()});
        EXPECT_EQ(run.exit_code, c.exit_code) << run.errors;
        if (c.told == nullptr) {
            EXPECT_EQ(run.errors, "");
        } else {
            // Without this, a run that told nothing would pass, as the loop below would have no
            // line to check.
            EXPECT_FALSE(run.errors.empty());
            std::istringstream lines(run.errors);
            // A message may come more than once, but a line that starts in any other way fails.
            for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind(c.told, 0), 0u) << line;
        }
        int w = 0, h = 0;
        std::vector<std::uint32_t> picture;
        std::vector<std::vector<std::uint32_t>> frames;
        std::vector<int> delays;
        std::string error;
        if (out.extension() == ".png") {
            ASSERT_TRUE(platform::read_png_rgb(out.string(), w, h, picture, error)) << error;
        } else {
            ASSERT_TRUE(platform::read_gif_frames(out.string(), w, h, frames, delays, error)) << error;
            EXPECT_EQ(frames.size(), c.frames);
            picture = frames.back();
        }
        EXPECT_GT(std::count_if(picture.begin(), picture.end(), [&](std::uint32_t p) { return p != picture[0]; }), 1000)
            << "something is drawn";
        // Just GRAPH.VXF and the output.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2) << "no file left behind";
        fs::remove_all(folder);
    }
}

}  // namespace
