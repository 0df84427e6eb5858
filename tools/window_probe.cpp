// A small program that opens the SDL window the way layerplot does, draws,
// and reports the keys and clicks it reads, for the window test. With
// "idle SECONDS" it only polls for that long and reports the processor time
// it used; with "animate GRAPH.VXF" it lets the new window settle, runs the
// graph's animation as Animate does and reports the pictures the window
// showed and the time a frame took;
// with "redraw GRAPH.VXF" it turns and draws the graph a few times, each
// after a pause, and reports the pictures shown and whether the window
// shows every pixel of the page at the end.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/graph_document.h"
#include "files/graph_file.h"
#include "platform/framebuffer.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sdl_library.h"
#include "platform/snapshot.h"
#include "render/frame_loop.h"
#include "render/view.h"
#include "render/view_step.h"

namespace {

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bool open_screen() {
    // PROBE_MODE=cga opens the 320 x 200 mode instead of 640 x 480.
    const char* wanted = std::getenv("PROBE_MODE");
    bool cga = wanted != nullptr && std::string(wanted) == "cga";
    int driver = cga ? platform::CGA : platform::VGA, mode = cga ? platform::CGAC1 : platform::VGAHi;
    platform::initgraph(driver, mode, "");
    int result = platform::graphresult();
    std::string error;
    if (result != platform::grOk || !platform::host_open_display(platform::getmaxx() + 1, platform::getmaxy() + 1, error)) {
        std::printf("no screen: %s %s\n", platform::grapherrormsg(result).c_str(), error.c_str());
        return false;
    }
    // A bar of colour 2 from (100, 100) to (300, 150), straight into the page.
    platform::Framebuffer& fb = platform::framebuffer();
    for (int y = 100; y <= 150; ++y)
        for (int x = 100; x <= 300; ++x) fb.pages[0][static_cast<std::size_t>(y) * fb.width + x] = 2;
    ++fb.generation;
    platform::mouse_reset();
    platform::mouse_show();
    return true;
}

// Checks what the window shows: a 4:3 picture of 640 x 480 (the mode at a
// whole factor across), the bar in its colour, and the arrow cursor's tip
// where the pointer is.
void check_picture(const std::string& png_path) {
    int w = 0, h = 0;
    std::vector<std::uint32_t> rgb;
    if (!platform::host_shown_picture(w, h, rgb)) {
        std::printf("picture: nothing shown\n");
        return;
    }
    std::string error;
    if (!png_path.empty()) platform::write_png_rgb(png_path, w, h, rgb, error);
    const platform::Framebuffer& fb = platform::framebuffer();
    const platform::MouseCursor& m = platform::mouse_cursor();
    auto at = [&](int x, int y) { return rgb[static_cast<std::size_t>(y * h / fb.height) * w + x * w / fb.width]; };
    if (w != 640 || h != 480) {
        std::printf("picture %d x %d\n", w, h);
        return;
    }
    // The arrow's first row is see-through; below the tip its cursor mask
    // gives white, beside that its screen mask gives black.
    std::printf("picture 640x480 bar %06X tip %06X below %06X beside %06X\n", at(250, 140), at(m.x_px, m.y_px),
                at(m.x_px, m.y_px + 1), at(m.x_px + 1, m.y_px + 1));
}

// What the window manager sends when the window's close button is pressed.
void press_close_button() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    std::string error;
    if (const platform::SdlLibrary* sdl = platform::sdl_library(error)) sdl->PushEvent(&event);
}

// Reports keys, completed clicks and wheel notches until q, or for at most 30 seconds.
void echo_input() {
    std::uint64_t start = platform::clock_ms();
    int buttons = 0;
    while (platform::clock_ms() - start < 30000) {
        platform::MouseState m = platform::mouse_read();
        if (buttons != 0 && m.buttons == 0) std::printf("click %d %d\n", m.x, m.y);
        buttons = m.buttons;
        if (int notches = platform::mouse_take_wheel(); notches != 0) std::printf("wheel %d\n", notches);
        platform::host_await_input();
        if (platform::key_waiting()) {
            platform::KeyPress key = platform::read_key_pair();
            std::printf("key %d %d\n", key.ch, key.scan);
            if (key.ch == 'p') check_picture(std::getenv("PROBE_PNG") ? std::getenv("PROBE_PNG") : "");
            if (key.ch == 'c') press_close_button();
            if (key.ch == 'q') break;
        }
        if (platform::close_requested()) std::printf("close requested\n");
        std::fflush(stdout);
    }
}

