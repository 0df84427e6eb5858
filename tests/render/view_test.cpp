/*
 * Checks the path from a point in space to a pixel: the view's working matrix turns the point,
 * then scale, zoom, shift and screen centre place it. Expected values come from hand-worked tables
 * or from the same formula written out in Real operators, in which case depth bits and math faults
 * must agree too. Further tests cover the matrix helpers, the scales chosen for each graphics mode
 * and printer, and resetting, saving and restoring views. The code under test keeps its state in
 * the shared view and document::graph, which fresh_view resets where a leftover value could change
 * the outcome.
 */
#include "render/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "document/graph_document.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/math_fault.h"

namespace {

using render::view;

constexpr long double PI = 3.14159265358979323846L;

// Both globals outlive a single test, so a shift, zoom or matrix left by an earlier case would
// move the next one's pixels.
void fresh_view() {
    document::graph = document::GraphDocument{};
    render::view_unit_reset();
    render::view_reset();
}

// Takes up to three rows of up to three values, in reading order; r and c start at 1 because
// Matrix3 counts from 1.
Matrix3 from_rows(std::initializer_list<std::initializer_list<double>> rows) {
    Matrix3 m;
    int r = 1;
    for (auto row : rows) {
        int c = 1;
        for (double v : row) m.at(r, c++) = Real(v);
        ++r;
    }
    return m;
}

// The tolerance is absolute and applies to each element; 0 asks for equal values.
void expect_matrix_near(const Matrix3& a, const Matrix3& b, long double tol) {
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_NEAR(real_to_ld(a.at(r, c)), real_to_ld(b.at(r, c)), tol) << "element " << r << "," << c;
}

// The before point is loaded into the output ahead of the call, because an axis stopped by the
// guard must keep what was there.
struct ProjectionCase {
    const char* what;
    int cx, cy, scale_x, scale_y, shift_x, shift_y;
    double zoom;
    double x, y;                 // turned point
    ScreenPoint before, after;
};

// Hand-computed pixels: X = cx + shift + scale*x*zoom, Y = cy + shift - scale*y*zoom.
const ProjectionCase PROJECTIONS[] = {
    {"unit point at scale 60", 319, 239, 60, 60, 0, 0, 1, 1, 1, {0, 0}, {379, 179}},
    {"origin is the centre", 319, 239, 60, 60, 0, 0, 1, 0, 0, {5, 5}, {319, 239}},
    {"positive fraction truncates down", 0, 0, 60, 60, 0, 0, 1, 0.215, -0.215, {0, 0}, {12, 12}},
    {"negative fraction truncates up", 0, 0, 60, 60, 0, 0, 1, -0.215, 0.215, {0, 0}, {-12, -12}},
    {"shift and zoom", 319, 239, 60, 30, 5, -3, 2, 0.5, 1, {0, 0}, {384, 176}},
    {"x at the guard keeps its old value", 0, 0, 100, 100, 0, 0, 1, 320, 1, {7, 8}, {7, -100}},
    {"x just inside the guard", 0, 0, 100, 100, 0, 0, 1, 319.99, 1, {7, 8}, {31999, -100}},
    {"negative x beyond the guard", 0, 0, 100, 100, 0, 0, 1, -400, 1, {7, 8}, {7, -100}},
    {"y beyond the guard, x still written", 0, 0, 100, 100, 0, 0, 1, 1, -320, {7, 8}, {100, 8}},
    {"both beyond the guard", 0, 0, 100, 100, 0, 0, 1, 1e6, 1e6, {7, 8}, {7, 8}},
};

TEST(Projection, TurnedPointsLandOnTheirPixels) {
    for (const auto& c : PROJECTIONS) {
        fresh_view();
        view.screen_cx = static_cast<std::int16_t>(c.cx);
        view.screen_cy = static_cast<std::int16_t>(c.cy);
        view.pixels_per_unit_x = static_cast<std::uint16_t>(c.scale_x);
        view.pixels_per_unit_y = static_cast<std::uint16_t>(c.scale_y);
        document::graph.shift_x = static_cast<std::int16_t>(c.shift_x);
        document::graph.shift_y = static_cast<std::int16_t>(c.shift_y);
        document::graph.view_zoom = Real(c.zoom);
        ScreenPoint p = c.before;
        // In the shift and zoom case X = 319 + 5 + 60 * 0.5 * 2 = 384 and Y = 239 - 3 - 30 * 1 * 2
        // = 176. A product of 12.9 or -12.9 is cut toward zero to 12 or -12. At scale 100, x = 320
        // gives 32000 and is refused, while 319.99 gives 31999 and is written. The z of 99 must
        // not affect the pixel.
        render::project_to_screen(Vec3{Real(c.x), Real(c.y), Real(99)}, p);
        EXPECT_EQ(p.x, c.after.x) << c.what;
        EXPECT_EQ(p.y, c.after.y) << c.what;
    }
}

// Values for the turn and the projection from every part of the range
// (turned points that overflow, pixels beyond the guard, ties of
// products and sums), and the small ones of a real view.
struct ViewOperands {
    std::mt19937_64 random{31};

