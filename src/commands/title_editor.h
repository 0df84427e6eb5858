// "Title..": the graph title edited in a text box.
#pragma once

namespace commands {

// Edits the title in a text box; Esc empties it.
void edit_title();

}  // namespace commands
