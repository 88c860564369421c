// Whole Gauss–Jacobi rules beside the Gauss–Legendre rule of the same order,
// registered per (n, threads) side by side so that they run under the same
// load: (alpha, beta) = (0.9, -0.1), a rule of the expansion from both ends,
// and (0, 0), the Jacobi family's own Legendre rule, for n = 10^3 ... 10^6
// on one thread and on all of them. Times are wall-clock (UseRealTime);
// per_node is the time divided by n. The figures that matter are the
// ratios to BM_JacobiBeside/legendre of the same run.
//
// BM_JacobiRegion: one thread, a rule of each region's kind, for the cost
// per node by region: the recurrence of small orders (0.9, -0.1) at n = 50,
// the march of large parameters (100, -0.5) at n = 1000 (which the
// expansion serves only from n = 1050 on) and the expansion for them at
// n = 2000.
//
// BM_JacobiMarch: rules of large parameters at n = 10^4 and 10^5, on one
// thread and on all of them: (1000, 1000), marched at n = 10^4 (the
// largest order the march serves for them) and from the expansion at
// n = 10^5; (10^4, 10^4), marched at both.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench_teams.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.hpp"

namespace {

using quorix::bench::PerNode;
using quorix::bench::Team;
using quorix::bench::TeamSizes;

void BM_Legendre(benchmark::State& state) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  const Team team(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    quorix::RulePair result = quorix::family_rule(quorix::Family::kLegendre, n);
    benchmark::DoNotOptimize(result.first.data());
    benchmark::DoNotOptimize(result.second.data());
    benchmark::ClobberMemory();
  }
  PerNode(state, n);
}

void BM_Jacobi(benchmark::State& state, double alpha, double beta) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  const Team team(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    quorix::RulePair result = quorix::family_rule({quorix::Family::kJacobi, alpha, beta}, n);
    benchmark::DoNotOptimize(result.first.data());
    benchmark::DoNotOptimize(result.second.data());
    benchmark::ClobberMemory();
  }
  PerNode(state, n);
}

void Register(benchmark::internal::Benchmark* b, std::int64_t n, int threads) {
  b->Args({n, threads})->ArgNames({"n", "threads"})->UseRealTime()->Unit(benchmark::kMicrosecond);
}

const bool kRegistered = [] {
  for (const int threads : TeamSizes()) {
    for (std::int64_t n = 1000; n <= 1000000; n *= 10) {
      Register(benchmark::RegisterBenchmark("BM_JacobiBeside/legendre", BM_Legendre), n, threads);
      Register(benchmark::RegisterBenchmark("BM_JacobiBeside/jacobi(0.9,-0.1)", BM_Jacobi, 0.9, -0.1), n,
               threads);
      Register(benchmark::RegisterBenchmark("BM_JacobiBeside/jacobi(0,0)", BM_Jacobi, 0.0, 0.0), n, threads);
    }
  }
  struct RegionCase {
    const char* name;
    std::int64_t n;
    double alpha;
    double beta;
  };
  for (const RegionCase& c :
       {RegionCase{"recurrence(0.9,-0.1)", 50, 0.9, -0.1}, RegionCase{"march(100,-0.5)", 1000, 100.0, -0.5},
        RegionCase{"expansion(100,-0.5)", 2000, 100.0, -0.5}}) {
    Register(
        benchmark::RegisterBenchmark(std::string("BM_JacobiRegion/") + c.name, BM_Jacobi, c.alpha, c.beta),
        c.n, 1);
  }
  for (const int threads : TeamSizes()) {
    for (const std::int64_t n : {10000, 100000}) {
      Register(benchmark::RegisterBenchmark("BM_JacobiMarch/jacobi(1000,1000)", BM_Jacobi, 1000.0, 1000.0), n,
               threads);
      Register(benchmark::RegisterBenchmark("BM_JacobiMarch/jacobi(1e4,1e4)", BM_Jacobi, 1e4, 1e4), n,
               threads);
    }
  }
  return true;
}();

}  // namespace
