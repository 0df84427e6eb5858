// The expression language's message boxes.
#include "commands/fault_messages.h"

#include "expr/faults.h"
#include "ui/message_box.h"

namespace commands {
namespace {

// Takes the gathered fault counts once and turns each into that many boxes, one kind after
// another; a count of 2 shows the same box twice, and a count of 0 shows none.
void repeat_box(int times, const char* first, const char* second) {
    for (int i = 0; i < times; ++i) ui::error_box(first, second);
}

}  // namespace

void tell_expr_faults() {
    // Copied before the first box opens.
    const expr::ExprFaults faults = expr::take_expr_faults();
    repeat_box(faults.operand_pointer, "Operand pointer is 0,", "Changing to \"1\" instead.");
    repeat_box(faults.too_complicated, "Expression too complicated.", "");
    repeat_box(faults.too_complicated_77, "Too Complicated #77", "");
    repeat_box(faults.no_derivative, "Error:", "Exponent not constant");
    repeat_box(faults.derived_too_long, "Error:", "Derived function too long");
}

}  // namespace commands
