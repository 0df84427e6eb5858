// Any text as an expression: compiled, and where usable derived by every
// variable, evaluated at a few points and written back as text. The text
// must compile back to the same code, so a saved layer computes what the
// picture showed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "expr/algebra.h"
#include "expr/compiler.h"
#include "expr/evaluator.h"
#include "expr/faults.h"
#include "expr/read_back.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

void check_round_trip(const expr::CompiledExpr& code) { require(expr::reads_back_as_itself(code)); }

void evaluate_at_points(const expr::CompiledExpr& code) {
    for (double v : {-1.5, 0.0, 0.25, 3.0}) {
        bool failed = false;
        Real result = 0;
        expr::evaluate_expression(code, Vec3{Real(v), Real(-v), Real(v * 2)}, Real(v), failed, result);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The model counts the faults it met; nobody shows them here.
    expr::reset_expr_faults();
    if (size > 300) return 0;  // the line editor holds no more
    const std::string text(reinterpret_cast<const char*>(data), size);
    expr::CompiledExpr code;
    int error_position = 0;
    expr::compile_expression(text, code, error_position);
    if (error_position != 0 || !code.usable) return 0;
    evaluate_at_points(code);
    check_round_trip(code);
    for (std::uint8_t var : {expr::VarX, expr::VarY, expr::VarZ, expr::VarT}) {
        expr::CompiledExpr derived;
        expr::derive(code, var, derived);
        if (!derived.usable) continue;
        evaluate_at_points(derived);
        check_round_trip(derived);
    }
    return 0;
}
