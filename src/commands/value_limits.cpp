// Typed values that could only be stored changed are refused with a box
// that says the limit, instead of being cut to it without a word.
#include "commands/value_limits.h"

#include "ui/message_box.h"
#include "platform/number_text.h"

namespace commands {

bool refuse_above_largest(Real value) {
    if (!(value > Real(LARGEST_WHOLE))) return false;
    ui::error_box("Error:", "Largest value is 32767");
    return true;
}

bool refuse_tiny_step(Real step) {
    if (!(step > Real(0)) || platform::real_to_text(step) != "0") return false;
    ui::error_box("Error:", "Smallest step is 0.001");
    return true;
}

}  // namespace commands
