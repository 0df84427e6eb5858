/*
 * Checks that a view turn cut into d equal steps arrives where the whole turn does. Reference
 * matrices come from rotation_about; find_view_step derives a step from each, and that step is
 * multiplied up again and compared entry by entry. The later tests go through the shared document
 * graph instead: they set the start and final view and zoom, call view_step_setup with a frame
 * count, then view_step_apply for the frames after the first. Setup leaves its result in
 * view_step_state, which view_step_reset drops again.
 */
#include "render/view_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "document/graph_document.h"
#include "support/headless_run.h"
#include "support/open_screen.h"
#include "ui/pointer.h"

namespace {

constexpr long double PI = 3.14159265358979323846L;

// Rodrigues' formula in long double, independent of the code under test.
Matrix3 rotation_about(long double x, long double y, long double z, long double degrees) {
    // The axis may have any length except zero, which would divide by zero below, so the tables
    // can write 1, 2, 3 without normalising.
    long double n = std::sqrt(x * x + y * y + z * z);
    long double a[3] = {x / n, y / n, z / n};
    long double t = degrees * PI / 180, c = std::cos(t), s = std::sin(t);
    long double k[3][3] = {{0, -a[2], a[1]}, {a[2], 0, -a[0]}, {-a[1], a[0], 0}};
    Matrix3 m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // For 90 degrees about z, c is 0 and s is 1, so row 1 column 2 becomes -1 and row 2
            // column 1 becomes 1: x turns toward y. The arrays count from 0, Matrix3 from 1.
            long double v = (i == j ? c : 0) + s * k[i][j] + (1 - c) * a[i] * a[j];
            m.at(i + 1, j + 1) = Real(v);
        }
    return m;
}

Matrix3 multiply(const Matrix3& p, const Matrix3& q) {
    Matrix3 r;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            long double v = 0;
            for (int k = 1; k <= 3; ++k) v += real_to_ld(p.at(i, k)) * real_to_ld(q.at(k, j));
            r.at(i, j) = Real(v);
        }
    return r;
}

// Multiplies s onto the identity d times; the identity is made as a turn by 0 degrees, and is the
// result when d is 0.
Matrix3 power(const Matrix3& s, int d) {
    Matrix3 r = rotation_about(1, 0, 0, 0);
    for (int k = 0; k < d; ++k) r = multiply(s, r);
    return r;
}

long double max_difference(const Matrix3& a, const Matrix3& b) {
    long double worst = 0;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            worst = std::max(worst, std::fabs(real_to_ld(a.at(i, j)) - real_to_ld(b.at(i, j))));
    return worst;
}

struct Turn {
    long double x, y, z, degrees;
};

// A null code means success, with the step written to s. Rounding errors add up over the d
// multiplications, so the bound is much looser than where a single step is compared.
void expect_step_reproduces(const Turn& t, int d) {
    Matrix3 r = rotation_about(t.x, t.y, t.z, t.degrees), s;
    const char* code = render::find_view_step(d, r, s);
    EXPECT_EQ(code, nullptr) << t.x << " " << t.y << " " << t.z << " by " << t.degrees << ", d " << d;
    EXPECT_LT(max_difference(power(s, d), r), 0.0001L)
        << "axis " << t.x << " " << t.y << " " << t.z << " by " << t.degrees << ", d " << d;
}

}  // namespace

TEST(ViewStep, CoordinateAxesBothSensesEveryAngle) {
    const Turn axes[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}};
    // Each axis is copied so that its angle, 0 in the table, can be filled in; 3 to 177 by 6 gives
    // 30 angles per axis.
    for (Turn t : axes)
        for (int deg = 3; deg <= 177; deg += 6)
            for (int d : {2, 3, 7, 20}) {
                t.degrees = deg;
                expect_step_reproduces(t, d);
            }
}

TEST(ViewStep, RandomGeneralAxes) {
    // The fixed seed repeats the same sequence, so a failing case comes back on the next run.
    std::mt19937 gen(1234);
    std::uniform_real_distribution<double> coord(-1, 1), angle(3, 177);
    std::uniform_int_distribution<int> steps(2, 20);
    for (int n = 0; n < 300; ++n) expect_step_reproduces({coord(gen), coord(gen), coord(gen), angle(gen)}, steps(gen));
}

