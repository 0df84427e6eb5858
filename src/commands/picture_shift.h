// The point picker that places a marker with the pointer or the arrow keys,
// and the picture shift of "sHift.." built on it.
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

// The displacement from the screen centre to the picked cross (with the
// pointer: from where the button went down to where it came up).
void pick_shift(int& dx, int& dy);

// "sHift..": the next picture is drawn moved by the picked displacement.
void shift_picture();

}  // namespace commands