    // One draw in eight is zero. Another eighth keeps only 14 random bits, so that sums and
    // products can come out exact or halfway between two values; the rest use 53 bits. Exponents
    // normally run from -12 to 11, but for one pick from -125 to 124, to reach overflow and
    // underflow. The size stays below 2 to the power exponent + 1, and a last draw sets the sign.
    Real any() {
        const std::uint64_t pick = random() % 8;
        if (pick == 0) return Real(0);
        const double mantissa = static_cast<double>(static_cast<std::int64_t>(random() >> (pick == 1 ? 50 : 11)));
        const int exponent = pick == 2 ? static_cast<int>(random() % 250) - 125 : static_cast<int>(random() % 24) - 12;
        const Real v = Real(std::ldexp(mantissa, exponent - 52));
        return random() % 2 ? v : -v;
    }
};

// Compares the stored bits rather than the values, so that a zero and a negative zero count as
// different, which == would not notice.
bool same_real(const Real& a, const Real& b) {
#if defined(LAYERPLOT_REAL48)
    return a.bytes == b.bytes;
#else
    // Only the 10 bytes of the extended format hold the value; the padding after them in a long
    // double may differ between equal numbers.
    return std::memcmp(&a, &b, 10) == 0;
#endif
}

// The pixel of one axis as the operators give it: c + s v z, with the
// picture's nudge, kept as it was at the guard.
std::int16_t pixel_written_out(std::int16_t c, std::int32_t s, const Real& v, bool picture, std::int16_t old) {
    // The order is part of the expected result: scale times v first, then zoom, then the centre.
    // Another grouping could round or overflow differently.
    Real pixel = Real(c) + Real(s) * v * document::graph.view_zoom;
    // The nudge lifts values that fall just short of a whole pixel: 99.9995 + 0.000977 passes 100
    // and is cut to 100 instead of 99.
    if (picture) pixel = pixel + Real(1.0 / 1024);
    // The guard is tested before the cast because a 16-bit pixel ends at 32767; at 32000 or more,
    // on either side of zero, the old value is returned.
    return real_abs(pixel) < Real(32000) ? static_cast<std::int16_t>(real_trunc(pixel)) : old;
}

// A planned turn and projection against the view's matrix and the
// projection written out in the Real's operators: the same pixels, depth
// and fault, with and without the picture's nudge.
TEST(Projection, APlannedTurnGivesTheOperatorsPixelsDepthAndFault) {
    ViewOperands gen;
    for (int i = 0; i < 100000; ++i) {
        fresh_view();
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) view.view_working.at(r, c) = i % 3 ? Real(gen.any()) : Real((r == c) * 0.5);
        view.screen_cx = static_cast<std::int16_t>(gen.random() % 700);
        view.screen_cy = static_cast<std::int16_t>(gen.random() % 500);
        view.pixels_per_unit_x = static_cast<std::uint16_t>(1 + gen.random() % 200);
        view.pixels_per_unit_y = static_cast<std::uint16_t>(1 + gen.random() % 200);
        document::graph.shift_x = static_cast<std::int16_t>(static_cast<int>(gen.random() % 200) - 100);
        document::graph.shift_y = static_cast<std::int16_t>(static_cast<int>(gen.random() % 200) - 100);
        // Odd cases draw the zoom from the whole range, even ones use an ordinary 0.6.
        document::graph.view_zoom = i % 2 ? gen.any() : Real(0.6);
        const Vec3 v{gen.any(), gen.any(), gen.any()};
        const bool picture = i % 4 == 0;
        const Matrix3& m = view.view_working;

        // Drops whatever was pending, so the fault read after the written-out sums belongs to
        // them.
        platform::clear_math_fault();
        const Real tx = m.at(1, 1) * v.x + m.at(1, 2) * v.y + m.at(1, 3) * v.z;
        const Real ty = m.at(2, 1) * v.x + m.at(2, 2) * v.y + m.at(2, 3) * v.z;
        const Real want_depth = m.at(3, 1) * v.x + m.at(3, 2) * v.y + m.at(3, 3) * v.z;
        // The centre ends up between -100 and 798, so narrowing to 16 bits loses nothing.
        const auto cx = static_cast<std::int16_t>(view.screen_cx + document::graph.shift_x);
        const auto cy = static_cast<std::int16_t>(view.screen_cy + document::graph.shift_y);
        // The y scale goes in negated because screen rows count downward while y points up.
        const ScreenPoint want{pixel_written_out(cx, view.pixels_per_unit_x, tx, picture, 7),
                               pixel_written_out(cy, -static_cast<std::int32_t>(view.pixels_per_unit_y), ty, picture, 8)};
        const int want_fault = platform::consult_math_fault();

        // The plan takes no arguments and reads the shared view and document, so it has to be made
        // after all their fields are set for this case.
        render::ProjectionPlan plan = render::plan_projection();
        plan.picture = picture;
        // These are the same 7 and 8 that pixel_written_out got as old values, so an axis beyond
        // the guard matches only if it was left unwritten.
        ScreenPoint p{7, 8};
        Real depth = 0;
        render::turn_and_project(plan, v, p, depth);
        ASSERT_EQ(platform::consult_math_fault(), want_fault) << "case " << i;
        ASSERT_TRUE(p.x == want.x && p.y == want.y) << "case " << i << ": " << p.x << "," << p.y << " for " << want.x
                                                    << "," << want.y;
        ASSERT_TRUE(same_real(depth, want_depth)) << "case " << i;
        ScreenPoint alone{7, 8};
        // The form without a depth must still place the same pixel.
        render::turn_and_project(plan, v, alone);
        ASSERT_TRUE(alone.x == want.x && alone.y == want.y) << "case " << i;
        platform::clear_math_fault();
        ScreenPoint working{7, 8};
        RealWork working_depth = 0;
        // The third form hands the depth back as RealWork; converted to a Real it must match the
        // written-out depth bit for bit, so the working form may not carry a different rounding
        // into the result.
        render::turn_and_project_working(plan, v, working, working_depth);
        ASSERT_EQ(platform::consult_math_fault(), want_fault) << "case " << i;
        ASSERT_TRUE(working.x == want.x && working.y == want.y) << "case " << i;
        ASSERT_TRUE(same_real(real_of_work(working_depth), want_depth)) << "case " << i;
        platform::clear_math_fault();
    }
}

