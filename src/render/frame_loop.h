// The frame loop: every picture of the program, the one of "Draw" and the
// frames of "Animate", stepping t, the zoom and the view, drawing axes,
// layers, the display list, title and labels.
#pragma once

#include "platform/real.h"

namespace render {

struct FrameLoopState {
    // z distance between staggered layers: the common z range over
    // max(1, layer_count - 1); set at the start of every draw_frames.
    Real stagger_step = 0;
    int frames_drawn = 0;  // by the last draw_frames, the stopped one included
};

extern FrameLoopState frame_loop;

void frame_loop_reset();

// Draws the picture (animating false) or the frames of an animation from
// t_start to t_stop. The view and zoom are the same afterwards as before; a
// key or a click stops between drawing steps.
void draw_frames(bool animating);

}  // namespace render
