// The headless backend: no window, input from a script acted on only when
// the program says it waits for the user, virtual time, and PNG snapshots
// of the visual page.
#include <array>
#include <cstdio>
#include <deque>
#include <sstream>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/host.h"
#include "platform/host_backend.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/snapshot.h"

namespace platform {

namespace {

enum class Step { key, text, move, down, up, click, wheel, wait, snap };

struct ScriptLine {
    Step step = Step::key;
    bool urgent = false;  // key! and click!: handed over at the next poll
    std::vector<KeyPress> keys;
    int x = 0, y = 0;
    int ms = 0;
    int notches = 0;
    std::string file;
};

struct NamedKey {
    const char* name;
    std::uint8_t ch;
    std::uint8_t scan;
};

constexpr std::array<NamedKey, 26> KEY_NAMES = {{
    {"Enter", 13, SCAN_ENTER}, {"Esc", 27, SCAN_ESC},   {"Tab", 9, SCAN_TAB},
    {"Space", ' ', SCAN_SPACE}, {"Backspace", 8, SCAN_BACKSPACE},
    {"Up", 0, SCAN_UP},        {"Down", 0, SCAN_DOWN},  {"Left", 0, SCAN_LEFT},
    {"Right", 0, SCAN_RIGHT},  {"Home", 0, SCAN_HOME},  {"End", 0, SCAN_END},
    {"PgUp", 0, SCAN_PGUP},    {"PgDn", 0, SCAN_PGDN},  {"Ins", 0, SCAN_INS},
    {"Del", 0, SCAN_DEL},      {"F1", 0, 59},           {"F2", 0, 60},
    {"F3", 0, 61},             {"F4", 0, 62},           {"F5", 0, 63},
    {"F6", 0, 64},             {"F7", 0, 65},           {"F8", 0, 66},
    {"F9", 0, 67},             {"F10", 0, 68},          {"Pad5", 0, SCAN_PAD5},
}};

bool parse_key(const std::string& word, KeyPress& key) {
    if (word.size() == 1) {
        key = key_for_char(word[0]);
        return true;
    }
    for (const NamedKey& k : KEY_NAMES) {
        if (word == k.name) {
            key = KeyPress{k.ch, k.scan};
            return true;
        }
    }
    return false;
}

bool parse_number(std::istringstream& in, int& value) {
    long long n = 0;
    if (!(in >> n) || n < -1000000000LL || n > 1000000000LL) return false;
    value = static_cast<int>(n);
    return true;
}

// Nothing but blanks or a comment left on the line.
bool nothing_more(std::istringstream& in) {
    std::string rest;
    return !(in >> rest) || rest[0] == '#';
}

// The readers of each command's words: true when the rest of the line is
// what the command takes (after it only a comment may follow).
using WordsReader = bool (*)(std::istringstream& in, const std::string& text, ScriptLine& out);

bool read_key_word(std::istringstream& in, const std::string&, ScriptLine& out) {
    std::string word;
    KeyPress key;
    if (!(in >> word) || !nothing_more(in) || !parse_key(word, key)) return false;
    out.keys.push_back(key);
    return true;
}

// Every character after the blank that follows "text" is typed, # included.
bool read_text(std::istringstream&, const std::string& text, ScriptLine& out) {
    std::size_t at = text.find("text") + 4;
    if (at < text.size() && text[at] == ' ') ++at;
    for (char ch : text.substr(at)) out.keys.push_back(key_for_char(ch));
    return true;
}

bool read_point(std::istringstream& in, const std::string&, ScriptLine& out) {
    return parse_number(in, out.x) && parse_number(in, out.y) && nothing_more(in);
}

bool read_nothing(std::istringstream& in, const std::string&, ScriptLine&) { return nothing_more(in); }

bool read_ms(std::istringstream& in, const std::string&, ScriptLine& out) {
    return parse_number(in, out.ms) && out.ms >= 0 && nothing_more(in);
}

bool read_notches(std::istringstream& in, const std::string&, ScriptLine& out) {
    return parse_number(in, out.notches) && out.notches != 0 && nothing_more(in);
}

bool read_file(std::istringstream& in, const std::string&, ScriptLine& out) {
    return static_cast<bool>(in >> out.file) && nothing_more(in);
}

struct Command {
    const char* name;
    Step step;
    bool may_be_urgent;
    WordsReader read;
    const char* complaint;  // what is wrong when read fails
};

constexpr std::array<Command, 9> COMMANDS = {{
    {"key", Step::key, true, read_key_word, "unknown key"},
    {"text", Step::text, false, read_text, ""},
    {"move", Step::move, false, read_point, "needs X Y"},
    {"down", Step::down, false, read_nothing, "takes nothing more"},
    {"up", Step::up, false, read_nothing, "takes nothing more"},
    {"click", Step::click, true, read_point, "needs X Y"},
    {"wheel", Step::wheel, false, read_notches, "needs a number of notches other than 0"},
    {"wait", Step::wait, false, read_ms, "needs milliseconds"},
    {"snap", Step::snap, false, read_file, "needs one file name"},
}};

// One line of the script; false with a reason for a line it cannot act on.
bool parse_line(const std::string& text, ScriptLine& out, std::string& error) {
    std::istringstream in(text);
    std::string name;
    in >> name;
    out = ScriptLine{};
    out.urgent = !name.empty() && name.back() == '!';
    if (out.urgent) name.pop_back();
    for (const Command& c : COMMANDS) {
        if (name != c.name) continue;
        if (out.urgent && !c.may_be_urgent) return (error = "only key! and click! may be urgent", false);
        out.step = c.step;
        return c.read(in, text, out) || (error = c.complaint, false);
    }
    return (error = "unknown command " + name, false);
}

// A program that stays busy this many polls in a row without saying it
// waits (a playback that runs until a key) would never take the lines that
// stand before a key! or click!: the urgent line is then handed over ahead
// of them.
constexpr int STALLED_POLLS = 4096;

struct HeadlessBackend final : HostBackend {
    std::uint64_t clock = 0;
    std::deque<ScriptLine> lines;
    std::deque<KeyPress> typing;  // the rest of a text line, one key per idle moment
    bool release_due = false;     // a click's button comes up at the next idle moment
    int stalled_polls = 0;        // polls in a row of work that did not wait
    bool ended = false;           // the script is used up and its end was handled
    std::string snap_directory;

