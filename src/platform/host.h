// The host: the backend that shows the framebuffer and brings in keys and
// the pointer (an SDL2 window, or headless from a script with virtual
// time), the settings read from the environment, the clock, frame pacing
// and the program's exit path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class BackendKind { sdl, headless };

// Settings from the environment: LAYERPLOT_BACKEND (sdl, headless),
// LAYERPLOT_SCRIPT, LAYERPLOT_HEAP (bytes), LAYERPLOT_PRINTER, LAYERPLOT_FPS.
struct HostSettings {
    BackendKind backend = BackendKind::sdl;
    std::string script_path;             // empty: no script
    std::int64_t heap_bytes = 256LL * 1024 * 1024;
    std::string printer_path;            // empty: LPT1.PRN in the start-up directory
    int fps = 30;                        // 0: no limit
};
HostSettings environment_settings();

// False, with one line naming the variable and the values it takes, when
// LAYERPLOT_BACKEND, LAYERPLOT_HEAP or LAYERPLOT_FPS holds a value that is
// not valid (an empty value counts as unset).
bool check_environment(std::string& error);

// Chooses the backend from the environment (and, headless, reads the script
// file). False with a message when the script cannot be read.
bool host_start(std::string& error);

// Makes the headless backend current with this script (in-process tests).
// False, with the line and the reason, when a script line is not understood.
bool headless_start(const std::string& script_text, std::string& error);

BackendKind host_backend();

// Opens the picture for a mode of width x height pixels (graphics calls this
// when it opens a mode). False with the host's message when no display can be opened.
bool host_open_display(int width_px, int height_px, std::string& error);

// Closes the picture (graphics closed); the window goes away.
void host_close_display();

// Takes in pending input and shows the picture when it changed (at most 60
// times a second); sleeps a little when the program only polls. Called by
// key_waiting and mouse_read; waiting says the program blocks for input.
void host_poll(bool waiting);

// Whether a loop that only listens for a stop should look at the host now.
// Headless: always, so a script's key! arrives at the same poll as ever. In
// the window: at most about once a millisecond, so a drawing that checks at
// every point does not read the window system's socket each time; a key or
// a click is still seen within a few milliseconds.
bool stop_check_due();

// A loop that waits for the user (the menu, a box, a form, an editor, a
// drag) calls this once a pass, after it has acted on what it already holds
// and before it looks for what comes next. The headless script hands over
// its next line only here and in a blocking key read, never at the polls of
// long work, which get urgent lines alone.
void host_await_input();

// Runs hook at every poll and every host_await_input before input is taken
// in; null for none. Tests raise faults from inside the running program
// this way.
void set_poll_hook(void (*hook)());

// Shows the visual page now (the program is about to wait).
void host_present();

// What the window shows (0xRRGGBB, window pixels, cursor included), for the
// window test; headless gives the visual page. False when nothing is shown.
bool host_shown_picture(int& width, int& height, std::vector<std::uint32_t>& rgb);

// Writes the visual page as a PNG with the palette applied. False with a message.
bool write_snapshot_png(const std::string& path, std::string& error);

// Milliseconds since start (virtual in headless); waits ms.
std::uint64_t clock_ms();
void host_sleep_ms(int ms);

// Long work (a picture, a playback) that polls only to see whether the user
// interrupts it: the window does not sleep in such polls while the work
// draws. Calls nest; each true is matched by a false.
void host_busy(bool busy);

// Animate and Playback draw each frame out of sight: while held, the window
// shows a new picture only when the program waits, sleeps or calls
// host_present (at the end of each frame), never a half-drawn frame.
void host_hold_pictures(bool hold);

// Frame pacing for animation: shows the finished frame, then holds back
// until 1/fps s after the previous frame; the window counts that wait as
// showing the frame, so the next one is not shown before it is finished.
void pace_frame();

// Pictures the window has put on the screen since start (none headless),
// for tests that count them.
std::uint64_t host_pictures_shown();

// The window's close button was pressed (cleared by reading it).
bool close_requested();

// The shell's exit handler, run by the default script end.
void set_exit_handler(void (*handler)());
void run_exit_handler();

// What happens when the script is used up and the program is idle (once),
// or a termination request reaches a poll; the default runs the exit
// handler and ends the process (exit code 0 after a script, or the code
// set_exit_code gave; 128 + the signal after a request).
void set_script_end_handler(void (*handler)());
void set_exit_code(int code);

// Ends the run through the exit path with exit_code, or through the script
// end handler where one is set (tests).
void end_run(int exit_code);

// The name of the program that runs: "layerplot", or "layerplot87" for
// the 80-bit build (the window's title, the usage line).
const char* program_name();

// The directory current when the process started.
const std::string& start_directory();

// The browser page's buttons: the shell says how the current graph is
// written (to path, with the name it is saved under) for "download graph".
using GraphWriter = bool (*)(const std::string& path, std::string& name);
void set_graph_writer(GraphWriter writer);

// A graph file the page put in the file system for the program to open
// (its "open" button, a file dropped on the canvas): the page's backend
// asks, the menu takes it (false when none waits) and opens it.
void host_request_open(const std::string& path);
bool take_open_request(std::string& path);

// A file was closed, or renamed into place as path (empty when not known):
// the browser page then keeps its folder in the browser's storage, and
// offers a finished PDF as a download. Nothing happens natively.
void host_files_changed(const std::string& path);

// Back to no backend chosen and no exit handler (tests, start-up). The
// script end handler stays: it says how this process ends, not how one run went.
void host_unit_reset();

}  // namespace platform
