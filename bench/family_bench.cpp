// Whole rules of every family of the family table through family_rule,
// registered per (n, threads) with the families side by side so that they
// run under the same load, for n = 10^2 ... 10^7 on one thread and on all
// of them. Times are wall-clock (UseRealTime); the counter per_node is the
// time divided by n.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_teams.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.hpp"

namespace {

using quorix::Family;
using quorix::bench::PerNode;
using quorix::bench::Team;
using quorix::bench::TeamSizes;

void BM_Family(benchmark::State& state, Family family) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  const Team team(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    quorix::RulePair result = quorix::family_rule(family, n);
    benchmark::DoNotOptimize(result.first.data());
    benchmark::DoNotOptimize(result.second.data());
    benchmark::ClobberMemory();
  }
  PerNode(state, n);
}

const bool kRegistered = [] {
  for (const int threads : TeamSizes()) {
    for (std::int64_t n = 100; n <= 10000000; n *= 10) {
      for (const Family family : quorix::kFamilies) {
        benchmark::RegisterBenchmark(std::string("BM_Families/") + quorix::family_name(family), BM_Family,
                                     family)
            ->Args({n, threads})
            ->ArgNames({"n", "threads"})
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
  return true;
}();

}  // namespace
