// One step of a walk over a domain axis or a time range. A step so small
// against the values that adding it changes nothing ends the walk, as the
// end of its range does, so no walk can run forever.
#pragma once

#include "platform/real.h"

namespace render {

// v + step; ended becomes true when that is v again.
[[gnu::always_inline]] inline Real walk_next(const Real& v, const Real& step, bool& ended) {
    const RealWork from = real_work(v), next = work_add(from, real_work(step));
    if (next == from) ended = true;
    return real_of_work(next);
}

// max + step / 2: a walk of that step goes on while it is at most this.
inline Real walk_bound(const Real& max, const Real& step) { return max + real_half(step); }

}  // namespace render