TEST(ViewStep, HalfTurnsNearIdentityAndAwkwardAxes) {
    // At 180 degrees the sine terms vanish and the turn equals the one about the opposite axis, so
    // the matrix shows no sense of rotation. Tiny turns hardly differ from the identity: the sine
    // of 0.001 degrees is about 0.0000175. Axis parts such as 0.001 beside 1 are nearly, but not
    // quite, zero.
    const Turn cases[] = {
        {0, 0, 1, 180},      {1, 0, 0, 180},     {0, 1, 0, -180},      {1, 2, 3, 180},   {0, 1, 1, 180},
        {1, 1, 1, 179.9L},   {0, 0, 1, 179.99L}, {-1, 2, 0.5L, 178},   {0, 1, 1, 40},    {0, 3, -1, 135},
        {0, 0, 1, 0.5L},     {1, 1, 0, 0.01L},   {1, 2, 3, 0.001L},    {0.1L, 0, 1, 2},  {1, 0.02L, 0, 90},
        {1, 1, 1, 135},      {1, 0, 0.001L, 60}, {0.3L, -0.4L, 1, 90},
    };
    for (const Turn& t : cases)
        for (int d : {2, 5, 20}) expect_step_reproduces(t, d);
}

// Views saved with three decimals: the turn between two of them is only
// nearly a rotation, and must still animate to the final view.
TEST(ViewStep, TurnsBetweenViewsStoredWithThreeDecimals) {
    std::mt19937 gen(77);
    std::uniform_real_distribution<double> coord(-1, 1), angle(3, 177);
    for (int n = 0; n < 100; ++n) {
        Matrix3 r = rotation_about(coord(gen), coord(gen), coord(gen), angle(gen)), s;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) r.at(i, j) = Real(std::round(real_to_ld(r.at(i, j)) * 1000) / 1000);
        EXPECT_EQ(render::find_view_step(9, r, s), nullptr);
        // Rounding moves an entry by up to 0.0005 and leaves the target no exact rotation, hence a
        // wider bound than for the unrounded turns.
        EXPECT_LT(max_difference(power(s, 9), r), 0.002L);
    }
}

TEST(ViewStep, StepIsTheTurnByOneDthAboutTheAxis) {
    // Four turns of pi/16 about z in either sense over four steps: one pi/16 turn.
    for (long double sense : {1.0L, -1.0L}) {
        Matrix3 s;
        EXPECT_EQ(render::find_view_step(4, rotation_about(0, 0, sense, 45), s), nullptr);
        EXPECT_LT(max_difference(s, rotation_about(0, 0, sense, 11.25L)), 1e-9L);
    }
    Matrix3 s;
    // The power alone cannot tell 45 degrees from 165, since 3 * 165 = 495 = 360 + 135 ends at the
    // same view. Comparing the step itself rules out the long way round.
    EXPECT_EQ(render::find_view_step(3, rotation_about(2, -1, 2, 135), s), nullptr);
    EXPECT_LT(max_difference(s, rotation_about(2, -1, 2, 45)), 1e-9L);
}

TEST(ViewStep, IdentityGivesIdentity) {
    Matrix3 s;
    Matrix3 id = rotation_about(1, 0, 0, 0);
    EXPECT_EQ(render::find_view_step(9, id, s), nullptr);
    // Exact equality is fair here: cos 0 is 1 and sin 0 is 0, so the reference holds plain ones
    // and zeros.
    EXPECT_EQ(max_difference(s, id), 0);
}

