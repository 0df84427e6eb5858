// The layer labels of the legend as things the user moves: finding the
// label under the pointer, dragging it, and moving the labels one after
// another with the arrow keys.
#pragma once

#include <cstdint>

namespace commands {

struct LabelMoverState {
    std::int16_t label_step = 10;  // pixels a label moves per arrow key
};

extern LabelMoverState label_mover;

void label_mover_reset();

// The last layer (in layer order) whose label box holds the pointer, or 0.
int label_at_pointer();

// Moves label i to where the pointer is when the button comes up.
void drag_label(int layer);

// Tab in the main loop: each label in turn is framed and moved by the arrow
// keys (Space switches between steps of 10 and 1, Tab goes to the next
// label; Enter or Esc end), never off the screen's edge.
void move_labels_by_keys();

}  // namespace commands
