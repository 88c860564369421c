// Correctly rounded rules against the fast ones, side by side, in each
// form (x, angles, end angles, the rule on [a, b]), for n = 101, 150, 200,
// 300 and 10^3 ... 10^7 on one thread and on all of them.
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

// The other forms, into buffers made once: the angles, the end angles
// (as barycentric weights use them) and the rule on [0, 3].
using SliceFunction = void (*)(std::uint64_t, std::uint64_t, std::uint64_t, double*, double*);

template <SliceFunction slice>
void BM_Slice(benchmark::State& state) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  const Team team(static_cast<int>(state.range(1)));
  std::vector<double> nodes(n), w(n);
  for (auto _ : state) {
    slice(n, 0, n, nodes.data(), w.data());
    benchmark::DoNotOptimize(nodes.data());
    benchmark::DoNotOptimize(w.data());
    benchmark::ClobberMemory();
  }
  PerNode(state, n);
}

void FastInterval(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* t, double* w) {
  quorix::gauss_legendre_slice(n, first, count, 0.0, 3.0, t, w);
}
void CorrectlyRoundedInterval(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* t,
                              double* w) {
  quorix::gauss_legendre_correctly_rounded_slice(n, first, count, 0.0, 3.0, t, w);
}

struct NamedBenchmark {
  const char* name;
  void (*function)(benchmark::State&);
};

// Each fast benchmark directly followed by its correctly rounded one.
const NamedBenchmark kBenchmarks[] = {
    {"BM_FastRule", BM_Rule<FastRule>},
    {"BM_CorrectlyRoundedRule", BM_Rule<CorrectlyRoundedRule>},
    {"BM_FastAngles", BM_Slice<quorix::legendre_angles_slice>},
    {"BM_CorrectlyRoundedAngles", BM_Slice<quorix::legendre_angles_correctly_rounded_slice>},
    {"BM_FastEndAngles", BM_Slice<quorix::legendre_end_angles_slice>},
    {"BM_CorrectlyRoundedEndAngles", BM_Slice<quorix::legendre_end_angles_correctly_rounded_slice>},
    {"BM_FastInterval", BM_Slice<FastInterval>},
    {"BM_CorrectlyRoundedInterval", BM_Slice<CorrectlyRoundedInterval>},
};

const bool kRegistered = [] {
  for (const int threads : TeamSizes()) {
    // The first formula orders, where the expansion's own error is largest
    // and the rules are short; then powers of ten.
    for (const std::int64_t n :
         {std::int64_t{101}, std::int64_t{150}, std::int64_t{200}, std::int64_t{300}, std::int64_t{1000},
          std::int64_t{100000}, std::int64_t{1000000}, std::int64_t{10000000}}) {
      for (const NamedBenchmark& b : kBenchmarks) {
        benchmark::RegisterBenchmark(b.name, b.function)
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
