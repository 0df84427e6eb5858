// The graph title: its editing ("Title..") and its drawing on the bottom line.
#pragma once

namespace shell {

// Edits the title in a text box; Esc empties it.
void edit_title();

// Blanks the bottom line and shows the title on it.
void draw_title();

}  // namespace shell