// A cell's depth from its corners' in the working form against the sum of
// the Reals written out: the same quarter and the same fault, for depths
// that overflow, vanish, cancel and tie, and for the largest value an
// overflowed depth holds.
TEST(Projection, AQuarterSumGivesTheOperatorsDepthAndFault) {
    ViewOperands gen;
    for (int i = 0; i < 200000; ++i) {
        Real d[4];
        for (Real& r : d) r = gen.any();
        // A factor of 1 makes the first two depths cancel to zero; 2 and 3 leave a remainder of
        // the opposite sign for the other depths to meet.
        if (i % 3 == 0) d[1] = -d[0] * Real(1 + static_cast<int>(gen.random() % 3));
#if defined(LAYERPLOT_REAL48)
        if (i % 7 == 0) d[static_cast<std::size_t>(gen.random() % 4)] = Real48::largest();
#endif
        platform::clear_math_fault();
        // The sum runs from left to right and is quartered last. With large depths of mixed sign
        // another order could avoid an overflow that this one reports, so quarter_sum has to
        // follow it.
        const Real want = real_quarter(d[0] + d[1] + d[2] + d[3]);
        const int want_fault = platform::consult_math_fault();
        platform::clear_math_fault();
        const Real got = render::quarter_sum(real_work(d[0]), real_work(d[1]), real_work(d[2]), real_work(d[3]));
        ASSERT_EQ(platform::consult_math_fault(), want_fault) << "case " << i;
        ASSERT_TRUE(same_real(got, want)) << "case " << i;
    }
    platform::clear_math_fault();
}

