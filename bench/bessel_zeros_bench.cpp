// Cost of one zero of J_nu of real order (special/bessel_zeros.hpp), in ns,
// per region: in double with J_{nu+1}^2, McMahon's expansion (constant time)
// and Newton's method on the recurrence, whose cost grows with the distance
// of the zero beyond nu and with nu^2 / j; in double-double with v below.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "special/bessel_zeros.hpp"

namespace {

// Each iteration takes the next order of a small sweep below nu, so that
// the call cannot be hoisted out of the loop.
template <class Zero>
void SweepBelow(benchmark::State& state, double nu, std::uint64_t k, Zero zero) {
  double offset = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zero(nu - offset, k));
    offset = offset < 0.5 ? offset + 0.0625 : 0.0;
  }
}

void BM_RealOrderBesselZero(benchmark::State& state, double nu, std::uint64_t k) {
  SweepBelow(state, nu, k, quorix::bessel::RealOrderBesselZero);
}

void BM_RealOrderBesselZeroDD(benchmark::State& state, double nu, std::uint64_t k) {
  SweepBelow(state, nu, k, quorix::bessel::RealOrderBesselZeroDD);
}

BENCHMARK_CAPTURE(BM_RealOrderBesselZero, mcmahon_nu0_k1000, 0.0, 1000);
BENCHMARK_CAPTURE(BM_RealOrderBesselZero, mcmahon_nu1000_k100000, 1000.0, 100000);
BENCHMARK_CAPTURE(BM_RealOrderBesselZero, newton_nu0_k1, 0.0, 1);
BENCHMARK_CAPTURE(BM_RealOrderBesselZero, newton_nu0_k8, 0.0, 8);
BENCHMARK_CAPTURE(BM_RealOrderBesselZero, newton_nu10_k1, 10.0, 1);
BENCHMARK_CAPTURE(BM_RealOrderBesselZero, newton_nu100_k1, 100.0, 1);
BENCHMARK_CAPTURE(BM_RealOrderBesselZero, newton_nu100_k65, 100.0, 65);
BENCHMARK_CAPTURE(BM_RealOrderBesselZero, newton_nu1000_k1, 1000.0, 1);
BENCHMARK_CAPTURE(BM_RealOrderBesselZero, newton_nu1000_k615, 1000.0, 615);
BENCHMARK_CAPTURE(BM_RealOrderBesselZero, newton_nu1e5_k1, 1e5, 1);
BENCHMARK_CAPTURE(BM_RealOrderBesselZero, newton_nu1e6_k1, 1e6, 1);

// The double-double zeros with v: McMahon's expansion in double-double
// (beta >= 5 |nu| + 40), which takes fewer terms as beta grows (from the
// start of its region to far beyond); Halley's step from McMahon's zero in
// double (down to beta = 3.5 |nu| + 25) and from Newton's (below), each
// with the double-double recurrence, the last with the recurrence down to
// a small order and the Hankel fraction there for v.
BENCHMARK_CAPTURE(BM_RealOrderBesselZeroDD, mcmahon_nu30_k50, 30.0, 50);
BENCHMARK_CAPTURE(BM_RealOrderBesselZeroDD, mcmahon_nu0_k100, 0.0, 100);
BENCHMARK_CAPTURE(BM_RealOrderBesselZeroDD, mcmahon_nu0_k1000, 0.0, 1000);
BENCHMARK_CAPTURE(BM_RealOrderBesselZeroDD, mcmahon_nu0_k1000000, 0.0, 1000000);
BENCHMARK_CAPTURE(BM_RealOrderBesselZeroDD, mcmahon_nu1000_k100000, 1000.0, 100000);
BENCHMARK_CAPTURE(BM_RealOrderBesselZeroDD, halley_from_mcmahon_nu0_k12, 0.0, 12);
BENCHMARK_CAPTURE(BM_RealOrderBesselZeroDD, halley_from_mcmahon_nu30_k40, 30.0, 40);
BENCHMARK_CAPTURE(BM_RealOrderBesselZeroDD, halley_from_mcmahon_nu1000_k1000, 1000.0, 1000);
// Orders from -0.8 to -0.3: v from the power series.
BENCHMARK_CAPTURE(BM_RealOrderBesselZeroDD, halley_from_newton_series_nu_minus0p3_k1, -0.3, 1);
BENCHMARK_CAPTURE(BM_RealOrderBesselZeroDD, halley_from_newton_nu0_k1, 0.0, 1);
BENCHMARK_CAPTURE(BM_RealOrderBesselZeroDD, halley_from_newton_nu0_k8, 0.0, 8);
BENCHMARK_CAPTURE(BM_RealOrderBesselZeroDD, halley_from_newton_nu30_k1, 30.0, 1);
BENCHMARK_CAPTURE(BM_RealOrderBesselZeroDD, halley_from_newton_nu100_k1, 100.0, 1);
BENCHMARK_CAPTURE(BM_RealOrderBesselZeroDD, halley_from_newton_nu1000_k1, 1000.0, 1);
BENCHMARK_CAPTURE(BM_RealOrderBesselZeroDD, halley_from_newton_nu1000_k615, 1000.0, 615);

// The first zeros by index for the orders of common Jacobi parameters:
// the cost per zero of the region below McMahon's expansion in
// double-double, which a rule pays at each end. Arguments: 20 nu (an
// integer; the order is its nearest double) and k.
void BM_FirstZerosDD(benchmark::State& state) {
  const double nu = static_cast<double>(state.range(0)) / 20.0;
  const auto k = static_cast<std::uint64_t>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(quorix::bessel::RealOrderBesselZeroDD(nu, k));
}
BENCHMARK(BM_FirstZerosDD)->ArgsProduct({{-18, -10, 18, 60, 600, 20000}, {1, 2, 5, 10, 13}});
BENCHMARK(BM_FirstZerosDD)->ArgsProduct({{600, 20000}, {25, 100, 615}});

}  // namespace
