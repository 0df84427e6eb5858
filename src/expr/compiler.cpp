// The expression compiler: an operator-precedence translator that reads one
// token at a time, with the set of characters allowed next doing the syntax check.
#include "expr/compiler.h"

#include <array>
#include <cstdint>
#include <initializer_list>

#include "expr/faults.h"
#include "platform/number_text.h"

namespace expr {
namespace {

// Precedences by operator code (OpAdd .. OpEnd); the order is OpCode's.
struct Precedence {
    std::uint8_t on_stack;
    std::uint8_t arriving;
};
constexpr std::array<Precedence, OpEnd + 1> PRECEDENCE{{
    {1, 1}, {1, 1}, {2, 2}, {2, 2}, {4, 4},  // + - * / ^
    {1, 5},                                  // negate
    {0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5},  // sin .. log
    {0, 5}, {0, 5}, {0, 5},                  // sqrt abs arctan
    {0, 0}, {0, 0}, {0, 0},                  // ( ) end
}};

enum class Allowed { OperandStart, AfterOperand, AfterPower };

struct Function {
    const char* name;  // with its opening parenthesis
    std::uint8_t op;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_allowed(char c, Allowed set) {
    switch (set) {
    case Allowed::OperandStart:
        return is_digit(c) || c == '.' || c == 'x' || c == 'y' || c == 'z' || c == 'a' || c == 'c' ||
               c == 'e' || c == 'l' || c == 'p' || c == 's' || c == 't' || c == '-' || c == '(';
    case Allowed::AfterOperand:
        return c == ')' || c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
    case Allowed::AfterPower:
        return is_digit(c) || c == '.' || c == '-';
    }
    return false;
}

std::string normalise(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ') continue;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

struct Compilation {
    std::string text;  // normalised
    std::size_t pos = 0;  // 0-based index of the next character
    CompiledExpr* code = nullptr;
    std::array<std::uint8_t, MAX_TOKENS> stack{};  // operator codes; [0] is the end token
    int stack_size = 0;
    int depth = 0;
    Allowed allowed = Allowed::OperandStart;
    int error = 0;
    bool dropped = false;  // a token did not fit into the code or the stack
};

void append(Compilation& c, const Token& t) {
    if (!append_token(*c.code, t)) c.dropped = true;
}

void push(Compilation& c, std::uint8_t op) {
    if (c.stack_size >= MAX_TOKENS) {
        note_too_complicated();
        c.dropped = true;
        return;
    }
    c.stack[c.stack_size++] = op;
}

// Pops the top entry; the end token at the bottom is never removed.
std::uint8_t pop(Compilation& c) {
    if (c.stack_size <= 1) return OpEnd;
    return c.stack[--c.stack_size];
}

// How many characters of name the text holds from the current position on.
std::size_t matched_length(const Compilation& c, const char* name) {
    std::size_t i = 0;
    while (name[i] != 0 && c.pos + i < c.text.size() && c.text[c.pos + i] == name[i]) ++i;
    return i;
}

// Matches one of the names at the current position. On success returns the
// operator and consumes the letters (the parenthesis stays); else sets the
// error at the first character that differs from the name matched furthest
// (of sin( and sinh(, the longer one, since it is tried last).
std::uint8_t match_function(Compilation& c, std::initializer_list<Function> names) {
    std::size_t furthest = 0;
    for (const Function& f : names) {
        std::size_t i = matched_length(c, f.name);
        if (f.name[i] == 0) {
            c.pos += i - 1;
            return f.op;
        }
        if (i > furthest) furthest = i;
    }
    c.error = static_cast<int>(c.pos + furthest) + 1;
    return OpEnd;
}

Token read_numeral(Compilation& c) {
    std::size_t start = c.pos;
    while (c.pos < c.text.size() && (is_digit(c.text[c.pos]) || c.text[c.pos] == '.')) ++c.pos;
    std::string numeral = "0" + c.text.substr(start, c.pos - start);
    return constant_token(platform::text_to_real(numeral));
}

void place_operand(Compilation& c, const Token& t) {
    append(c, t);
    c.allowed = Allowed::AfterOperand;
}

void place_close(Compilation& c) {
    for (;;) {
        std::uint8_t op = pop(c);
        if (op == OpOpen || op == OpEnd) break;
        append(c, operator_token(op));
    }
    std::uint8_t top = pop(c);
    if (takes_one_operand(top))
        append(c, operator_token(top));
    else if (top != OpEnd)
        push(c, top);
    c.allowed = Allowed::AfterOperand;
}

void place_operator(Compilation& c, std::uint8_t op) {
    for (;;) {
        std::uint8_t top = pop(c);
        if (top == OpEnd) break;
        if (PRECEDENCE[top].on_stack < PRECEDENCE[op].arriving) {
            push(c, top);
            break;
        }
        append(c, operator_token(top));
    }
    push(c, op);
    c.allowed = op == OpPow ? Allowed::AfterPower : Allowed::OperandStart;
}

// The named constant pi; any other text starting with p is an error where it
// differs from the name.
void read_pi(Compilation& c) {
    std::size_t i = matched_length(c, "pi");
    if (i < 2) {
        c.error = static_cast<int>(c.pos + i) + 1;
        return;
    }
    c.pos += 2;
    place_operand(c, pi_token());
}

// Reads a function name, the variable t or pi starting at the current letter.
void read_letter(Compilation& c, char ch) {
    std::uint8_t op = OpEnd;
    switch (ch) {
    case 't':
        if (c.pos + 1 >= c.text.size() || c.text[c.pos + 1] != 'a') {
            ++c.pos;
            place_operand(c, variable_token(VarT));
            return;
        }
        op = match_function(c, {{"tan(", OpTan}, {"tanh(", OpTanh}});
        break;
    case 's': op = match_function(c, {{"sin(", OpSin}, {"sinh(", OpSinh}, {"sqrt(", OpSqrt}}); break;
    case 'c': op = match_function(c, {{"cos(", OpCos}, {"cosh(", OpCosh}}); break;
    case 'e': op = match_function(c, {{"exp(", OpExp}}); break;
    case 'a': op = match_function(c, {{"abs(", OpAbs}, {"arctan(", OpArctan}}); break;
    case 'p': read_pi(c); return;
    default: op = match_function(c, {{"log(", OpLog}}); break;
    }
    if (c.error != 0) return;
    place_operator(c, op);
}

// Reads one token and places it; sets c.error on a fault.
void token_step(Compilation& c) {
    char ch = c.text[c.pos];
    int p = static_cast<int>(c.pos) + 1;
    if (!is_allowed(ch, c.allowed)) {
        c.error = p;
        return;
    }
    if (is_digit(ch) || ch == '.') {
        place_operand(c, read_numeral(c));
        return;
    }
    switch (ch) {
    case 'x': case 'y': case 'z':
        ++c.pos;
        place_operand(c, variable_token(static_cast<std::uint8_t>(ch - 'x')));
        return;
    case 't': case 's': case 'c': case 'e': case 'l': case 'a': case 'p':
        read_letter(c, ch);
        return;
    case '(':
        ++c.pos;
        ++c.depth;
        push(c, OpOpen);
        c.allowed = Allowed::OperandStart;
        return;
    case ')':
        if (c.depth == 0) {
            c.error = p - 1;
            return;
        }
        ++c.pos;
        --c.depth;
        place_close(c);
        return;
    }
    ++c.pos;
    switch (ch) {
    case '+': place_operator(c, OpAdd); return;
    case '*': place_operator(c, OpMul); return;
    case '/': place_operator(c, OpDiv); return;
    case '^': place_operator(c, OpPow); return;
    case '-': place_operator(c, c.allowed == Allowed::AfterOperand ? OpSub : OpNeg); return;
    }
    c.error = p;
}

}  // namespace

// A text over the token limit is one fault, however many of its tokens did
// not fit: the user is told once.
void compile_expression(const std::string& text, CompiledExpr& code, int& error_position) {
    const int told_before = expr_faults.too_complicated;
    code = CompiledExpr{};
    Compilation c;
    c.text = normalise(text);
    c.code = &code;
    c.stack[0] = OpEnd;
    c.stack_size = 1;
    while (c.pos < c.text.size() && c.error == 0) token_step(c);
    for (std::uint8_t op = pop(c); op != OpEnd; op = pop(c)) append(c, operator_token(op));
    if (code.count >= MAX_TOKENS) note_too_complicated();
    if (expr_faults.too_complicated > told_before + 1) expr_faults.too_complicated = told_before + 1;
    int length = static_cast<int>(c.text.size());
    if (c.error == 0 && c.allowed != Allowed::AfterOperand) c.error = length + 1;
    if (c.depth != 0) c.error = length;
    error_position = c.error;
    code.usable = c.error == 0 && !c.dropped && is_well_formed(code);
}

int set_expression(ExprSlot& slot, const std::string& text) {
    slot.text = text;
    int error_position = 0;
    compile_expression(text, slot.code, error_position);
    return error_position;
}

}  // namespace expr
