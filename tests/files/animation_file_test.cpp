// The animation file: frames recorded in bands and read back by the tests'
// own reader, a full disk and an unwritable name while recording, playback
// frame by frame, its stop by a key or a click, other display classes and
// damaged files.
#include "files/animation_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "document/graph_document.h"
#include "commands/playback.h"
#include "commands/recording.h"
#include "files/anm_reader.h"
#include "files/graph_file.h"
#include "commands/ui_fixture.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/host.h"
#include "platform/snapshot.h"
#include "render/frame_loop.h"
#include "render/render_fixture.h"
#include "support/headless_run.h"
#include "support/open_screen.h"
#include "ui/message_box.h"

namespace {

namespace fs = std::filesystem;

// Checks recording and playback of animation files through the real frame loop on a headless
// screen. record() draws frames with hooks that store each one and keep a copy of the screen in
// captured; the tests then compare the file, read by a separate reader, or the playback with those
// copies. Scripts supply the keys and clicks, and message boxes are checked by comparing
// snapshots. Recording state, the heap budget and the disk limit are global, so the fixture resets
// its state around each test and gives each its own folder.
constexpr int VGA_BITS = 4;

// Screens seen right after each frame was stored.
std::vector<std::vector<std::uint8_t>> captured;

bool store_and_capture(bool animating) {
    const bool go_on = commands::record_frame(animating);
    // Taken after record_frame() returns and whatever it answered, so captured also grows for a
    // frame that could not be stored. The answer is passed on, which leaves the frame loop to act
    // as it would without the copy.
    captured.push_back(test_support::visual_page());
    return go_on;
}

// The pixels of the message box of the VGA screen in a snapshot.
std::vector<std::uint32_t> box_pixels(const std::string& png) {
    int w = 0, h = 0;
    std::vector<std::uint32_t> rgb, box;
    std::string error;
    EXPECT_TRUE(platform::read_png_rgb(png, w, h, rgb, error)) << error;
    // An unreadable snapshot has already failed the check above; returning here keeps the loop
    // from indexing an empty vector.
    if (rgb.empty()) return box;
    // Both ends are included: 241 columns by 65 rows. Pixels outside the box are left out because
    // the picture behind it differs between the runs compared.
    for (int y = 32; y <= 96; ++y)
        for (int x = 192; x <= 432; ++x) box.push_back(rgb[static_cast<std::size_t>(y) * w + x]);
    return box;
}

std::vector<std::uint32_t> expected_box(const std::string& line1, const std::string& line2, const fs::path& dir) {
    const std::string png = (dir / "expected_box.png").string();
    // The wanted picture is made by showing the same two lines with the same drawing code, so no
    // stored image has to be kept up to date.
    test_support::run_headless("snap " + png + "\nkey Space\n", [&] {
        test_support::open_screen();
        ui::error_box(line1, line2);
    });
    return box_pixels(png);
}

class AnimationFile : public ::testing::Test {
protected:
    fs::path dir;
    std::string start_dir;

