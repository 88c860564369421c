// See baseline_rule.hpp. Compiled against the baseline's public header, with
// the namespace quorix renamed quorix_baseline by the preprocessor
// (-Dquorix=quorix_baseline), like the baseline's own sources.
#include "baseline_rule.hpp"

#include <cstdint>
#include <memory>

#if defined(QUORIX_BENCH_BASELINE_COMMIT)
#include "quorix/quorix.hpp"
#endif

namespace quorix_bench {

#if defined(QUORIX_BENCH_BASELINE_COMMIT)

bool HaveBaseline() { return true; }
const char* BaselineCommit() { return QUORIX_BENCH_BASELINE_COMMIT; }

BaselineRule MakeBaselineRule(std::uint64_t n) {
  auto rule = std::make_shared<quorix_baseline::RulePair>(quorix_baseline::roots_legendre(n));
  BaselineRule result;
  result.n = n;
  result.x = rule->first.data();
  result.w = rule->second.data();
  result.holder = std::move(rule);
  return result;
}

#else

bool HaveBaseline() { return false; }
const char* BaselineCommit() { return ""; }
BaselineRule MakeBaselineRule(std::uint64_t) { return {}; }

#endif

}  // namespace quorix_bench
