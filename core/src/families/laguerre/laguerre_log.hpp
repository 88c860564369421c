// Library-internal: log x in double-double for the Laguerre weights, whose
// logarithms are sums alpha log x - x + log(w x^(-alpha) e^x) of terms that
// cancel: each rounded to a double would leave an absolute error of half an
// ulp of its own size (some 0.35 |alpha| units of the last place of 1 from
// alpha log x), which the plain weight carries relatively. Internal
// linkage, for the bulk's kernel copies (laguerre_phase_node.hpp).
//
// log m for m in [sqrt(1/2), sqrt(2)) without a call of log: with c = m
// rounded to a multiple of 1/64 (exactly: 64 m is exact) and
// u = (m - c)/c, |u| <= 1/90,
//
//     log m = log c + log(1 + u),   log(1 + u) = u - u^2/2 + u^3/3 - ...,
//
// where m - c is exact (Sterbenz: c/2 <= m <= 2c), u is formed in two parts
// (its division's remainder by an fma), the series' tail beyond u, below
// 7e-5, needs only doubles (its rounding is some 2^-67), and stops at u^9
// (the first term left out, u^10/10, is below 2^-68). log c comes from a
// constant table of the 47 points c = 45/64 .. 91/64, each the correctly
// rounded double-double (laguerre_log_points.inc, written by
// tools/gen_laguerre_logs.py): a constant needs no initialisation when the
// library is loaded, so the rules may be called from a caller's own static
// initialisers, whose order across units is unspecified.
#ifndef QUORIX_LAGUERRE_LOG_HPP
#define QUORIX_LAGUERRE_LOG_HPP

#include <cmath>
#include <cstddef>

#include "special/double_double.hpp"

namespace quorix::detail::laguerre {

// ln 2 = kLn2Hi + kLn2Lo to about 2^-100, kLn2Hi with its 11 low bits zero
// so that k kLn2Hi is exact for |k| < 2^11.
inline constexpr double kLn2Hi = 0x1.62e42fefa3800p-1;
inline constexpr double kLn2Lo = 0x1.ef35793c76730p-45;

// kPointsPerUnit, kFirstPoint, kLastPoint and kLogsOfPoints.
#include "families/laguerre/laguerre_log_points.inc"

namespace {

// log x for a positive normal x, as k ln 2 + log m with x = m 2^k,
// m in [sqrt(1/2), sqrt(2)): the k ln 2 part to about 2^-106 relative, the
// log m part within about 2^-64 absolute.
struct SplitLog {
  int k;
  DoubleDouble log_m;
};

constexpr double kSqrtHalf = 0.7071067811865476;

SplitLog LogParts(double x) {
  int k = 0;
  double m = std::frexp(x, &k);
  if (m < kSqrtHalf) {
    m *= 2.0;
    --k;
  }
  const double point = std::nearbyint(m * kPointsPerUnit);
  const double c = point / kPointsPerUnit;
  const double d = m - c;
  const double u = d / c;
  const double u_lo = std::fma(-u, c, d) / c;
  // -u^2/2 + u^3/3 - ... - u^8/8 + u^9/9, by Horner's rule in u.
  double tail = 1.0 / 9.0;
  for (int j = 8; j >= 2; --j) tail = tail * u + ((j % 2 == 0) ? -1.0 : 1.0) / j;
  tail *= u * u;
  const std::size_t at = 2 * (static_cast<std::size_t>(point) - kFirstPoint);
  const DoubleDouble log_c{kLogsOfPoints[at], kLogsOfPoints[at + 1]};
  const DoubleDouble head = TwoSum(log_c.hi, u);
  return {k, FastTwoSum(head.hi, head.lo + (log_c.lo + (u_lo + tail)))};
}

// The sum of the parts, k ln 2 + log m, in double-double.
DoubleDouble LogOf(double x) {
  const SplitLog parts = LogParts(x);
  const double k = static_cast<double>(parts.k);
  // k kLn2Hi is exact: kLn2Hi has 11 low zero bits.
  return Add(Add(parts.log_m, k * kLn2Hi), k * kLn2Lo);
}

}  // namespace
}  // namespace quorix::detail::laguerre

#endif  // QUORIX_LAGUERRE_LOG_HPP
