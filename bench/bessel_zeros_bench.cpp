// Cost of one zero of J_nu of real order with J_{nu+1}^2 at it
// (special/bessel_zeros.hpp), in ns, per region: McMahon's expansion (constant
// time) and Newton's method on the recurrence, whose cost grows with the
// distance of the zero beyond nu and with nu^2 / j.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "special/bessel_zeros.hpp"

namespace {

// Each iteration takes the next order of a small sweep below nu, so that
// the call cannot be hoisted out of the loop.
void BM_RealOrderBesselZero(benchmark::State& state, double nu, std::uint64_t k) {
  double offset = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(quorix::bessel::RealOrderBesselZero(nu - offset, k));
    offset = offset < 0.5 ? offset + 0.0625 : 0.0;
  }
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

}  // namespace
