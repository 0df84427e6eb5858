// The frame loop: every picture of the program, the one of "Draw" and the
// frames of "Animate", stepping t, the zoom and the view, drawing axes,
// layers, the display list, title and labels.
#pragma once

#include <cstdint>

#include "platform/real.h"

namespace render {

// The step of t between the pictures of "Draw" (and of an animation with
// fewer than two frames): far enough apart that one picture is drawn unless
// the time range is huge.
inline constexpr double PICTURE_TIME_STEP = 10000;

// The frame's own state: what exists only while pictures are drawn.
struct FrameLoopState {
    // z distance between staggered layers: the common z range over
    // max(1, layer_count - 1); set at the start of every draw_frames.
    Real stagger_step = 0;
    int frames_drawn = 0;  // by the last draw_frames, the stopped one included
    Real t_current = 0;    // t of the picture being drawn; the layers are evaluated at it
    std::int16_t current_domain = 0;  // the drawn layer's own number when it has its own domain, else 0
    bool animating = false;  // true while an animation's frames are drawn
    bool row_too_long = false;  // a mesh row of the last draw_frames held more points than a row may
    int mesh_thin = 1;          // surfaces take every mesh_thin-th grid line (a preview's thinned mesh)
};

extern FrameLoopState frame_loop;

// What the shell attaches to every draw_frames: recording an animation file,
// collecting frames for an image file, and the like. begin runs after the
// set-up (false stops before the first frame and clears the screen);
// after_frame after each frame drawn whole and not stopped, and in a batch
// run also after the frame a too-long row cut short, which is kept as the
// picture of Draw keeps it (false stops the frames); end at the wind-up.
// Null members are skipped.
struct FrameHook {
    bool (*begin)(bool animating) = nullptr;
    bool (*after_frame)(bool animating) = nullptr;
    void (*end)(bool animating) = nullptr;
};

void set_frame_hook(const FrameHook& hook);

// Frees the display list and forgets the frame hook.
void frame_loop_reset();

// Draws the picture (animating false) or the frames of an animation from
// t_start to t_stop. The view and zoom are the same afterwards as before; a
// key or a click stops between drawing steps.
void draw_frames(bool animating);

// The picture of "Draw" as a quick preview while the view turns: the wire
// frame of every layer (no display list even in solid mode) and surfaces on
// every mesh_thin-th grid line. The graph's settings are as before afterwards.
void draw_preview(int mesh_thin);

}  // namespace render
