/*
 * Checks one exact product of Reals and Real48's size.
 */
#include <gtest/gtest.h>

#include "platform/real.h"

TEST(RealSmoke, SixBytesAndBasicArithmetic) {
    Real a = 3;
    Real b = 0.5;
    EXPECT_EQ(real_to_ld(a * b), 1.5L);
    EXPECT_EQ(sizeof(Real48), 6u);
}