    void SetUp() override {
        start_dir = platform::current_directory();
        // The folder name holds the Real of the build and the name of the test, so neither two
        // builds nor two tests share files.
        dir = fs::path(LAYERPLOT_BINARY_DIR) / "scratch" /
              ("anm_" + std::string(REAL_IS_48 ? "48_" : "87_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left; an old ANIMATE1.ANM would upset the file
        // lists and sizes the tests rely on.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The program names its files without a path, so they land in the scratch folder only if
        // it is the current directory.
        ASSERT_TRUE(platform::change_directory(dir.string()));
        files::reset_animation_file();
        captured.clear();
    }
    void TearDown() override {
        files::reset_animation_file();
        render::frame_loop_reset();
        // -1 lifts the limit on writes, and 0 in the next line the limit on images; either would
        // otherwise carry over into the next test.
        platform::dos_fail_writes_after(-1);
        platform::set_image_limit(0);
        // Leaves the scratch folder before it is removed, since some systems refuse to delete a
        // current directory.
        platform::change_directory(start_dir);
        test_support::reset_platform();
        platform::reset_graphics();
        fs::remove_all(dir);
    }

    // Records frames of the default graph (t on the status line, so the
    // frames differ) over the area given, with images up to image_limit
    // bytes (0: no limit); the script answers the boxes that come up.
    void record(int frames, std::size_t image_limit = 0, std::array<std::int16_t, 4> area = {0, 0, 639, 479},
                const std::string& script = "", std::int64_t writes_before_full = -1) {
        test_support::run_headless(script, [&] {
            // Counts bytes: after this many the disk behaves as full, and -1 means it does not
            // fill up.
            platform::dos_fail_writes_after(writes_before_full);
            test_support::open_screen();
            render_test::open_graph();
            platform::set_image_limit(image_limit);
            auto& g = document::graph;
            g.frame_area = area;
            g.frame_count = static_cast<std::int16_t>(frames);
            g.save_frames_to_disk = true;
            // The three hooks run at the start, after a frame and at the end. The middle one wraps
            // the program's own record_frame() to keep a copy of the screen.
            render::set_frame_hook({commands::begin_recording, store_and_capture, commands::end_recording});
            render::draw_frames(true);
        });
    }

    std::vector<anm_test::Frame> frames_in(const char* name, bool& whole) {
        return anm_test::read_frames(anm_test::file_bytes(dir / name), VGA_BITS, whole);
    }
};

struct BandCase {
    const char* what;
    std::size_t image_limit;  // 0: none
    // Left, top, right and bottom, both corners included. The small area is 200 by 100 pixels,
    // about 10000 bytes at 4 bits, and so needs no splitting; its left edge is not a multiple of
    // 8.
    std::array<std::int16_t, 4> area;
    std::vector<std::array<int, 3>> bands;  // top, bottom, continued
};

// 640 pixels at 4 bits are 320 bytes a row; a 64 KB block holds 204 rows,
// so 480 rows halve to 240 and 120, the 360 left to 180, and 180 fit.
const BandCase BAND_CASES[] = {
    {"a whole frame that fits is one chunk", 0, {0, 0, 639, 479}, {{0, 479, 0}}},
    {"a whole VGA frame in 64 KB blocks", 65536, {0, 0, 639, 479}, {{0, 119, 1}, {120, 299, 1}, {300, 479, 0}}},
    {"a small area under the limit", 65536, {101, 50, 300, 149}, {{50, 149, 0}}},
};

TEST_F(AnimationFile, FramesAreStoredAsBandsOfTheScreenImage) {
    for (const BandCase& c : BAND_CASES) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, so the screens of the previous case have to be
        // dropped here.
        captured.clear();
        record(3, c.image_limit, c.area);
        EXPECT_FALSE(files::animation_file.file_open);
        bool whole = false;
        const auto frames = frames_in("ANIMATE1.ANM", whole);
        EXPECT_TRUE(whole);
        ASSERT_EQ(frames.size(), 3u);
        ASSERT_EQ(captured.size(), 3u);
        // If the frames were all alike, a file holding one frame three times would pass the
        // comparisons below.
        EXPECT_NE(captured[0], captured[2]) << "t on the status line changes the frames";
        for (std::size_t f = 0; f < frames.size(); ++f) {
            ASSERT_EQ(frames[f].size(), c.bands.size());
            for (std::size_t k = 0; k < c.bands.size(); ++k) {
                const anm_test::Chunk& chunk = frames[f][k];
                EXPECT_EQ(chunk.left, c.area[0]);
                EXPECT_EQ(chunk.right, c.area[2]);
                EXPECT_EQ(chunk.top, c.bands[k][0]);
                EXPECT_EQ(chunk.bottom, c.bands[k][1]);
                EXPECT_EQ(chunk.continued, c.bands[k][2]);
                EXPECT_EQ(chunk.display_class, 3);
                // The bytes wanted are packed from the pixels of the captured screen by the tests'
                // own code, so a fault shared by the program's writer and reader would still show.
                EXPECT_EQ(chunk.image, anm_test::pack(captured[f], 640, chunk.left, chunk.top, chunk.right,
                                                      chunk.bottom, VGA_BITS));
            }
        }
    }
}

// A frame that cannot be stored leaves whole frames only; the animation goes on.
TEST_F(AnimationFile, AFullDiskStopsTheRecordingButNotTheAnimation) {
    // Three headers of 10 bytes, one band of 120 rows (120 * 320 + 4 = 38404) and two of 180 rows
    // (57604 each): 153642 bytes in all.
    const std::int64_t frame_bytes = 3 * 10 + 38404 + 2 * 57604;
    // The disk fills in the second band of the second frame.
    const std::string png = (dir / "box.png").string();
    // Of the 50000 bytes left after the first frame, the first band of the second takes 38414. The
    // remaining 11586 are too few for the next band of 57614.
    record(4, 65536, {0, 0, 639, 479}, "snap " + png + "\nkey Space\n", frame_bytes + 50000);
    EXPECT_EQ(box_pixels(png), expected_box("Error: Unable to store", "frame in disk file.", dir));
    // All four frames are drawn although only the first is in the file.
    EXPECT_EQ(render::frame_loop.frames_drawn, 4);
    EXPECT_FALSE(commands::recording_state.recording);
    EXPECT_FALSE(files::animation_file.file_open);
    bool whole = false;
    EXPECT_EQ(frames_in("ANIMATE1.ANM", whole).size(), 1u);
    EXPECT_TRUE(whole);
    // The band of the second frame that did fit has been cut off again; left in place, it would
    // announce a continuation that does not follow.
    EXPECT_EQ(fs::file_size(dir / "ANIMATE1.ANM"), static_cast<std::uintmax_t>(frame_bytes));
}

TEST_F(AnimationFile, AFrameStoppedByAKeyIsNotStored) {
    record(3, 0, {0, 0, 639, 479}, "key! x\n");
    // The interrupted frame still counts as drawn, but the hook that stores frames was not called
    // for it.
    EXPECT_EQ(render::frame_loop.frames_drawn, 1);
    EXPECT_TRUE(captured.empty());
    EXPECT_FALSE(files::animation_file.file_open);
    // The file is created before the first frame is drawn, so it exists and is empty.
    EXPECT_EQ(fs::file_size(dir / "ANIMATE1.ANM"), 0u);
}

TEST_F(AnimationFile, TooLittleMemoryForABandStoresNothingOfTheFrame) {
    // Starts as true because a failed ASSERT only leaves the lambda; the check after the run then
    // fails too instead of passing by luck.
    bool stored = true;
    test_support::run_headless("key Space\n", [&] {
        test_support::open_screen();
        platform::set_image_limit(65536);
        document::graph.frame_area = {0, 0, 639, 479};
        ASSERT_TRUE(files::open_animation());
        // The largest band needs 57604 bytes and 100 to spare.
        platform::set_heap_budget(platform::heap_in_use() + 57604 + 100);
        stored = files::store_frame();
    });
    EXPECT_FALSE(stored);
    EXPECT_FALSE(files::animation_file.file_open);
    // The smaller first band must not stay in the file either: a reader would take it for the
    // start of a frame.
    EXPECT_EQ(fs::file_size(dir / "ANIMATE1.ANM"), 0u);
}

TEST_F(AnimationFile, ANameThatCannotBeCreatedStopsTheAnimationAtOnce) {
    // The folder does not exist in the fresh scratch directory, so creating the file has to fail.
    files::animation_file.animation_name = "no_such_folder/FILM";
    const std::string png = (dir / "box.png").string();
    record(3, 0, {0, 0, 639, 479}, "snap " + png + "\nkey Space\n");
    EXPECT_EQ(box_pixels(png), expected_box("Error: Unable to", "open disk file.", dir));
    // Unlike a full disk, which lets the animation go on, a file that cannot be created ends it
    // before the first frame.
    EXPECT_EQ(render::frame_loop.frames_drawn, 0);
    EXPECT_FALSE(commands::recording_state.recording);
    EXPECT_TRUE(captured.empty());
}

TEST_F(AnimationFile, NothingIsRecordedWithoutSaveToDiskOrWhenDrawing) {
    test_support::run_headless("", [&] {
        render_test::open_graph();
        render::set_frame_hook({commands::begin_recording, commands::record_frame, commands::end_recording});
        // Each of the two conditions is missing once: first the animation runs without saving,
        // then saving is on but the graph is only drawn. Neither may create a file.
        document::graph.save_frames_to_disk = false;
        render::draw_frames(true);
        document::graph.save_frames_to_disk = true;
        render::draw_frames(false);
    });
    EXPECT_FALSE(fs::exists(dir / "ANIMATE1.ANM"));
}

// Reading back frame by frame puts each recorded screen back exactly.
TEST_F(AnimationFile, EachFrameReadBackIsTheRecordedScreen) {
    // The image limit splits each frame into three bands, so reading one back has to join several
    // chunks.
    record(3, 65536);
    // Wipes the last recorded frame, so that what is compared below can only come from the file.
    platform::cleardevice();
    platform::DosFile file;
    ASSERT_TRUE(platform::file_open(file, "ANIMATE1.ANM", platform::FileMode::read, 1));
    files::ChunkHeader last;
    for (const auto& screen : captured) {
        EXPECT_EQ(files::show_next_frame(file, last), files::FrameRead::Shown);
        EXPECT_EQ(test_support::visual_page(), screen);
    }
    // The header handed back is that of the last chunk read, here the band of rows 300 to 479.
    EXPECT_EQ(last.top, 300);
    // Running out of data at a frame boundary is a normal end.
    EXPECT_EQ(files::show_next_frame(file, last), files::FrameRead::End);
    platform::file_close(file);
}

// "Playback" from the chooser, stopped by the user at the first look: the
// list is [PATH...] then ANIMATE1.
struct PlaybackRun {
    bool returned = false;
    int shown = 0;
    std::vector<std::uint8_t> page0, page1;
};

PlaybackRun play(const std::string& script, bool page_flipping = false) {
    PlaybackRun r;
    // run_headless() tells whether the script cut the run short; its negation is taken to mean
    // that play_animation() came back by itself.
    r.returned = !test_support::run_headless(script, [&] {
        test_support::open_screen();
        commands::play_animation(page_flipping);
    });
    r.shown = commands::playback_state.frames_shown;
    r.page0 = platform::framebuffer().pages[0];
    r.page1 = platform::framebuffer().pages[1];
    return r;
}

TEST_F(AnimationFile, PlaybackStopsOnAKeyOrAClickAndRepeatsUntilThen) {
    record(3);
    const auto frames = captured;
    for (const char* stop : {"key! x", "click! 100 100"}) {
        SCOPED_TRACE(stop);
        const PlaybackRun r = play(std::string("key Down\nkey Enter\n") + stop + "\n");
        EXPECT_TRUE(r.returned);
        // The stop is seen after the first frame, which is complete on the screen by then.
        EXPECT_EQ(r.shown, 1);
        EXPECT_EQ(r.page0, frames[0]);
        EXPECT_EQ(files::animation_file.animation_name, "ANIMATE1");
        EXPECT_FALSE(files::animation_file.file_open);
    }
    // Without a stop the passes go on from the start of the file.
    test_support::start_headless_polling();
    test_support::open_screen();
    // play_pass() adds to this count and does not restart it, which is why the second pass must
    // end at 6.
    commands::playback_state.frames_shown = 0;
    const std::uint64_t start_ms = platform::clock_ms();
    for (int pass = 1; pass <= 2; ++pass) {
        EXPECT_FALSE(commands::play_pass(false));
        EXPECT_EQ(commands::playback_state.frames_shown, 3 * pass);
        // A pass ends with the last frame still on the screen.
        EXPECT_EQ(test_support::visual_page(), frames[2]);
    }
    // At most 30 frames a second (virtual time): five gaps of 33 ms at least.
    if (platform::environment_settings().fps == 30) {
        // Two passes of three frames have five gaps, so at least 165 ms. The check is skipped when
        // the environment sets another frame rate.
        EXPECT_GE(platform::clock_ms() - start_ms, 5u * 33);
    }
}

// With page flipping each frame goes to the hidden page and is shown whole.
TEST_F(AnimationFile, PageFlippingDrawsOnTheHiddenPage) {
    record(2);
    const auto frames = captured;
    const PlaybackRun r = play("key Down\nkey Enter\nkey! x\n", true);
    EXPECT_EQ(r.shown, 1);
    // Page 0 is the one shown at the start, so the first frame is built on page 1.
    EXPECT_EQ(r.page1, frames[0]);
    // After playback both pages are back at 0; otherwise later drawing would go to a page nobody
    // sees.
    EXPECT_EQ(platform::framebuffer().active_page, 0);
    EXPECT_EQ(platform::framebuffer().visual_page, 0);
}

TEST_F(AnimationFile, AFileOfAnotherDisplayClassIsRefused) {
    record(1, 0, {0, 0, 639, 199});
    test_support::run_headless("", [&] {
        // The class written to a chunk is that of the screen open at the time: CGA here, whereas
        // play() opens the default screen.
        test_support::open_screen(platform::CGA, platform::CGAHi);
        document::graph.frame_area = {0, 0, 639, 199};
        ASSERT_TRUE(files::open_animation());
        ASSERT_TRUE(files::store_frame());
        files::close_animation();
    });
    const std::string png = (dir / "box.png").string();
    const PlaybackRun r = play("key Down\nkey Enter\nsnap " + png + "\nkey Space\n");
    EXPECT_TRUE(r.returned);
    // The class is checked before anything is drawn, so not even one frame counts as shown.
    EXPECT_EQ(r.shown, 0);
    EXPECT_EQ(box_pixels(png), expected_box("Error: ", "Incompatable graphics mode", dir));
    // From the menu, the box is answered and the bar is back (its left edge at x 518).
    const auto screen = render_test::run_program("key p\nkey Down\nkey Enter\nkey Space\n");
    EXPECT_EQ(commands::playback_state.frames_shown, 0);
    // Row 70, column 518: a pixel on the left edge of the menu bar in colour 1, which shows that
    // the menu was drawn again.
    EXPECT_EQ(screen[70 * 640 + 518], 1);
}

int refused_allocations = 0;
// Installed as the heap error handler, so that a request over the budget is counted even if the
// caller copes with it.
void count_refusal() { ++refused_allocations; }

// Damaged files end playback without a message and without an allocation
// beyond one screen image.
TEST_F(AnimationFile, DamagedFilesEndPlaybackCleanly) {
    // Builds a chunk header byte by byte, without the program's encoder, so that impossible values
    // can be written. Words go low byte first: 644 becomes 0x84 0x02 and -32000 becomes 0x00 0x83.
    auto header = [](int l, int t, int r, int b, int cls, int cont) {
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(l & 255), static_cast<std::uint8_t>(l >> 8 & 255),
                                         static_cast<std::uint8_t>(t & 255), static_cast<std::uint8_t>(t >> 8 & 255),
                                         static_cast<std::uint8_t>(r & 255), static_cast<std::uint8_t>(r >> 8 & 255),
                                         static_cast<std::uint8_t>(b & 255), static_cast<std::uint8_t>(b >> 8 & 255),
                                         static_cast<std::uint8_t>(cls), static_cast<std::uint8_t>(cont)};
    };
    auto with_image = [](std::vector<std::uint8_t> h, std::size_t n, std::uint8_t w0 = 9, std::uint8_t h0 = 9) {
        std::vector<std::uint8_t> block(n, 0x5A);
        // The image starts with its own width and height, each less one, as two words: 9 and 9 for
        // ten by ten pixels. n must be at least 4 for these bytes to exist.
        block[0] = w0, block[1] = 0, block[2] = h0, block[3] = 0;
        h.insert(h.end(), block.begin(), block.end());
        return h;
    };
    std::mt19937 random(13);
    std::vector<std::uint8_t> noise(5000);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    noise[8] = 3;  // the class of the screen, so the bytes are read as a frame
    struct Damage {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const std::size_t ten_by_ten = anm_test::block_bytes(0, 0, 9, 9, VGA_BITS);
    const Damage cases[] = {
        {"empty", {}},
        {"a header only", header(0, 0, 9, 9, 3, 0)},
        {"a header cut short", {1, 0, 2}},
        {"a rectangle off the screen", with_image(header(635, 0, 644, 9, 3, 0), ten_by_ten)},
        {"a huge rectangle", with_image(header(-32000, -32000, 32000, 32000, 3, 0), ten_by_ten)},
        {"corners the wrong way round", with_image(header(9, 9, 0, 0, 3, 0), ten_by_ten)},
        {"an image cut short", with_image(header(0, 0, 9, 9, 3, 0), ten_by_ten - 1)},
        {"an image whose own size is larger", with_image(header(0, 0, 9, 9, 3, 0), ten_by_ten, 200, 200)},
        {"a continued chunk that never comes", with_image(header(0, 0, 9, 9, 3, 1), ten_by_ten)},
        {"random bytes", noise},
    };
    // The 4 size bytes and 480 rows of 320 bytes: 153604. A rectangle from -32000 to 32000 is
    // 64001 pixels a side, and allocating for it before checking the corners would go far over
    // this.
    const std::int64_t screen_image = 4 + 320 * 480;
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        anm_test::write_bytes(dir / "BAD.ANM", c.bytes);
        refused_allocations = 0;
        // The cases share one folder, so a snapshot left by an earlier case would make this one
        // fail as well.
        fs::remove(dir / "waited.png");
        PlaybackRun r;
        // A snapshot is taken only if the program waits for the user, as a box does.
        r.returned = !test_support::run_headless("key Down\nkey Enter\nsnap " + (dir / "waited.png").string() + "\n", [&] {
            test_support::open_screen();
            // Leaves room for one full screen image and 200 bytes more; the budget is set after
            // the screen is open, so the memory that uses is not counted against it.
            platform::set_heap_budget(platform::heap_in_use() + screen_image + 200);
            platform::set_heap_error_handler(count_refusal);
            const auto held = platform::heap_in_use();
            commands::play_animation(false);
            // Whatever the point where the file breaks off, the memory taken for a chunk must have
            // been given back.
            EXPECT_EQ(platform::heap_in_use(), held);
        });
        EXPECT_TRUE(r.returned);
        EXPECT_FALSE(fs::exists(dir / "waited.png")) << "a message was shown";
        EXPECT_EQ(refused_allocations, 0);
        EXPECT_FALSE(files::animation_file.file_open);
        EXPECT_EQ(files::animation_file.animation_name, "BAD");
    }
}

// From the menu: a graph with "Save to disk" loaded, A with both corners
// kept records every frame; P plays the file until a key.
TEST_F(AnimationFile, RecordedWithAAndPlayedBackWithP) {
    document::graph = document::GraphDocument{};
    document::reset_graph();
    document::graph.save_frames_to_disk = true;
    document::graph.frame_count = 3;
    ASSERT_TRUE(files::write_graph_file("REC.VXF", document::graph));
    // Key scripts for the menu: the first picks the graph file just written from the list, the
    // second starts the animation and accepts the two corners offered.
    const std::string load = "key l\nkey Down\nkey Enter\n";
    const std::string animate = "key a\nkey Enter\nkey Enter\n";
    const auto recorded = render_test::run_program(load + animate);
    EXPECT_EQ(render::frame_loop.frames_drawn, 3);
    bool whole = false;
    const auto frames = frames_in("ANIMATE1.ANM", whole);
    EXPECT_TRUE(whole);
    ASSERT_EQ(frames.size(), 3u);
    for (const auto& frame : frames) {
        // No image limit is set in this test, so a frame is one chunk covering the whole screen.
        ASSERT_EQ(frame.size(), 1u);
        EXPECT_EQ(frame[0].left + frame[0].top, 0);
        // Checks both numbers at once: 639 * 1000 + 479 = 639479.
        EXPECT_EQ(frame[0].right * 1000 + frame[0].bottom, 639479);
    }
    // The menu is back on the screen when the program ends, so the frame can only be compared with
    // the part of the picture outside it.
    const auto last = anm_test::unpack_screen(frames[2][0].image, 640, 480);
    EXPECT_TRUE(render_test::same_outside_menu(last, recorded)) << "the last frame stays on the screen";

    const auto played = render_test::run_program("key p\nkey Down\nkey Enter\nkey! x\n");
    EXPECT_EQ(commands::playback_state.frames_shown, 1);
    EXPECT_TRUE(render_test::same_outside_menu(anm_test::unpack_screen(frames[0][0].image, 640, 480), played));
    // Shows that playback really stopped at the first frame, and that the comparison outside the
    // menu can tell two frames apart.
    EXPECT_FALSE(render_test::same_outside_menu(last, played));
}

TEST_F(AnimationFile, ChunkHeadersAreLittleEndianWordsThenTwoBytes) {
    // One field is negative and three need both bytes, so a lost sign or swapped bytes would show:
    // -2 is FE FF, 300 is 2C 01, 639 is 7F 02 and 479 is DF 01.
    const files::ChunkHeader h{-2, 300, 639, 479, 3, 1};
    const files::ChunkBytes expected = {0xFE, 0xFF, 0x2C, 0x01, 0x7F, 0x02, 0xDF, 0x01, 3, 1};
    EXPECT_EQ(files::encode_chunk_header(h), expected);
    const files::ChunkHeader back = files::decode_chunk_header(expected);
    // The word has to be read as signed; taken as unsigned it would come back as 65534.
    EXPECT_EQ(back.left, -2);
    EXPECT_EQ(back.bottom, 479);
    EXPECT_EQ(back.continued, 1);
}

}  // namespace
