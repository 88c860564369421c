// Cost of one GLPair call, in ns: a table lookup for orders up to 100, the
// asymptotic formula with its one sine above.
//
// Each iteration takes the next index of a sweep that visits every node of
// the rule in scrambled order, so that the call cannot be hoisted out of the
// loop and both halves of the rule (direct and mirrored) are exercised in
// their proportions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>

#include "quorix/quorix.hpp"

namespace {

// A sweep of 1..n in steps of a stride near n times the golden ratio and
// coprime to n, so that it reaches every index once per n steps.
struct IndexSweep {
  std::uint64_t n;
  std::uint64_t stride;
  std::uint64_t k = 1;

  explicit IndexSweep(std::uint64_t order) : n(order), stride(CoprimeStride(order)) {}

  static std::uint64_t CoprimeStride(std::uint64_t order) {
    std::uint64_t stride = static_cast<std::uint64_t>(static_cast<double>(order) * 0.6180339887);
    while (std::gcd(stride, order) != 1) ++stride;
    return stride;
  }

  // Without a modulo: an integer division would cost as much as a lookup.
  std::uint64_t Next() {
    k += stride;
    if (k > n) k -= n;
    return k;
  }
};

void BM_GLPair(benchmark::State& state) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  IndexSweep sweep(n);
  for (auto _ : state) {
    quorix::QuadPair p = quorix::GLPair(n, sweep.Next());
    benchmark::DoNotOptimize(p);
  }
  state.SetItemsProcessed(state.iterations());
}

// The formula near the ends only, k = 1..20: the Bessel zeros and J1^2 come
// from their tables instead of their series, which saves two divisions.
void BM_GLPairFirstTwentyNodes(benchmark::State& state) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  std::uint64_t k = 0;
  for (auto _ : state) {
    k = k % 20 + 1;
    quorix::QuadPair p = quorix::GLPair(n, k);
    benchmark::DoNotOptimize(p);
  }
  state.SetItemsProcessed(state.iterations());
}

// Tables: an odd order (its centre node computed from Cl) and the largest
// tabulated one. Formula: the first order above the tables, then larger ones.
BENCHMARK(BM_GLPair)->Arg(5)->Arg(99)->Arg(100)->Arg(101)->Arg(1000)->Arg(1000000)->Arg(10000000000);
BENCHMARK(BM_GLPairFirstTwentyNodes)->Arg(1000000);

}  // namespace
