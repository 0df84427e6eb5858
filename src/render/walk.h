// One step of a walk over a domain axis or a time range. A step so small
// against the values that adding it changes nothing ends the walk, as the
// end of its range does, so no walk can run forever.
#pragma once

#include "platform/real.h"

namespace render {

// v + step; ended becomes true when that is v again.
inline Real walk_next(const Real& v, const Real& step, bool& ended) {
    const Real next = v + step;
    if (next == v) ended = true;
    return next;
}

}  // namespace render
