// Reading a written text back and comparing it with the code it came from,
// token by token, each constant taken as its own text compiles.
#include "expr/read_back.h"

#include "expr/compiler.h"
#include "platform/number_text.h"

namespace expr {
namespace {

bool same_token(const Token& a, const Token& b) {
    if (a.kind != b.kind || a.code != b.code) return false;
    return a.kind != TokenKind::Constant || a.value == b.value;
}

// Whether back, from position at on, starts with the tokens that the text
// of numeral constant c compiles to; at is moved past them.
bool reads_as_numeral(const CompiledExpr& back, int& at, const Token& c) {
    CompiledExpr numeral;
    int error_position = 0;
    compile_expression(platform::real_to_text(c.value), numeral, error_position);
    if (error_position != 0) return false;
    for (int i = 1; i <= numeral.count; ++i, ++at)
        if (at > back.count || !same_token(back.tokens[at], numeral.tokens[i])) return false;
    return true;
}

// back is code with each numeral as its text compiles.
bool reads_as(const CompiledExpr& back, const CompiledExpr& code) {
    int at = 1;
    for (int i = 1; i <= code.count; ++i) {
        const Token& t = code.tokens[i];
        if (t.kind == TokenKind::Constant && !is_named_constant(t)) {
            if (!reads_as_numeral(back, at, t)) return false;
        } else if (at > back.count || !same_token(back.tokens[at++], t)) {
            return false;
        }
    }
    return at == back.count + 1;
}

}  // namespace

bool read_back(const CompiledExpr& code, std::string& text, CompiledExpr& back, TextFault& fault) {
    back = CompiledExpr{};
    back.usable = false;
    if (!expr_to_text(code, text, fault)) return false;
    int error_position = 0;
    compile_expression(text, back, error_position);
    if (error_position != 0 || !back.usable || !reads_as(back, code)) return false;
    std::string again;
    TextFault fault_again = TextFault::None;
    return expr_to_text(back, again, fault_again) && again == text;
}

bool reads_back_as_itself(const CompiledExpr& code) {
    std::string text;
    CompiledExpr back;
    TextFault fault = TextFault::None;
    return read_back(code, text, back, fault) || fault != TextFault::None;
}

}  // namespace expr