void idle(int seconds) {
    double cpu_start = cpu_seconds();
    std::uint64_t start = platform::clock_ms();
    while (platform::clock_ms() - start < static_cast<std::uint64_t>(seconds) * 1000) {
        platform::mouse_read();
        platform::host_await_input();
        platform::key_waiting();
    }
    double used = cpu_seconds() - cpu_start;
    std::printf("idle %d s: %.3f s of processor time, %.2f%% of one core\n", seconds, used, 100.0 * used / seconds);
}

bool load_graph(const char* graph_file) {
    document::reset_graph();
    render::view_unit_reset();
    render::view_reset();
    render::projection_setup();
    render::frame_loop_reset();
    if (!files::read_graph_file(graph_file, document::graph, platform::getmaxx(), platform::getmaxy())) {
        std::printf("cannot read %s\n", graph_file);
        return false;
    }
    render::refresh_view_working();
    return true;
}

// Whether the window (of the mode's size, picture at 1:1) shows the visual page.
bool window_shows_page() {
    int w = 0, h = 0;
    std::vector<std::uint32_t> rgb;
    const platform::Framebuffer& fb = platform::framebuffer();
    if (!platform::host_shown_picture(w, h, rgb) || w != fb.width || h != fb.height) return false;
    const std::vector<std::uint8_t>& page = fb.pages[fb.visual_page & 1];
    for (std::size_t i = 0; i < rgb.size(); ++i)
        if (rgb[i] != fb.palette_rgb[page[i] & 15]) return false;
    return true;
}

// The window's first events (mapped, placed, sized, exposed) come in a
// while after it opens and each asks for a picture; they are taken and the
// picture shown before the pictures are counted.
void settle() {
    const std::uint64_t until = platform::clock_ms() + 200;
    while (platform::clock_ms() < until) {
        platform::host_await_input();
        platform::key_waiting();
    }
    platform::host_present();
}

// Each redraw follows a wait for input longer than a frame, as a key does; the
// window shows a picture at most once a frame while it draws and the
// finished one when the program is done.
void redraw(const char* graph_file) {
    if (!load_graph(graph_file)) return;
    platform::mouse_hide();  // the page alone, to compare with the framebuffer
    constexpr int ROUNDS = 5;
    std::uint64_t drawing_ms = 0, pictures = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        const std::uint64_t idle_until = platform::clock_ms() + 30;
        while (platform::clock_ms() < idle_until) {
            platform::host_await_input();
            platform::key_waiting();
        }
        const std::uint64_t start = platform::clock_ms(), shown = platform::host_pictures_shown();
        render::mat_multiply_into(render::view.view_step[1], document::graph.view_matrix);
        render::draw_frames(false);
        platform::host_present();
        drawing_ms += platform::clock_ms() - start;
        pictures += platform::host_pictures_shown() - shown;
    }
    std::printf("redraw %d times: %s\n", ROUNDS,
                pictures <= ROUNDS + drawing_ms / 16 ? "pictures at most once a frame" : "too many pictures");
    std::printf("the window shows the page: %s\n", window_shows_page() ? "yes" : "no");
    std::printf("%llu pictures in %llu ms of drawing\n", static_cast<unsigned long long>(pictures),
                static_cast<unsigned long long>(drawing_ms));
}

void animate(const char* graph_file) {
    if (!load_graph(graph_file)) return;
    settle();
    const std::uint64_t shown = platform::host_pictures_shown();
    const double cpu_start = cpu_seconds();
    const std::uint64_t start = platform::clock_ms();
    render::draw_frames(true);
    const double cpu_ms = 1000 * (cpu_seconds() - cpu_start);
    const double wall_ms = static_cast<double>(platform::clock_ms() - start);
    const int frames = render::frame_loop.frames_drawn;
    std::printf("animate %d frames: %llu pictures\n", frames,
                static_cast<unsigned long long>(platform::host_pictures_shown() - shown));
    std::printf("a frame: %.3f ms of processor time in %.1f ms\n", cpu_ms / frames, wall_ms / frames);
}

}  // namespace

int main(int argc, char** argv) {
    if (!open_screen()) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    if (argc >= 3 && std::string(argv[1]) == "idle") idle(std::atoi(argv[2]));
    else if (argc >= 3 && std::string(argv[1]) == "animate") animate(argv[2]);
    else if (argc >= 3 && std::string(argv[1]) == "redraw") redraw(argv[2]);
    else echo_input();
    platform::closegraph();
    platform::host_close_display();
    return 0;
}
