// The Gauss–Hermite rule beside the Gauss–Legendre rule of the same n and
// thread count, both through family_rule. Each iteration computes the
// Legendre rule and then the Hermite rule (plain weights, or log weights)
// and times each by the wall clock, so that the two run under the same
// load however the machine's load changes during the run; the counters
// legendre_us and hermite_us are their mean times, and hermite_over_legendre
// the ratio of their sums, the figure that matters. n = 10^3 ... 10^7, on
// one thread and on all of them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench_teams.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.hpp"

namespace {

using quorix::Accuracy;
using quorix::Family;
using quorix::WeightForm;
using quorix::bench::Team;
using quorix::bench::TeamSizes;

// The wall time of one call of family_rule, in microseconds.
double RuleMicroseconds(Family family, std::uint64_t n, WeightForm weights) {
  const auto start = std::chrono::steady_clock::now();
  quorix::RulePair result = quorix::family_rule(family, n, Accuracy::kFast, weights);
  benchmark::DoNotOptimize(result.first.data());
  benchmark::DoNotOptimize(result.second.data());
  benchmark::ClobberMemory();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_HermiteBesideLegendre(benchmark::State& state, WeightForm weights) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  const Team team(static_cast<int>(state.range(1)));
  double legendre = 0.0;
  double hermite = 0.0;
  for (auto _ : state) {
    legendre += RuleMicroseconds(Family::kLegendre, n, WeightForm::kPlain);
    hermite += RuleMicroseconds(Family::kHermite, n, weights);
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["legendre_us"] = legendre / iterations;
  state.counters["hermite_us"] = hermite / iterations;
  state.counters["hermite_over_legendre"] = hermite / legendre;
}

const bool kRegistered = [] {
  for (const int threads : TeamSizes()) {
    for (std::int64_t n = 100; n <= 10000000; n *= 10) {
      for (const WeightForm weights : {WeightForm::kPlain, WeightForm::kLog}) {
        benchmark::RegisterBenchmark(
            weights == WeightForm::kPlain ? "BM_HermiteBesideLegendre/plain" : "BM_HermiteBesideLegendre/log",
            BM_HermiteBesideLegendre, weights)
            ->Args({n, threads})
            ->ArgNames({"n", "threads"})
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  return true;
}();

}  // namespace
