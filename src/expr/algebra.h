// The computer-algebra kernel over postfix codes: split a code at its last
// operator, combine two codes while dropping trivial operands, simplify, and
// differentiate. A code that is not usable (an empty derivative, a code that
// overflowed) never enters a larger one: whatever is built from it is empty
// and unusable too.
#pragma once

#include <cstdint>

#include "expr/expression.h"

namespace expr {

// What the algebra noticed since the last reset: a power whose exponent is
// not a number, which has no derivative here.
struct AlgebraState {
    bool variable_exponent = false;
};

extern AlgebraState algebra_state;

void reset_algebra_state();

bool is_constant(const CompiledExpr& code);
bool is_one(const CompiledExpr& code);
bool is_zero(const CompiledExpr& code);  // 0, or 0 negated

// code ends with a two-operand operator: right and left receive its operands.
// False (both empty) when the code is not built that way.
bool split_operands(const CompiledExpr& code, CompiledExpr& right, CompiledExpr& left);

// out := left op right, dropping trivial operands (x*1, x+0, 0/x, ...). The
// right operand is named first. out may be either operand.
void combine_expr(const CompiledExpr& right, const CompiledExpr& left, std::uint8_t op, CompiledExpr& out);

// Simplifies code in place: trivial operands dropped, sums and products of
// constants on the left folded.
void simplify_expr(CompiledExpr& code);

// out := the derivative of code by variable var (VarX .. VarT), not simplified.
void differentiate(const CompiledExpr& code, std::uint8_t var, CompiledExpr& out);

// out := the simplified derivative; code may be out itself.
void derive(const CompiledExpr& code, std::uint8_t var, CompiledExpr& out);

}  // namespace expr
