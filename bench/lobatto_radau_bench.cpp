// Whole Gauss–Lobatto and Gauss–Radau rules beside the Gauss–Legendre rule
// of the same n and thread count, registered in triples (Legendre, Lobatto,
// Radau) so that the three run under the same load, for n = 10^2 ... 10^8
// on one thread and on all of them; and the Newton reference rules up to
// n = 10^4. The ratios of a triple are the figures that matter. Times are
// wall-clock (UseRealTime); the counter per_node is the time divided by n.
// bench/lobatto_radau_plot.py runs these and draws docs/lobatto-radau.png.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_teams.hpp"
#include "quorix/quorix.hpp"

namespace {

using quorix::bench::PerNode;
using quorix::bench::Team;
using quorix::bench::TeamSizes;

template <quorix::RulePair (*rule)(std::uint64_t)>
void BM_Rule(benchmark::State& state) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  const Team team(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    quorix::RulePair result = rule(n);
    benchmark::DoNotOptimize(result.first.data());
    benchmark::DoNotOptimize(result.second.data());
    benchmark::ClobberMemory();
  }
  PerNode(state, n);
}

template <void (*brute)(std::int32_t, double*, double*)>
void BM_Brute(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const Team team(static_cast<int>(state.range(1)));
  std::vector<double> x(static_cast<std::size_t>(n));
  std::vector<double> w(static_cast<std::size_t>(n));
  for (auto _ : state) {
    brute(n, x.data(), w.data());
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(w.data());
    benchmark::ClobberMemory();
  }
  PerNode(state, static_cast<std::uint64_t>(n));
}

// roots_lobatto and roots_radau are overloaded; these name the vector form.
quorix::RulePair Legendre(std::uint64_t n) { return quorix::roots_legendre(n); }
quorix::RulePair Lobatto(std::uint64_t n) { return quorix::roots_lobatto(n); }
quorix::RulePair Radau(std::uint64_t n) { return quorix::roots_radau(n); }

void Register(const char* name, void (*function)(benchmark::State&), std::int64_t n, int threads) {
  benchmark::RegisterBenchmark(name, function)
      ->Args({n, threads})
      ->ArgNames({"n", "threads"})
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond);
}

const bool kRegistered = [] {
  for (const int threads : TeamSizes()) {
    for (std::int64_t n = 100; n <= 100000000; n *= 10) {
      Register("BM_EndRules/legendre", BM_Rule<Legendre>, n, threads);
      Register("BM_EndRules/lobatto", BM_Rule<Lobatto>, n, threads);
      Register("BM_EndRules/radau", BM_Rule<Radau>, n, threads);
    }
  }
  for (std::int64_t n = 100; n <= 10000; n *= 10) {
    Register("BM_EndRulesBrute/legendre", BM_Brute<quorix::roots_legendre_brute>, n, 1);
    Register("BM_EndRulesBrute/lobatto", BM_Brute<quorix::roots_lobatto_brute>, n, 1);
    Register("BM_EndRulesBrute/radau", BM_Brute<quorix::roots_radau_brute>, n, 1);
  }
  return true;
}();

}  // namespace
