// Error recovery: run-time errors reach the main procedure as RunError (or as
// a standard exception), and the exit path then shows what happened and lets
// the user keep the graph before the program ends.
#include "shell/error_recovery.h"

#include <exception>
#include <new>
#include <string>

#include "commands/graph_commands.h"
#include "document/graph_document.h"
#include "platform/graphics.h"
#include "platform/run_error.h"
#include "render/frame_loop.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/screen_helpers.h"

namespace shell {

RecoveryState recovery;

namespace {

constexpr int HEAP_OVERFLOW = 203, INVALID_STATE = 204;

std::string right_aligned(int code, int width) {
    std::string text = std::to_string(code);
    while (static_cast<int>(text.size()) < width) text = " " + text;
    return text;
}

}  // namespace

void reset_recovery() { recovery = RecoveryState{}; }

bool fault_callback(int code) {
    const int low = code % 256;
    if (low == 200 || low == 205 || low == 206 || low == 207) return true;
    ui::error_box("Error #", std::to_string(code));
    return false;
}

int run_main_procedure(void (*body)()) {
    try {
        body();
        return 0;
    } catch (const platform::RunError& error) {
        return error.code;
    } catch (const std::bad_alloc&) {
        return HEAP_OVERFLOW;
    } catch (const std::exception&) {
        fault_callback(INVALID_STATE);
        return INVALID_STATE;
    }
}

void non_recoverable_screen(int code) {
    ui::clear_screen();
    ui::full_viewport();
    platform::setcolor(15);
    platform::setbkcolor(0);
    platform::outtextxy(1, 20, "Non-Recoverable Error: ");
    platform::outtextxy(1, 40, "Please contact Corvane Graphics");
    platform::outtextxy(1, 70, "Do you want to try to save your work?");
    platform::outtextxy(1, 90, "y/n ");
    platform::outtextxy(1, 130, "Error Code: " + right_aligned(code, 3));
    std::uint8_t character = 0;
    std::uint16_t scan = 0;
    ui::read_key(character, scan);
    if (character != 'y' && character != 'Y') return;
    // A graph saved in the middle of an animation animates on its next Draw.
    if (render::frame_loop.animating) document::graph.animate_next_draw = true;
    commands::save_graph();
}

}  // namespace shell