struct ScaleCase {
    int driver, mode;
    bool printing;
    int printer_kind;
    int cx, cy, scale_x, scale_y;
};

// The centre is half the highest coordinate, rounded down: 639 / 2 = 319 and 479 / 2 = 239 on VGA,
// 349 / 2 = 174 on EGA. Printing with kind 1 changes the scale except on Hercules. Printing with
// kind 0 keeps the screen's scale in the listed modes, except CGAHi, where x drops from 60 to 30.
const ScaleCase SCALE_CASES[] = {
    {platform::VGA, platform::VGAHi, false, 1, 319, 239, 60, 60},
    {platform::VGA, platform::VGAHi, true, 1, 319, 239, 35, 30},
    {platform::VGA, platform::VGAHi, true, 0, 319, 239, 60, 60},
    {platform::EGA, platform::EGAHi, false, 1, 319, 174, 60, 60},
    {platform::EGA, platform::EGAHi, true, 1, 319, 174, 35, 30},
    {platform::CGA, platform::CGAC1, false, 1, 159, 99, 30, 30},
    {platform::CGA, platform::CGAC1, true, 1, 159, 99, 35, 30},
    {platform::CGA, platform::CGAC1, true, 0, 159, 99, 30, 30},
    {platform::CGA, platform::CGAHi, false, 1, 319, 99, 60, 30},
    {platform::CGA, platform::CGAHi, true, 1, 319, 99, 36, 30},
    {platform::CGA, platform::CGAHi, true, 0, 319, 99, 30, 30},
    {platform::HercMono, platform::HercMonoHi, false, 1, 359, 173, 60, 60},
    {platform::HercMono, platform::HercMonoHi, true, 1, 359, 173, 60, 60},
    {platform::HercMono, platform::HercMonoHi, true, 0, 359, 173, 60, 60},
};

TEST(Projection, SetupTakesCentreAndScaleOfTheModeAndPrinter) {
    std::string error;
    platform::headless_start("", error);  // opening graphics needs a host display
    for (const auto& c : SCALE_CASES) {
        platform::reset_graphics();
        int driver = c.driver, mode = c.mode;
        platform::initgraph(driver, mode, "");
        // Stops here if the mode did not open, since the centre and scale below would then say
        // nothing about it.
        ASSERT_EQ(platform::graphresult(), platform::grOk);
        render::projection_setup(c.printing, c.printer_kind);
        SCOPED_TRACE(testing::Message() << "driver " << c.driver << " mode " << c.mode << " printing " << c.printing
                                        << " kind " << c.printer_kind);
        EXPECT_EQ(view.screen_cx, c.cx);
        EXPECT_EQ(view.screen_cy, c.cy);
        EXPECT_EQ(view.pixels_per_unit_x, c.scale_x);
        EXPECT_EQ(view.pixels_per_unit_y, c.scale_y);
    }
    platform::reset_graphics();
}

