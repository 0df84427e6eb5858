// The layer chain: evaluates layers 1..n at a grid point, each layer reading
// its operand's value (the point or an earlier layer's value).
#pragma once

#include <array>

#include "document/graph_document.h"
#include "platform/geometry.h"

namespace layers {

// Each layer's value at the point evaluated last: the chain's scratch, valid
// only up to the layer that failed.
struct LayerChainState {
    std::array<std::array<Real, 4>, document::MAX_LAYERS + 1> value{};  // [layer][1..3]
};

extern LayerChainState layer_chain;

void layer_chain_reset();

// Evaluates layers 1..n at point and time t and gives layer n's value;
// n = 0 gives the point. Fails when a layer fails or when a
// component of layer n's value lies beyond singularity_f_limit.
void evaluate_layers(int n, const Vec3& point, Real t, Vec3& result, bool& failed);

}  // namespace layers
