// The messages of the expression language: every box the compiler and the
// operator algebra show goes through here, so each kind is also counted.
#pragma once

namespace expr {

// How many boxes of each kind have been shown since the last reset.
struct ExprMessages {
    int too_complicated = 0;     // "Expression too complicated."
    int too_complicated_77 = 0;  // "Too Complicated #77"
    int operand_pointer = 0;     // "Operand pointer is 0,"
    int no_derivative = 0;       // a power with a variable exponent
    int derived_too_long = 0;    // "Derived function too long"
};

extern ExprMessages expr_messages;

void reset_expr_messages();

void tell_too_complicated();
void tell_too_complicated_77();
void tell_operand_pointer();
void tell_no_derivative();
void tell_derived_too_long();

}  // namespace expr