TEST(MatrixToolkit, RotationTurnsTheFirstAxisTowardTheSecond) {
    Matrix3 m;
    long double a = PI / 16;
    for (int sign : {1, -1}) {
        render::mat_rotation(m, Real(a), 1, 2, sign);
        Vec3 v{1, 0, 0};
        render::mat_apply(m, v);
        EXPECT_NEAR(real_to_ld(v.x), std::cos(a), 1e-10);
        // Sign -1 swaps the sense of the turn, so only the sine part changes sign.
        EXPECT_NEAR(real_to_ld(v.y), sign * std::sin(a), 1e-10);
        EXPECT_EQ(real_to_ld(v.z), 0);
    }
}

TEST(MatrixToolkit, ApplyReadsTheOldVector) {
    Matrix3 swap = from_rows({{0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
    // Writing x = 3 before working out y would make y 3 as well; the expected 2 shows that all
    // three sums use the original vector.
    Vec3 v{2, 3, 4};
    render::mat_apply(swap, v);
    EXPECT_EQ(real_to_ld(v.x), 3);
    EXPECT_EQ(real_to_ld(v.y), 2);
    EXPECT_EQ(real_to_ld(v.z), 4);
}

TEST(MatrixToolkit, AdjugateIsTheUndividedInverse) {
    Matrix3 d;
    // det 1: the adjugate is the inverse, worked by hand from the cofactors.
    render::mat_adjugate(from_rows({{1, 2, 3}, {0, 1, 4}, {5, 6, 0}}), d);
    // Element 1,1 is 1 * 0 - 4 * 6 = -24. Element 1,2 is -(2 * 0 - 3 * 6) = 18, the cofactor of
    // row 2 column 1, because the adjugate is transposed.
    expect_matrix_near(d, from_rows({{-24, 18, 5}, {20, -15, -4}, {-5, 4, 1}}), 0);
    // det 24: no division.
    render::mat_adjugate(from_rows({{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}), d);
    // The first element is 3 * 4 = 12; a true inverse would hold 12 / 24 = 0.5. Callers that need
    // the inverse have to divide by the determinant themselves.
    expect_matrix_near(d, from_rows({{12, 0, 0}, {0, 8, 0}, {0, 0, 6}}), 0);
    // In place.
    Matrix3 s = from_rows({{1, 2, 3}, {0, 1, 4}, {5, 6, 0}});
    // With source and target the same matrix, a cofactor computed from an already overwritten
    // element would come out wrong.
    render::mat_adjugate(s, s);
    expect_matrix_near(s, from_rows({{-24, 18, 5}, {20, -15, -4}, {-5, 4, 1}}), 0);
}

TEST(MatrixToolkit, MultiplyIntoChangesTheWorkingCopyWhateverTheTarget) {
    fresh_view();
    Matrix3 p = from_rows({{0, -1, 0}, {1, 0, 0}, {0, 0, 1}});
    Matrix3 q = from_rows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    render::mat_multiply_into(p, q);
    // The first matrix stands on the left: its first row 0, -1, 0 picks row 2 of q and negates it,
    // giving -4, -5, -6.
    expect_matrix_near(q, from_rows({{-4, -5, -6}, {1, 2, 3}, {7, 8, 9}}), 0);
    expect_matrix_near(view.view_working, q, 0);
    // The product also landed in view_working although q is not the document's matrix; the refresh
    // copies the document's matrix back, which is still the identity here.
    render::refresh_view_working();
    expect_matrix_near(view.view_working, from_rows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}), 0);
}

TEST(MatrixToolkit, MultiplyIntoItselfSquares) {
    Matrix3 m, twice;
    render::mat_rotation(m, Real(PI / 16), 2, 3, 1);
    render::mat_rotation(twice, Real(PI / 8), 2, 3, 1);
    // Both factors and the target are one matrix, so the product must be complete before it is
    // stored. Two turns of pi/16 make one of pi/8.
    render::mat_multiply_into(m, m);
    expect_matrix_near(m, twice, 1e-10);
}

struct FindRowCase {
    const char* what;
    Matrix3 m;
    int n, row;
};

TEST(MatrixToolkit, FindRowGivesTheLastRowWithThatCount) {
    const Matrix3 identity = from_rows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    // With elements up to 0.0001 in size counted as zero, the rows hold three, none and two
    // nonzero elements; 0.00011 is just large enough to count.
    const Matrix3 mixed = from_rows({{1, 2, 3}, {0, 0.0001, -0.0001}, {0.00011, 0, -5}});
    const FindRowCase cases[] = {
        {"identity, one element", identity, 1, 3},
        {"identity, no empty row", identity, 0, 0},
        {"identity, no full row", identity, 3, 0},
        {"0.0001 counts as zero", mixed, 0, 2},
        {"just above the tolerance counts", mixed, 2, 3},
        {"full row", mixed, 3, 1},
        {"no row with one", mixed, 1, 0},
    };
    // Row numbers start at 1, which leaves 0 free to mean that no row has the count; in the
    // identity all three rows have one nonzero element and the last wins.
    for (const auto& c : cases) EXPECT_EQ(render::mat_find_row(c.m, c.n), c.row) << c.what;
}

TEST(ViewState, ResetGivesIdentityZoomOneAndTheSixStepTurns) {
    platform::reset_graphics();
    int driver = platform::VGA, mode = platform::VGAHi;
    platform::initgraph(driver, mode, "");
    fresh_view();
    const Matrix3 identity = from_rows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    expect_matrix_near(document::graph.view_matrix, identity, 0);
    expect_matrix_near(view.view_working, identity, 0);
    expect_matrix_near(view.revert_view, identity, 0);
    EXPECT_EQ(real_to_ld(document::graph.view_zoom), 1);
    // The indicator sits at the middle of the 640 by 480 screen opened above.
    EXPECT_EQ(view.indicator_cx, 319);
    EXPECT_EQ(view.indicator_cy, 239);
    EXPECT_EQ(view.indicator_radius, 79);
    // Each step turns axis a toward axis b by pi/16 in its sense.
    struct Step { int a, b, sign; };
    // The empty first entry lets k match the numbering of view_step, which is used from 1 to 6.
    // Entries 4 to 6 undo 1 to 3.
    const Step steps[7] = {{}, {1, 2, 1}, {2, 3, 1}, {1, 3, 1}, {1, 2, -1}, {2, 3, -1}, {1, 3, -1}};
    for (int k = 1; k <= 6; ++k) {
        // Slot 0 is unused so that an axis number can serve directly as the index. A unit vector
        // along a must come out as the cosine on a and the signed sine on b.
        Real in[4] = {0, 0, 0, 0};
        in[steps[k].a] = 1;
        Vec3 v{in[1], in[2], in[3]};
        render::mat_apply(view.view_step[k], v);
        Real out[4] = {0, v.x, v.y, v.z};
        EXPECT_NEAR(real_to_ld(out[steps[k].a]), std::cos(PI / 16), 1e-10) << k;
        EXPECT_NEAR(real_to_ld(out[steps[k].b]), steps[k].sign * std::sin(PI / 16), 1e-10) << k;
    }
    platform::reset_graphics();
}

TEST(ViewState, RestoreBringsBackViewZoomAndRevertView) {
    fresh_view();
    auto& g = document::graph;
    render::mat_rotation(g.view_matrix, Real(0.3), 1, 3, 1);
    g.view_zoom = 1.5;
    render::mat_rotation(view.revert_view, Real(0.2), 2, 3, 1);
    const Matrix3 start = g.view_matrix, revert = view.revert_view;
    render::save_views();
    // View, zoom and revert view are all changed after saving, so one that restore_views skipped
    // would show up below.
    render::mat_rotation(g.view_matrix, Real(1.0), 1, 2, 1);
    g.view_zoom = 3;
    mat_identity(view.revert_view);
    render::restore_views();
    expect_matrix_near(g.view_matrix, start, 0);
    // The projection turns points by view_working, not by the document's matrix, so a restore that
    // left it behind would go on drawing the other view.
    expect_matrix_near(view.view_working, start, 0);
    expect_matrix_near(view.revert_view, revert, 0);
    EXPECT_EQ(real_to_ld(g.view_zoom), 1.5);
    // The test never sets revert_zoom itself; after a restore it has to equal the saved zoom.
    EXPECT_EQ(real_to_ld(view.revert_zoom), 1.5);
}

}  // namespace
