// Operator layers: dot, cross, gradient, divergence, curl, Laplacian and
// the time derivatives, formed symbolically from the operands' compiled codes.
#pragma once

namespace layers {

// Rebuilds layer l's expressions from its operator and operands. Operand
// numbers that name no earlier layer are corrected first (layer 1 is always
// a Func layer of its own point); a missing operand of a layer above the
// first becomes layer 1 with a message. Each derived slot holds its text
// and the code that text compiles to. A derivative that cannot be formed, or
// whose text would be longer than a slot holds, leaves its slot empty (the
// layer then fails every evaluation, before and after saving) and is told once.
void build_operator_layer(int l);

// build_operator_layer for every layer, in increasing order; each kind of
// derivation that failed is told once for the whole pass.
void rebuild_operator_layers();

}  // namespace layers
