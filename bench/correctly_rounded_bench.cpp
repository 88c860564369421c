// Correctly rounded whole rules against the fast rule, side by side, for
// n = 101, 150, 200, 300 and 10^3 ... 10^7 on one thread and on all of them.
//
// Each correctly rounded benchmark directly follows the fast rule of the
// same n and thread count, so that both run under the same load; the ratio
// of the pair is the figure that matters. Wall-clock times (UseRealTime),
// and the counter per_node is the wall time divided by n.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_teams.hpp"
#include "quorix/quorix.hpp"

namespace {

using quorix::bench::PerNode;
using quorix::bench::Team;
using quorix::bench::TeamSizes;

template <quorix::RulePair (*rule_of_order)(std::uint64_t)>
void BM_Rule(benchmark::State& state) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  const Team team(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    quorix::RulePair rule = rule_of_order(n);
    benchmark::DoNotOptimize(rule.first.data());
    benchmark::DoNotOptimize(rule.second.data());
    benchmark::ClobberMemory();
  }
  PerNode(state, n);
}

quorix::RulePair FastRule(std::uint64_t n) { return quorix::roots_legendre(n); }
quorix::RulePair CorrectlyRoundedRule(std::uint64_t n) { return quorix::roots_legendre_correctly_rounded(n); }

const bool kRegistered = [] {
  for (const int threads : TeamSizes()) {
    // The first formula orders, where the expansion's own error is largest
    // and the rules are short; then powers of ten.
    for (const std::int64_t n :
         {std::int64_t{101}, std::int64_t{150}, std::int64_t{200}, std::int64_t{300}, std::int64_t{1000},
          std::int64_t{100000}, std::int64_t{1000000}, std::int64_t{10000000}}) {
      benchmark::RegisterBenchmark("BM_FastRule", BM_Rule<FastRule>)
          ->Args({n, threads})
          ->ArgNames({"n", "threads"})
          ->UseRealTime()
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark("BM_CorrectlyRoundedRule", BM_Rule<CorrectlyRoundedRule>)
          ->Args({n, threads})
          ->ArgNames({"n", "threads"})
          ->UseRealTime()
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
