// Appending to a compiled code within its token limit, and the check that a
// code has all its operands.
#include "expr/expression.h"

#include "expr/faults.h"

namespace expr {

Token pi_token() {
    static const Real PI = Real(3.14159265358979323846264338327950288L);
    Token t = constant_token(PI);
    t.code = NAMED_PI;
    return t;
}

bool append_token(CompiledExpr& code, const Token& t) {
    if (code.count >= MAX_TOKENS) {
        note_too_complicated();
        code.usable = false;
        return false;
    }
    code.tokens[++code.count] = t;
    return true;
}

bool is_well_formed(const CompiledExpr& code) {
    int pending = 0;
    for (int i = 1; i <= code.count; ++i) {
        const Token& t = code.tokens[i];
        if (t.kind != TokenKind::Operator) {
            ++pending;
        } else if (takes_two_operands(t.code)) {
            if (pending < 2) return false;
            --pending;
        } else if (takes_one_operand(t.code)) {
            if (pending < 1) return false;
        } else if (t.code != OpOpen) {
            return false;
        }
    }
    return pending == 1;
}

}  // namespace expr
