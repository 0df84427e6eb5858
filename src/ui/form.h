// Dialog forms: one process-wide table of fields that a dialog fills, a box
// in the upper left of the screen with one row per field, and the loop that
// moves a marker over the rows by keys, hot letters and the pointer and
// edits numbers and texts in place.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/real.h"
#include "ui/saved_area.h"

namespace ui {

inline constexpr int FORM_FIELDS = 15;

// What a row is; the numbers are those the dialogs' tables use.
enum FormKind : std::uint8_t {
    FORM_NUMBER = 0,         // label, then the number in a strip 6 characters wide
    FORM_HEADING = 1,        // label only
    FORM_CHECK = 2,          // square with a cross when value, then the label
    FORM_RADIO = 3,          // like a check box; Space clears the rest of its run
    FORM_CLOSING_RADIO = 4,  // as a radio button, then ends the form
    FORM_BUTTON = 5,         // "[label]" centred; Space runs the push-button action
    FORM_TEXT = 6,           // label, then the text in a strip 13 characters wide
    FORM_SEPARATOR = 7,      // a line across the box
    FORM_WHOLE = 8,          // as a number, shown truncated; the stored value keeps a fraction
    FORM_COLOUR = 9,         // bar in the field's colour, then the label; Space takes the next colour
};

struct FormField {
    bool value = false;
    std::string label;  // at most 21 characters; the first is the hot letter unless hot is set
    char hot = 0;       // the hot letter when it is another of the label's
    std::string note;   // a second text below a choice's label
    std::uint8_t kind = FORM_HEADING;
    std::string text;
    Real number = 0;
    std::int16_t colour = 0;
};

struct FormState {
    std::array<FormField, FORM_FIELDS + 1> form_fields;  // 1..FORM_FIELDS
    std::int16_t form_count = 0;                         // rows 1..form_count in use
    std::int16_t form_current = 1;                       // the row with the marker; kept from form to form
    void (*push_button_action)() = nullptr;              // what Space on a push button does
    SavedArea under;                                     // the screen under the open form
};

extern FormState form;

// Every field empty, the marker on field 1, no action; gives back a kept area.
void form_reset();

// Empties the note of every field.
void clear_form();

// Shows the form of fields 1..form_count over the screen and runs it until
// Enter, Esc or a click outside the box; the values stay as the user left
// them. changed tells whether a check box was toggled. The screen under the
// box is put back, or, when memory was short (a beep at the start), the form
// stays drawn.
void run_form(bool& changed);

}  // namespace ui
