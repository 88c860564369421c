// The C interface beside the C++ functions it calls, registered in pairs
// (C++ first, then C) so that both run under the same load: single nodes
// with their x (the C node carries x = cos(theta); the C++ one is asked for
// it), where the difference is the cost of the checks and the family lookup,
// and slices of n = 10^6 on one thread and on all of them. A Gauss-Lobatto
// x slice has no C++ function; the C layer composes it from the end angles
// (one more cosine per element), and it is timed beside the C++ whole rule
// roots_lobatto(n, x, w), which takes one cosine per mirror pair. Times are
// wall-clock (UseRealTime); the counter per_node is the time divided by the
// nodes computed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_teams.hpp"
#include "quorix/quorix.h"
#include "quorix/quorix.hpp"

namespace {

using quorix::bench::PerNode;
using quorix::bench::Team;
using quorix::bench::TeamSizes;

constexpr std::uint64_t kNodeOrder = 1000000;
constexpr std::int64_t kSliceOrder = 1000000;

const quorix_family_params kLegendre = {QUORIX_GAUSS_LEGENDRE, 0, 0.0, 0.0};
const quorix_family_params kLobatto = {QUORIX_GAUSS_LOBATTO, 0, 0.0, 0.0};

// Nodes k = 1 .. kNodeOrder in turn, one per iteration.
template <class Node>
void TimeNodes(benchmark::State& state, const Node& node) {
  std::uint64_t k = 0;
  for (auto _ : state) {
    k = k % kNodeOrder + 1;
    benchmark::DoNotOptimize(node(k));
  }
}

template <quorix::QuadPair (*pair)(std::uint64_t, std::uint64_t)>
void BM_CxxNode(benchmark::State& state) {
  TimeNodes(state, [](std::uint64_t k) {
    const quorix::QuadPair p = pair(kNodeOrder, k);
    return quorix_node{p.theta, p.weight, p.x()};
  });
}

void BM_CNode(benchmark::State& state, const quorix_family_params* family) {
  TimeNodes(state, [family](std::uint64_t k) {
    quorix_node node;
    quorix_rule_node(family, kNodeOrder, k, QUORIX_FAST, &node, nullptr);
    return node;
  });
}

// Elements [1, n) of the rule (n - 1 nodes) into buffers had once.
template <class Fill>
void TimeSlice(benchmark::State& state, const Fill& fill) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  const Team team(static_cast<int>(state.range(1)));
  std::vector<double> nodes(n), w(n);
  for (auto _ : state) {
    fill(n, nodes.data(), w.data());
    benchmark::DoNotOptimize(nodes.data());
    benchmark::DoNotOptimize(w.data());
    benchmark::ClobberMemory();
  }
  PerNode(state, n - 1);
}

void BM_CxxLegendreSlice(benchmark::State& state) {
  TimeSlice(state,
            [](std::uint64_t n, double* x, double* w) { quorix::roots_legendre_slice(n, 1, n - 1, x, w); });
}
void BM_CxxLobattoEndAngleSlice(benchmark::State& state) {
  TimeSlice(state, [](std::uint64_t n, double* phi, double* w) {
    quorix::lobatto_end_angles_slice(n, 1, n - 1, phi, w);
  });
}
void BM_CxxLobattoWholeRule(benchmark::State& state) {
  TimeSlice(state, [](std::uint64_t n, double* x, double* w) { quorix::roots_lobatto(n, x, w); });
}
void BM_CSlice(benchmark::State& state, const quorix_family_params* family, quorix_form form) {
  TimeSlice(state, [family, form](std::uint64_t n, double* nodes, double* w) {
    quorix_rule_slice(family, n, 1, n - 1, form, QUORIX_FAST, 0.0, 1.0, nodes, w, nullptr);
  });
}

benchmark::internal::Benchmark* Slice(benchmark::internal::Benchmark* b, int threads) {
  return b->Args({kSliceOrder, threads})
      ->ArgNames({"n", "threads"})
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond);
}

const bool kRegistered = [] {
  benchmark::RegisterBenchmark("BM_CApiNode/cxx/GLPair", BM_CxxNode<quorix::GLPair>);
  benchmark::RegisterBenchmark("BM_CApiNode/c/legendre", BM_CNode, &kLegendre);
  benchmark::RegisterBenchmark("BM_CApiNode/cxx/LobattoPair", BM_CxxNode<quorix::LobattoPair>);
  benchmark::RegisterBenchmark("BM_CApiNode/c/lobatto", BM_CNode, &kLobatto);
  for (const int threads : TeamSizes()) {
    Slice(benchmark::RegisterBenchmark("BM_CApiSlice/cxx/roots_legendre_slice", BM_CxxLegendreSlice),
          threads);
    Slice(benchmark::RegisterBenchmark("BM_CApiSlice/c/legendre_x", BM_CSlice, &kLegendre, QUORIX_FORM_X),
          threads);
    Slice(
        benchmark::RegisterBenchmark("BM_CApiSlice/cxx/lobatto_end_angles_slice", BM_CxxLobattoEndAngleSlice),
        threads);
    Slice(benchmark::RegisterBenchmark("BM_CApiSlice/c/lobatto_end_angle", BM_CSlice, &kLobatto,
                                       QUORIX_FORM_END_ANGLE),
          threads);
    Slice(benchmark::RegisterBenchmark("BM_CApiSlice/cxx/roots_lobatto_whole", BM_CxxLobattoWholeRule),
          threads);
    Slice(benchmark::RegisterBenchmark("BM_CApiSlice/c/lobatto_x", BM_CSlice, &kLobatto, QUORIX_FORM_X),
          threads);
  }
  return true;
}();

}  // namespace
