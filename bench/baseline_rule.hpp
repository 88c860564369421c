// The rule as the baseline commit computes it: that commit's core, built
// from git into the benchmark build (bench/CMakeLists.txt), with its
// namespace renamed so that it links beside today's. The benchmarks time it
// side by side with today's roots_legendre, under the same load.
#ifndef QUORIX_BENCH_BASELINE_RULE_HPP
#define QUORIX_BENCH_BASELINE_RULE_HPP

#include <cstdint>
#include <memory>

namespace quorix_bench {

// Whether this build has the baseline (QUORIX_BENCH_BASELINE not empty and
// its sources available from git), and which commit it is.
bool HaveBaseline();
const char* BaselineCommit();

// The baseline's roots_legendre(n): its result vectors, held as they are,
// so that allocating and releasing them costs what it cost then.
struct BaselineRule {
  std::uint64_t n = 0;
  std::shared_ptr<void> holder;
  const double* x = nullptr;
  const double* w = nullptr;
};
BaselineRule MakeBaselineRule(std::uint64_t n);

}  // namespace quorix_bench

#endif  // QUORIX_BENCH_BASELINE_RULE_HPP
