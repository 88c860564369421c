// The C interface beside the C++ functions it calls, registered in pairs
// (C++ first, then C) so that both run under the same load: single nodes
// with their x (the C node carries x = cos(theta); the C++ one is asked for
// it), where the difference is the cost of the checks and the family lookup,
// and slices of n = 10^6 on one thread and on all of them. Times are
// wall-clock (UseRealTime); the counter per_node is the time divided by the
// nodes computed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_teams.hpp"
#include "quorix/family.hpp"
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
const quorix_family_params kChebyshevThird = {QUORIX_GAUSS_CHEBYSHEV, 3, 0.0, 0.0};

// Nodes k = 1 .. kNodeOrder in turn, one per iteration.
template <class Node>
void TimeNodes(benchmark::State& state, const Node& node) {
  std::uint64_t k = 0;
  for (auto _ : state) {
    k = k % kNodeOrder + 1;
    benchmark::DoNotOptimize(node(k));
  }
}

void BM_CxxNode(benchmark::State& state, quorix::Family family) {
  TimeNodes(state, [family](std::uint64_t k) {
    const quorix::QuadPair p = quorix::family_node(family, kNodeOrder, k);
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

void BM_CxxSlice(benchmark::State& state, quorix::Family family, quorix::Form form) {
  TimeSlice(state, [family, form](std::uint64_t n, double* nodes, double* w) {
    quorix::family_slice(family, n, 1, n - 1, form, quorix::Accuracy::kFast, nodes, w, 0.0, 1.0);
  });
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

// The pairs of slices timed: family, form, and their names.
struct SlicePair {
  quorix::Family family;
  quorix::Form form;
  const quorix_family_params* c_family;
  quorix_form c_form;
  const char* cxx_name;
  const char* c_name;
};

constexpr SlicePair kSlicePairs[] = {
    {quorix::Family::kLegendre, quorix::Form::kX, &kLegendre, QUORIX_FORM_X, "BM_CApiSlice/cxx/legendre_x",
     "BM_CApiSlice/c/legendre_x"},
    {quorix::Family::kLobatto, quorix::Form::kEndAngle, &kLobatto, QUORIX_FORM_END_ANGLE,
     "BM_CApiSlice/cxx/lobatto_end_angle", "BM_CApiSlice/c/lobatto_end_angle"},
    {quorix::Family::kLobatto, quorix::Form::kX, &kLobatto, QUORIX_FORM_X, "BM_CApiSlice/cxx/lobatto_x",
     "BM_CApiSlice/c/lobatto_x"},
    {quorix::Family::kChebyshevThird, quorix::Form::kX, &kChebyshevThird, QUORIX_FORM_X,
     "BM_CApiSlice/cxx/chebyshev_third_x", "BM_CApiSlice/c/chebyshev_third_x"},
};

const bool kRegistered = [] {
  benchmark::RegisterBenchmark("BM_CApiNode/cxx/legendre", BM_CxxNode, quorix::Family::kLegendre);
  benchmark::RegisterBenchmark("BM_CApiNode/c/legendre", BM_CNode, &kLegendre);
  benchmark::RegisterBenchmark("BM_CApiNode/cxx/lobatto", BM_CxxNode, quorix::Family::kLobatto);
  benchmark::RegisterBenchmark("BM_CApiNode/c/lobatto", BM_CNode, &kLobatto);
  benchmark::RegisterBenchmark("BM_CApiNode/cxx/chebyshev_third", BM_CxxNode,
                               quorix::Family::kChebyshevThird);
  benchmark::RegisterBenchmark("BM_CApiNode/c/chebyshev_third", BM_CNode, &kChebyshevThird);
  for (const int threads : TeamSizes()) {
    for (const SlicePair& pair : kSlicePairs) {
      Slice(benchmark::RegisterBenchmark(pair.cxx_name, BM_CxxSlice, pair.family, pair.form), threads);
      Slice(benchmark::RegisterBenchmark(pair.c_name, BM_CSlice, pair.c_family, pair.c_form), threads);
    }
  }
  return true;
}();

}  // namespace
