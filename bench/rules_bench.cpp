// Whole rules: roots_legendre against the baseline commit's and the two
// floor kernels, side by side, for n = 10^2 ... 10^8 on one thread and on
// all of them, and the Newton reference rule up to n = 10^4.
//
// For each n and thread count the four run one after the other (baseline,
// roots_legendre, floor, pair floor), so that they run under the same load;
// their ratios are the figures that matter (bench/report.py prints
// them from the JSON output). --benchmark_enable_random_interleaving mixes
// them further. Times are wall-clock times (UseRealTime):
// the work runs on the OpenMP team, not only on the thread that Google
// Benchmark measures. The counter per_node is the wall time divided by n.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "baseline_rule.hpp"
#include "bench_teams.hpp"
#include "families/legendre/legendre_family.hpp"
#include "floor_kernel.hpp"
#include "quorix/quorix.hpp"
#include "rules/fill_rule.hpp"

namespace {

using quorix::bench::PerNode;
using quorix::bench::Team;
using quorix::bench::TeamSizes;

void BM_RootsLegendre(benchmark::State& state) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  const Team team(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    quorix::RulePair rule = quorix::roots_legendre(n);
    benchmark::DoNotOptimize(rule.first.data());
    benchmark::DoNotOptimize(rule.second.data());
    benchmark::ClobberMemory();
  }
  PerNode(state, n);
}

void BM_Baseline(benchmark::State& state) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  const Team team(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    quorix_bench::BaselineRule rule = quorix_bench::MakeBaselineRule(n);
    benchmark::DoNotOptimize(rule.x);
    benchmark::DoNotOptimize(rule.w);
    benchmark::ClobberMemory();
  }
  PerNode(state, n);
}

template <quorix_bench::FloorRule (*make)(std::uint64_t)>
void BM_FloorKernel(benchmark::State& state) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  const Team team(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    quorix_bench::FloorRule rule = make(n);
    benchmark::DoNotOptimize(rule.x.get());
    benchmark::DoNotOptimize(rule.w.get());
    benchmark::ClobberMemory();
  }
  PerNode(state, n);
}

// roots_legendre's loop on each instruction set that the processor has, on
// caller buffers made once: the choice of the widest one is measured here.
void BM_FormulaPath(benchmark::State& state) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  const auto path = static_cast<quorix::detail::FormulaPath>(state.range(1));
  const Team team(static_cast<int>(state.range(2)));
  if (!quorix::detail::FormulaPathSupported(path)) {
    state.SkipWithMessage("not supported here");
    return;
  }
  std::vector<double> x(n);
  std::vector<double> w(n);
  for (auto _ : state) {
    quorix::detail::legendre::Fill(n, 0, n, quorix::detail::NodeForm::kCosine, x.data(), w.data(), path);
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(w.data());
    benchmark::ClobberMemory();
  }
  PerNode(state, n);
}

// The reference rule writes into buffers of the caller's, made once.
void BM_RootsLegendreBrute(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const Team team(static_cast<int>(state.range(1)));
  std::vector<double> x(static_cast<std::size_t>(n));
  std::vector<double> w(static_cast<std::size_t>(n));
  for (auto _ : state) {
    quorix::roots_legendre_brute(n, x.data(), w.data());
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(w.data());
    benchmark::ClobberMemory();
  }
  PerNode(state, static_cast<std::uint64_t>(n));
}

// Registered in groups for the same arguments: the baseline (where the
// build has one), roots_legendre, the floor, the pair floor.
const bool kRegistered = [] {
  const auto add = [](const char* name, auto* fn, std::int64_t n, int threads) {
    benchmark::RegisterBenchmark(name, fn)
        ->Args({n, threads})
        ->ArgNames({"n", "threads"})
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
  };
  for (const int threads : TeamSizes()) {
    for (std::int64_t n = 100; n <= 100000000; n *= 10) {
      if (quorix_bench::HaveBaseline()) add("BM_Baseline", BM_Baseline, n, threads);
      add("BM_RootsLegendre", BM_RootsLegendre, n, threads);
      add("BM_Floor", BM_FloorKernel<quorix_bench::MakeFloorRule>, n, threads);
      add("BM_PairFloor", BM_FloorKernel<quorix_bench::MakePairFloorRule>, n, threads);
    }
  }
  for (const int threads : TeamSizes()) {
    for (const std::int64_t n : {1000, 1000000}) {
      for (const quorix::detail::PathInfo& path : quorix::detail::kFormulaPaths) {
        benchmark::RegisterBenchmark("BM_FormulaPath", BM_FormulaPath)
            ->Args({n, static_cast<std::int64_t>(path.path), threads})
            ->ArgNames({"n", "path", "threads"})
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
  for (const int threads : TeamSizes()) {
    for (std::int64_t n = 10; n <= 10000; n *= 10) {
      benchmark::RegisterBenchmark("BM_RootsLegendreBrute", BM_RootsLegendreBrute)
          ->Args({n, threads})
          ->ArgNames({"n", "threads"})
          ->UseRealTime()
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
