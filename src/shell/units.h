// The units of the program in their start-up order: one reset of them all,
// the start of a run, and opening graphics, shared by the program, its
// batch forms and the tests.
#pragma once

namespace shell {

// Every unit's state back to its start, in start-up order from the platform
// up; the host backend, chosen once per process, and the graphics library,
// which opening graphics starts afresh, are left as they are.
void reset_all_units();

// The platform's units of reset_all_units alone (the input, sound, heap,
// files, printer, console and fault units), for a run that starts on the
// screen and the program's state as they are.
void reset_platform_units();

// reset_all_units, then the hooks the lower folders call up through (exit
// handler, heap error, frame hook) and the start-up directory.
void start_units();

// Opens graphics in display_class (5 detects) and prepares everything that
// depends on the screen: metrics, pointer, menu layout, the default graph and
// its projection. False when graphics could not be opened; the message lines
// have then been written.
bool open_graphics(int display_class);

}  // namespace shell
