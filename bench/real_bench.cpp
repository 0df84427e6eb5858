// Throughput of Real48 and long double side by side: + * / and sin over a
// small array of operands, so each figure is one operation in a loop.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "platform/math_fault.h"
#include "platform/real.h"

namespace {

constexpr int N = 256;

template <class T>
std::array<T, N> operands(double from, double step) {
    std::array<T, N> a{};
    for (int i = 0; i < N; ++i) a[i] = T(from + step * i);
    return a;
}

template <class T, class Op>
void run(benchmark::State& state, Op op) {
    auto x = operands<T>(0.75, 0.013), y = operands<T>(1.25, 0.007);
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            T r = op(x[i], y[i]);
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * N);
    platform::clear_math_fault();
}

template <class T> void add(benchmark::State& s) { run<T>(s, [](T a, T b) { return a + b; }); }
template <class T> void sub(benchmark::State& s) { run<T>(s, [](T a, T b) { return a - b; }); }
template <class T> void mul(benchmark::State& s) { run<T>(s, [](T a, T b) { return a * b; }); }
template <class T> void div(benchmark::State& s) { run<T>(s, [](T a, T b) { return a / b; }); }
template <class T> void sin(benchmark::State& s) { run<T>(s, [](T a, T) { return real_sin(a); }); }
template <class T> void less(benchmark::State& s) { run<T>(s, [](T a, T b) { return a < b ? a : b; }); }

}  // namespace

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
    run<T>(s, [](T a, T b) { return real_trunc(a * T(300) - b * T(170)); });
}

}  // namespace

BENCHMARK(trunc<Real48>)->Name("trunc/Real48");
BENCHMARK(trunc<long double>)->Name("trunc/long_double");
