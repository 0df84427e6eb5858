// The faults of the expression language: what the compiler, the algebra and
// the operator layers met while they worked. The model shows nothing; the
// command that called it takes these and tells the user.
#pragma once

namespace expr {

// How often each kind of fault was met since the last take or reset.
struct ExprFaults {
    int too_complicated = 0;     // a code or the operator stack ran full
    int too_complicated_77 = 0;  // a code too deep to be written back as text
    int operand_pointer = 0;     // a derived layer's missing operand became layer 1
    int no_derivative = 0;       // a power with a variable exponent was differentiated
    int derived_too_long = 0;    // a derived text would not fit in its slot
};

extern ExprFaults expr_faults;

void reset_expr_faults();

// The faults gathered so far, which are then cleared.
ExprFaults take_expr_faults();

inline bool any_fault(const ExprFaults& f) {
    return f.too_complicated + f.too_complicated_77 + f.operand_pointer + f.no_derivative + f.derived_too_long > 0;
}

void note_too_complicated();
void note_too_complicated_77();
void note_operand_pointer();
void note_no_derivative();
void note_derived_too_long();

}  // namespace expr
