// The settings dialogs of the menu: "Options..", "tIme..", "veCtors.." and
// the print menu, each a form filled from the graph document and written
// back into it when the form closes.
#pragma once

#include <string>

namespace commands {

struct SettingsDialogState {
    std::string animation_name = "ANIMATE1";  // "Save as:": the animation file's name without ".ANM"
};

extern SettingsDialogState settings_dialogs;

void settings_dialogs_reset();

// The name animations are recorded under and played back from, without ".ANM".
const std::string& animation_name();
void set_animation_name(const std::string& name);

// "Options..": axes, planes or box, staggered layers, solid pictures and the
// singularity limits.
void options_dialog();

// "tIme..": the time range and frames of an animation, its pauses and status
// line, the final view and the recording to disk.
void time_dialog();

// "veCtors..": normalised or scaled arrows and the arrow style.
void vectors_dialog();

// "priNt": true when the user left "Redraw and Print" chosen; the printer
// kind chosen is then kept, otherwise it stays as it was.
bool print_menu();

}  // namespace commands
