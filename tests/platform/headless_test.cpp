// The headless backend driven from a script: keys, text, clicks, waits and
// snapshots, acted on only when the program says it waits for the user (a
// blocking read, or host_await_input); key! while it is busy.
#include <gtest/gtest.h>

#include <vector>

#include "platform/framebuffer.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/snapshot.h"
#include "support/headless_run.h"
#include "support/scratch_dir.h"

namespace {

using platform::KeyPress;

// A tiny screen: 4 x 2 pixels with a known palette.
void small_screen() {
    platform::Framebuffer& fb = platform::framebuffer();
    fb.width = 4;
    fb.height = 2;
    fb.pages[0].assign(8, 0);
    fb.pages[1].assign(8, 0);
    fb.visual_page = 0;
    fb.active_page = 0;
    fb.palette_rgb = {};
    fb.palette_rgb[0] = 0x000000;
    fb.palette_rgb[1] = 0x00AAAA;
    fb.palette_rgb[2] = 0xAA00AA;
    fb.palette_rgb[3] = 0xAAAAAA;
    fb.open = true;
}

// Something drawn on the visual page.
void draw() { ++platform::framebuffer().generation; }

// A program that waits for keys and keeps what it read.
std::vector<KeyPress> read_keys_until_end(const std::string& script) {
    std::vector<KeyPress> keys;
    test_support::run_headless(script, [&] {
        for (;;) keys.push_back(platform::read_key_pair());
    });
    return keys;
}

TEST(Headless, KeysByCharacterAndByName) {
    std::vector<KeyPress> keys = read_keys_until_end(
        "# a comment\n"
        "key d\n"
        "key D\n"
        "   key 7\n"
        "key Enter\n"
        "key Esc\n"
        "key Up   # trailing comment\n"
        "key F10\n"
        "key Pad5\n"
        "key #\n");
    std::vector<std::pair<int, int>> expected = {{'d', 32}, {'D', 32}, {'7', 8}, {13, 28}, {27, 1},
                                                 {0, 72},   {0, 68},   {0, 76}, {'#', 4}};
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].ch, expected[i].first) << i;
        EXPECT_EQ(keys[i].scan, expected[i].second) << i;
    }
}

TEST(Headless, TextGivesOneKeyEachIncludingSpaces) {
    std::vector<KeyPress> keys = read_keys_until_end("text x^2 + #y\n");
    std::string typed;
    for (KeyPress k : keys) typed += static_cast<char>(k.ch);
    EXPECT_EQ(typed, "x^2 + #y");
}

TEST(Headless, LinesWaitUntilTheProgramWaits) {
    // Long work polls, drawing at first and then nothing for many polls (a
    // walk over failed points); the key only comes once the program says it
    // waits, and a second line only at its next wait.
    small_screen();
    constexpr int WORK_POLLS = 10000;
    std::vector<int> polls_at_key;
    test_support::run_headless("key q\nkey r\n", [&] {
        for (int poll = 0;; ++poll) {
            if (poll < 10) draw();
            if (poll >= WORK_POLLS) platform::host_await_input();
            if (platform::key_waiting()) {
                polls_at_key.push_back(poll);
                platform::read_key_pair();
            }
        }
    });
    EXPECT_EQ(polls_at_key, (std::vector<int>{WORK_POLLS, WORK_POLLS + 1}));
}

TEST(Headless, ABlockingReadTakesTheNextLineAtOnce) {
    // No wait is announced: the blocking read is itself the moment.
    std::vector<KeyPress> keys;
    test_support::run_headless("key a\nkey b\n", [&] {
        for (int poll = 0; poll < 100; ++poll) EXPECT_FALSE(platform::key_waiting());
        keys.push_back(platform::read_key_pair());
        EXPECT_FALSE(platform::key_waiting()) << "one line for one read";
        keys.push_back(platform::read_key_pair());
        for (;;) platform::read_key_pair();
    });
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].ch, 'a');
    EXPECT_EQ(keys[1].ch, 'b');
}

TEST(Headless, UrgentKeyComesWhileTheProgramIsBusy) {
    small_screen();
    int interrupted_at = -1;
    test_support::run_headless("key d\nkey! Esc\n", [&] {
        platform::read_key_pair();  // d starts a long drawing
        for (int step = 0; step < 1000; ++step) {
            draw();
            if (platform::key_waiting()) {
                EXPECT_EQ(platform::read_key_pair().ch, 27);
                interrupted_at = step;
                break;
            }
        }
        for (;;) platform::read_key_pair();
    });
    EXPECT_EQ(interrupted_at, 0);
}

TEST(Headless, ClickHoldsTheButtonUntilTheNextWait) {
    std::vector<platform::MouseState> seen;
    test_support::run_headless("click 30 40\nmove 5 6\ndown\nup\n", [&] {
        platform::mouse_set_screen(640, 480);
        platform::mouse_reset();
        platform::MouseState last{-1, -1, -1};
        for (;;) {
            platform::MouseState now = platform::mouse_read();
            if (now.x != last.x || now.y != last.y || now.buttons != last.buttons) seen.push_back(now);
            last = now;
            platform::host_await_input();
        }
    });
    std::vector<std::vector<int>> expected = {{320, 240, 0}, {30, 40, 1}, {30, 40, 0},
                                              {5, 6, 0},     {5, 6, 1},   {5, 6, 0}};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ((std::vector<int>{seen[i].x, seen[i].y, seen[i].buttons}), expected[i]) << i;
}

