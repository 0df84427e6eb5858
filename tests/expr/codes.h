// Helpers of the expression tests: a compiled code written as its postfix
// token list ("2 x * 1 +"), and a graph with given layers.
#pragma once

#include <array>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "document/graph_document.h"
#include "expr/compiler.h"
#include "expr/expression.h"
#include "expr/faults.h"

namespace expr_test {

inline std::string postfix(const expr::CompiledExpr& code) {
    static const char* const names[] = {"+", "-", "*", "/", "^", "neg", "sin", "cos", "tan", "sinh", "cosh",
                                        "tanh", "exp", "log", "sqrt", "abs", "arctan", "(", ")", "end"};
    std::ostringstream out;
    for (int i = 1; i <= code.count; ++i) {
        const expr::Token& t = code.tokens[i];
        if (i > 1) out << ' ';
        if (expr::is_named_constant(t))
            out << "pi";
        else if (t.kind == expr::TokenKind::Constant)
            out << static_cast<double>(real_to_ld(t.value));
        else if (t.kind == expr::TokenKind::Variable)
            out << "xyzt"[t.code & 3];
        else
            out << names[t.code <= expr::OpEnd ? int(t.code) : int(expr::OpEnd)];
    }
    return out.str();
}

inline expr::CompiledExpr compiled(const std::string& text) {
    expr::CompiledExpr code;
    int error_position = 0;
    expr::compile_expression(text, code, error_position);
    return code;
}

struct LayerSpec {
    std::array<const char*, 3> texts{"x", "y", "0"};
    std::uint8_t op = document::Func;
    std::int16_t opr1 = 0, opr2 = 0, base = 0;
    bool is_surface = true;
};

// The reset graph with layers 1.. as given (layer 1 too, when listed).
inline void set_layers(std::initializer_list<LayerSpec> specs) {
    document::reset_graph();
    int i = 0;
    for (const LayerSpec& s : specs) {
        document::Layer& layer = document::graph.layers[++i];
        for (int k = 1; k <= 3; ++k) expr::set_expression(layer.expr[k], s.texts[k - 1]);
        layer.op = s.op;
        layer.opr1 = s.opr1;
        layer.opr2 = s.opr2;
        layer.base = s.base;
        layer.is_surface = s.is_surface;
    }
    document::graph.layer_count = static_cast<std::int16_t>(i);
}

// Runs code of the model with no screen open and no message policy set: the
// model shows nothing, and what it met is counted in expr::expr_faults.
inline void run_counting_faults(const std::function<void()>& code) {
    expr::reset_expr_faults();
    code();
}

}  // namespace expr_test