TEST(ViewStep, MatricesWithoutOneAxisAreRefused) {
    struct Bad {
        long double m[3][3];
        std::string code;
    };
    // The first three matrices leave no direction unchanged, the next two leave a whole plane
    // unchanged, and the last keeps only the x axis but is no rotation, although its determinant
    // is 0.5 * 2 = 1.
    const Bad cases[] = {
        {{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, "Code 17 - 0"},      // point reflection
        {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, "Code 17 - 0"},         // nothing
        {{{1.2L, 0, 0}, {0, 0, -1.2L}, {0, 1.2L, 0}}, "Code 17 - 0"},  // turn and stretch
        {{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, "Code 17 - 2"},        // mirror in a plane
        {{{1, 0, 0}, {0, 1, 0}, {0.5L, 0.5L, 1}}, "Code 17 - 2"},    // shear fixing a plane
        {{{1, 0, 0}, {0, 0.5L, 0}, {0, 0, 2}}, "Code 19 - 01"},      // squeeze about x
    };
    for (const Bad& b : cases) {
        Matrix3 r, s;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.at(i + 1, j + 1) = Real(b.m[i][j]);
        const char* code = render::find_view_step(5, r, s);
        // Must stop the test on null, because building a std::string from a null pointer is
        // undefined.
        ASSERT_NE(code, nullptr) << b.code;
        EXPECT_EQ(std::string(code), b.code);
        // A refused turn still has to deliver a usable step: the identity, which leaves the view
        // where it is when applied.
        EXPECT_EQ(max_difference(s, rotation_about(1, 0, 0, 0)), 0) << b.code;
    }
}

TEST(ViewStep, AnimationReachesFinalViewAndZoom) {
    auto& g = document::graph;
    struct Run {
        int frames;
        Turn start, final;
        double zoom_from, zoom_to;
    };
    const Run runs[] = {
        {5, {0, 0, 1, 0}, {0, 0, 1, 45}, 1, 2},
        {3, {1, 1, 0, 30}, {0, 1, -1, 170}, 0.5, 0.5},
        {21, {1, 2, 3, 70}, {-3, 1, 0, 100}, 2, 0.25},
        {10, {0, 1, 0, 20}, {0, 1, 0, 20}, 1, 1},
    };
    for (const Run& run : runs) {
        g.view_matrix = rotation_about(run.start.x, run.start.y, run.start.z, run.start.degrees);
        g.final_view = rotation_about(run.final.x, run.final.y, run.final.z, run.final.degrees);
        g.view_zoom = run.zoom_from;
        g.final_zoom = run.zoom_to;
        render::view_step_setup(run.frames);
        // The start view counts as the first frame, so n frames take n - 1 steps: 5 frames from 0
        // to 45 degrees move 11.25 degrees and 0.25 of zoom at a time.
        for (int k = 1; k < run.frames; ++k) render::view_step_apply();
        EXPECT_LT(max_difference(g.view_matrix, g.final_view), 0.0001L) << run.frames;
        EXPECT_NEAR(real_to_ld(g.view_zoom), run.zoom_to, 1e-9) << run.frames;
    }
}

TEST(ViewStep, FewFramesMoveOnlyWhatTheyCan) {
    auto& g = document::graph;
    const Matrix3 start = rotation_about(1, 0, 0, 10);
    // With 0 or 1 frames there is no step to take and neither view nor zoom moves. With 2 frames
    // the single step carries the zoom from 1 to 3, while the view is still expected to stay at
    // its start.
    for (int frames : {0, 1, 2}) {
        g.view_matrix = start;
        g.final_view = rotation_about(0, 0, 1, 90);
        g.view_zoom = 1;
        g.final_zoom = 3;
        render::view_step_setup(frames);
        render::view_step_apply();
        EXPECT_EQ(max_difference(g.view_matrix, start), 0) << frames;
        EXPECT_NEAR(real_to_ld(g.view_zoom), frames == 2 ? 3.0 : 1.0, 1e-12) << frames;
    }
    render::view_step_reset();
}

TEST(ViewStep, AnAnimationToAMirroredViewSaysSoAndStandsStill) {
    // The final view of a damaged graph file can be a mirror image: the
    // code is shown in the error box, the view does not turn, the zoom moves.
    auto& g = document::graph;
    bool returned = false;
    auto setup_with = [&](const std::string& script) {
        return test_support::run_headless(script, [&] {
            test_support::open_screen();
            g.view_matrix = rotation_about(0, 0, 1, 0);
            g.final_view = rotation_about(0, 0, 1, 0);
            // Makes the turn from start to final the matrix diag(1, 1, -1), the plane mirror that
            // find_view_step refuses above.
            g.final_view.at(3, 3) = -1;
            g.view_zoom = 1;
            g.final_zoom = 2;
            render::view_step_setup(5);
            returned = true;
            // This loop has no exit of its own; the run is over when the script has no more keys
            // to give.
            for (;;) {
                std::uint8_t ch = 0;
                std::uint16_t scan = 0;
                ui::read_key(ch, scan);
            }
        });
    };
    EXPECT_TRUE(setup_with(""));  // the script ends while the box waits for a key
    // Has to be checked before the second run, which sets the same flag once the Space key lets
    // setup return.
    EXPECT_FALSE(returned);
    EXPECT_GT(test_support::count_colour(192, 32, 432, 96, 1), 10000);  // the box, filled in colour 1
    EXPECT_TRUE(setup_with("key Space\n"));
    EXPECT_TRUE(returned);
    EXPECT_EQ(max_difference(render::view_step_state.step, rotation_about(1, 0, 0, 0)), 0);
    // The zoom step is worked out despite the refused turn: (2 - 1) / (5 - 1) = 0.25.
    EXPECT_NEAR(real_to_ld(render::view_step_state.zoom_step), 0.25, 1e-12);
    render::view_step_reset();
}
