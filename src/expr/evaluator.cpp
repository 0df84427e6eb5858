// Interim evaluator: every evaluation fails except layer 0.
#include "expr/evaluator.h"

namespace expr {

void evaluate_expression(const CompiledExpr&, const render::Vec3&, bool& failed, Real& result) {
    failed = true;
    result = 0;
}

void evaluate_layers(int n, const render::Vec3& point, render::Vec3& result, bool& failed) {
    result = point;
    failed = n != 0;
}

}  // namespace expr
