// Splitting, combining, simplifying and differentiating postfix codes. The
// derivative rules and the trivial-operand rules are kept as close to the
// written rules as possible, since the texts shown to the user come from them.
#include "expr/algebra.h"

namespace expr {

// Works on postfix codes whose tokens are numbered from 1, so the last token is the outermost
// operator and decides how a code is split, simplified or differentiated. derive is the full path:
// differentiate recurses through the operands and builds the raw derivative, then simplify_expr
// tidies it from the innermost parts outward. Both join two codes mainly through combine_expr,
// which drops trivial operands and takes the right operand before the left. Failure travels as a
// cleared usable flag, which the steps that build on a code pass along.
AlgebraState algebra_state;

// Differentiation sets variable_exponent but does not clear it, so reset the state before a run
// whose flag is to be read.
void reset_algebra_state() { algebra_state = AlgebraState{}; }

namespace {

CompiledExpr single(const Token& t) {
    CompiledExpr f;
    f.count = 1;
    f.tokens[1] = t;
    return f;
}

CompiledExpr constant_code(Real v) { return single(constant_token(v)); }

CompiledExpr unusable_code() {
    CompiledExpr f;
    f.usable = false;
    return f;
}

const Token& last_token(const CompiledExpr& f) { return f.tokens[f.count]; }

bool ends_with_operator(const CompiledExpr& f) {
    return f.count > 0 && last_token(f).kind == TokenKind::Operator;
}

// Appends the tokens first..last of from to to.
void append_range(CompiledExpr& to, const CompiledExpr& from, int first, int last) {
    // Stops as soon as the target is unusable, so a code that was given up does not grow further.
    for (int i = first; i <= last && to.usable; ++i) append_token(to, from.tokens[i]);
}

void append_code(CompiledExpr& to, const CompiledExpr& from) {
    if (!from.usable) to.usable = false;
    append_range(to, from, 1, from.count);
}

void append_operator(CompiledExpr& to, std::uint8_t op) {
    if (to.usable) append_token(to, operator_token(op));
}

// The operand of a code that ends with a one-operand operator.
CompiledExpr operand_of(const CompiledExpr& f) {
    CompiledExpr u;
    // Taken over before appending, so an unusable f yields an empty operand. A lone operator
    // yields an empty one too, which callers must treat as an error.
    u.usable = f.usable;
    append_range(u, f, 1, f.count - 1);
    return u;
}

// An empty unusable code stands for any result built from an unusable part.
void make_unusable(CompiledExpr& out) { out = unusable_code(); }

bool is_constant_value(const CompiledExpr& f, Real v) { return is_constant(f) && f.tokens[1].value == v; }

}  // namespace

bool is_constant(const CompiledExpr& code) {
    return code.count == 1 && code.tokens[1].kind == TokenKind::Constant;
}

bool is_one(const CompiledExpr& code) { return is_constant_value(code, 1); }

// Accepts a negated 0 as well, because differentiate puts OpNeg after a derivative without looking
// at it: the derivative of -5 comes out as "0 neg".
bool is_zero(const CompiledExpr& code) {
    if (is_constant_value(code, 0)) return true;
    return code.count == 2 && code.tokens[1].kind == TokenKind::Constant && code.tokens[1].value == 0 &&
           code.tokens[2].kind == TokenKind::Operator && code.tokens[2].code == OpNeg;
}

// Finds where the right operand starts by walking back from the final operator, counting the
// operands still owed. For x + 2·y, in postfix "x 2 y * +", the count starts at 1, "*" makes it 2,
// y 1 and 2 brings it to 0, so right is "2 y *" and left is "x". Both results are cleared before
// code is read, so neither may be the same object as code.
bool split_operands(const CompiledExpr& code, CompiledExpr& right, CompiledExpr& left) {
    right = CompiledExpr{};
    left = CompiledExpr{};
    if (!ends_with_operator(code) || !takes_two_operands(last_token(code).code)) return false;
    int pending = 1;
    int i = code.count - 1;
    for (; i >= 1; --i) {
        const Token& t = code.tokens[i];
        if (t.kind != TokenKind::Operator) --pending;
        else if (takes_two_operands(t.code)) ++pending;
        if (pending == 0) break;
    }
    // The tokens ran out before the right operand was complete, so the code is malformed.
    if (i < 1) return false;
    append_range(right, code, i, code.count - 1);
    append_range(left, code, 1, i - 1);
    right.usable = left.usable = code.usable;
    return true;
}

// Joins left op right, leaving out trivial operands: 0 / Y gives 0, 1·X gives X, X + 0 and X - 0
// give X. out is written only once the result is settled, so it may be the same object as an
// operand.
void combine_expr(const CompiledExpr& right, const CompiledExpr& left, std::uint8_t op, CompiledExpr& out) {
    if (!right.usable || !left.usable || right.count == 0 || left.count == 0) {
        make_unusable(out);
        return;
    }
    const CompiledExpr* chosen = nullptr;
    if (op == OpDiv && is_zero(left)) chosen = &left;
    if (op == OpMul) {
        if (is_one(left)) chosen = &right;
        if (is_one(right)) chosen = &left;
        // Tested after the ones and returning at once, so a zero factor wins over a one.
        if (is_zero(right) || is_zero(left)) {
            out = constant_code(0);
            return;
        }
    }
    CompiledExpr result;
    if (op == OpAdd || op == OpSub) {
        if (is_zero(right)) {
            chosen = &left;
        } else if (is_zero(left)) {
            // 0 + X is X, but 0 - X must keep its sign: 0 - y becomes "y neg".
            result = right;
            if (op == OpSub) append_operator(result, OpNeg);
            out = result;
            return;
        }
    }
    if (chosen) {
        out = *chosen;
        return;
    }
    append_code(result, left);
    append_code(result, right);
    append_operator(result, op);
    out = result;
}

namespace {

Real fold(Real a, Real b, std::uint8_t op) { return op == OpAdd ? a + b : a * b; }

// A single numeral; the named constant pi is kept by name and never folded.
bool is_numeral(const CompiledExpr& f) { return is_constant(f) && !is_named_constant(f.tokens[1]); }

// Folds c1 op c2 and c1 op (c2 op Y) for op + and *, with the numerals on the left.
void fold_constants(CompiledExpr& code, const CompiledExpr& left, const CompiledExpr& right, std::uint8_t op) {
    // Only a numeral on the left starts a fold, so (y·2)·3 stays as written while 3·(2·y) becomes
    // 6·y.
    if ((op != OpAdd && op != OpMul) || !is_numeral(left)) return;
    Real c1 = left.tokens[1].value;
    if (is_numeral(right)) {
        code = constant_code(fold(c1, right.tokens[1].value, op));
        return;
    }
    if (!ends_with_operator(right) || last_token(right).code != op) return;
    CompiledExpr y, inner_left;
    if (!split_operands(right, y, inner_left) || !is_numeral(inner_left)) return;
    // Joined through combine_expr so that a folded constant that turns trivial disappears too:
    // 0.5·(2·y) gives 1·y and so y.
    combine_expr(y, constant_code(fold(c1, inner_left.tokens[1].value, op)), op, code);
}

}  // namespace

// Rewrites code in place. A code that is unusable or does not end with an operator is left
// unchanged.
void simplify_expr(CompiledExpr& code) {
    if (!code.usable || !ends_with_operator(code)) return;
    std::uint8_t op = last_token(code).code;
    if (takes_two_operands(op)) {
        CompiledExpr right, left;
        if (!split_operands(code, right, left)) {
            make_unusable(code);
            return;
        }
        // The operands go first, since simplifying them can produce the zeros, ones and numerals
        // that the joining and folding below look for.
        simplify_expr(left);
        simplify_expr(right);
        combine_expr(right, left, op, code);
        if (code.usable) fold_constants(code, left, right, op);
        return;
    }
    CompiledExpr u = operand_of(code);
    simplify_expr(u);
    // An operator with nothing before it leaves an empty operand, which makes the whole code
    // unusable.
    u.usable = u.usable && u.count > 0;
    append_operator(u, op);
    code = u.usable ? u : unusable_code();
}

namespace {

// Q·D(P) + P·D(Q)
void product_rule(const CompiledExpr& p, const CompiledExpr& q, const CompiledExpr& dp, const CompiledExpr& dq,
                  std::uint8_t op, CompiledExpr& out) {
    CompiledExpr p_dq, q_dp;
    combine_expr(dq, p, OpMul, p_dq);
    combine_expr(dp, q, OpMul, q_dp);
    // Q·D(P) is the left operand; the order matters for the quotient rule, which passes OpSub to
    // get Q·D(P) - P·D(Q).
    combine_expr(p_dq, q_dp, op, out);
}

void quotient_rule(const CompiledExpr& p, const CompiledExpr& q, std::uint8_t var, CompiledExpr& out) {
    CompiledExpr dp, dq, numerator, q_squared = q;
    differentiate(p, var, dp);
    // With a constant divisor D(P) / Q is enough, so x / 2 gives 1 / 2 instead of a fraction over
    // 2^2.
    if (is_constant(q)) {
        combine_expr(q, dp, OpDiv, out);
        return;
    }
    // For 1 / x, D(P) is 0 and D(Q) is 1, so the numerator shrinks to "1 neg" and the result is -1
    // / x^2.
    differentiate(q, var, dq);
    product_rule(p, q, dp, dq, OpSub, numerator);
    append_token(q_squared, constant_token(2));
    append_operator(q_squared, OpPow);
    combine_expr(q_squared, numerator, OpDiv, out);
}

// c·P^(c-1), or for a negated exponent -(c·P^-(c+1)), times D(P). An exponent
// that is not a number gives the empty code. A new exponent below zero is its
// magnitude negated, as its text reads back, so that no derived code holds a
// negative constant.
void power_rule(const CompiledExpr& f, std::uint8_t var, CompiledExpr& out) {
    int at = f.count - 1;
    bool negated = f.tokens[at].kind == TokenKind::Operator && f.tokens[at].code == OpNeg;
    if (negated) --at;
    // The exponent must be one constant token, negated or not, with at least one base token before
    // it. A computed exponent such as 1 + 1 ends with an operator and is refused like a variable
    // one.
    if (at < 2 || f.tokens[at].kind != TokenKind::Constant) {
        algebra_state.variable_exponent = true;
        make_unusable(out);
        return;
    }
    Real c = f.tokens[at].value;
    CompiledExpr base, g = single(f.tokens[at]), dp;
    append_range(base, f, 1, at - 1);
    append_code(g, base);
    // x^3 gives c = 3 and e = 2, so 3·x^2. x^-2 gives c = 2 and e = 3, so 2·x^-3, which the last
    // line of this function negates. x^0.5 gives e = -0.5, written as 0.5 negated.
    Real e = negated ? c + 1 : c - 1;
    // An exponent of 1 is left out, so x^2 gives 2·x and not 2·x^1.
    if (e != 1) {
        append_token(g, constant_token(e < 0 ? -e : e));
        if (e < 0) append_operator(g, OpNeg);
        if (negated) append_operator(g, OpNeg);
        append_operator(g, OpPow);
    }
    append_operator(g, OpMul);
    differentiate(base, var, dp);
    combine_expr(dp, g, OpMul, out);
    if (negated && out.usable) append_operator(out, OpNeg);
}

// The factor G of the chain rule D(f(u)) = G·D(u), by function.
CompiledExpr chain_factor(const CompiledExpr& u, std::uint8_t op) {
    CompiledExpr g;
    bool reciprocal = op == OpTan || op == OpTanh || op == OpLog;
    // The 1 has to stand before u because it is the left operand of the final OpDiv; tan(x) gives
    // "1 x cos 2 ^ /". This list must match the cases below that end with OpDiv.
    if (reciprocal) g = single(constant_token(1));
    append_code(g, u);
    switch (op) {
    case OpSin: append_operator(g, OpCos); break;
    case OpCos: append_operator(g, OpSin); append_operator(g, OpNeg); break;
    case OpSinh: append_operator(g, OpCosh); break;
    case OpCosh: append_operator(g, OpSinh); break;
    case OpExp: append_operator(g, OpExp); break;
    case OpLog: append_operator(g, OpDiv); break;
    // Written for tan and tanh. A one-operand function added without a case of its own would end
    // up here and get the cosh form.
    default:
        append_operator(g, op == OpTan ? OpCos : OpCosh);
        append_token(g, constant_token(2));
        append_operator(g, OpPow);
        append_operator(g, OpDiv);
        break;
    }
    return g;
}

// The derivatives written as a quotient N / M of the operand u and its
// derivative du: sqrt(u)' = du / (2·sqrt(u)), abs(u)' = du·u / abs(u),
// arctan(u)' = du / (1 + u^2).
void quotient_derivative(const CompiledExpr& u, const CompiledExpr& du, std::uint8_t op, CompiledExpr& out) {
    CompiledExpr numerator = du, denominator;
    switch (op) {
    case OpSqrt:
        denominator = single(constant_token(2));
        append_code(denominator, u);
        append_operator(denominator, OpSqrt);
        append_operator(denominator, OpMul);
        break;
    case OpAbs:
        // The quotient carries the sign of u: at u = -3 it is du·(-3) / 3, which is -du.
        combine_expr(u, du, OpMul, numerator);
        denominator = u;
        append_operator(denominator, OpAbs);
        break;
    default:
        denominator = single(constant_token(1));
        append_code(denominator, u);
        append_token(denominator, constant_token(2));
        append_operator(denominator, OpPow);
        append_operator(denominator, OpAdd);
        break;
    }
    combine_expr(denominator, numerator, OpDiv, out);
}

void differentiate_two(const CompiledExpr& code, std::uint8_t op, std::uint8_t var, CompiledExpr& out) {
    // Handled before the split because power_rule reads the exponent from the end of the code
    // itself.
    if (op == OpPow) {
        power_rule(code, var, out);
        return;
    }
    CompiledExpr q, p;
    if (!split_operands(code, q, p)) {
        make_unusable(out);
        return;
    }
    if (op == OpDiv) {
        quotient_rule(p, q, var, out);
        return;
    }
    CompiledExpr dp, dq;
    differentiate(p, var, dp);
    differentiate(q, var, dq);
    if (op == OpMul)
        product_rule(p, q, dp, dq, OpAdd, out);
    else
        combine_expr(dq, dp, op, out);
}

}  // namespace

// Looks only at the last token, so code must be well formed: a variable or constant in that place
// is taken for the whole code. An unusable or empty code gives an unusable result.
void differentiate(const CompiledExpr& code, std::uint8_t var, CompiledExpr& out) {
    if (!code.usable || code.count == 0) {
        make_unusable(out);
        return;
    }
    const Token& t = last_token(code);
    if (t.kind == TokenKind::Variable) {
        out = constant_code(t.code == var ? 1 : 0);
        return;
    }
    if (t.kind == TokenKind::Constant) {
        out = constant_code(0);
        return;
    }
    if (takes_two_operands(t.code)) {
        differentiate_two(code, t.code, var, out);
        return;
    }
    if (!takes_one_operand(t.code)) {
        make_unusable(out);
        return;
    }
    CompiledExpr u = operand_of(code), du;
    differentiate(u, var, du);
    if (t.code == OpNeg) {
        out = du;
        append_operator(out, OpNeg);
        return;
    }
    if (t.code == OpSqrt || t.code == OpAbs || t.code == OpArctan) {
        quotient_derivative(u, du, t.code, out);
        return;
    }
    // combine_expr makes the result 0 when u does not depend on var, and drops D(u) when it is 1,
    // so sin(x) gives just cos(x).
    combine_expr(du, chain_factor(u, t.code), OpMul, out);
}

// Simplifying matters because the rules leave products unfolded: 3·x^2 first gives 3·(2·x) and
// then 6·x. The work is done in a local code, so out may be the same object as code.
void derive(const CompiledExpr& code, std::uint8_t var, CompiledExpr& out) {
    CompiledExpr d;
    differentiate(code, var, d);
    simplify_expr(d);
    out = d;
}

}  // namespace expr
