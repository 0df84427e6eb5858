// What the harnesses that read a graph require of what they read: the
// document drawing can rely on, or the run aborts as a finding.
#pragma once

#include <cstdlib>

#include "document/graph_document.h"

namespace fuzz {

inline void require(bool ok) {
    if (!ok) std::abort();
}

// Layer count, operator codes, operands that name earlier layers, colours,
// steps that walk, counts and styles in their tables, settings in range.
inline void check_sound(const document::GraphDocument& g) {
    require(g.layer_count >= 1 && g.layer_count <= document::MAX_LAYERS);
    for (int i = 1; i <= g.layer_count; ++i) {
        const auto& l = g.layers[i];
        require(l.op <= document::Flow);
        for (int operand : {l.base, l.opr1, l.opr2}) require(operand >= 0 && operand < i);
        require(l.color >= 0 && l.color <= 15);
    }
    for (int d = 0; d < document::DOMAIN_COUNT; ++d)
        for (int k = 1; k <= 3; ++k) {
            require(g.domain_subdivisions[d][k] >= 1);
            require(g.domain_step[d][k] > Real(0));
            require(g.domain_min[d][k] + g.domain_step[d][k] != g.domain_min[d][k]);
        }
    require(g.frame_count >= 0 && g.axes_mode <= 3 && g.arrow_style <= 3);
    require(g.flow_integrator == document::Euler || g.flow_integrator == document::RungeKutta);
}

}  // namespace fuzz
