// quorix_profile_rule: one rule, computed once, for profilers.
//
//   quorix_profile_rule METHOD N [THREADS]
//
// METHOD is one of
//   quorix             roots_legendre(N)
//   quorix:two-lanes   the same rule with the formula on two lanes, and
//   quorix:avx2        likewise four (AVX2) or
//   quorix:avx512      eight (AVX-512F), where the processor has them
//   baseline           roots_legendre(N) of the baseline commit
//   floor              the floor kernel (one formula per node)
//   pair-floor         the pair floor kernel (one formula per mirrored pair)
// THREADS sets the team (default: the OpenMP default). For instance
//   valgrind --tool=callgrind build-bench/bench/quorix_profile_rule quorix 1000000 1
// counts the instructions of one rule of 10^6 nodes on one thread; the
// per-node figures of docs/performance.md come from such runs.
#include <omp.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "baseline_rule.hpp"
#include "families/legendre/legendre_family.hpp"
#include "floor_kernel.hpp"
#include "quorix/quorix.hpp"
#include "rules/fill_rule.hpp"

namespace {

using quorix::detail::FormulaPath;

// A checksum of the result, printed so that nothing is optimised away.
double Sum(const double* x, const double* w, std::uint64_t n) {
  double s = 0.0;
  for (std::uint64_t i = 0; i < n; ++i) s += x[i] * w[i];
  return s;
}

double WithPath(FormulaPath path, std::uint64_t n) {
  if (!quorix::detail::FormulaPathSupported(path)) {
    std::fprintf(stderr, "this processor or build cannot run that path\n");
    std::exit(2);
  }
  // Unwritten storage, like the result vectors of roots_legendre.
  const std::unique_ptr<double[]> x(new double[n]);
  const std::unique_ptr<double[]> w(new double[n]);
  quorix::detail::legendre::Fill(n, 0, n, quorix::detail::NodeForm::kCosine, x.get(), w.get(), path);
  return Sum(x.get(), w.get(), n);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: quorix_profile_rule METHOD N [THREADS]\n");
    return 2;
  }
  const std::string method = argv[1];
  const std::uint64_t n = std::strtoull(argv[2], nullptr, 10);
  if (argc == 4) omp_set_num_threads(std::atoi(argv[3]));
  double sum = 0.0;
  if (method == "quorix") {
    const quorix::RulePair rule = quorix::roots_legendre(n);
    sum = Sum(rule.first.data(), rule.second.data(), n);
  } else if (method == "quorix:two-lanes") {
    sum = WithPath(FormulaPath::kTwoLanes, n);
  } else if (method == "quorix:avx2") {
    sum = WithPath(FormulaPath::kAvx2, n);
  } else if (method == "quorix:avx512") {
    sum = WithPath(FormulaPath::kAvx512, n);
  } else if (method == "baseline") {
    if (!quorix_bench::HaveBaseline()) {
      std::fprintf(stderr, "this build has no baseline (QUORIX_BENCH_BASELINE)\n");
      return 2;
    }
    const quorix_bench::BaselineRule rule = quorix_bench::MakeBaselineRule(n);
    sum = Sum(rule.x, rule.w, n);
  } else if (method == "floor") {
    const quorix_bench::FloorRule rule = quorix_bench::MakeFloorRule(n);
    sum = Sum(rule.x.get(), rule.w.get(), n);
  } else if (method == "pair-floor") {
    const quorix_bench::FloorRule rule = quorix_bench::MakePairFloorRule(n);
    sum = Sum(rule.x.get(), rule.w.get(), n);
  } else {
    std::fprintf(stderr, "unknown method %s\n", method.c_str());
    return 2;
  }
  std::printf("%s n = %llu: sum of x w = %.17g\n", method.c_str(), static_cast<unsigned long long>(n), sum);
  return 0;
}