TEST(Headless, WheelTurnsWhenTheProgramWaits) {
    std::vector<int> seen;
    test_support::run_headless("wheel 3\nwheel -1  # toward the user\n", [&] {
        for (;;) {
            platform::host_await_input();
            seen.push_back(platform::mouse_take_wheel());
        }
    });
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], 3);
    EXPECT_EQ(seen[1], -1);
}

TEST(Headless, WaitPassesVirtualTime) {
    std::uint64_t before = 0, after = 0;
    test_support::run_headless("key a\nwait 1500\nkey b\n", [&] {
        platform::read_key_pair();
        before = platform::clock_ms();
        platform::read_key_pair();
        after = platform::clock_ms();
        for (;;) platform::read_key_pair();
    });
    EXPECT_EQ(after - before, 1500u);
}

TEST(Headless, SnapshotDecodesToTheFramebuffersColours) {
    small_screen();
    platform::Framebuffer& fb = platform::framebuffer();
    fb.pages[0] = {0, 1, 2, 3, 3, 2, 1, 0};
    fb.pages[1] = {1, 1, 1, 1, 1, 1, 1, 1};  // not shown
    const test_support::ScratchDir dir;
    const std::string file = dir.file("snap.png");
    EXPECT_TRUE(test_support::run_headless("snap " + file + "\n", [] {
        for (;;) platform::host_await_input();
    }));
    int w = 0, h = 0;
    std::vector<std::uint32_t> rgb;
    std::string error;
    ASSERT_TRUE(platform::read_png_rgb(file, w, h, rgb, error)) << error;
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(rgb, (std::vector<std::uint32_t>{0x000000, 0x00AAAA, 0xAA00AA, 0xAAAAAA, 0xAAAAAA, 0xAA00AA,
                                               0x00AAAA, 0x000000}));
}

// Outside a runner nothing feeds input: a test that waits there fails at
// once, however often it waits and whatever an earlier test set up.
TEST(Headless, AWaitAfterTheScriptEndedKeepsThrowing) {
    auto poll_a_while = [] {
        for (int i = 0; i < 1000; ++i) {
            platform::host_await_input();
            platform::key_waiting();
        }
    };
    EXPECT_TRUE(test_support::run_headless("key a\n", [] {
        for (;;) platform::read_key_pair();
    }));
    EXPECT_ANY_THROW(poll_a_while());
    EXPECT_ANY_THROW(poll_a_while());
    test_support::start_headless_polling();  // its end is quiet
    poll_a_while();
    test_support::reset_platform();  // as the listener does before the next test
    EXPECT_ANY_THROW(poll_a_while());
}

TEST(Headless, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (Case c : {Case{"key d\nkey Bogus\n", "script line 2: unknown key"},
                   Case{"click 3\n", "script line 1: needs X Y"}, Case{"wait -5\n", "script line 1: needs milliseconds"},
                   Case{"snap\n", "script line 1: needs one file name"},
                   Case{"move! 1 2\n", "script line 1: only key! and click! may be urgent"},
                   Case{"wheel\n", "script line 1: needs a number of notches other than 0"},
                   Case{"wheel 0\n", "script line 1: needs a number of notches other than 0"},
                   Case{"wheel 2 3\n", "script line 1: needs a number of notches other than 0"},
                   Case{"jump\n", "script line 1: unknown command jump"}}) {
        std::string error;
        EXPECT_FALSE(platform::headless_start(c.script, error)) << c.script;
        EXPECT_EQ(error, c.message);
    }
    test_support::reset_platform();
}

TEST(Headless, ScriptEndEndsAProgramThatWaitsOnThePointer) {
    EXPECT_TRUE(test_support::run_headless("move 3 4\n", [] {
        for (;;) {
            platform::mouse_read();
            platform::host_await_input();
        }
    }));
    test_support::reset_platform();
}

}  // namespace

namespace {

// A program that stays busy until a key comes (a playback), with lines and
// a click's button that would wait for an idle moment standing before the
// urgent key: the key still arrives, and what stood before it follows.
TEST(Headless, UrgentLinesNeverStallBehindLinesThatWaitForIdle) {
    struct Case {
        const char* what;
        const char* script;
        bool button_was_down;
    };
    const Case cases[] = {
        {"a key before it", "key d\nkey a\nkey! x\nkey z\n", false},
        {"text before it", "key d\ntext abc\nkey! x\nkey z\n", false},
        {"a click's button still down", "key d\nclick 5 6\nkey! x\nkey z\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        small_screen();
        int polls_busy = -1;
        bool button_up = false;
        std::vector<int> after;
        test_support::run_headless(c.script, [&] {
            platform::mouse_set_screen(640, 480);
            platform::mouse_reset();
            platform::read_key_pair();  // d starts the playback
            if (c.button_was_down) {
                // An idle moment hands over the click; then the playback runs.
                while (platform::mouse_read().buttons == 0) platform::host_poll(true);
            }
            for (int poll = 0; poll < 1000000; ++poll) {
                draw();
                if (!platform::key_waiting()) continue;
                const int key = platform::read_key_pair().ch;
                if (key != 'x') continue;
                polls_busy = poll;
                button_up = platform::mouse_read().buttons == 0;
                break;
            }
            for (;;) after.push_back(platform::read_key_pair().ch);
        });
        EXPECT_GE(polls_busy, 0) << "the urgent key never came";
        EXPECT_TRUE(button_up);
        if (std::string(c.script).find("text abc") != std::string::npos) {
            EXPECT_EQ(after, (std::vector<int>{'a', 'b', 'c', 'z'}));
        }
        if (std::string(c.script).find("key a") != std::string::npos) {
            EXPECT_EQ(after, (std::vector<int>{'a', 'z'}));
        }
    }
}

}  // namespace
