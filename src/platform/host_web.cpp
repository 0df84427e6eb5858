// The browser backend (the WebAssembly build only): the visual page on the
// page's canvas, keys and the pointer from the page's events, tones through
// Web Audio, the browser's clock, and waits that hand control back to the
// browser (the page stays live while the program blocks for input).
#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/host_backend.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/shown_picture.h"
#include "platform/snapshot.h"

// The page's side: a queue of input events the page's handlers fill, the
// canvas, and the audio oscillator. Each call is short and never blocks.
// clang-format off
EM_JS(int, web_take_event, (int* numbers, char* text, int text_size), {
    var queue = Module.layerplotInput;
    if (!queue || queue.length === 0) return 0;
    var e = queue.shift();
    Module.layerplotIdleSince = 0;
    HEAP32[(numbers >> 2) + 0] = e.x | 0;
    HEAP32[(numbers >> 2) + 1] = e.y | 0;
    HEAP32[(numbers >> 2) + 2] = e.flags | 0;
    stringToUTF8(e.text || "", text, text_size);
    return e.kind;
});

EM_JS(void, web_show_picture, (const std::uint8_t* rgba, int width, int height), {
    Module.layerplotShow(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, web_tone, (int hz), { Module.layerplotTone(hz); });

// Since when the program has only waited, with nothing drawn and no input
// taken (0: it is at work): what the page's tests wait for between steps.
EM_JS(void, web_mark_idle, (int idle), {
    if (!idle) Module.layerplotIdleSince = 0;
    else if (!Module.layerplotIdleSince) Module.layerplotIdleSince = performance.now();
});

EM_JS(void, web_files_changed, (const char* path), { Module.layerplotFilesChanged(UTF8ToString(path)); });

EM_JS(void, web_offer_file, (const char* path, const char* name, const char* type), {
    Module.layerplotOffer(UTF8ToString(path), UTF8ToString(name), UTF8ToString(type));
});
// clang-format on

namespace platform {

namespace {

// Kinds of the page's events; the page's script uses the same numbers.
enum EventKind { KEY = 1, MOVE = 2, PRESS = 3, RELEASE = 4, PAGE_COMMAND = 5, WHEEL = 6 };
// The page's event flags: modifier keys, and for the pointer its button bit.
constexpr int FLAG_SHIFT = 1, FLAG_CTRL = 2, FLAG_ALT = 4, FLAG_NUM_LOCK = 8;

// Pictures at most this often while the program draws; long work hands
// control to the browser this often, so the page keeps taking input.
constexpr double PRESENT_INTERVAL_MS = 16;
constexpr double YIELD_INTERVAL_MS = 16;
constexpr int IDLE_SLEEP_FIRST_MS = 2;
constexpr int IDLE_SLEEP_MAX_MS = 20;

const char* const PICTURE_PATH = "/tmp/layerplot-picture.png";
const char* const GRAPH_PATH = "/tmp/layerplot-graph.vxf";

struct WebBackend final : HostBackend {
    int width = 0, height = 0;
    bool shown = false;
    std::vector<std::uint32_t> rgb;
    std::vector<std::uint8_t> rgba;
    std::uint64_t shown_generation = ~0ULL;
    std::uint64_t shown_cursor = ~0ULL;
    std::uint64_t polled_generation = ~0ULL;
    double start_ms = emscripten_get_now();
    double last_present = 0;
    double last_yield = 0;
    int idle_sleep_ms = IDLE_SLEEP_FIRST_MS;
    std::uint64_t presents = 0;

    bool open_display(int width_px, int height_px, std::string&) override {
        width = width_px;
        height = height_px;
        mouse_set_screen(width, height);
        shown = true;
        shown_generation = ~0ULL;
        return true;
    }
    void close_display() override { shown = false; }
    void poll(bool waiting) override;
    void present() override;
    bool shown_picture(int& out_width, int& out_height, std::vector<std::uint32_t>& out) override {
        if (!shown) return false;
        compose_shown_picture(out, width, height);
        out_width = width;
        out_height = height;
        return true;
    }
    std::uint64_t now_ms() override { return static_cast<std::uint64_t>(emscripten_get_now() - start_ms); }
    void sleep_ms(int ms) override;
    void tone(int hz) override { web_tone(hz); }
    // The browser does not let a page move the user's pointer.
    void warp(int, int) override {}
    std::uint64_t pictures_shown() override { return presents; }
    void files_changed(const std::string& path) override { web_files_changed(path.c_str()); }

    bool dirty() const {
        return framebuffer().generation != shown_generation || mouse_cursor().generation != shown_cursor;
    }
    void hand_over(int ms);
    bool take_events();
    void page_command(const std::string& command);
};

// The canvas takes bytes in the order red, green, blue, alpha.
void WebBackend::present() {
    if (!shown || !dirty()) return;
    compose_shown_picture(rgb, width, height);
    rgba.resize(rgb.size() * 4);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        rgba[4 * i] = static_cast<std::uint8_t>(rgb[i] >> 16);
        rgba[4 * i + 1] = static_cast<std::uint8_t>(rgb[i] >> 8);
        rgba[4 * i + 2] = static_cast<std::uint8_t>(rgb[i]);
        rgba[4 * i + 3] = 255;
    }
    web_show_picture(rgba.data(), width, height);
    ++presents;
    shown_generation = framebuffer().generation;
    shown_cursor = mouse_cursor().generation;
    last_present = emscripten_get_now();
}

// Gives the browser the thread for ms milliseconds (0: one turn of its
// event loop), then takes in what the page queued meanwhile.
void WebBackend::hand_over(int ms) {
    emscripten_sleep(static_cast<unsigned>(ms));
    last_yield = emscripten_get_now();
}

void WebBackend::page_command(const std::string& command) {
    std::string error;
    if (command == "picture") {
        if (write_snapshot_png(PICTURE_PATH, error)) web_offer_file(PICTURE_PATH, "LAYERPLOT.PNG", "image/png");
    } else if (command == "graph") {
        std::string name;
        if (write_graph_for_page(GRAPH_PATH, name)) web_offer_file(GRAPH_PATH, name.c_str(), "application/octet-stream");
    } else if (command.rfind("open:", 0) == 0) {
        host_request_open(command.substr(5));
    }
}

// True when the page brought input for the program.
bool WebBackend::take_events() {
    bool input = false;
    int numbers[3] = {0, 0, 0};
    char text[256];
    while (int kind = web_take_event(numbers, text, sizeof text)) {
        const int x = numbers[0], y = numbers[1], flags = numbers[2];
        if (kind == KEY) {
            const std::string words = text;
            const auto tab = words.find('\t');
            BrowserKey key{words.substr(0, tab), tab == std::string::npos ? "" : words.substr(tab + 1),
                           (flags & FLAG_SHIFT) != 0, (flags & FLAG_CTRL) != 0, (flags & FLAG_ALT) != 0,
                           (flags & FLAG_NUM_LOCK) != 0};
            if (auto pair = key_from_browser(key)) push_key(*pair);
        } else if (kind == MOVE) {
            mouse_feed_position(x, y);
        } else if (kind == PRESS) {
            mouse_feed_position(x, y);
            mouse_feed_press(flags);
        } else if (kind == RELEASE) {
            mouse_feed_position(x, y);
            mouse_feed_release(flags);
        } else if (kind == WHEEL) {
            mouse_feed_wheel(x);
        } else if (kind == PAGE_COMMAND) {
            page_command(text);
            continue;
        }
        input = true;
    }
    return input;
}

// As the window does: the picture when it changed (paced while drawing, held
// during an animation's frame, at once when the program waits). Long work
// hands the browser a turn now and then; a program that only polls or
// waits sleeps, longer the longer nothing happens.
void WebBackend::poll(bool waiting) {
    bool input = take_events();
    const std::uint64_t generation = framebuffer().generation;
    const bool drawing = generation != polled_generation;
    polled_generation = generation;
    const double now = emscripten_get_now();
    if (waiting || (!host_holds_pictures() && now - last_present >= PRESENT_INTERVAL_MS)) present();
    if (input || drawing || (host_is_busy() && !waiting)) {
        web_mark_idle(0);
        if (input || drawing) idle_sleep_ms = IDLE_SLEEP_FIRST_MS;
        if (now - last_yield >= YIELD_INTERVAL_MS) hand_over(0);
        return;
    }
    web_mark_idle(1);
    hand_over(waiting ? IDLE_SLEEP_MAX_MS : idle_sleep_ms);
    idle_sleep_ms = std::min(idle_sleep_ms + 1, IDLE_SLEEP_MAX_MS);
}

void WebBackend::sleep_ms(int ms) {
    const double due = emscripten_get_now() + ms;
    for (double now = emscripten_get_now(); now < due; now = emscripten_get_now()) {
        present();
        hand_over(static_cast<int>(std::min(due - now, 20.0)));
        take_events();
    }
    present();
}

WebBackend web;

}  // namespace

HostBackend& web_backend() { return web; }

}  // namespace platform

#endif
