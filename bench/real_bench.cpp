// Throughput of Real48 and long double side by side: + * / and sin over a
// small array of operands, so each figure is one operation in a loop; and a
// view turn's row of three products written out with the operators beside
// real_dot3, which gives the same bits.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "platform/math_fault.h"
#include "platform/real.h"

namespace {

// Operands per array, and so also the items counted in one iteration.
constexpr int N = 256;

template <class T>
std::array<T, N> operands(double from, double step) {
    std::array<T, N> a{};
    // The value is computed in double and then converted, so both number types start from the same
    // figures. Multiplying by i avoids the rounding that repeated adding would build up.
    for (int i = 0; i < N; ++i) a[i] = T(from + step * i);
    return a;
}

template <class T, class Op>
void run(benchmark::State& state, Op op) {
    // x runs from 0.75 to 4.065 and y from 1.25 to 3.035. Neither reaches zero, so the division
    // never has a zero divisor.
    auto x = operands<T>(0.75, 0.013), y = operands<T>(1.25, 0.007);
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            T r = op(x[i], y[i]);
            // Without this the compiler could drop the operation, since its result is not used.
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * N);
    // Clears a fault the operations may have raised, so it does not stay set for the next
    // benchmark.
    platform::clear_math_fault();
}

template <class T> void add(benchmark::State& s) { run<T>(s, [](T a, T b) { return a + b; }); }
template <class T> void sub(benchmark::State& s) { run<T>(s, [](T a, T b) { return a - b; }); }
template <class T> void mul(benchmark::State& s) { run<T>(s, [](T a, T b) { return a * b; }); }
template <class T> void div(benchmark::State& s) { run<T>(s, [](T a, T b) { return a / b; }); }
// The second operand is ignored; it is there because run passes two.
template <class T> void sin(benchmark::State& s) { run<T>(s, [](T a, T) { return real_sin(a); }); }
// A comparison and a choice. x starts below y and passes it between i = 83 (1.829 against 1.831)
// and i = 84 (1.842 against 1.838), so the choice changes only once in a sweep.
template <class T> void less(benchmark::State& s) { run<T>(s, [](T a, T b) { return a < b ? a : b; }); }


BENCHMARK(add<Real48>)->Name("add/Real48");
BENCHMARK(add<long double>)->Name("add/long_double");
BENCHMARK(sub<Real48>)->Name("sub/Real48");
BENCHMARK(sub<long double>)->Name("sub/long_double");
BENCHMARK(mul<Real48>)->Name("mul/Real48");
BENCHMARK(mul<long double>)->Name("mul/long_double");
BENCHMARK(div<Real48>)->Name("div/Real48");
BENCHMARK(div<long double>)->Name("div/long_double");
BENCHMARK(sin<Real48>)->Name("sin/Real48");
BENCHMARK(sin<long double>)->Name("sin/long_double");
BENCHMARK(less<Real48>)->Name("less/Real48");
BENCHMARK(less<long double>)->Name("less/long_double");

namespace {

// Screen coordinates as the projection truncates them.
template <class T> void trunc(benchmark::State& s) {
    // Two products and a difference are timed along with the truncation. The first operands give
    // 225 - 212.5 = 12.5, which is cut to 12.
    run<T>(s, [](T a, T b) { return real_trunc(a * T(300) - b * T(170)); });
}

}  // namespace

BENCHMARK(trunc<Real48>)->Name("trunc/Real48");
BENCHMARK(trunc<long double>)->Name("trunc/long_double");

template <class T>
void row_written(benchmark::State& s) {
    auto x = operands<T>(0.75, 0.013), y = operands<T>(1.25, 0.007), z = operands<T>(-0.5, 0.011);
    // The squares 0.36, 0.2304 and 0.4096 add up to 1, as in a row of a rotation matrix.
    const T m1 = T(0.6), m2 = T(-0.48), m3 = T(0.64);
    for (auto _ : s)
        for (int i = 0; i < N; ++i) {
            T r = m1 * x[i] + m2 * y[i] + m3 * z[i];
            benchmark::DoNotOptimize(r);
        }
    // One item is a whole row of three products and two additions, so the rate is not comparable
    // with that of mul or add.
    s.SetItemsProcessed(s.iterations() * N);
}

// Uses the same operands and factors as row_written; keep the two in step, or the figures no
// longer compare the same work.
template <class T>
void row_dot3(benchmark::State& s) {
    auto x = operands<T>(0.75, 0.013), y = operands<T>(1.25, 0.007), z = operands<T>(-0.5, 0.011);
    const T m1 = T(0.6), m2 = T(-0.48), m3 = T(0.64);
    for (auto _ : s)
        for (int i = 0; i < N; ++i) {
            // The three factors come first, then the three values, paired by position. The first
            // row is 0.45 - 0.6 - 0.32 = -0.47.
            T r = real_dot3(m1, m2, m3, x[i], y[i], z[i]);
            benchmark::DoNotOptimize(r);
        }
    s.SetItemsProcessed(s.iterations() * N);
}

BENCHMARK(row_written<Real48>)->Name("row_written/Real48");
BENCHMARK(row_dot3<Real48>)->Name("row_dot3/Real48");
BENCHMARK(row_written<long double>)->Name("row_written/long_double");

}  // namespace
