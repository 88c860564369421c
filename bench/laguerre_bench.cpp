// The generalised Gauss–Laguerre rule (alpha = 0) beside the Gauss–Legendre
// rule of the same order, on one thread, timed alternately inside one
// benchmark so that both see the same load: the counters laguerre_ns and
// legendre_ns are the wall time per node of each, ratio their quotient
// (the target for n = 10^5 is at most 5). The machine is shared: the
// ratio is the figure to read, not the times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench_teams.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.hpp"

namespace {

using quorix::Family;
using quorix::bench::Team;

double SecondsOf(Family family, double alpha, std::uint64_t n) {
  const auto start = std::chrono::steady_clock::now();
  quorix::RulePair rule = quorix::family_rule(quorix::RuleFamily(family, alpha), n);
  benchmark::DoNotOptimize(rule.first.data());
  benchmark::DoNotOptimize(rule.second.data());
  benchmark::ClobberMemory();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LaguerreBesideLegendre(benchmark::State& state) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  const double alpha = static_cast<double>(state.range(1));
  const Team team(1);
  double laguerre = 0.0;
  double legendre = 0.0;
  for (auto _ : state) {
    const double a = SecondsOf(Family::kLaguerre, alpha, n);
    const double b = SecondsOf(Family::kLegendre, 0.0, n);
    laguerre += a;
    legendre += b;
    state.SetIterationTime(a + b);
  }
  const double nodes = static_cast<double>(n) * static_cast<double>(state.iterations());
  state.counters["laguerre_ns"] = 1e9 * laguerre / nodes;
  state.counters["legendre_ns"] = 1e9 * legendre / nodes;
  state.counters["ratio"] = laguerre / legendre;
}

BENCHMARK(BM_LaguerreBesideLegendre)
    ->ArgsProduct({{1000, 100000, 1000000}, {0, 30}})
    ->ArgNames({"n", "alpha"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
