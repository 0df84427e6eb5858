// The layer editor's panel and list: where each of the 24 buttons lies by
// display class, which field owns it, and the drawing of the panel, its
// labels and the list of layers.
#pragma once

namespace commands {

struct Button {
    int left, top, right, bottom;
};

// The panel's outer rectangle and button b (1..24) in screen pixels.
Button panel_rect();
Button button_rect(int b);

// The field a button belongs to, and a field's first and last buttons.
int field_of_button(int b);
int first_button(int field);
int last_button(int field);
bool is_text_field(int field);
bool is_radio_field(int field);

// The button under a screen pixel, or 0.
int button_at(int x, int y);

// The list of layers with its four commands: rows 1..layer_count the layers,
// then the separator, Update, Add Layer, Delete and Done.
int list_row_count();
void draw_layer_list();
void draw_list_row(int layer);
bool pointer_in_list();

// Clears the screen around the panel in the surround colour.
void draw_surround();

// The whole panel of the current layer from the editor's radio choices; the
// kind is chosen for the user where the operator forces it.
void draw_panel();

// The strip of a text field: where show_field places it.
void text_strip(int field, int& x, int& y, int& width);

// Shows the focused field's value for editing and frames its button (and
// inverts it in the two-colour classes).
void show_focus();

}  // namespace commands
