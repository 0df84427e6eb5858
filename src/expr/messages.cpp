// The expression language's message boxes and their counts.
#include "expr/messages.h"

#include "ui/message_box.h"

namespace expr {

// Pairs each error box with a counter in one shared record. The count goes up before the box is
// opened, so it already includes the box on screen, and the counters keep growing until a reset
// sets them all to zero.
ExprMessages expr_messages;

void reset_expr_messages() { expr_messages = ExprMessages{}; }

void tell_too_complicated() {
    ++expr_messages.too_complicated;
    ui::error_box("Expression too complicated.", "");
}

void tell_too_complicated_77() {
    ++expr_messages.too_complicated_77;
    ui::error_box("Too Complicated #77", "");
}

void tell_operand_pointer() {
    ++expr_messages.operand_pointer;
    ui::error_box("Operand pointer is 0,", "Changing to \"1\" instead.");
}

void tell_no_derivative() {
    ++expr_messages.no_derivative;
    ui::error_box("Error:", "Exponent not constant");
}

void tell_derived_too_long() {
    ++expr_messages.derived_too_long;
    ui::error_box("Error:", "Derived function too long");
}

}  // namespace expr
