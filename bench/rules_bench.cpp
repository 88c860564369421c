// Whole rules: roots_legendre against the floor kernel, side by side, for
// n = 10^2 ... 10^8 on one thread and on all of them, and the Newton
// reference rule up to n = 10^4.
//
// Each roots_legendre benchmark is followed directly by the floor kernel of
// the same n and thread count, so that the two run under the same load; the
// ratio of the pair is the figure that matters (bench/gbench_ratios.py
// prints it from the JSON output). Times are wall-clock times (UseRealTime):
// the work runs on the OpenMP team, not only on the thread that Google
// Benchmark measures. The counter per_node is the wall time divided by n.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "floor_kernel.hpp"
#include "quorix/quorix.hpp"

namespace {

// The team size the program started with: OMP_NUM_THREADS, or one thread
// per processor.
const int kAllThreads = omp_get_max_threads();

// Sets the team size of the parallel regions that this thread opens for the
// lifetime of the object, and restores the previous one afterwards.
class TeamSize {
 public:
  explicit TeamSize(int threads) : previous_(omp_get_max_threads()) { omp_set_num_threads(threads); }
  ~TeamSize() { omp_set_num_threads(previous_); }
  TeamSize(const TeamSize&) = delete;
  TeamSize& operator=(const TeamSize&) = delete;

 private:
  int previous_;
};

void PerNode(benchmark::State& state, std::uint64_t n) {
  state.counters["per_node"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_RootsLegendre(benchmark::State& state) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  const TeamSize team(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    quorix::RulePair rule = quorix::roots_legendre(n);
    benchmark::DoNotOptimize(rule.first.data());
    benchmark::DoNotOptimize(rule.second.data());
    benchmark::ClobberMemory();
  }
  PerNode(state, n);
}

void BM_Floor(benchmark::State& state) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  const TeamSize team(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    quorix_bench::FloorRule rule = quorix_bench::MakeFloorRule(n);
    benchmark::DoNotOptimize(rule.x.get());
    benchmark::DoNotOptimize(rule.w.get());
    benchmark::ClobberMemory();
  }
  PerNode(state, n);
}

// The reference rule writes into buffers of the caller's, made once.
void BM_RootsLegendreBrute(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const TeamSize team(static_cast<int>(state.range(1)));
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

std::vector<int> TeamSizes() {
  if (kAllThreads == 1) return {1};
  return {1, kAllThreads};
}

// Registered in pairs, roots_legendre then the floor for the same arguments.
const bool kRegistered = [] {
  for (const int threads : TeamSizes()) {
    for (std::int64_t n = 100; n <= 100000000; n *= 10) {
      benchmark::RegisterBenchmark("BM_RootsLegendre", BM_RootsLegendre)
          ->Args({n, threads})
          ->ArgNames({"n", "threads"})
          ->UseRealTime()
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark("BM_Floor", BM_Floor)
          ->Args({n, threads})
          ->ArgNames({"n", "threads"})
          ->UseRealTime()
          ->Unit(benchmark::kMicrosecond);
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
