// The expression evaluator: runs compiled forms at a point and evaluates
// the layer chain 1..n with the singularity and fault rules.
#pragma once

#include "expr/expression.h"
#include "render/geometry.h"

namespace expr {

// Runs code at point (t is the document's t_current). failed is true on any failure.
void evaluate_expression(const CompiledExpr& code, const render::Vec3& point, bool& failed, Real& result);

// Evaluates layers 1..n at point and gives layer n's value; n = 0 gives the point.
void evaluate_layers(int n, const render::Vec3& point, render::Vec3& result, bool& failed);

}  // namespace expr
