// The legend: one label per layer, the layer's name in its colour at its
// label position (top-left corner, screen pixels), over a blanked box; under
// the name of a layer coloured by value, its ramp and the two end values.
#pragma once

namespace render {

// The label's box: one pixel around the name, a text line high, and down
// over the ramp's row when the layer shows one.
struct LabelBox {
    int left, top, right, bottom;
};
LabelBox label_box(int layer);

// Blanks the box of layer's label and writes its name in its colour.
void draw_label(int layer);
// Frames the box of layer's label in colour (1 marks, 0 unmarks).
void frame_label(int layer, int colour);
// The labels of layers 1..layer_count.
void draw_labels();

}  // namespace render
