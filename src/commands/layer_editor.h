// The layer editor of "laYers..": one layer of the graph at a time in a
// panel of 24 buttons in 13 fields, the list of layers with its commands, and
// the key and pointer loop that edits the layer table in place.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace commands {

// Field numbers of the panel.
inline constexpr int FIELD_NAME = 1, FIELD_OPERATOR = 2, FIELD_KIND = 3, FIELD_FLOW_INCREMENT = 4, FIELD_FLOW_ITERATIONS = 5,
                     FIELD_BASE = 6, FIELD_OPR1 = 7, FIELD_OPR2 = 8, FIELD_EXPR1 = 9, FIELD_EXPR3 = 11,
                     FIELD_SHOWN = 12, FIELD_COLOUR = 13, FIELD_COUNT = 13;

// Button numbers where a field's buttons start.
inline constexpr int BUTTON_FUNC = 2, BUTTON_SURFACE = 12, BUTTON_VECTOR = 13, BUTTON_HIDE = 22, BUTTON_COUNT = 24;

// The colours of the editor's parts; they differ between the many-colour
// and the two- and four-colour display classes.
struct EditorColours {
    int focus, chosen, list_text, surround, outline, edit, bright, dim, raise_px;
};

struct LayerEditorState {
    std::int16_t current_field = FIELD_OPERATOR;  // kept from one use to the next
    std::int16_t hovered_row = 1;
    std::int16_t operator_button = BUTTON_FUNC;   // the radio choices, stored into the layer later
    std::int16_t kind_button = BUTTON_SURFACE;
    std::int16_t shown_button = BUTTON_HIDE + 1;
    std::int16_t cursor_column = 1;
    bool colour_names = false;  // the substituted two-colour mode names its colours
    std::int16_t highest_colour = 15;
    std::array<std::string, 2> flow_texts;  // what the Flow inc. and Flow Itrs boxes show
    EditorColours colours{};
};

extern LayerEditorState layer_editor_state;

// Current field 2, nothing chosen, no colour names.
void layer_editor_reset();

// Closes graphics and opens it again in a display class; the shell supplies it.
using ReopenGraphics = void (*)(int display_class);

// Runs the editor until the user leaves (Esc, "Esc] Done" or a click outside
// the panel and the list); the current layer's derived texts are rebuilt on
// leaving. In the 320-pixel class it runs in the 640 x 200 two-colour class
// through reopen and comes back afterwards.
void layer_editor(ReopenGraphics reopen);

}  // namespace commands
