// The layer chain: evaluates layers 1..n at a grid point, each layer reading
// its operand's value (the point or an earlier layer's value).
#pragma once

#include <array>

#include "document/graph_document.h"
#include "platform/geometry.h"

namespace layers {

// Each layer's value at the point evaluated last: the chain's scratch, valid
// only up to the layer that failed; and whether an evaluation of each layer
// gave a value since the marks were last cleared (by the frame loop).
struct LayerChainState {
    std::array<std::array<Real, 4>, document::MAX_LAYERS + 1> value{};  // [layer][1..3]
    std::array<bool, document::MAX_LAYERS + 1> gave_value{};
};

extern LayerChainState layer_chain;

void layer_chain_reset();

// Evaluates layers 1..n at point and time t and gives layer n's value;
// n = 0 gives the point. Fails when a layer fails or when a
// component of layer n's value lies beyond singularity_f_limit. A value
// given sets gave_value[n].
void evaluate_layers(int n, const Vec3& point, Real t, Vec3& result, bool& failed);

}  // namespace layers
