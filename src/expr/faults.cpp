// The expression language's fault counts.
#include "expr/faults.h"

namespace expr {

// Each note adds one to its counter in a single shared record, and taking the record copies it
// before clearing, so every count is handed over just once.
ExprFaults expr_faults;

void reset_expr_faults() { expr_faults = ExprFaults{}; }

ExprFaults take_expr_faults() {
    ExprFaults taken = expr_faults;
    expr_faults = ExprFaults{};
    return taken;
}

void note_too_complicated() { ++expr_faults.too_complicated; }
void note_too_complicated_77() { ++expr_faults.too_complicated_77; }
void note_operand_pointer() { ++expr_faults.operand_pointer; }
void note_no_derivative() { ++expr_faults.no_derivative; }
void note_derived_too_long() { ++expr_faults.derived_too_long; }

}  // namespace expr
