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
RealWork value_stack[VALUE_STACK_SIZE + 1];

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

// Division or power, token i, on its operands; ok becomes false on a guard.
[[gnu::always_inline]] inline RealWork binary_step(const CompiledExpr& code, int i, int d, RealWork left, RealWork top,
                                                   bool& ok) {
    if (d == OPERATOR + OpDiv) {
        ok = work_magnitude(top) >= WORK_SMALL_DIVISOR;
        return ok ? work_div(left, top) : top;
    }
    // A constant just before ^ is its exponent, with its plan made in advance.
    const Token& before = code.tokens[i - 1];
    std::int32_t plan = before.kind == TokenKind::Constant ? before.exponent_plan : EXPONENT_UNKNOWN;
    return power(left, top, plan != EXPONENT_UNKNOWN ? plan : exponent_plan(real_of_work(top)));
}

// The function d on the top of the stack; ok becomes false on a guard.
[[gnu::always_inline]] inline RealWork unary_step(int d, RealWork top, bool& ok) {
    switch (d) {
    case OPERATOR + OpNeg: return -top;
    case OPERATOR + OpSin: return work_sin(top);
    case OPERATOR + OpCos: return work_cos(top);
    case OPERATOR + OpTan: return real_work(tan_of(real_of_work(top), ok));
    case OPERATOR + OpSinh: return on_real<sinh_of>(top);
    case OPERATOR + OpCosh: return on_real<cosh_of>(top);
    case OPERATOR + OpTanh: return on_real<tanh_of>(top);
    case OPERATOR + OpExp: return on_real<real_exp>(top);
    case OPERATOR + OpLog:
        ok = top > 0;
        return ok ? on_real<real_ln>(top) : top;
    case OPERATOR + OpSqrt:
        ok = !(top < 0);
        return ok ? on_real<real_sqrt>(top) : top;
    case OPERATOR + OpAbs: return on_real<real_abs>(top);
    default: return on_real<real_arctan>(top);
    }
}

// The top of the value stack is kept apart in a local, so that most steps
// work on it and only a push writes to the array below it. The stack holds
// the working form of the values: a formula's arithmetic is converted once.
// One switch over every token: operators finish their step in it, operands
// leave it with the value to push.
[[gnu::noinline]] bool run_tokens(const CompiledExpr& code, const Real& x, const Real& y, const Real& z, const Real& t,
                                  Real& result) {
    RealWork* below = value_stack + 1;  // the first push spills its empty top into slot 0
    RealWork top = 0;
    int size = 0;
    bool ok = true;
    for (int i = 1; i <= code.count && ok; ++i) {
        const Token& tk = code.tokens[i];
        const int d = dispatch(tk.kind, tk.code);
        RealWork pushed;
        switch (d) {
        case VARIABLE + VarX: pushed = real_work(x); break;
        case VARIABLE + VarY: pushed = real_work(y); break;
        case VARIABLE + VarZ: pushed = real_work(z); break;
        case VARIABLE + VarT: pushed = real_work(t); break;
        case OPERATOR + OpAdd:
            if (size < 2) return false;
            --size;
            top = work_add(below[size - 1], top);
            continue;
        case OPERATOR + OpSub:
            if (size < 2) return false;
            --size;
            top = work_sub(below[size - 1], top);
            continue;
        case OPERATOR + OpMul:
            if (size < 2) return false;
            --size;
            top = work_mul(below[size - 1], top);
            continue;
        case OPERATOR + OpDiv:
        case OPERATOR + OpPow:
            if (size < 2) return false;
            --size;
            top = binary_step(code, i, d, below[size - 1], top, ok);
            continue;
        case OPERATOR + OpNeg: case OPERATOR + OpSin: case OPERATOR + OpCos: case OPERATOR + OpTan:
        case OPERATOR + OpSinh: case OPERATOR + OpCosh: case OPERATOR + OpTanh: case OPERATOR + OpExp:
        case OPERATOR + OpLog: case OPERATOR + OpSqrt: case OPERATOR + OpAbs: case OPERATOR + OpArctan:
            if (size < 1) return false;
            top = unary_step(d, top, ok);
            continue;
        default:
            if (d >= OPERATOR) continue;  // an open parenthesis left by an unclosed group
            pushed = real_work(tk.value);
            break;
        }
        if (size == VALUE_STACK_SIZE) return false;
        below[size - 1] = top;
        ++size;
        top = pushed;
    }
    if (!ok || size != 1) return false;
    result = real_of_work(top);
    return true;
}

}  // namespace

// A code of one operand, the x and y of most surfaces, is read without the
// run's setup.
bool run_code(const CompiledExpr& code, const Real& x, const Real& y, const Real& z, const Real& t, Real& result) {
    if (!code.usable) return false;
    if (code.count == 1 && code.tokens[1].kind != TokenKind::Operator) return run_operand(code.tokens[1], x, y, z, t, result);
    return run_tokens(code, x, y, z, t, result);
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
