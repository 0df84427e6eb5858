// The evaluator: a value stack machine over the postfix forms, with the
// guards that make a point fail where the mathematics has no value, and the
// walk over the layer chain that feeds each layer its operand's value.
#include "expr/evaluator.h"

#include "document/graph_document.h"
#include "platform/math_fault.h"

namespace expr {
namespace {

const Real SMALL_DIVISOR = 1e-5;     // also the smallest cosine of tan and the whole-number tolerance
const Real ZERO_IN_POWER = 1e-7;     // zero exponent and zero base of power
const Real LONGEST_PRODUCT = 32767;  // whole exponents beyond take the exponential path
const Real TWO_POW_31 = 2147483648.0;
const Real TWO_POW_64 = 18446744073709551616.0;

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

// Whether the whole number nearest below a non-negative a (within the
// tolerance) is odd.
bool whole_part_is_odd(Real a) {
    Real half = a * 0.5;
    return fraction_of(half) >= 0.25;
}

Real repeated_product(Real base, std::int32_t n) {
    Real r = base;
    for (std::int32_t i = 1; i < n; ++i) r = base * r;
    return r;
}

Real power(Real base, Real e) {
    Real abs_e = real_abs(e);
    if (abs_e < ZERO_IN_POWER) return 1;
    if (real_abs(base) < ZERO_IN_POWER) return 0;
    bool whole = fraction_of(abs_e) < SMALL_DIVISOR;
    if (whole && abs_e <= LONGEST_PRODUCT) {
        std::int32_t n = real_trunc(abs_e);
        if (n == 0) return 1;
        Real r = repeated_product(base, n);
        return e > 0 ? r : Real(1) / r;
    }
    Real r = real_exp(e * real_ln(real_abs(base)));
    if (whole && base < 0 && whole_part_is_odd(abs_e)) return -r;
    return r;
}

Real sinh_of(Real v) { return (real_exp(v) - real_exp(-v)) / 2; }
Real cosh_of(Real v) { return (real_exp(v) + real_exp(-v)) / 2; }

struct ValueStack {
    Real values[VALUE_STACK_SIZE];
    int size = 0;
};

// Applies a two-operand operator to the top two values. False when a guard fails.
bool apply_two(ValueStack& s, std::uint8_t op) {
    Real right = s.values[--s.size];
    Real& left = s.values[s.size - 1];
    switch (op) {
    case OpAdd: left = left + right; break;
    case OpSub: left = left - right; break;
    case OpMul: left = left * right; break;
    case OpDiv:
        if (real_abs(right) < SMALL_DIVISOR) return false;
        left = left / right;
        break;
    default: left = power(left, right); break;
    }
    return true;
}

// Applies a one-operand operator to the top value. False when a guard fails.
bool apply_one(Real& v, std::uint8_t op) {
    switch (op) {
    case OpNeg: v = -v; break;
    case OpSin: v = real_sin(v); break;
    case OpCos: v = real_cos(v); break;
    case OpTan: {
        Real c = real_cos(v);
        if (real_abs(c) < SMALL_DIVISOR) return false;
        v = real_sin(v) / c;
        break;
    }
    case OpSinh: v = sinh_of(v); break;
    case OpCosh: v = cosh_of(v); break;
    case OpTanh: v = sinh_of(v) / cosh_of(v); break;
    case OpExp: v = real_exp(v); break;
    default:
        if (v <= 0) return false;
        v = real_ln(v);
        break;
    }
    return true;
}

// Runs the form without consulting the fault code. False on a guard, on a
// missing operand and on a stack that would overflow.
bool run_form(const CompiledExpr& code, const render::Vec3& point, Real t, Real& result) {
    if (!code.usable) return false;
    ValueStack s;
    for (int i = 1; i <= code.count; ++i) {
        const Token& tk = code.tokens[i];
        if (tk.kind == TokenKind::Operator) {
            if (takes_two_operands(tk.code)) {
                if (s.size < 2 || !apply_two(s, tk.code)) return false;
            } else if (takes_one_operand(tk.code)) {
                if (s.size < 1 || !apply_one(s.values[s.size - 1], tk.code)) return false;
            }
            continue;
        }
        if (s.size == VALUE_STACK_SIZE) return false;
        if (tk.kind == TokenKind::Constant) {
            s.values[s.size++] = tk.value;
            continue;
        }
        switch (tk.code) {
        case VarX: s.values[s.size++] = point.x; break;
        case VarY: s.values[s.size++] = point.y; break;
        case VarZ: s.values[s.size++] = point.z; break;
        default: s.values[s.size++] = t; break;
        }
    }
    if (s.size != 1) return false;
    result = s.values[0];
    return true;
}

render::Vec3 value_of(const document::Layer& layer) {
    return render::Vec3{layer.value[1], layer.value[2], layer.value[3]};
}

// The value a layer's operand number stands for: the point for 0, else the
// value of that earlier layer. A number that names no earlier layer gives false.
bool operand_point(int number, int layer, const render::Vec3& point, render::Vec3& at) {
    if (number == 0) {
        at = point;
        return true;
    }
    if (number < 0 || number >= layer) return false;
    at = value_of(document::graph.layers[number]);
    return true;
}

bool dot_layer(document::Layer& layer, const render::Vec3& point, const render::Vec3& a, const render::Vec3& b) {
    layer.value[1] = point.x;
    layer.value[2] = point.y;
    layer.value[3] = a.x * b.x + a.y * b.y + a.z * b.z;
    return true;
}

bool cross_layer(document::Layer& layer, const render::Vec3& a, const render::Vec3& b) {
    layer.value[1] = a.y * b.z - a.z * b.y;
    layer.value[2] = a.z * b.x - a.x * b.z;
    layer.value[3] = a.x * b.y - a.y * b.x;
    return true;
}

bool expression_layer(document::Layer& layer, const render::Vec3& a, Real t) {
    for (int k = 1; k <= 3; ++k)
        if (!run_form(layer.expr[k].code, a, t, layer.value[k])) return false;
    return true;
}

// Evaluates layer i at the point; the fault code is consulted once per layer.
bool evaluate_layer(int i, const render::Vec3& point, Real t) {
    document::Layer& layer = document::graph.layers[i];
    if (layer.op >= document::Flow) return true;
    bool at_base = layer.op == document::Divr || layer.op == document::Lapl;
    render::Vec3 a, b;
    bool ok = operand_point(at_base ? layer.base : layer.opr1, i, point, a);
    if (ok && layer.op == document::Dot)
        ok = operand_point(layer.opr2, i, point, b) && dot_layer(layer, point, a, b);
    else if (ok && layer.op == document::Cros)
        ok = operand_point(layer.opr2, i, point, b) && cross_layer(layer, a, b);
    else if (ok)
        ok = expression_layer(layer, a, t);
    return platform::consult_math_fault() == 0 && ok;
}

}  // namespace

void evaluate_expression(const CompiledExpr& code, const render::Vec3& point, bool& failed, Real& result) {
    bool ok = run_form(code, point, document::graph.t_current, result);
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
    Real t = document::graph.t_current;
    for (int i = 1; i <= n; ++i) {
        if (!evaluate_layer(i, point, t)) {
            failed = true;
            return;
        }
    }
    result = value_of(document::graph.layers[n]);
    Real limit = document::graph.singularity_f_limit;
    failed = real_abs(result.x) > limit || real_abs(result.y) > limit || real_abs(result.z) > limit;
}

}  // namespace expr
