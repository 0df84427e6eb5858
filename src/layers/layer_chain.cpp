// The layer chain: each layer's codes run on its operand, read in place from
// the grid point or from an earlier layer's value; Dot and Cros are computed
// numerically. The fault code is read once per layer.
#include "layers/layer_chain.h"

#include "expr/evaluator.h"
#include "platform/math_fault.h"

namespace layers {

LayerChainState layer_chain;

namespace {

using Value = std::array<Real, 4>;

// Where the variables x, y and z are read: the grid point or a layer's value,
// named without copying either.
struct At {
    const Real* x;
    const Real* y;
    const Real* z;
};

At at_point(const Vec3& p) { return At{&p.x, &p.y, &p.z}; }
At at_layer(const Value& v) { return At{&v[1], &v[2], &v[3]}; }

// Where a layer's operand number points: the grid point for 0, else the
// value of that earlier layer. False for a number that names no earlier layer.
bool operand_at(int number, int layer, const Vec3& point, At& at) {
    if (number == 0) {
        at = at_point(point);
        return true;
    }
    if (number < 0 || number >= layer) return false;
    at = at_layer(layer_chain.value[number]);
    return true;
}

void dot_layer(Value& v, const Vec3& point, const At& a, const At& b) {
    v[1] = point.x;
    v[2] = point.y;
    v[3] = *a.x * *b.x + *a.y * *b.y + *a.z * *b.z;
}

void cross_layer(Value& v, const At& a, const At& b) {
    v[1] = *a.y * *b.z - *a.z * *b.y;
    v[2] = *a.z * *b.x - *a.x * *b.z;
    v[3] = *a.x * *b.y - *a.y * *b.x;
}

bool run_on(const expr::CompiledExpr& code, const At& a, const Real& t, Real& result) {
    return expr::run_code(code, *a.x, *a.y, *a.z, t, result);
}

// Evaluates layer i at the point. A fault anywhere in its arithmetic (or left
// pending before it) fails the layer, and none is carried over to a later point.
bool evaluate_layer(int i, const Vec3& point, const Real& t) {
    const document::Layer& layer = document::graph.layers[i];
    Value& v = layer_chain.value[i];
    const std::uint8_t op = layer.op;
    if (op >= document::Flow) return true;
    At a, b;
    bool ok = operand_at(op == document::Divr || op == document::Lapl ? layer.base : layer.opr1, i, point, a);
    if (ok && (op == document::Dot || op == document::Cros)) {
        ok = operand_at(layer.opr2, i, point, b);
        if (ok && op == document::Dot) dot_layer(v, point, a, b);
        if (ok && op == document::Cros) cross_layer(v, a, b);
    } else if (ok) {
        ok = run_on(layer.expr[1].code, a, t, v[1]) && run_on(layer.expr[2].code, a, t, v[2]) &&
             run_on(layer.expr[3].code, a, t, v[3]);
    }
    return platform::consult_math_fault() == 0 && ok;
}

}  // namespace

void layer_chain_reset() { layer_chain = LayerChainState{}; }

void evaluate_layers(int n, const Vec3& point, Real t, Vec3& result, bool& failed) {
    failed = false;
    if (n <= 0) {
        result = point;
        return;
    }
    if (n > document::graph.layer_count || n > document::MAX_LAYERS) {
        failed = true;
        return;
    }
    for (int i = 1; i <= n; ++i) {
        if (!evaluate_layer(i, point, t)) {
            failed = true;
            return;
        }
    }
    const Value& v = layer_chain.value[n];
    result = Vec3{v[1], v[2], v[3]};
    const RealWork limit = real_work(document::graph.singularity_f_limit);
    failed = work_magnitude(real_work(v[1])) > limit || work_magnitude(real_work(v[2])) > limit ||
             work_magnitude(real_work(v[3])) > limit;
    if (!failed) layer_chain.gave_value[n] = true;
}

}  // namespace layers
