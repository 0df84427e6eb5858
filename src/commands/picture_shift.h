// The picture shift of "sHift..", built on the point picker's cross.
#pragma once

namespace commands {

// The displacement from the screen centre to the picked cross (with the
// pointer: from where the button went down to where it came up).
void pick_shift(int& dx, int& dy);

// "sHift..": the next picture is drawn moved by the picked displacement.
void shift_picture();

}  // namespace commands
