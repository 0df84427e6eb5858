// Operator layers: dot, cross, gradient, divergence, curl, Laplacian and
// the time derivatives, formed symbolically from the operands' compiled forms.
#pragma once

namespace expr {

// Rebuilds layer l's expressions from its operator and operands.
void build_operator_layer(int l);

// build_operator_layer for every layer, in increasing order.
void rebuild_operator_layers();

}  // namespace expr
