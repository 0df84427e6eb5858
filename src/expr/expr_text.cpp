// Infix text of a postfix code, built on a small stack of text pieces, each
// carrying what decides whether it needs parentheses where it is placed.
//
// How the compiler groups what it reads decides the parentheses: binary
// operators group from the left; a minus where an operand is expected takes
// in everything up to the next + or - of its level (so "-x*y" is -(x*y));
// a minus written right before "(" applies to that group alone, as soon as
// it closes; the exponent of ^ must begin with a numeral or a minus.
#include "expr/expr_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "expr/faults.h"
#include "platform/number_text.h"

namespace expr {
namespace {

constexpr int ATOM = 11;  // a constant or variable
constexpr int UNARY = 5;  // a function application or a negation

struct Piece {
    std::string text;
    int precedence = ATOM;
    bool negation = false;  // a negation of all the rest, or a negative constant
    // A negation written with a bare minus ("-x*y"), reaching to the end of
    // the piece: placed left of * / or ^ it would take them in.
    bool bare_minus = false;
    // The piece ends inside a negation written with a bare minus ("x^-y",
    // "x*-y"): a following * / or ^ would be taken into that negation.
    bool open_minus = false;
    // Entries of the compiler's operator stack that reading the text needs.
    int depth = 0;
};

// The usual texts bracket equal precedences on both sides ("(x-y)+z") and
// every negation of a text with +, - or ^ in it ("-(x^2)"). Without those
// spare parentheses a text is shorter and needs no more of the compiler's
// operator stack than the tersest text of its code.
enum class Style { Usual, Spare };

// By operator code (OpAdd .. LAST_FUNCTION); the order is OpCode's.
struct OperatorText {
    const char* text;
    int precedence;
};
constexpr std::array<OperatorText, LAST_FUNCTION + 1> OPERATOR_TEXT{{
    {"+", 1}, {"-", 1}, {"*", 2}, {"/", 2}, {"^", 4}, {"-", UNARY},
    {"sin(", UNARY}, {"cos(", UNARY}, {"tan(", UNARY}, {"sinh(", UNARY},
    {"cosh(", UNARY}, {"tanh(", UNARY}, {"exp(", UNARY}, {"log(", UNARY},
    {"sqrt(", UNARY}, {"abs(", UNARY}, {"arctan(", UNARY},
}};

constexpr std::array<const char*, 4> VARIABLE_TEXT{{"x", "y", "z", "t"}};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// What the compiler accepts right after ^.
bool may_follow_power(const std::string& s) { return !s.empty() && (is_digit(s[0]) || s[0] == '.' || s[0] == '-'); }

Piece atom(const Token& t) {
    Piece p;
    if (t.kind == TokenKind::Variable) {
        p.text = VARIABLE_TEXT[t.code & 3];
        return p;
    }
    if (is_named_constant(t)) {
        p.text = "pi";
        return p;
    }
    p.text = platform::real_to_text(t.value);
    if (p.text[0] == '-') {
        // Read back as the magnitude negated, so it is placed like that negation.
        p.precedence = UNARY;
        p.negation = p.bare_minus = p.open_minus = true;
        p.depth = 1;
    }
    return p;
}

// The text of p as one operand, in parentheses when asked, with the stack it needs.
struct Operand {
    std::string text;
    int depth;
};
Operand operand_text(const Piece& p, bool parens) {
    if (!parens) return {p.text, p.depth};
    return {"(" + p.text + ")", p.depth + 1};
}

bool two_operand(const Piece& left, const Piece& right, std::uint8_t op, Style style, Piece& out) {
    const int prec = OPERATOR_TEXT[op].precedence;
    const bool swallows = prec >= 2 && (left.bare_minus || left.open_minus);
    const bool usual = style == Style::Usual;
    const bool left_parens = (usual ? prec >= left.precedence : prec > left.precedence) || swallows ||
                             (usual && op == OpPow && left.text[0] == '-');
    const bool right_parens = prec >= right.precedence;
    const Operand l = operand_text(left, left_parens), r = operand_text(right, right_parens);
    if (op == OpPow && !may_follow_power(r.text)) return false;
    out.text = l.text + OPERATOR_TEXT[op].text + r.text;
    out.precedence = prec;
    out.negation = out.bare_minus = false;
    out.open_minus = !right_parens && right.open_minus;
    out.depth = std::max(l.depth, 1 + r.depth);
    return true;
}

Piece one_operand(const Piece& operand, std::uint8_t op, Style style) {
    Piece p;
    p.precedence = UNARY;
    if (op != OpNeg) {
        p.text = OPERATOR_TEXT[op].text + operand.text + ")";
        p.depth = 2 + operand.depth;
        return p;
    }
    p.negation = true;
    // A bare minus before "(" would apply to the group alone; before a sum it
    // would stop at the sum's operator. A negation of a negation stays bare
    // ("--x", "--(x+1)"), so that nested negations need no more of the
    // compiler's stacks than they did when typed.
    bool needed = operand.precedence <= 1 || operand.text[0] == '(';
    bool spare = style == Style::Usual && operand.text.find_first_of("+-^") != std::string::npos;
    if (!operand.negation && (needed || spare)) {
        p.text = "-(" + operand.text + ")";
        p.depth = 2 + operand.depth;
        return p;
    }
    p.text = "-" + operand.text;
    p.bare_minus = p.open_minus = true;
    p.depth = 1 + operand.depth;
    return p;
}

// Writes code in the given style; false with fault set when it cannot.
bool write_text(const CompiledExpr& code, Style style, std::string& text, TextFault& fault) {
    std::array<Piece, MAX_PIECES> pieces;
    int size = 0;
    for (int i = 1; i <= code.count; ++i) {
        const Token& t = code.tokens[i];
        if (t.kind != TokenKind::Operator) {
            if (size == MAX_PIECES) {
                fault = TextFault::TooComplicated;
                return false;
            }
            pieces[size++] = atom(t);
            continue;
        }
        if (takes_two_operands(t.code)) {
            --size;
            Piece joined;
            if (!two_operand(pieces[size - 1], pieces[size], t.code, style, joined)) {
                fault = TextFault::NoText;
                return false;
            }
            pieces[size - 1] = std::move(joined);
        } else if (takes_one_operand(t.code)) {
            pieces[size - 1] = one_operand(pieces[size - 1], t.code, style);
        }
        if (pieces[size - 1].text.size() > MAX_PIECE_CHARS) {
            fault = TextFault::TooLong;
            return false;
        }
    }
    // The compiler's stack holds MAX_TOKENS entries, its end token among them.
    if (pieces[0].depth + 1 > MAX_TOKENS) {
        fault = TextFault::TooDeep;
        return false;
    }
    text = pieces[0].text;
    return true;
}

}  // namespace

bool expr_to_text(const CompiledExpr& code, std::string& text, TextFault& fault) {
    fault = TextFault::None;
    text.clear();
    if (!code.usable || !is_well_formed(code)) {
        fault = TextFault::Unusable;
        return false;
    }
    if (write_text(code, Style::Usual, text, fault)) return true;
    if (fault == TextFault::TooComplicated) {
        note_too_complicated_77();
        return false;
    }
    if (fault == TextFault::NoText) return false;
    fault = TextFault::None;
    if (write_text(code, Style::Spare, text, fault)) return true;
    text.clear();
    return false;
}

bool expr_to_text(const CompiledExpr& code, std::string& text) {
    TextFault fault = TextFault::None;
    return expr_to_text(code, text, fault);
}

}  // namespace expr
