// Appending to a compiled form within its token limit, and the check that a
// form has all its operands.
#include "expr/expression.h"

#include "expr/messages.h"

namespace expr {

bool append_token(CompiledExpr& form, const Token& t) {
    if (form.count >= MAX_TOKENS) {
        tell_too_complicated();
        form.usable = false;
        return false;
    }
    form.tokens[++form.count] = t;
    return true;
}

bool is_well_formed(const CompiledExpr& form) {
    int pending = 0;
    for (int i = 1; i <= form.count; ++i) {
        const Token& t = form.tokens[i];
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
