// Building operator layers: the operand layers' codes are differentiated
// and multiplied symbolically, the results simplified, stored as the layer's
// codes and written back as its texts.
#include "layers/operators.h"

#include "document/graph_document.h"
#include "expr/algebra.h"
#include "expr/compiler.h"
#include "expr/expr_text.h"
#include "expr/faults.h"
#include "expr/read_back.h"
#include "platform/math_fault.h"

namespace layers {
namespace {

using namespace expr;

using document::Layer;

// Operand numbers may only name earlier layers; layer 1 has none and is a Func layer.
void correct_operands(Layer& layer, int l) {
    if (l == 1 && layer.op != document::Func) layer.op = document::Func;
    for (std::int16_t* ref : {&layer.opr1, &layer.opr2, &layer.base}) {
        if (*ref < 0) *ref = 0;
        if (*ref >= l) *ref = static_cast<std::int16_t>(l - 1);
    }
}

void supply_missing_operands(Layer& layer, int l) {
    if (l <= 1) return;
    if (layer.opr1 == 0 && layer.op != document::Func) {
        note_operand_pointer();
        layer.opr1 = 1;
    }
    if (layer.opr2 == 0 && (layer.op == document::Dot || layer.op == document::Cros)) {
        note_operand_pointer();
        layer.opr2 = 1;
    }
}

// A derived text too long for a slot was met in this pass; it is told once.
bool text_too_long = false;

// Simplifies code and stores its text with the code that text compiles to,
// so that the layer computes what its text says, now and after the graph is
// saved and loaded again. A code that cannot be used, or whose text cannot
// be written or does not read back, leaves the slot empty and unusable.
void store_code(expr::ExprSlot& slot, CompiledExpr code) {
    simplify_expr(code);
    std::string text;
    CompiledExpr back;
    TextFault fault = TextFault::None;
    if (code.usable && read_back(code, text, back, fault)) {
        slot.code = back;
        slot.text = text;
        return;
    }
    if (fault == TextFault::TooLong) text_too_long = true;
    if (fault == TextFault::TooDeep) note_too_complicated();
    slot.code = CompiledExpr{};
    slot.code.usable = false;
    slot.text.clear();
}

CompiledExpr product(const CompiledExpr& p, const CompiledExpr& q) {
    CompiledExpr f;
    combine_expr(q, p, OpMul, f);
    simplify_expr(f);
    return f;
}

CompiledExpr sum(const CompiledExpr& left, const CompiledExpr& right, std::uint8_t op = OpAdd) {
    CompiledExpr f;
    combine_expr(right, left, op, f);
    return f;
}

CompiledExpr d(const CompiledExpr& f, std::uint8_t var) {
    CompiledExpr out;
    derive(f, var, out);
    return out;
}

CompiledExpr dd(const CompiledExpr& f, std::uint8_t var) { return d(d(f, var), var); }

const CompiledExpr& code_of(int layer, int k) { return document::graph.layers[layer].expr[k].code; }

void build_dot(Layer& layer, int a, int b) {
    set_expression(layer.expr[1], "x");
    set_expression(layer.expr[2], "y");
    store_code(layer.expr[3], sum(product(code_of(b, 1), code_of(a, 1)),
                                  sum(product(code_of(b, 2), code_of(a, 2)), product(code_of(b, 3), code_of(a, 3)))));
    layer.is_surface = true;
}

// Component k of B x A's mirror: C_i(B)·C_j(A) − C_j(B)·C_i(A).
CompiledExpr cross_term(int a, int b, int i, int j) {
    return sum(product(code_of(b, i), code_of(a, j)), product(code_of(b, j), code_of(a, i)), OpSub);
}

void build_cross(Layer& layer, int a, int b) {
    CompiledExpr c1 = cross_term(a, b, 3, 2);
    CompiledExpr c2 = cross_term(a, b, 1, 3);
    CompiledExpr c3 = cross_term(a, b, 2, 1);
    store_code(layer.expr[1], c1);
    store_code(layer.expr[2], c2);
    store_code(layer.expr[3], c3);
    layer.is_surface = false;
}

void build_grad(Layer& layer, int a) {
    CompiledExpr c1 = d(code_of(a, 3), VarX);
    CompiledExpr c2 = d(code_of(a, 3), VarY);
    store_code(layer.expr[1], c1);
    store_code(layer.expr[2], c2);
    set_expression(layer.expr[3], "0");
    layer.is_surface = false;
}

void build_divr(Layer& layer, int a) {
    CompiledExpr div = sum(sum(d(code_of(a, 2), VarY), d(code_of(a, 1), VarX)), d(code_of(a, 3), VarZ));
    set_expression(layer.expr[1], "x");
    set_expression(layer.expr[2], "y");
    store_code(layer.expr[3], div);
    layer.is_surface = true;
}

void build_curl(Layer& layer, int a) {
    CompiledExpr c1 = sum(d(code_of(a, 3), VarY), d(code_of(a, 2), VarZ), OpSub);
    CompiledExpr c2 = sum(d(code_of(a, 1), VarZ), d(code_of(a, 3), VarX), OpSub);
    CompiledExpr c3 = sum(d(code_of(a, 2), VarX), d(code_of(a, 1), VarY), OpSub);
    store_code(layer.expr[1], c1);
    store_code(layer.expr[2], c2);
    store_code(layer.expr[3], c3);
    layer.is_surface = false;
}

void build_lapl(Layer& layer, int a) {
    const CompiledExpr& f = code_of(a, 3);
    CompiledExpr lapl = sum(dd(f, VarZ), sum(dd(f, VarY), dd(f, VarX)));
    set_expression(layer.expr[1], "x");
    set_expression(layer.expr[2], "y");
    store_code(layer.expr[3], lapl);
    layer.is_surface = true;
}

void build_time_derivative(Layer& layer, int a, bool second) {
    CompiledExpr c[4];
    for (int k = 1; k <= 3; ++k) c[k] = second ? dd(code_of(a, k), VarT) : d(code_of(a, k), VarT);
    for (int k = 1; k <= 3; ++k) store_code(layer.expr[k], c[k]);
    layer.is_surface = false;
}

void build(int l) {
    Layer& layer = document::graph.layers[l];
    correct_operands(layer, l);
    supply_missing_operands(layer, l);
    int a = layer.opr1, b = layer.opr2;
    if (a > 0)
        for (int k = 1; k <= 3; ++k) set_expression(document::graph.layers[a].expr[k], document::graph.layers[a].expr[k].text);
    switch (layer.op) {
    case document::Dot: build_dot(layer, a, b); break;
    case document::Cros: build_cross(layer, a, b); break;
    case document::Grad: build_grad(layer, a); break;
    case document::Divr: build_divr(layer, a); break;
    case document::Curl: build_curl(layer, a); break;
    case document::Lapl: build_lapl(layer, a); break;
    case document::Dt: build_time_derivative(layer, a, false); break;
    case document::D2t: build_time_derivative(layer, a, true); break;
    default: break;
    }
}

void start_pass() {
    reset_algebra_state();
    text_too_long = false;
}

// Folding constants may have raised a fault; it belongs to no point.
void finish_pass() {
    platform::consult_math_fault();
    if (algebra_state.variable_exponent) note_no_derivative();
    if (text_too_long) note_derived_too_long();
    start_pass();
}

}  // namespace

void build_operator_layer(int l) {
    if (l < 1 || l > document::MAX_LAYERS) return;
    start_pass();
    build(l);
    finish_pass();
}

void rebuild_operator_layers() {
    start_pass();
    for (int i = 1; i <= document::graph.layer_count; ++i) build(i);
    finish_pass();
}

}  // namespace layers
