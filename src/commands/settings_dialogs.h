// The settings dialogs of the menu: "Options..", "tIme..", "veCtors.." and
// the print menu, each a form filled from the graph document and written
// back into it when the form closes.
#pragma once

namespace commands {

// "Options..": axes, planes or box, staggered layers, solid pictures,
// colour by value, the flow lines' integrator and the singularity limits.
void options_dialog();

// "tIme..": the time range and frames of an animation, its pauses and status
// line, the final view, and the recording to disk with the animation file's
// name.
void time_dialog();

// "veCtors..": normalised or scaled arrows and the arrow style.
void vectors_dialog();

// "priNt": true when the user left "Redraw and Print" chosen; the printer
// kind chosen is then kept, otherwise it stays as it was.
bool print_menu();

}  // namespace commands
