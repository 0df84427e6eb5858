// The frame-area selection before an animation that saves its frames: the
// two corners of the recorded rectangle placed with the point picker.
#pragma once

namespace commands {

// Lets the user move the top-left, then the bottom-right corner of the
// frame area (keys or pointer, Enter to take each); corners given the
// wrong way round are swapped with a beep. The rectangle stays drawn until
// the next picture clears the screen.
void select_frame_area();

}  // namespace commands
