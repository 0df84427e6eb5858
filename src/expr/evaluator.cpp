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

// The constants above in the working form of the stack.
const RealWork WORK_ONE = real_work(ONE);
const RealWork WORK_SMALL_DIVISOR = real_work(SMALL_DIVISOR);
const RealWork WORK_ZERO_IN_POWER = real_work(ZERO_IN_POWER);

RealWork power(RealWork base, RealWork e, std::int32_t plan) {
    if (plan == EXPONENT_ZERO) return WORK_ONE;
    if (work_magnitude(base) < WORK_ZERO_IN_POWER) return 0;
    if (plan < EXPONENT_ZERO) {
        std::int32_t n = plan < 0 ? -plan : plan;
        RealWork r = base;
        for (std::int32_t i = 1; i < n; ++i) r = work_mul(base, r);
        return plan > 0 ? r : work_div(WORK_ONE, r);
    }
    Real r = real_exp(real_of_work(e) * real_ln(magnitude(real_of_work(base))));
    return real_work(plan == EXPONENT_EXP_ODD ? -r : r);
}

Real sinh_of(Real v) { return (real_exp(v) - real_exp(-v)) / TWO; }
Real cosh_of(Real v) { return (real_exp(v) + real_exp(-v)) / TWO; }

// sinh v / cosh v from one pair of exponentials: the halves cancel exactly.
Real tanh_of(Real v) {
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

// The values below the top of the stack, in their working form. One array
// serves every run (a run calls no other), so that no run spends time
// making its own.
RealWork value_stack[VALUE_STACK_SIZE];

// A function of the language on a value of the stack.
template <Real (*F)(Real)>
RealWork on_real(RealWork v) {
    return real_work(F(real_of_work(v)));
}

// A code of one variable or constant (the x and y of most surfaces): its
// value.
bool run_operand(const Token& tk, const Real& x, const Real& y, const Real& z, const Real& t, Real& result) {
    switch (dispatch(tk.kind, tk.code)) {
    case VARIABLE + VarX: result = x; break;
    case VARIABLE + VarY: result = y; break;
    case VARIABLE + VarZ: result = z; break;
    case VARIABLE + VarT: result = t; break;
    default: result = tk.value; break;
    }
    return true;
}

}  // namespace

// The top of the value stack is kept apart in a local, so that most steps
// work on it and only a push writes to the array below it. The stack holds
// the working form of the values: a formula's arithmetic is converted once.
bool run_code(const CompiledExpr& code, const Real& x, const Real& y, const Real& z, const Real& t, Real& result) {
    if (!code.usable) return false;
    if (code.count == 1 && code.tokens[1].kind != TokenKind::Operator) return run_operand(code.tokens[1], x, y, z, t, result);
    RealWork* below = value_stack;
    RealWork top = 0;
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
            case VARIABLE + VarX: top = real_work(x); break;
            case VARIABLE + VarY: top = real_work(y); break;
            case VARIABLE + VarZ: top = real_work(z); break;
            case VARIABLE + VarT: top = real_work(t); break;
            default: top = real_work(tk.value); break;
            }
            continue;
        }
        if (d <= OPERATOR + OpPow) {
            if (size < 2) return false;
            --size;
            const RealWork left = below[size - 1];
            switch (d) {
            case OPERATOR + OpAdd: top = work_add(left, top); break;
            case OPERATOR + OpSub: top = work_sub(left, top); break;
            case OPERATOR + OpMul: top = work_mul(left, top); break;
            case OPERATOR + OpDiv:
                ok = work_magnitude(top) >= WORK_SMALL_DIVISOR;
                if (ok) top = work_div(left, top);
                break;
            default: {
                // A constant just before ^ is its exponent, with its plan made in advance.
                const Token& before = code.tokens[i - 1];
                std::int32_t plan = before.kind == TokenKind::Constant ? before.exponent_plan : EXPONENT_UNKNOWN;
                top = power(left, top, plan != EXPONENT_UNKNOWN ? plan : exponent_plan(real_of_work(top)));
                break;
            }
            }
            continue;
        }
        if (d > OPERATOR + LAST_FUNCTION) continue;  // an open parenthesis left by an unclosed group
        if (size < 1) return false;
        switch (d) {
        case OPERATOR + OpNeg: top = -top; break;
        case OPERATOR + OpSin: top = on_real<real_sin>(top); break;
        case OPERATOR + OpCos: top = on_real<real_cos>(top); break;
        case OPERATOR + OpTan: top = real_work(tan_of(real_of_work(top), ok)); break;
        case OPERATOR + OpSinh: top = on_real<sinh_of>(top); break;
        case OPERATOR + OpCosh: top = on_real<cosh_of>(top); break;
        case OPERATOR + OpTanh: top = on_real<tanh_of>(top); break;
        case OPERATOR + OpExp: top = on_real<real_exp>(top); break;
        case OPERATOR + OpLog:
            ok = top > 0;
            if (ok) top = on_real<real_ln>(top);
            break;
        case OPERATOR + OpSqrt:
            ok = !(top < 0);
            if (ok) top = on_real<real_sqrt>(top);
            break;
        case OPERATOR + OpAbs: top = on_real<real_abs>(top); break;
        default: top = on_real<real_arctan>(top); break;
        }
    }
    if (!ok || size != 1) return false;
    result = real_of_work(top);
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
