// Host settings from the environment, frame pacing in virtual time, tones
// and the close request.
#include "platform/host.h"

#include <gtest/gtest.h>

#include "platform/host_backend.h"
#include "platform/sound.h"
#include "support/headless_run.h"
#include "support/scoped_env.h"

namespace {

// Each row sets the three variables and reads them back through environment_settings, with nullptr
// for an unset one. A value that does not parse or fit falls back to its own default and leaves
// the other two alone: heap "12x" gives the standard budget rather than 12, fps "-4" gives 30, and
// backend "other" gives sdl while its fps of 60 still counts. Zero is a valid fps, so "0" must
// come back as 0 and not as the default.
TEST(HostSettings, ReadFromTheEnvironment) {
    struct Case {
        const char* backend;
        const char* heap;
        const char* fps;
        platform::BackendKind kind;
        std::int64_t heap_bytes;
        int frames;
    };
    const std::int64_t standard_heap = 256LL * 1024 * 1024;
    test_support::ScopedEnv backend("LAYERPLOT_BACKEND", nullptr), heap("LAYERPLOT_HEAP", nullptr),
        fps("LAYERPLOT_FPS", nullptr);
    for (Case c : {Case{nullptr, nullptr, nullptr, platform::BackendKind::sdl, standard_heap, 30},
                   Case{"headless", "1000", "0", platform::BackendKind::headless, 1000, 0},
                   Case{"sdl", "12x", "-4", platform::BackendKind::sdl, standard_heap, 30},
                   Case{"other", "", "60", platform::BackendKind::sdl, standard_heap, 60}}) {
        backend.set(c.backend);
        heap.set(c.heap);
        fps.set(c.fps);
        platform::HostSettings s = platform::environment_settings();
        EXPECT_EQ(s.backend, c.kind) << (c.backend ? c.backend : "unset");
        EXPECT_EQ(s.heap_bytes, c.heap_bytes) << (c.heap ? c.heap : "unset");
        EXPECT_EQ(s.fps, c.frames) << (c.fps ? c.fps : "unset");
    }
}

TEST(Host, FramesArePacedInVirtualTime) {
    test_support::run_headless("", [] {
        std::uint64_t start = platform::clock_ms();
        platform::pace_frame();  // the first frame is not held back
        EXPECT_EQ(platform::clock_ms(), start);
        platform::pace_frame();
        // At the default 30 frames a second one frame lasts 1000 / 30 = 33 whole milliseconds, and
        // the virtual clock moves by exactly that.
        EXPECT_EQ(platform::clock_ms(), start + 33);
        platform::host_sleep_ms(50);  // a slow frame is not held back either
        platform::pace_frame();
        // The sleep took the clock from 33 to 83, past the 66 at which the third frame was due, so
        // pacing adds nothing.
        EXPECT_EQ(platform::clock_ms(), start + 83);
    });
    test_support::reset_platform();
}

TEST(Host, BeepIsRecordedInVirtualTime) {
    test_support::run_headless("", [] {
        platform::sound(440);
        platform::delay(300);
        platform::nosound();
        platform::sound(1000);
        platform::delay(20);
        platform::sound(0);
        // Both nosound() and sound(0) end a tone, and neither leaves an entry of its own. A failed
        // ASSERT here returns from the lambda only, so the indexing below is skipped and the reset
        // after the run still happens.
        ASSERT_EQ(platform::tone_record().size(), 2u);
        EXPECT_EQ(platform::tone_record()[0].hz, 440);
        EXPECT_EQ(platform::tone_record()[0].duration_ms, 300);
        EXPECT_EQ(platform::tone_record()[1].hz, 1000);
        EXPECT_EQ(platform::tone_record()[1].duration_ms, 20);
        platform::clear_tone_record();
        EXPECT_TRUE(platform::tone_record().empty());
    });
    test_support::reset_platform();
}

TEST(Host, CloseRequestIsReadOnce) {
    test_support::reset_platform();
    EXPECT_FALSE(platform::close_requested());
    platform::request_close();
    EXPECT_TRUE(platform::close_requested());
    // Reading the request clears it, so a caller that drops the answer loses the request.
    EXPECT_FALSE(platform::close_requested());
}

// A script gives its input at the polls it always did: every stop check looks.
TEST(Host, EveryStopCheckLooksHeadless) {
    test_support::run_headless("", [] {
        for (int i = 0; i < 1000; ++i) ASSERT_TRUE(platform::stop_check_due()) << i;
    });
    test_support::reset_platform();
}

// In the window a burst of stop checks looks at most once a millisecond of
// the host's clock, and a check soon after a pause looks again.
TEST(Host, WindowStopChecksLookAtMostOnceAMillisecond) {
    test_support::reset_platform();
    // With the variable unset the default backend, sdl, is chosen even when the tests themselves
    // run with another one named in the environment.
    test_support::ScopedEnv backend("LAYERPLOT_BACKEND", nullptr);
    std::string error;
    ASSERT_TRUE(platform::host_start(error)) << error;
    ASSERT_EQ(platform::host_backend(), platform::BackendKind::sdl);
    const std::uint64_t start = platform::clock_ms();
    int looks = 0;
    for (int i = 0; i < 200000; ++i) looks += platform::stop_check_due() ? 1 : 0;
    const std::uint64_t elapsed = platform::clock_ms() - start;
    // A burst that starts at 100 and ends at 105 touches six clock values, so elapsed + 1 = 6
    // looks are allowed.
    EXPECT_LE(looks, static_cast<int>(elapsed) + 1);
    EXPECT_LT(looks, 200000 / 4 + 1);
    for (int round = 0; round < 3; ++round) {
        platform::host_sleep_ms(2);
        int calls = 0;
        while (!platform::stop_check_due() && calls < 100) ++calls;
        // Counts the checks turned down after the pause: up to three may be, the fourth has to
        // look. The cap of 100 ends the loop if none ever does.
        EXPECT_LT(calls, 4) << "round " << round;
    }
    test_support::reset_platform();
}

// The handler takes no arguments and returns nothing, so it reports through this counter, which
// the test sets back to 0 first.
int exits = 0;
void count_exit() { ++exits; }

TEST(Host, ExitHandlerRunsWhenAsked) {
    test_support::reset_platform();
    exits = 0;
    platform::run_exit_handler();  // none installed: nothing happens
    platform::set_exit_handler(count_exit);
    platform::run_exit_handler();
    EXPECT_EQ(exits, 1);
    test_support::reset_platform();
}

}  // namespace
