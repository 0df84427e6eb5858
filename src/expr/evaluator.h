// The expression evaluator: runs compiled forms at a point and evaluates
// the layer chain 1..n with the singularity and fault rules.
#pragma once

#include "expr/expression.h"
#include "render/geometry.h"

namespace expr {

// Values one evaluation may hold at once; deeper forms fail.
inline constexpr int VALUE_STACK_SIZE = 40;

// Runs code at point (t is the document's t_current). failed is true on any
// failure: a guard (divisor, tangent, logarithm), an arithmetic fault, an
// unusable form or one that needs more than VALUE_STACK_SIZE values.
void evaluate_expression(const CompiledExpr& code, const render::Vec3& point, bool& failed, Real& result);

// Evaluates layers 1..n at point and gives layer n's value; n = 0 gives the
// point. Writes each evaluated layer's value; fails when a layer fails or
// when a component of layer n's value lies beyond singularity_f_limit.
void evaluate_layers(int n, const render::Vec3& point, render::Vec3& result, bool& failed);

}  // namespace expr
