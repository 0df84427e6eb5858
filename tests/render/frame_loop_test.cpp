/*
 * Draws whole pictures and animations and checks what comes of them: the counters left in
 * render::frame_loop, the pixels on the framebuffer pages, the beeps recorded and the status text.
 * A test writes its settings into document::graph, calls render::draw_frames or
 * render::draw_preview, and compares the result with a hand-worked number or with a second picture
 * drawn another way. Fixture tests get a freshly opened picture; the script tests open theirs
 * inside run_headless, where a script supplies the keys and waits. Graph, frame loop and
 * framebuffer are globals, so pages are copied before the next drawing and settings are put back
 * where no fixture does it.
 */
#include "render/frame_loop.h"

#include <gtest/gtest.h>

#include "platform/framebuffer.h"
#include "render/view.h"
#include "render_fixture.h"

namespace {

class FrameLoop : public render_test::Picture {
protected:
    void SetUp() override {
        // The base must run first: it resets the graph, which would undo the three settings below.
        // With axes, legend and time status off, the page shows little but the layer itself.
        render_test::Picture::SetUp();
        document::graph.axes_mode = 0;
        document::graph.show_legend = false;
        document::graph.show_time_status = false;
    }
};

// One run of draw_frames: the time settings going in and, in frames, the frames_drawn expected
// afterwards.
struct FrameCountCase {
    const char* what;
    bool animating;
    int frame_count;
    double t_start, t_stop;
    int frames;
};

// Draw ignores frame_count and walks t: 0 to 20000 by 10000 gives 0, 10000 and 20000, so 3
// pictures. Animate counts frames instead, and 0 counts as 1. A stop of one third has no exact
// binary value, yet the tenth frame must not be lost to rounding. With start equal to stop t does
// not advance, so the count has to end the loop.
const FrameCountCase FRAME_COUNTS[] = {
    {"Draw is one picture", false, 10, 0, 1, 1},
    {"Draw steps t by 10000", false, 10, 0, 20000, 3},
    {"Animate with 0 frames", true, 0, 0, 1, 1},
    {"Animate with 1 frame", true, 1, 0, 1, 1},
    {"Animate with 2 frames", true, 2, 0, 1, 2},
    {"Animate with 7 frames", true, 7, 0, 1, 7},
    {"Animate with 10 frames over a third", true, 10, 0, 1.0 / 3, 10},
    {"Animate with start equal to stop ends", true, 5, 2, 2, 5},
    {"Animate backwards in time draws nothing", true, 5, 1, 0, 0},
};

TEST_F(FrameLoop, DrawsTheFramesTheTimeSettingsAskFor) {
    auto& g = document::graph;
    for (const auto& c : FRAME_COUNTS) {
        g.frame_count = static_cast<std::int16_t>(c.frame_count);
        g.t_start = Real(c.t_start);
        g.t_stop = Real(c.t_stop);
        render::draw_frames(c.animating);
        EXPECT_EQ(render::frame_loop.frames_drawn, c.frames) << c.what;
        // The flag has to be down again after every case, including the one that draws no frame at
        // all.
        EXPECT_FALSE(render::frame_loop.animating) << c.what;
    }
}

// Start, final and revert view are three different turns and the two zooms differ, so a mix-up
// between them shows as a wrong element.
TEST_F(FrameLoop, TheViewAndZoomAreRestoredAfterwards) {
    auto& g = document::graph;
    render::mat_rotation(g.view_matrix, Real(0.4), 1, 2, 1);
    // view_working follows view_matrix only when refreshed, so it is brought up to date after the
    // matrix is written directly.
    render::refresh_view_working();
    g.view_zoom = 1.25;
    render::mat_rotation(render::view.revert_view, Real(0.1), 2, 3, 1);
    render::mat_rotation(g.final_view, Real(1.2), 1, 3, -1);
    g.final_zoom = 2;
    // Copies taken before any drawing; they stay the reference for all eight runs. The view is not
    // set again between runs, so even a small drift would be carried on and caught.
    const Matrix3 start = g.view_matrix, revert = render::view.revert_view;
    for (int frames : {1, 2, 3, 9}) {
        for (bool animating : {false, true}) {
            g.frame_count = static_cast<std::int16_t>(frames);
            render::draw_frames(animating);
            // Matrix3 counts rows and columns from 1. The comparison is exact: a view turned back
            // step by step would carry rounding errors and fail here, while a saved and restored
            // one passes.
            for (int r = 1; r <= 3; ++r)
                for (int c = 1; c <= 3; ++c) {
                    EXPECT_EQ(real_to_ld(g.view_matrix.at(r, c)), real_to_ld(start.at(r, c)));
                    EXPECT_EQ(real_to_ld(render::view.view_working.at(r, c)), real_to_ld(start.at(r, c)));
                    EXPECT_EQ(real_to_ld(render::view.revert_view.at(r, c)), real_to_ld(revert.at(r, c)));
                }
            EXPECT_EQ(real_to_ld(g.view_zoom), 1.25L) << frames;
        }
    }
}

// The step is the z range divided by the gaps between layers: -1 to 1 over 3 layers is 2 / 2 = 1,
// and 0 to 2 over 5 layers is 2 / 4 = 0.5. A single layer has no gap and gets the whole range, 4,
// instead of a division by zero.
TEST_F(FrameLoop, StaggerStepSpreadsTheCommonZRange) {
    struct Case {
        int layers;
        double zmin, zmax, step;
    };
    auto& g = document::graph;
    for (const Case& c : {Case{1, -2, 2, 4}, Case{2, -2, 2, 4}, Case{3, -1, 1, 1}, Case{5, 0, 2, 0.5}}) {
        g.layer_count = static_cast<std::int16_t>(c.layers);
        // Hidden layers still count for the step, and hiding them means the extra layers need no
        // formulas of their own.
        for (int L = 1; L <= c.layers; ++L) g.layers[L].shown = false;
        // Index 0 is the common domain and axis 3 is z.
        g.domain_min[0][3] = Real(c.zmin);
        g.domain_max[0][3] = Real(c.zmax);
        render::draw_frames(false);
        EXPECT_EQ(real_to_ld(render::frame_loop.stagger_step), c.step) << c.layers << " layers";
    }
}

// Returns a copy of the page being drawn on, so a later drawing cannot change a picture already
// taken.
std::vector<std::uint8_t> page_now() {
    const platform::Framebuffer& fb = platform::framebuffer();
    return fb.pages[fb.active_page];
}

// A turned view, so that solid cells cover one another.
void turn_the_view() {
    render::mat_rotation(document::graph.view_matrix, Real(0.7), 2, 3, 1);
    render::refresh_view_working();
}

TEST_F(FrameLoop, APreviewOfASolidGraphIsItsWireFrame) {
    auto& g = document::graph;
    turn_the_view();
    g.solid = false;
    render::draw_frames(false);
    const auto wire = page_now();
    g.solid = true;
    render::draw_frames(false);
    const auto solid = page_now();
    // Without this check the test would prove nothing: if the solid and wire pictures were alike,
    // the preview would match either way.
    ASSERT_NE(wire, solid) << "the cells must show in the solid picture";
    // solid is still on here, so a match with the wire page shows that the preview itself set it
    // aside.
    render::draw_preview(1);
    EXPECT_EQ(page_now(), wire);
    EXPECT_TRUE(g.solid) << "the setting comes back after the preview";
}

TEST_F(FrameLoop, AThinnedPreviewWalksEveryKthGridLine) {
    auto& g = document::graph;
    turn_the_view();
    for (int thin : {2, 3, 5}) {
        render::draw_preview(thin);
        const auto thinned = page_now();
        // The thinning lasts for one preview. Left at k, it would also thin the comparison
        // pictures drawn below.
        EXPECT_EQ(render::frame_loop.mesh_thin, 1) << thin;
        // the same picture as the graph whose grid steps are k times as long
        const Real xstep = g.domain_step[0][1], ystep = g.domain_step[0][2];
        // Stretching the steps gives the reference picture without any thinning: with k = 2, each
        // drawn line lies two original steps from the last.
        g.domain_step[0][1] = xstep * Real(thin);
        g.domain_step[0][2] = ystep * Real(thin);
        render::draw_frames(false);
        EXPECT_EQ(page_now(), thinned) << thin;
        g.domain_step[0][1] = xstep;
        g.domain_step[0][2] = ystep;
        // With the original steps back the picture must differ, which shows that the thinning
        // really left lines out.
        render::draw_frames(false);
        EXPECT_NE(page_now(), thinned) << thin;
    }
    render::draw_preview(0);
    render::draw_frames(false);
    const auto full = page_now();
    render::draw_preview(0);
    EXPECT_EQ(page_now(), full) << "a thinning below 1 draws every line";
}

}  // namespace

