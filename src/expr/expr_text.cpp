// Infix text of a postfix code, built on a small stack of text pieces, each
// carrying the precedence that decides whether it needs parentheses.
#include "expr/expr_text.h"

#include <array>
#include <cstdint>

#include "expr/messages.h"
#include "ui/number_text.h"

namespace expr {
namespace {

constexpr int ATOM = 11;  // a constant or variable
constexpr int UNARY = 5;  // a function application or a negation

struct Piece {
    std::string text;
    int precedence = ATOM;
    // The piece ends in an exponent written with a bare minus (x^-y): read
    // back, that minus would take in a following * or /, so such a piece
    // needs parentheses as their left operand.
    bool minus_exponent = false;
};

// By operator code (OpAdd .. OpLog); the order is OpCode's.
struct OperatorText {
    const char* text;
    int precedence;
};
constexpr std::array<OperatorText, 14> OPERATOR_TEXT{{
    {"+", 1}, {"-", 1}, {"*", 2}, {"/", 2}, {"^", 4}, {"-", UNARY},
    {"sin(", UNARY}, {"cos(", UNARY}, {"tan(", UNARY}, {"sinh(", UNARY},
    {"cosh(", UNARY}, {"tanh(", UNARY}, {"exp(", UNARY}, {"log(", UNARY},
}};

constexpr std::array<const char*, 4> VARIABLE_TEXT{{"x", "y", "z", "t"}};

std::string cut(std::string s) {
    if (s.size() > MAX_PIECE_CHARS) s.resize(MAX_PIECE_CHARS);
    return s;
}

std::string parenthesised(const Piece& p) { return "(" + p.text + ")"; }

bool starts_with_bare_minus(const std::string& s) { return s.size() >= 2 && s[0] == '-' && s[1] != '('; }

Piece atom(const Token& t) {
    Piece p;
    if (t.kind == TokenKind::Variable) {
        p.text = VARIABLE_TEXT[t.code & 3];
        return p;
    }
    p.text = ui::real_to_text(t.value);
    if (p.text[0] == '-') p.precedence = UNARY;
    return p;
}

Piece two_operand(const Piece& left, const Piece& right, std::uint8_t op) {
    int prec = OPERATOR_TEXT[op].precedence;
    bool left_parens = prec >= left.precedence || (left.minus_exponent && (op == OpMul || op == OpDiv)) ||
                       (op == OpPow && left.text[0] == '-');
    bool right_parens = prec >= right.precedence;
    Piece p;
    p.text = cut((left_parens ? parenthesised(left) : left.text) + OPERATOR_TEXT[op].text +
                 (right_parens ? parenthesised(right) : right.text));
    p.precedence = prec;
    p.minus_exponent = op == OpPow && starts_with_bare_minus(right.text);
    return p;
}

Piece one_operand(const Piece& operand, std::uint8_t op) {
    Piece p;
    p.precedence = UNARY;
    if (op != OpNeg) {
        p.text = cut(OPERATOR_TEXT[op].text + operand.text + ")");
        return p;
    }
    bool parens = operand.text.find_first_of("+-^") != std::string::npos;
    p.text = cut("-" + (parens ? parenthesised(operand) : operand.text));
    return p;
}

}  // namespace

bool expr_to_text(const CompiledExpr& code, std::string& text) {
    text.clear();
    if (!code.usable || !is_well_formed(code)) return false;
    std::array<Piece, MAX_PIECES> pieces;
    int size = 0;
    for (int i = 1; i <= code.count; ++i) {
        const Token& t = code.tokens[i];
        if (t.kind != TokenKind::Operator) {
            if (size == MAX_PIECES) {
                tell_too_complicated_77();
                return false;
            }
            pieces[size++] = atom(t);
        } else if (takes_two_operands(t.code)) {
            --size;
            pieces[size - 1] = two_operand(pieces[size - 1], pieces[size], t.code);
        } else if (takes_one_operand(t.code)) {
            pieces[size - 1] = one_operand(pieces[size - 1], t.code);
        }
    }
    text = pieces[0].text;
    return true;
}

}  // namespace expr
