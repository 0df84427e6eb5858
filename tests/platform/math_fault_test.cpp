// The fault code: recording, consultation (read and clear), and in the x87
// build the host's exception flags folded in after real arithmetic.
#include <gtest/gtest.h>

#include "platform/math_fault.h"
#include "platform/real.h"

namespace {

// Provokes arithmetic faults and checks which code the next consultation hands back. A fault stays
// pending until it is consulted or cleared, so the fixture clears it on both sides of each test to
// keep one test's fault out of the next. The tests run an operation, usually fence its result,
// then consult; a further consultation must give 0, because reading also clears.
class MathFaultTest : public ::testing::Test {
protected:
    void SetUp() override { platform::clear_math_fault(); }
    void TearDown() override { platform::clear_math_fault(); }
};

TEST_F(MathFaultTest, ConsultationReadsAndClears) {
    EXPECT_EQ(platform::consult_math_fault(), 0);
    platform::record_math_fault(205);
    // The earlier 205 is still pending here and must survive: a later 200 does not replace it.
    platform::record_math_fault(200);
    EXPECT_EQ(platform::consult_math_fault(), 205);
    EXPECT_EQ(platform::consult_math_fault(), 0);
    platform::record_math_fault(207);
    platform::clear_math_fault();
    EXPECT_EQ(platform::consult_math_fault(), 0);
}

// Operands come through volatile storage so that nothing is computed while
// compiling; the fence makes each operation happen before the consultation.
TEST_F(MathFaultTest, RealArithmeticLeavesItsFaultForTheNextConsultation) {
    struct Case {
        const char* what;
        Real (*run)(Real);
        long double operand;
        int fault;
    };
    const Case cases[] = {
        {"1 / 0", [](Real v) { return Real(1) / v; }, 0, 200},
        {"exp(20000)", [](Real v) { return real_exp(v); }, 20000, 205},
        {"ln(-1)", [](Real v) { return real_ln(v); }, -1, 207},
        {"sqrt(-1)", [](Real v) { return real_sqrt(v); }, -1, 207},
        {"1 / 3", [](Real v) { return Real(1) / v; }, 3, 0},
        {"exp(-20000) underflows to 0", [](Real v) { return real_exp(v); }, -20000, 0},
        {"ln(2)", [](Real v) { return real_ln(v); }, 2, 0},
    };
    for (const auto& c : cases) {
        volatile long double stored = c.operand;
        Real r = c.run(Real(stored));
        platform::math_fence(r);
        EXPECT_EQ(platform::consult_math_fault(), c.fault) << c.what;
        // Besides proving that the read cleared the code, this keeps one row's fault from being
        // charged to the next row.
        EXPECT_EQ(platform::consult_math_fault(), 0) << c.what << ", consulted twice";
    }
}

TEST_F(MathFaultTest, IntegerConversionOutOfRange) {
    volatile long double stored = 1e10L;
    // 1e10 does not fit 32 bits, whose largest value is 2147483647, so the result is 0 and the
    // fault is 207.
    EXPECT_EQ(real_trunc(Real(stored)), 0);
    EXPECT_EQ(platform::consult_math_fault(), 207);
    EXPECT_EQ(real_round(Real(-stored)), 0);
    EXPECT_EQ(platform::consult_math_fault(), 207);
    // A tie tells the rounding rules apart: 2.5 gives 3 here, where rounding to even would give 2.
    EXPECT_EQ(real_round(Real(2.5)), 3);
    EXPECT_EQ(platform::consult_math_fault(), 0);
}

#if defined(LAYERPLOT_REAL87)
TEST_F(MathFaultTest, HostFlagsAreFoldedInAndCleared) {
    volatile long double big = 1e4000L, tiny = 1e-4000L;
    // The product would be 1e8000, far above the extended format's limit near 1e4932, so the host
    // raises its overflow flag.
    long double product = big * big;
    platform::math_fence(product);
    EXPECT_EQ(platform::consult_math_fault(), 205);
    long double small = tiny * tiny;  // underflow is not a fault
    platform::math_fence(small);
    EXPECT_EQ(platform::consult_math_fault(), 0);
    long double quotient = big / (tiny - tiny);
    platform::math_fence(quotient);
    // The division by zero has set a host flag that nobody has consulted. Clearing must drop that
    // flag as well as the recorded code, or the next consultation would fold it in.
    platform::clear_math_fault();
    EXPECT_EQ(platform::consult_math_fault(), 0);
}

TEST_F(MathFaultTest, ReadingATextBeyondTheRangeRaisesNothing) {
    // Starting from 1 shows that a failed reading still writes 0 to its output.
    long double v = 1;
    EXPECT_FALSE(real_from_text("1e5000", v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(platform::consult_math_fault(), 0);
}
#endif

}  // namespace