#include "platform/sound.h"
#include "support/headless_run.h"

namespace {

// A picture with holes everywhere draws nothing between its checks for a
// key; a script must still wait for the picture to end.
TEST(FrameLoopUnderScript, APictureIsNoIdleMomentEvenWhereItDrawsNothing) {
    // Set by the last statement of the callback, so it stays false if the script's end cuts the
    // run short. A picture taken for an idle moment would use up the wait and do just that.
    bool finished = false;
    const bool script_ended = test_support::run_headless("wait 1", [&] {
        render_test::open_graph();
        auto& layer = document::graph.layers[1];
        // Unusable code makes each point of the layer fail. Axes and legend are switched off as
        // well, since they would draw something.
        for (int k = 1; k <= 3; ++k) layer.expr[k].code.usable = false;
        document::graph.axes_mode = 0;
        document::graph.show_legend = false;
        render::draw_frames(false);
        finished = true;
    });
    EXPECT_TRUE(finished);
    EXPECT_FALSE(script_ended);
    // There is no fixture here to close the picture, so the test does it itself.
    render_test::close_picture();
}

}  // namespace

#include "platform/dos.h"
#include "render/time_status.h"

namespace {

TEST(TimeStatus, ShowsTAndTheFreeBytesWhileSaving) {
    render::frame_loop.t_current = 0.5;
    document::graph.save_frames_to_disk = false;
    EXPECT_EQ(render::time_status_text(), " t = 0.5");
    document::graph.save_frames_to_disk = true;
    const std::string text = render::time_status_text();
    const std::string tail = " on disk.  t = 0.5";
    // Guards the substr below: with a text shorter than the tail the unsigned subtraction would
    // wrap round and substr would throw. The byte count varies with the disk, so just the tail is
    // compared in full.
    ASSERT_GT(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The text has to begin with the number itself, without a leading blank.
    EXPECT_EQ(text.find_first_of("0123456789"), 0u) << text;
    // The flag is global and no fixture resets it after this test.
    document::graph.save_frames_to_disk = false;
}

// Free space that a 32-bit count cannot hold is shown in the unit that fits.
TEST(TimeStatus, FreeSpaceBeyondTwoGibibytesIsShownInAUnitThatFits) {
    struct Case {
        std::int64_t bytes;
        const char* text;
    };
    // Plain bytes are used up to 2147483647, the largest signed 32-bit value; one more becomes 2.1
    // GB, in units of 1000. The unit is chosen after rounding: 999949999999 is 999.9 GB, but
    // 999950000000 would round to 1000.0 GB and so becomes 1.0 TB.
    const Case cases[] = {
        {0, "0 Bytes on disk.  t = 0"},
        {2147483647, "2147483647 Bytes on disk.  t = 0"},
        {2147483648, "2.1 GB on disk.  t = 0"},
        {12345678901, "12.3 GB on disk.  t = 0"},
        {999949999999, "999.9 GB on disk.  t = 0"},
        {999950000000, "1.0 TB on disk.  t = 0"},
        {1000000000000, "1.0 TB on disk.  t = 0"},
        {4500000000000000, "4.5 PB on disk.  t = 0"},
    };
    render::frame_loop.t_current = 0;
    document::graph.save_frames_to_disk = true;
    for (const Case& c : cases) {
        // Sets the free space that the status text will find, so the result does not depend on the
        // real disk.
        platform::dos_report_disk_free(c.bytes);
        EXPECT_EQ(render::time_status_text(), c.text) << c.bytes;
    }
    platform::dos_unit_reset();
    document::graph.save_frames_to_disk = false;
}

}  // namespace

namespace {

// Copies the page on display, which in an animation need not be the page being drawn on.
std::vector<std::uint8_t> shown_page() {
    const auto& fb = platform::framebuffer();
    return fb.pages[fb.visual_page];
}

// The last frame of an animation shows the final view at the final zoom;
// a few pixels may differ where the stepped view rounds across a pixel edge.
TEST_F(FrameLoop, AnimateEndsOnTheFinalViewAndZoom) {
    auto& g = document::graph;
    g.axes_mode = 3;
    render::mat_rotation(g.final_view, Real(1.1), 1, 3, 1);
    // The final view combines two turns in different planes, so the way there is no simple turn
    // about one coordinate axis.
    Matrix3 turn;
    render::mat_rotation(turn, Real(0.7), 2, 3, -1);
    render::mat_multiply_into(turn, g.final_view);
    g.final_zoom = 1.5;
    for (int frames : {3, 5, 12}) {
        g.frame_count = static_cast<std::int16_t>(frames);
        render::draw_frames(true);
        EXPECT_EQ(render::frame_loop.frames_drawn, frames);
        // Copied before the still picture below is drawn over it.
        const auto animated = shown_page();
        const Matrix3 start = g.view_matrix;
        const Real start_zoom = g.view_zoom;
        // Draws the final view as a single picture, to serve as the reference for the last
        // animated frame. Start view and zoom are saved first and put back afterwards, so the next
        // frame count begins from the same place.
        g.view_matrix = g.final_view;
        g.view_zoom = g.final_zoom;
        render::draw_frames(false);
        const auto final_picture = shown_page();
        g.view_matrix = start;
        g.view_zoom = start_zoom;
        render::refresh_view_working();
        // lit counts the pixels of the reference that are not background. It keeps the test
        // honest, because two blank pages would agree perfectly.
        int differing = 0, lit = 0;
        for (std::size_t k = 0; k < animated.size(); ++k) {
            differing += animated[k] != final_picture[k];
            lit += final_picture[k] != 0;
        }
        EXPECT_GT(lit, 500);
        EXPECT_LT(differing, 20) << frames << " frames";
    }
}

}  // namespace

namespace {

// Counts the 440 Hz tones on record and passes over tones of other pitches. The count covers the
// record as a whole, so callers compare totals.
int beeps() {
    int n = 0;
    for (const auto& tone : platform::tone_record()) n += tone.hz == 440;
    return n;
}

// Each pause beeps and takes one key; there is none after the last frame.
TEST(FrameLoopUnderScript, PausesBetweenFramesButNotAfterTheLast) {
    // Three frames have two gaps, so two keys suffice. A pause after the last frame would find the
    // script used up and make waited true. paused starts at -1, which no count can be, in case the
    // callback is cut short.
    int paused = -1, frames = 0;
    const bool waited = test_support::run_headless("key a\nkey b", [&] {
        render_test::open_graph();
        document::graph.pause_between_frames = true;
        document::graph.frame_count = 3;
        render::draw_frames(true);
        frames = render::frame_loop.frames_drawn;
        // Counted before the single picture below, so that the same total afterwards shows it
        // added no beep.
        paused = beeps();
        render::draw_frames(false);  // a single picture does not pause
    });
    EXPECT_FALSE(waited) << "two keys for two pauses, none left waiting";
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(paused, 2);
    EXPECT_EQ(beeps(), 2);
    render_test::close_picture();
}

}  // namespace

namespace {

// What the hook functions saw and how they should answer. They take no context argument, so the
// tests reach them through the global calls, which is replaced before each run to start from zero.
struct HookCalls {
    int begins = 0, frames = 0, ends = 0;
    // Far more than the frames these tests draw, so by default the hook lets the drawing run on.
    int stop_after = 1000;  // frames after which after_frame says stop
    bool refuse_begin = false;
    bool animating_seen = false;
};
HookCalls calls;

bool hook_begin(bool animating) {
    ++calls.begins;
    calls.animating_seen = animating;
    return !calls.refuse_begin;
}
// The frame is counted before the comparison: with stop_after = 2 the first call gives 1 < 2 and
// goes on, the second gives 2 < 2 and stops. Two frames are then whole and counted.
bool hook_after_frame(bool) { return ++calls.frames < calls.stop_after; }
void hook_end(bool) { ++calls.ends; }

TEST_F(FrameLoop, TheFrameHookSeesEveryWholeFrameAndCanStop) {
    auto& g = document::graph;
    g.frame_count = 6;
    render::set_frame_hook({hook_begin, hook_after_frame, hook_end});

    calls = HookCalls{};
    render::draw_frames(true);
    EXPECT_EQ(calls.begins, 1);
    EXPECT_TRUE(calls.animating_seen);
    EXPECT_EQ(calls.frames, 6);
    EXPECT_EQ(calls.ends, 1);

    calls = HookCalls{};
    calls.stop_after = 2;
    render::draw_frames(true);
    EXPECT_EQ(calls.frames, 2);
    EXPECT_EQ(render::frame_loop.frames_drawn, 2);
    EXPECT_EQ(calls.ends, 1);

    calls = HookCalls{};
    // A refused begin draws no frame, yet the end function is still called once, so it must cope
    // with a begin that returned false.
    calls.refuse_begin = true;
    render::draw_frames(true);
    EXPECT_EQ(render::frame_loop.frames_drawn, 0);
    EXPECT_EQ(calls.frames, 0);
    EXPECT_EQ(calls.ends, 1);
}

// Pictures with nothing that listens for a key (every layer hidden) still
// stop between pictures: a key waiting stops Draw's walk over t after the
// first picture, and it is taken.
TEST_F(FrameLoop, AKeyBetweenPicturesStopsThemWhenNoLayerListens) {
    auto& g = document::graph;
    g.layers[1].shown = false;
    g.t_start = 0;
    g.t_stop = 50000;
    // The run without a key sets the measure: t = 0, 10000 and so on up to 50000 makes 6 pictures.
    render::draw_frames(false);
    EXPECT_EQ(render::frame_loop.frames_drawn, 6);
    // The key waits before drawing starts, but the first picture is still completed; the key is
    // looked for after it.
    platform::push_key(platform::KeyPress{'x', 45});
    render::draw_frames(false);
    EXPECT_EQ(render::frame_loop.frames_drawn, 1);
    EXPECT_FALSE(platform::key_buffered()) << "the key is taken";
}

// A single picture goes through the same three hook calls as an animation, with animating passed
// as false.
TEST_F(FrameLoop, ThePictureOfDrawAlsoPassesTheHook) {
    calls = HookCalls{};
    render::set_frame_hook({hook_begin, hook_after_frame, hook_end});
    render::draw_frames(false);
    EXPECT_EQ(calls.begins, 1);
    EXPECT_FALSE(calls.animating_seen);
    EXPECT_EQ(calls.frames, 1);
}

}  // namespace

#include "platform/graphics.h"
#include "platform/font8x8.h"
#include "support/open_screen.h"
#include "shell/program.h"
#include "support/program_run.h"

namespace {

// The characters of cells 8x8 cells from (x, y) drawn in ink, '?' for none.
std::string text_at(int x, int y, int cells, int ink) {
    // Reads text back from the screen by comparing each cell with the font, bit 7 of a row being
    // its leftmost pixel. A pixel in any colour but ink counts as background, so text in another
    // colour is not recognised.
    std::string text;
    for (int i = 0; i < cells; ++i) {
        char found = '?';
        // The search ends at the first glyph that matches. A drawn question mark leaves found
        // unchanged and so looks the same as no match.
        for (int c = 32; c < 127 && found == '?'; ++c) {
            const std::uint8_t* rows = platform::glyph_rows(static_cast<unsigned char>(c));
            bool same = true;
            for (int r = 0; r < 8 && same; ++r)
                for (int b = 0; b < 8 && same; ++b)
                    same = ((rows[r] >> (7 - b)) & 1) == (test_support::pixel(x + 8 * i + b, y + r) == ink ? 1 : 0);
            if (same) found = static_cast<char>(c);
        }
        text += found;
    }
    return text;
}

// The start-up title stays on the bottom line of every frame; the status of
// the last frame stands on the line above it, centred, in colour 1.
TEST(TimeStatus, AnAnimationShowsItAboveTheTitle) {
    const test_support::ProgramRun run = test_support::run_program("key a\nwait 2000\nkey Space\n");
    EXPECT_TRUE(run.script_ended);
    const std::string status = " t = 1";
    // Six characters are 48 pixels wide, so x = (639 - 48) / 2 = 295. The status starts at row 460
    // and ends at 467, three rows clear of the title, which starts at 471.
    const int x = (639 - 8 * static_cast<int>(status.size())) / 2;
    EXPECT_EQ(text_at(x, 479 - 8 - 3 - 8, static_cast<int>(status.size()), 1), status);
    const std::string title = shell::BANNER;
    const int title_x = (639 - 8 * static_cast<int>(title.size())) / 2;
    EXPECT_EQ(text_at(title_x, 479 - 8, static_cast<int>(title.size()), 1), title) << "the title is still there";
}

// A layer with no value anywhere on its domain is told below the picture,
// once; a layer with values, or a picture stopped by a key, tells nothing.
TEST(EmptyLayers, APictureWithoutAValueSaysSo) {
    struct Case {
        const char* what;
        std::string script;
        bool told;
    };
    // Nine Tabs lead to the field that takes the typed formula. The last case goes one field
    // further and presses Left there, which hides the layer.
    std::string tabs;
    for (int i = 0; i < 9; ++i) tabs += "key Tab\n";
    // Division by zero fails at each point, and -1-x^2 is at most -1, so its logarithm fails too.
    // One point with a value is enough to keep the message away, as with log(x).
    const Case cases[] = {
        {"x/0", "key y\n" + tabs + "text x/0\nkey Esc\nkey d\n", true},
        {"log(-1-x^2)", "key y\n" + tabs + "text log(-1-x^2)\nkey Esc\nkey d\n", true},
        {"x*y", "key y\n" + tabs + "text x*y\nkey Esc\nkey d\n", false},
        {"log(x) has values for x > 0", "key y\n" + tabs + "text log(x)\nkey Esc\nkey d\n", false},
        {"hidden", "key y\n" + tabs + "text x/0\nkey Tab\nkey Left\nkey Esc\nkey d\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test_support::ProgramRun run = test_support::run_program(c.script);
        EXPECT_TRUE(run.script_ended);
        const std::string text = "Layer 1 has no point with a value";
        const int x = (639 - 8 * static_cast<int>(text.size())) / 2;
        // Comparing the match with told checks both directions: the message must be there when
        // expected and absent otherwise.
        EXPECT_EQ(text_at(x, 479 - 2 * 8 - 3, static_cast<int>(text.size()), 1) == text, c.told)
            << "on the line above the title";
    }
}

}  // namespace
