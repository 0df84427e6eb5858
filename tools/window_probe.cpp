// A small program that opens the SDL window the way layerplot does, draws,
// and reports the keys and clicks it reads, for the window test. With
// "idle SECONDS" it only polls for that long and reports the processor time
// it used.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace {

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bool open_screen() {
    int driver = platform::VGA, mode = platform::VGAHi;
    platform::initgraph(driver, mode, "");
    int result = platform::graphresult();
    std::string error;
    if (result != platform::grOk || !platform::host_open_display(platform::getmaxx() + 1, platform::getmaxy() + 1, error)) {
        std::printf("no screen: %s %s\n", platform::grapherrormsg(result).c_str(), error.c_str());
        return false;
    }
    platform::setfillstyle(platform::SOLID_FILL, 2);
    platform::bar(100, 100, 300, 200);
    platform::mouse_reset();
    platform::mouse_show();
    return true;
}

// Reports keys and completed clicks until q, or for at most 30 seconds.
void echo_input() {
    std::uint64_t start = platform::clock_ms();
    int buttons = 0;
    while (platform::clock_ms() - start < 30000) {
        platform::MouseState m = platform::mouse_read();
        if (buttons != 0 && m.buttons == 0) std::printf("click %d %d\n", m.x, m.y);
        buttons = m.buttons;
        if (platform::key_waiting()) {
            platform::KeyPress key = platform::read_key_pair();
            std::printf("key %d %d\n", key.ch, key.scan);
            if (key.ch == 'q') break;
        }
        std::fflush(stdout);
    }
}

void idle(int seconds) {
    double cpu_start = cpu_seconds();
    std::uint64_t start = platform::clock_ms();
    while (platform::clock_ms() - start < static_cast<std::uint64_t>(seconds) * 1000) {
        platform::mouse_read();
        platform::key_waiting();
    }
    double used = cpu_seconds() - cpu_start;
    std::printf("idle %d s: %.3f s of processor time, %.2f%% of one core\n", seconds, used, 100.0 * used / seconds);
}

}  // namespace

int main(int argc, char** argv) {
    if (!open_screen()) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    if (argc >= 3 && std::string(argv[1]) == "idle") idle(std::atoi(argv[2]));
    else echo_input();
    platform::closegraph();
    platform::host_close_display();
    return 0;
}
