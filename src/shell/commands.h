// The menu commands: what each command number runs and how the menu bar is
// treated around it, and the calls from the menu cycle into the units that
// draw, print and move labels. One table, wired in one file.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

// How the menu cycle treats the bar around a command's action.
enum class Framing : std::uint8_t {
    Draw,          // leave the cycle and draw
    Animate,       // hide the bar around the action when frames are saved, then animate
    View,          // unmark the row, act, take the view as the final view, bring the bar back
    HideAround,    // hide the bar, act, show it again
    Plain,         // just act
    DomainEditor,  // screen saved and cleared around the action
    LayerEditor,   // screen saved around the action
    Redraw,        // act, then bring the bar back
    Reset,         // "Kill this graph?"
    Print,         // the print menu; a yes leaves the cycle and prints
    Quit,          // "Quit. Are you sure?"
};

struct Command {
    std::int16_t number;
    Framing framing;
    void (*action)();  // nothing yet where null
};

// Command numbers that are not rows: N in the menu without "priNt".
inline constexpr int COMMAND_PRINT_ANYWAY = 77;

// The command of a number, or null.
const Command* find_command(int number);

// Calls out of the menu cycle into the units below it.
void run_frame_loop(bool animating);  // operator layers rebuilt, then the frames drawn
void draw_loaded_graph();     // the picture of a graph just loaded, as Load.. draws it
void setup_projection();
bool ask_print();           // the print menu: true for "Redraw and Print"
void begin_print_picture(); // before the redraw: a print to PDF draws into the picture device
void print_picture();       // the printer output after the redraw
int label_under_pointer();  // the layer whose label holds the pointer, or 0
void drag_label_of(int layer);
void move_labels_with_keys();
// A press on the picture: follows it and, when it became a drag, the view
// turned with live pictures and is taken as the final view, as View.. does.
// False for a click (the button is up).
bool turn_view_by_drag();
// The wheel zooms the view by notches, with a live picture; the view is
// taken as the final view.
void zoom_view_by_wheel(int notches);
// What comes back over every live picture at the menu: the bar.
void set_menu_backdrop(void (*backdrop)());
void save_whole_screen();     // the screen copy around the editors
void restore_whole_screen();
void clear_form();            // the dialog forms start with their first field
void attach_recording();
void open_file_command(const std::string& path);  // a graph file the browser page was handed      // animations with "Save to disk" record their frames

}  // namespace shell
