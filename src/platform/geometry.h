// Vectors, 3x3 matrices and screen points, shared by the evaluator, the
// document and rendering. Matrices are indexed from 1 as m[r][c], r and c in
// 1..3 (row 0 and column 0 unused).
#pragma once

#include <array>
#include <cstdint>

#include "platform/real.h"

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

inline void mat_identity(Matrix3& m) {
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) m.at(r, c) = r == c ? Real(1) : Real(0);
}
