// The expression evaluator: runs one compiled code at a point with the
// guards and fault rules of the language.
#pragma once

#include "expr/expression.h"
#include "platform/geometry.h"

namespace expr {

// Values one evaluation may hold at once; deeper codes fail.
inline constexpr int VALUE_STACK_SIZE = 40;

// Runs code with the variables read in place, without consulting the fault
// code. False on a guard (divisor, tangent, logarithm, square root), an
// unusable code, a missing operand or one that needs more than
// VALUE_STACK_SIZE values.
bool run_code(const CompiledExpr& code, const Real& x, const Real& y, const Real& z, const Real& t, Real& result);

// Runs code at point with time t. failed is true on any failure of run_code
// and on an arithmetic fault.
void evaluate_expression(const CompiledExpr& code, const Vec3& point, const Real& t, bool& failed, Real& result);

}  // namespace expr
