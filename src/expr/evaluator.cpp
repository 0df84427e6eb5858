// The evaluator: a value stack machine over the postfix codes, with the
// guards that make a point fail where the mathematics has no value.
#include "expr/evaluator.h"

#include "platform/math_fault.h"

namespace expr {
namespace {

const Real ZERO = 0;
const Real ONE = 1;
const Real TWO = 2;
const Real SMALL_DIVISOR = 1e-5;     // also the smallest cosine of tan and the whole-number tolerance
const Real ZERO_IN_POWER = 1e-7;     // zero exponent and zero base of power
const Real LONGEST_PRODUCT = 32767;  // whole exponents beyond take the exponential path
const Real TWO_POW_31 = 2147483648.0;
const Real TWO_POW_64 = 18446744073709551616.0;

inline Real magnitude(const Real& v) { return v < ZERO ? -v : v; }

// The fractional part of a non-negative a. Above 2^31 the powers of two are
// taken off from the top (exactly); from 2^64 on every value is a whole even number.
Real fraction_of(Real a) {
    if (a < TWO_POW_31) return a - Real(real_trunc(a));
    if (a >= TWO_POW_64) return 0;
    Real step = TWO_POW_31;
    while (step + step <= a) step = step + step;
    for (; step >= TWO_POW_31; step = step * 0.5)
        if (a >= step) a = a - step;
    return a - Real(real_trunc(a));
}

// Whether the whole part of a non-negative whole a is odd.
bool whole_part_is_odd(Real a) { return fraction_of(a * 0.5) >= 0.25; }

Real power(const Real& base, const Real& e, std::int32_t plan) {
    if (plan == EXPONENT_ZERO) return ONE;
    if (magnitude(base) < ZERO_IN_POWER) return ZERO;
    if (plan < EXPONENT_ZERO) {
        std::int32_t n = plan < 0 ? -plan : plan;
        Real r = base;
        for (std::int32_t i = 1; i < n; ++i) r = base * r;
        return plan > 0 ? r : ONE / r;
    }
    Real r = real_exp(e * real_ln(magnitude(base)));
    return plan == EXPONENT_EXP_ODD ? -r : r;
}

Real sinh_of(const Real& v) { return (real_exp(v) - real_exp(-v)) / TWO; }
Real cosh_of(const Real& v) { return (real_exp(v) + real_exp(-v)) / TWO; }

// sinh v / cosh v from one pair of exponentials: the halves cancel exactly.
Real tanh_of(const Real& v) {
    Real up = real_exp(v), down = real_exp(-v);
    return (up - down) / (up + down);
}

// One switch over token kind and code together.
constexpr int dispatch(TokenKind kind, std::uint8_t code) { return static_cast<int>(kind) * 32 + code; }
constexpr int VARIABLE = dispatch(TokenKind::Variable, 0);
constexpr int OPERATOR = dispatch(TokenKind::Operator, 0);

Real tan_of(const Real& v, bool& ok) {
    Real c = real_cos(v);
    ok = magnitude(c) >= SMALL_DIVISOR;
    return ok ? real_sin(v) / c : v;
}

// The values below the top of the stack. One array serves every run (a run
// calls no other), so that no run spends time making its own.
Real value_stack[VALUE_STACK_SIZE];

}  // namespace

// The top of the value stack is kept apart in a local, so that most steps
// work on it and only a push writes to the array below it.
bool run_code(const CompiledExpr& code, const Real& x, const Real& y, const Real& z, const Real& t, Real& result) {
    if (!code.usable) return false;
    Real* below = value_stack;
    Real top = ZERO;
    int size = 0;
    bool ok = true;
    for (int i = 1; i <= code.count && ok; ++i) {
        const Token& tk = code.tokens[i];
        const int d = dispatch(tk.kind, tk.code);
        if (d < dispatch(TokenKind::Operator, 0)) {
            if (size == VALUE_STACK_SIZE) return false;
            if (size > 0) below[size - 1] = top;
            ++size;
            switch (d) {
            case VARIABLE + VarX: top = x; break;
            case VARIABLE + VarY: top = y; break;
            case VARIABLE + VarZ: top = z; break;
            case VARIABLE + VarT: top = t; break;
            default: top = tk.value; break;
            }
            continue;
        }
        if (d <= OPERATOR + OpPow) {
            if (size < 2) return false;
            --size;
            const Real& left = below[size - 1];
            switch (d) {
            case OPERATOR + OpAdd: top = left + top; break;
            case OPERATOR + OpSub: top = left - top; break;
            case OPERATOR + OpMul: top = left * top; break;
            case OPERATOR + OpDiv:
                ok = magnitude(top) >= SMALL_DIVISOR;
                if (ok) top = left / top;
                break;
            default: {
                // A constant just before ^ is its exponent, with its plan made in advance.
                const Token& before = code.tokens[i - 1];
                std::int32_t plan = before.kind == TokenKind::Constant ? before.exponent_plan : EXPONENT_UNKNOWN;
                top = power(left, top, plan != EXPONENT_UNKNOWN ? plan : exponent_plan(top));
                break;
            }
            }
            continue;
        }
        if (d > OPERATOR + LAST_FUNCTION) continue;  // an open parenthesis left by an unclosed group
        if (size < 1) return false;
        switch (d) {
        case OPERATOR + OpNeg: top = -top; break;
        case OPERATOR + OpSin: top = real_sin(top); break;
        case OPERATOR + OpCos: top = real_cos(top); break;
        case OPERATOR + OpTan: top = tan_of(top, ok); break;
        case OPERATOR + OpSinh: top = sinh_of(top); break;
        case OPERATOR + OpCosh: top = cosh_of(top); break;
        case OPERATOR + OpTanh: top = tanh_of(top); break;
        case OPERATOR + OpExp: top = real_exp(top); break;
        case OPERATOR + OpLog:
            ok = top > ZERO;
            if (ok) top = real_ln(top);
            break;
        case OPERATOR + OpSqrt:
            ok = !(top < ZERO);
            if (ok) top = real_sqrt(top);
            break;
        case OPERATOR + OpAbs: top = real_abs(top); break;
        default: top = real_arctan(top); break;
        }
    }
    if (!ok || size != 1) return false;
    result = top;
    return true;
}

std::int32_t exponent_plan(Real e) {
    Real abs_e = magnitude(e);
    if (abs_e < ZERO_IN_POWER) return EXPONENT_ZERO;
    bool whole = fraction_of(abs_e) < SMALL_DIVISOR;
    // Below 1 a "whole" exponent is a tiny one: the exponential path gives its value.
    if (whole && abs_e >= ONE && abs_e <= LONGEST_PRODUCT) {
        std::int32_t n = real_trunc(abs_e);
        return e > ZERO ? n : -n;
    }
    return whole && abs_e > LONGEST_PRODUCT && whole_part_is_odd(abs_e) ? EXPONENT_EXP_ODD : EXPONENT_EXP;
}

void evaluate_expression(const CompiledExpr& code, const Vec3& point, const Real& t, bool& failed, Real& result) {
    bool ok = run_code(code, point.x, point.y, point.z, t, result);
    failed = platform::consult_math_fault() != 0 || !ok;
}

}  // namespace expr
