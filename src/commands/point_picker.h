// The point picker that places a marker with the pointer or the arrow keys,
// and the frame-area selection before an animation that saves its frames:
// the two corners of the recorded rectangle placed with it.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace commands {

enum class Marker : std::uint8_t { Cross, TopLeft, BottomRight };

struct PickState {
    std::int16_t pick_step = 10;  // pixels per arrow key; Space switches 10 and 1
};

extern PickState pick_state;

void pick_reset();

// Lets the user place the marker, starting at start, with the arrow keys
// (Home sends a corner marker to its screen corner) until Enter or Esc, or
// by pressing a button and releasing it where the point belongs. For the
// cross, start becomes the point where the button went down. Returns the
// point placed.
ScreenPoint pick_point(ScreenPoint& start, Marker kind);

// Lets the user move the top-left, then the bottom-right corner of the
// frame area (keys or pointer, Enter to take each); corners given the
// wrong way round are swapped with a beep. The rectangle stays drawn until
// the next picture clears the screen.
void select_frame_area();

}  // namespace commands
