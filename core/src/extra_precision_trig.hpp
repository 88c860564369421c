// Library-internal: sine and cosine in double-double arithmetic, with a
// proven bound on their relative error, for arguments in [-pi/4, pi/4]
// (slightly more: |a| <= pi/4 + 1/256). Larger angles are the callers'
// business: they pass the complement pi/2 - a, formed without cancellation
// where they can, and swap sine and cosine.
//
// Method. The argument is split as a = c + r with c = i/128 the nearest
// table point and |r| <= 1/256; sin c and cos c come from the generated
// table as double-doubles (error below u^2 each, u = 2^-53), and
//   sin r = r (1 + q S(q)),  cos r = 1 + q C(q),  q = r^2,
// with S and C the Taylor series, so that
//   sin a = sin c cos r + cos c sin r,  cos a = cos c cos r - sin c sin r.
//
// Error analysis (relative errors; the bounds of double_double.hpp):
// - r = (a.hi - c) + a.lo is exact: with c the nearest point, a.hi - c is
//   exact by Sterbenz's lemma (a.hi and c are within a factor 2 of each
//   other once c > 0), and the sum of two doubles is held exactly by TwoSum.
// - The series stop at q^5/11! in sin r (next term 1.4e-34 relative) and
//   at q^5/10! in cos r (next 2.7e-38). Their tails beyond the quadratic
//   term are below 2e-12 relative and are summed in double; the parts that
//   need more are the double-double constants 1/3!, 1/5!, 1/4! and the
//   products with q. Because q S and q C are below 8e-6 in magnitude,
//   errors inside them shrink by that factor, and sin r and cos r carry the
//   error of their last addition, 4 u^2, plus under u^2 from the rest.
// - Each product of a table value (u^2) with sin r or cos r (5 u^2) in a
//   Mul (6 u^2) is within 12 u^2, and the final Add adds 4 u^2, times the
//   cancellation of the two terms: at most 3 for the sine (at c = 1/128,
//   where sin c is twice the largest |sin r|; far less beyond), at most
//   1.01 for the cosine (cos c >= 0.7 over the range).
// So sine is within 40 u^2 and cosine within 17 u^2 of the exact values at
// the double-double argument; with c = 0 (|a| < 1/256) both are within
// 5 u^2. The error of the argument itself is the caller's to add.
#ifndef QUORIX_EXTRA_PRECISION_TRIG_HPP
#define QUORIX_EXTRA_PRECISION_TRIG_HPP

#include "correctly_rounded_tables.hpp"
#include "double_double.hpp"

namespace quorix {

// Bounds on the relative errors of SinCosOf, in units of u^2 = 2^-106.
constexpr double kSineErrorU2 = 40.0;
constexpr double kCosineErrorU2 = 17.0;

struct SineCosine {
  DoubleDouble sin;
  DoubleDouble cos;
};

namespace detail {

inline DoubleDouble InverseFactorial(int i) {
  return {correctly_rounded_tables::InverseFactorials[2 * i],
          correctly_rounded_tables::InverseFactorials[2 * i + 1]};
}

inline double InverseFactorialHi(int i) { return correctly_rounded_tables::InverseFactorials[2 * i]; }

// sin r and cos r for |r| <= 1/256 + a little.
inline SineCosine SinCosOfSmall(DoubleDouble r) {
  const DoubleDouble q = Mul(r, r);
  const double qh = q.hi;
  // sin r = r (1 + q S), S = -1/3! + q/5! - q^2/7! + q^3/9! - q^4/11!.
  const double s_tail = -InverseFactorialHi(7) + qh * (InverseFactorialHi(9) - qh * InverseFactorialHi(11));
  const DoubleDouble s_mid = Add(InverseFactorial(5), qh * s_tail);
  const DoubleDouble s = Add(Negate(InverseFactorial(3)), Mul(q, s_mid));
  const DoubleDouble sin_r = Add(r, Mul(Mul(r, q), s));
  // cos r = 1 + q C, C = -1/2 + q/4! - q^2/6! + q^3/8! - q^4/10!.
  const double c_tail = -InverseFactorialHi(6) + qh * (InverseFactorialHi(8) - qh * InverseFactorialHi(10));
  const DoubleDouble c_mid = Add(InverseFactorial(4), qh * c_tail);
  const DoubleDouble c = Add(DoubleDouble{-0.5, 0.0}, Mul(q, c_mid));
  const DoubleDouble cos_r = Add(DoubleDouble{1.0, 0.0}, Mul(q, c));
  return {sin_r, cos_r};
}

}  // namespace detail

// sin a and cos a for |a| <= pi/4 + 1/256, within kSineErrorU2 and
// kCosineErrorU2 units of u^2 relative to the exact values at a.
inline SineCosine SinCosOf(DoubleDouble a) {
  const bool negative = a.hi < 0.0;
  if (negative) a = Negate(a);
  // i = round(128 a.hi), exactly: t = 128 a.hi is exact, and so is its
  // fractional part t - trunc(t). (Adding 1/2 before truncating would round
  // 128 a.hi + 1/2 first, and just below a half that sum rounds up: then
  // a.hi < c/2 and a.hi - c is not exact.)
  const double t = a.hi * correctly_rounded_tables::kSinCosPointsPerUnit;
  int i = static_cast<int>(t);
  if (t - static_cast<double>(i) >= 0.5) ++i;
  const double c = static_cast<double>(i) / correctly_rounded_tables::kSinCosPointsPerUnit;
  const DoubleDouble r = TwoSum(a.hi - c, a.lo);
  SineCosine result = detail::SinCosOfSmall(r);
  if (i > 0) {
    const double* point = correctly_rounded_tables::SinCosPoints + 4 * i;
    const DoubleDouble sin_c{point[0], point[1]};
    const DoubleDouble cos_c{point[2], point[3]};
    const DoubleDouble sin_a = Add(Mul(sin_c, result.cos), Mul(cos_c, result.sin));
    const DoubleDouble cos_a = Sub(Mul(cos_c, result.cos), Mul(sin_c, result.sin));
    result = {sin_a, cos_a};
  }
  if (negative) result.sin = Negate(result.sin);
  return result;
}

}  // namespace quorix

#endif  // QUORIX_EXTRA_PRECISION_TRIG_HPP
