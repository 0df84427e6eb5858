// The host: chooses the backend, reads the environment settings and runs the
// program's exit path. The backends themselves live in host_sdl.cpp and
// host_headless.cpp.
#include "platform/host.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host_backend.h"
#include "platform/real.h"
#include "platform/signals.h"

namespace platform {

namespace {

struct HostState {
    BackendKind kind = BackendKind::sdl;
    HostBackend* backend = nullptr;
    void (*exit_handler)() = nullptr;
    void (*script_end_handler)() = nullptr;
    std::uint64_t last_frame_ms = 0;
    bool frame_started = false;
    bool close_requested = false;
    int busy_depth = 0;
    bool holding_pictures = false;
    int exit_code = 0;  // what the process ends with when the script runs out
    void (*poll_hook)() = nullptr;
    int stop_checks_skipped = 0;  // since the clock was last read for a stop check
    std::uint64_t last_stop_check_ms = 0;
    GraphWriter graph_writer = nullptr;
    std::string open_request;  // empty: none
};

// A stop check reads the clock only every few calls: a loop that checks at
// every point of a grid would otherwise spend much of its time on the clock.
constexpr int STOP_CHECKS_PER_CLOCK_READ = 4;
HostState host;

std::string read_start_directory() {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) == nullptr) return ".";
    return buffer;
}

std::string env_text(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// The backend the environment asks for, chosen at the first use when start-up
// did not choose one. A script that cannot be used ends the program: running
// without it would report success for a run that never happened.
HostBackend& current_backend() {
    if (host.backend == nullptr) {
        std::string error;
        if (!host_start(error)) {
            std::fputs((std::string(program_name()) + ": " + error + "\n").c_str(), stderr);
            std::exit(1);
        }
    }
    return *host.backend;
}

BackendKind current_backend_kind() {
    current_backend();
    return host.kind;
}

// The window: an SDL2 window natively, the page's canvas in a browser.
HostBackend& window_backend() {
#if defined(__EMSCRIPTEN__)
    return web_backend();
#else
    return sdl_backend();
#endif
}

}  // namespace

namespace {

constexpr std::int64_t MAX_HEAP_BYTES = 1LL << 40;
constexpr long MAX_FPS = 1000;

// A whole number in decimal digits alone, within 0..max.
bool whole_number(const std::string& text, std::int64_t max, std::int64_t& value) {
    if (text.empty() || text.size() > 19) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        if (value > max) return false;
    }
    return true;
}

bool valid_backend(const std::string& text) { return text == "sdl" || text == "headless"; }
bool valid_heap(const std::string& text) {
    std::int64_t bytes = 0;
    return whole_number(text, MAX_HEAP_BYTES, bytes);
}
bool valid_fps(const std::string& text) {
    std::int64_t fps = 0;
    return whole_number(text, MAX_FPS, fps);
}

// The variables whose values are checked at start-up, with what they take.
struct EnvironmentRule {
    const char* name;
    bool (*valid)(const std::string& text);
    const char* values;
};

const EnvironmentRule ENVIRONMENT_RULES[] = {
    {"LAYERPLOT_BACKEND", valid_backend, "sdl or headless"},
    {"LAYERPLOT_HEAP", valid_heap, "bytes, a whole number from 0 to 1099511627776"},
    {"LAYERPLOT_FPS", valid_fps, "frames a second, a whole number from 0 (no limit) to 1000"},
};

}  // namespace

bool check_environment(std::string& error) {
    for (const EnvironmentRule& rule : ENVIRONMENT_RULES) {
        const char* value = std::getenv(rule.name);
        if (value == nullptr || *value == '\0' || rule.valid(value)) continue;
        error = std::string(rule.name) + "=" + value + " is not valid; it takes " + rule.values;
        return false;
    }
    return true;
}

// Values check_environment refuses are taken as unset here.
HostSettings environment_settings() {
    HostSettings s;
    if (env_text("LAYERPLOT_BACKEND") == "headless") s.backend = BackendKind::headless;
    s.script_path = env_text("LAYERPLOT_SCRIPT");
    std::int64_t number = 0;
    if (whole_number(env_text("LAYERPLOT_HEAP"), MAX_HEAP_BYTES, number)) s.heap_bytes = number;
    s.printer_path = env_text("LAYERPLOT_PRINTER");
    if (whole_number(env_text("LAYERPLOT_FPS"), MAX_FPS, number)) s.fps = static_cast<int>(number);
    return s;
}

