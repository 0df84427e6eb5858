// Vectors, 3x3 matrices and screen points of rendering. Matrices are
// indexed from 1 as m[r][c], r and c in 1..3 (row 0 and column 0 unused).
#pragma once

#include <array>
#include <cstdint>

#include "platform/real.h"

namespace render {

struct Vec3 {
    Real x = 0, y = 0, z = 0;
};

struct Matrix3 {
    std::array<std::array<Real, 4>, 4> m{};
    Real& at(int r, int c) { return m[r][c]; }
    const Real& at(int r, int c) const { return m[r][c]; }
};

struct ScreenPoint {
    std::int16_t x = 0, y = 0;
};

}  // namespace render