    bool open_display(int width_px, int height_px, std::string&) override {
        mouse_set_screen(width_px, height_px);
        return true;
    }
    void close_display() override {}
    void present() override {}
    bool shown_picture(int& width, int& height, std::vector<std::uint32_t>& rgb) override {
        width = framebuffer().width;
        height = framebuffer().height;
        rgb = visual_page_rgb();
        return true;
    }
    std::uint64_t now_ms() override { return clock; }
    void sleep_ms(int ms) override { clock += static_cast<std::uint64_t>(ms); }
    void tone(int) override {}
    void warp(int, int) override {}

    // The idle moments are the program's own: a blocking read, or a loop
    // that says it waits. Any other poll is work looking for an interrupt.
    void poll(bool waiting) override {
        if (urgent_due()) {
            stalled_polls = 0;
            act(take_line());
        } else if (waiting) {
            stalled_polls = 0;
            step(true);
        } else if (++stalled_polls >= STALLED_POLLS && hand_over_urgent_line()) {
            stalled_polls = 0;
        }
    }
    void await_input() override {
        stalled_polls = 0;
        if (urgent_due()) act(take_line());
        else step(false);
    }

    bool urgent_due() const { return typing.empty() && !release_due && !lines.empty() && lines.front().urgent; }

    // The first key! or click! of the script, ahead of the lines and the
    // typing that wait before it; a click's button that is still down comes
    // up first. False when the script holds no urgent line.
    bool hand_over_urgent_line() {
        for (auto at = lines.begin(); at != lines.end(); ++at) {
            if (!at->urgent) continue;
            ScriptLine line = std::move(*at);
            lines.erase(at);
            if (release_due) {
                release_due = false;
                mouse_feed_buttons(0);
            }
            // Typing that waits stays as it was, to go on after the urgent key.
            if (line.step == Step::key) {
                for (const KeyPress& key : line.keys) push_key(key);
            } else {
                act(line);
            }
            return true;
        }
        return false;
    }

    ScriptLine take_line() {
        ScriptLine line = std::move(lines.front());
        lines.pop_front();
        return line;
    }

    // Hands over the next piece of input; lines that give none (wait, snap)
    // are done on the way. At the end of the script the program ends.
    void step(bool waiting) {
        if (!typing.empty()) {
            push_key(typing.front());
            typing.pop_front();
            return;
        }
        if (release_due) {
            release_due = false;
            mouse_feed_buttons(0);
            return;
        }
        while (!lines.empty()) {
            if (act(take_line())) return;
        }
        if (!ended) {
            ended = true;
            end_of_script();
        }
        // An end handler that returns (in tests) must not leave a blocking read hanging.
        if (waiting) push_key(KeyPress{27, SCAN_ESC});
    }

    // Does one line; true when it handed over input.
    bool act(const ScriptLine& line) {
        switch (line.step) {
            case Step::key:
            case Step::text:
                typing.assign(line.keys.begin(), line.keys.end());
                if (typing.empty()) return false;
                push_key(typing.front());
                typing.pop_front();
                return true;
            case Step::move: mouse_feed_position(line.x, line.y); return true;
            case Step::down: mouse_feed_buttons(1); return true;
            case Step::up: mouse_feed_buttons(0); return true;
            case Step::click:
                mouse_feed_position(line.x, line.y);
                mouse_feed_buttons(1);
                release_due = true;
                return true;
            case Step::wheel: mouse_feed_wheel(line.notches); return true;
            case Step::wait: clock += static_cast<std::uint64_t>(line.ms); return false;
            case Step::snap: snap(line.file); return false;
        }
        return false;
    }

    void snap(const std::string& file) {
        std::string path = (file[0] == '/' || snap_directory.empty()) ? file : snap_directory + "/" + file;
        std::string error;
        // A picture that was asked for and not written fails the run.
        if (!write_snapshot_png(path, error)) {
            headless_message(error);
            end_run(1);
        }
    }

    static void headless_message(const std::string& text) {
        std::fputs((std::string(program_name()) + ": " + text + "\n").c_str(), stderr);
    }
};

HeadlessBackend headless;

}  // namespace

// Reads the whole script first, so that a bad line is reported before anything runs.
bool parse_script(const std::string& script_text, std::string& error) {
    std::deque<ScriptLine> lines;
    std::istringstream in(script_text);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos || text[first] == '#') continue;
        ScriptLine line;
        std::string why;
        if (!parse_line(text.substr(first), line, why)) {
            error = "script line " + std::to_string(number) + ": " + why;
            return false;
        }
        lines.push_back(std::move(line));
    }
    headless.lines = std::move(lines);
    return true;
}

HostBackend* headless_backend(const std::string& script_text, std::string& error) {
    headless = HeadlessBackend{};
    headless.snap_directory = start_directory();
    if (!parse_script(script_text, error)) return nullptr;
    return &headless;
}

}  // namespace platform