bool host_start(std::string& error) {
#if defined(__EMSCRIPTEN__)
    // The browser's file system starts with a umask of 0777, which would
    // give every new file mode 0.
    umask(022);
#endif
    HostSettings s = environment_settings();
    host.kind = s.backend;
    if (s.backend == BackendKind::sdl) {
        host.backend = &window_backend();
        return true;
    }
    std::string script;
    if (!s.script_path.empty()) {
        // A folder or a pipe would read as an empty script and end at once
        // with success, for a run that never happened.
        struct stat info;
        std::ifstream in;
        if (stat(s.script_path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) in.open(s.script_path, std::ios::binary);
        if (!in.is_open()) {
            error = "Cannot read script " + s.script_path + ": not a readable file";
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        script = text.str();
    }
    return headless_start(script, error);
}

bool headless_start(const std::string& script_text, std::string& error) {
    host.kind = BackendKind::headless;
    host.backend = headless_backend(script_text, error);
    if (host.backend == nullptr) host.backend = headless_backend("", error);
    else error.clear();
    return error.empty();
}

BackendKind host_backend() { return current_backend_kind(); }

bool host_open_display(int width_px, int height_px, std::string& error) {
    return current_backend().open_display(width_px, height_px, error);
}

void host_close_display() { current_backend().close_display(); }

// A termination request ends the run here, between two steps of the
// program, so that nothing it was doing is cut in half.
void host_poll(bool waiting) {
    if (const int sig = take_termination_request()) end_run(128 + sig);
    if (host.poll_hook != nullptr) host.poll_hook();
    current_backend().poll(waiting);
}

bool stop_check_due() {
    if (current_backend_kind() == BackendKind::headless) return true;
    if (++host.stop_checks_skipped < STOP_CHECKS_PER_CLOCK_READ) return false;
    host.stop_checks_skipped = 0;
    const std::uint64_t now = clock_ms();
    if (now == host.last_stop_check_ms) return false;
    host.last_stop_check_ms = now;
    return true;
}

// Waiting is a moment of input like a poll: requests and the hook come first.
void host_await_input() {
    if (const int sig = take_termination_request()) end_run(128 + sig);
    if (host.poll_hook != nullptr) host.poll_hook();
    current_backend().await_input();
}

void set_poll_hook(void (*hook)()) { host.poll_hook = hook; }

void host_present() { current_backend().present(); }

bool host_shown_picture(int& width, int& height, std::vector<std::uint32_t>& rgb) {
    return current_backend().shown_picture(width, height, rgb);
}

std::uint64_t clock_ms() { return current_backend().now_ms(); }

void host_sleep_ms(int ms) {
    if (ms > 0) current_backend().sleep_ms(ms);
}

void host_tone(int hz) { current_backend().tone(hz); }

void host_warp_pointer(int x_px, int y_px) { current_backend().warp(x_px, y_px); }

void host_hold_pictures(bool hold) { host.holding_pictures = hold; }

bool host_holds_pictures() { return host.holding_pictures; }

std::uint64_t host_pictures_shown() { return current_backend().pictures_shown(); }

void pace_frame() {
    // Read at each frame, so that a run started with another setting keeps to it.
    const int fps = environment_settings().fps;
    host_present();
    std::uint64_t now = clock_ms();
    if (fps > 0 && host.frame_started) {
        std::uint64_t due = host.last_frame_ms + 1000 / static_cast<std::uint64_t>(fps);
        if (now < due) {
            host_sleep_ms(static_cast<int>(due - now));
            now = clock_ms();
        }
    }
    host.last_frame_ms = now;
    host.frame_started = true;
}

void request_close() { host.close_requested = true; }

bool close_requested() {
    bool requested = host.close_requested;
    host.close_requested = false;
    return requested;
}

void set_graph_writer(GraphWriter writer) { host.graph_writer = writer; }

bool write_graph_for_page(const std::string& path, std::string& name) {
    return host.graph_writer != nullptr && host.graph_writer(path, name);
}

void host_request_open(const std::string& path) { host.open_request = path; }

bool take_open_request(std::string& path) {
    if (host.open_request.empty()) return false;
    path = host.open_request;
    host.open_request.clear();
    return true;
}

void host_files_changed(const std::string& path) {
    if (host.backend != nullptr) host.backend->files_changed(path);
}

void set_exit_handler(void (*handler)()) { host.exit_handler = handler; }

void run_exit_handler() {
    if (host.exit_handler != nullptr) host.exit_handler();
}

void set_script_end_handler(void (*handler)()) { host.script_end_handler = handler; }

void set_exit_code(int code) { host.exit_code = code; }

void end_run(int exit_code) {
    if (host.script_end_handler != nullptr) {
        host.script_end_handler();
        return;
    }
    run_exit_handler();
    std::exit(exit_code);
}

void end_of_script() { end_run(host.exit_code); }

const char* program_name() { return REAL_IS_48 ? "layerplot" : "layerplot87"; }

const std::string& start_directory() {
    static const std::string directory = read_start_directory();
    return directory;
}

void host_busy(bool busy) {
    host.busy_depth += busy ? 1 : -1;
    if (host.busy_depth < 0) host.busy_depth = 0;
}

bool host_is_busy() { return host.busy_depth > 0; }

void host_unit_reset() {
    start_directory();
    void (*script_end)() = host.script_end_handler;
    host = HostState{};
    host.script_end_handler = script_end;
}

}  // namespace platform
