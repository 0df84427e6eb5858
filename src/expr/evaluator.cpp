// The evaluator: a value stack machine over the postfix forms, with the
// guards that make a point fail where the mathematics has no value, and the
// walk over the layer chain that feeds each layer its operand's value.
#include "expr/evaluator.h"

#include "document/graph_document.h"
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

// Where the variables x, y and z are read: the grid point or a layer's value,
// named without copying either.
struct At {
    const Real* x;
    const Real* y;
    const Real* z;
};

At at_point(const render::Vec3& p) { return At{&p.x, &p.y, &p.z}; }
At at_layer(const document::Layer& layer) { return At{&layer.value[1], &layer.value[2], &layer.value[3]}; }

Real tan_of(const Real& v, bool& ok) {
    Real c = real_cos(v);
    ok = magnitude(c) >= SMALL_DIVISOR;
    return ok ? real_sin(v) / c : v;
}

// Runs the form without consulting the fault code. False on a guard, on an
// unusable form, on a missing operand and on a stack that would overflow.
// The top of the value stack is kept apart in a local, so that most steps
// work on it and only a push writes to the array below it.
bool run_form(const CompiledExpr& code, const At& point, const Real& t, Real& result) {
    if (!code.usable) return false;
    Real below[VALUE_STACK_SIZE];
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
            case VARIABLE + VarX: top = *point.x; break;
            case VARIABLE + VarY: top = *point.y; break;
            case VARIABLE + VarZ: top = *point.z; break;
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
        if (d > OPERATOR + OpLog) continue;  // an open parenthesis left by an unclosed group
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
        default:
            ok = top > ZERO;
            if (ok) top = real_ln(top);
            break;
        }
    }
    if (!ok || size != 1) return false;
    result = top;
    return true;
}

// Where a layer's operand number points: the grid point for 0, else the
// value of that earlier layer. False for a number that names no earlier layer.
bool operand_at(int number, int layer, const render::Vec3& point, At& at) {
    if (number == 0) {
        at = at_point(point);
        return true;
    }
    if (number < 0 || number >= layer) return false;
    at = at_layer(document::graph.layers[number]);
    return true;
}

void dot_layer(document::Layer& layer, const render::Vec3& point, const At& a, const At& b) {
    layer.value[1] = point.x;
    layer.value[2] = point.y;
    layer.value[3] = *a.x * *b.x + *a.y * *b.y + *a.z * *b.z;
}

void cross_layer(document::Layer& layer, const At& a, const At& b) {
    layer.value[1] = *a.y * *b.z - *a.z * *b.y;
    layer.value[2] = *a.z * *b.x - *a.x * *b.z;
    layer.value[3] = *a.x * *b.y - *a.y * *b.x;
}

// Evaluates layer i at the point. The fault code is read once per layer: a
// fault anywhere in its arithmetic (or left pending before it) fails the
// layer, and none is carried over to a later point.
bool evaluate_layer(int i, const render::Vec3& point, const Real& t) {
    document::Layer& layer = document::graph.layers[i];
    const std::uint8_t op = layer.op;
    if (op >= document::Flow) return true;
    At a, b;
    bool ok = operand_at(op == document::Divr || op == document::Lapl ? layer.base : layer.opr1, i, point, a);
    if (ok && (op == document::Dot || op == document::Cros)) {
        ok = operand_at(layer.opr2, i, point, b);
        if (ok && op == document::Dot) dot_layer(layer, point, a, b);
        if (ok && op == document::Cros) cross_layer(layer, a, b);
    } else if (ok) {
        ok = run_form(layer.expr[1].code, a, t, layer.value[1]) && run_form(layer.expr[2].code, a, t, layer.value[2]) &&
             run_form(layer.expr[3].code, a, t, layer.value[3]);
    }
    return platform::consult_math_fault() == 0 && ok;
}

}  // namespace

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

void evaluate_expression(const CompiledExpr& code, const render::Vec3& point, bool& failed, Real& result) {
    bool ok = run_form(code, at_point(point), document::graph.t_current, result);
    failed = platform::consult_math_fault() != 0 || !ok;
}

void evaluate_layers(int n, const render::Vec3& point, render::Vec3& result, bool& failed) {
    failed = false;
    if (n <= 0) {
        result = point;
        return;
    }
    if (n > document::graph.layer_count || n > document::MAX_LAYERS) {
        failed = true;
        return;
    }
    const Real& t = document::graph.t_current;
    for (int i = 1; i <= n; ++i) {
        if (!evaluate_layer(i, point, t)) {
            failed = true;
            return;
        }
    }
    const std::array<Real, 4>& v = document::graph.layers[n].value;
    result = render::Vec3{v[1], v[2], v[3]};
    const Real& limit = document::graph.singularity_f_limit;
    failed = magnitude(v[1]) > limit || magnitude(v[2]) > limit || magnitude(v[3]) > limit;
}

}  // namespace expr
