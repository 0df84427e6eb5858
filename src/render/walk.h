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

// Where a walk of step over a range to max stops: it goes on while it is
// at most max + step / 2. The bound is worked out once; one that reaches
// the end of the range (working it out may have told an overflow) is
// worked out again at every test, so that the fault reaches every point.
struct WalkBound {
    Real max, step, bound;
    bool every_test;
};

inline WalkBound walk_bound(const Real& max, const Real& step) {
    const Real bound = max + real_half(step);
    return {max, step, bound, !real_below_largest(bound)};
}

[[gnu::always_inline]] inline bool within(const WalkBound& b, const Real& v) {
    return v <= (b.every_test ? b.max + real_half(b.step) : b.bound);
}

}  // namespace render
