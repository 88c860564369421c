// Library-internal: the Laguerre weight of a zero in its two forms, from
// its logarithm in parts, with internal linkage (for the bulk's kernel
// copies, laguerre_bulk_units.hpp).
//
// Weights: log w = alpha log x - x + log(w x^(-alpha) e^x), finite for
// every node whatever alpha; the plain weight is e^(log w) with the
// exponent split off as a power of two, so that it rounds once into the
// subnormals and overflows only where the exact value does. e^(-x) x^alpha
// turns one ulp of a node at x into about |x - alpha| ulps of its weight
// (hundreds near the smallest normal weights), so the weight is that of
// the exact zero x + x_lo, not of the double x.
#ifndef QUORIX_LAGUERRE_WEIGHTS_HPP
#define QUORIX_LAGUERRE_WEIGHTS_HPP

#include <cmath>
#include <limits>

#include "families/laguerre/laguerre_log.hpp"
#include "special/double_double.hpp"

namespace quorix::detail::laguerre {
namespace {

// A node x + x_lo and log w = hi + lo + exponent ln 2, unevaluated: the
// plain weight e^hi e^lo 2^exponent then carries no rounding of a large
// log w.
struct Element {
  double x;
  double x_lo;
  double log_hi;
  double log_lo;
  int exponent;
};

// The weight of the exact zero x* = x + x_lo from its scaled log s =
// log(w x*^(-alpha) e^(x*)): alpha log x* - x* + s, with log x = k ln 2 +
// log m (laguerre_log.hpp: k ln 2 and alpha k ln 2 to the last bit by an
// exact product, alpha log m in two parts), log x* = log x + x_lo/x, and
// the large terms summed in double-double, so that where they cancel
// (near the largest weights, and where log w crosses 0) the error is some
// units of the last place of 1 rather than of |alpha log x| + x.
Element WithLogWeight(double alpha, double x, double x_lo, const DoubleDouble& s) {
  const SplitLog log_x = LogParts(x);
  const double k = static_cast<double>(log_x.k);
  const DoubleDouble power = TwoProd(alpha, k * kLn2Hi);  // exact: kLn2Hi has 11 low zero bits
  const DoubleDouble mantissa = TwoProd(alpha, log_x.log_m.hi);
  DoubleDouble sum = TwoSum(power.hi, -x);
  sum = Add(sum, mantissa);
  sum = Add(sum, s);
  const double rest = power.lo + alpha * (k * kLn2Lo + log_x.log_m.lo) + (alpha / x - 1.0) * x_lo;
  const DoubleDouble log_w = Add(sum, rest);
  return {x, x_lo, log_w.hi, log_w.lo, 0};
}

// Where the weight is below e^(-745) (its plain form 0), log w to some
// units of the last place of |log w| is alpha log x - x + s in doubles.
Element WithRoughLogWeight(double alpha, double x, double s) {
  return {x, 0.0, alpha == 0.0 ? -x : alpha * std::log(x) - x, s, 0};
}

// log w, the sum of the element's parts.
double LogWeight(const Element& e) {
  const double power = static_cast<double>(e.exponent);
  return (e.log_hi + power * kLn2Hi) + (e.log_lo + power * kLn2Lo);
}

// e^(hi + lo) 2^exponent with the exponent's multiple of ln 2 split off:
// one rounding into the subnormals, +inf beyond the range, 0 below half the
// least subnormal (log 2^-1075 = -744.44; answered at once, since exp's
// path of underflow is slow and most weights of a large rule are there).
constexpr double kNoWeightBelow = -746.0;

double PlainWeight(const Element& e) {
  const double log_w = LogWeight(e);
  if (!(log_w > kNoWeightBelow)) return 0.0;
  if (!(log_w < 1e4)) return std::numeric_limits<double>::infinity();
  const double m = std::nearbyint(log_w * 1.4426950408889634);
  const double split = m - static_cast<double>(e.exponent);
  const double reduced = ((e.log_hi - split * kLn2Hi) - split * kLn2Lo) + e.log_lo;
  return std::ldexp(std::exp(reduced), static_cast<int>(m));
}

}  // namespace
}  // namespace quorix::detail::laguerre

#endif  // QUORIX_LAGUERRE_WEIGHTS_HPP
