// Library-internal: the sine of a double-double argument, or its cosine, to
// about 2^-65 relative rather than the 2^-101 of extra_precision_trig.hpp,
// for a fraction of its work: enough for a first rounding test, which decides
// all but about one value in a thousand, while the full double-double
// evaluation decides the rest. For arguments 0 <= a <= pi/4 + 1/256, from
// the same table of sin and cos at the points c = i/128.
//
// Method. With a = c + r1 + a.lo, r1 = a.hi - c exact (extra_precision_trig.hpp
// says why), (X, Y) = (sin c, cos c) for the sine and (cos c, -sin c) for
// the cosine, the value is
//   X cos r + Y sin r = X + Y r + X (cos r - 1) + Y (sin r - r),  r = r1 + a.lo.
// The leading part X.hi + Y.hi r1 is formed exactly (TwoProd, TwoSum); the
// rest R is a sum of small terms in doubles: the table's low parts, Y.lo r1,
// (Y.hi - X.hi r1) a.lo (the derivative at r1 to first order times a.lo,
// since |a.lo| <= u a) and X.hi Cm + Y.hi Sm with Cm = cos r1 - 1 and
// Sm = sin r1 - r1 from their Taylor series in q = r1^2 (q <= 1.53e-5;
// they stop at q^3/720 and r1 q^3/5040, the next terms below 2^-78 of the
// value).
//
// Error analysis, relative to the exact value f at a (u = 2^-53). Let
// kappa = (|X| + |Y r1|) / |f|: at most 3 for the sine (at c = 1/128,
// where sin c is twice the largest |sin r|) and 1.01 for the cosine
// (cos c >= 0.7). Then |Cm X| + |Sm Y| <= 7.7e-6 |X| + 2.6e-6 |Y r1| <=
// 7.7e-6 kappa |f|, and the low parts and products of the leading part are
// each below u kappa |f| / 2, so |R| <= 2.4e-5 |f| for the sine; its eleven
// roundings, each within u/2 of a partial sum no larger than that, give
// 1.3e-4 u |f|, and the errors of q and of the two short series (4u of Cm
// and Sm) under 1e-4 u.
// Left out: the second-order terms in a.lo and in the derivative's
// approximation (below 1e-5 u), X.lo Cm and Y.lo Sm (below 2e-5 u) and the
// table's errors (u^2 of sin c and cos c, 3 u^2 of f). So f is within
// 2.9e-4 u (2^-64.7) of its exact value, and the bound used, kQuickSineErrorU,
// is 4e-4 u; the error of the argument is the caller's to add.
//
// A template over the lane type V, like double_double.hpp: every lane of a
// vector gets the doubles of the scalar code.
#ifndef QUORIX_QUICK_SINE_HPP
#define QUORIX_QUICK_SINE_HPP

#include <cstdint>

#include "families/legendre_correctly_rounded/correctly_rounded_tables.hpp"
#include "isa/lane_ops.hpp"
#include "special/double_double.hpp"

namespace quorix {

// The bound on the relative error of QuickSineOf and QuickCosineOf, in units
// of u = 2^-53.
constexpr double kQuickSineErrorU = 4e-4;

namespace {

// X cos r + Y sin r at r = a - c for a >= 0, with X and Y read from the
// table at the point c nearest a: (sin c, cos c) for sin a, and for cos a
// (cos c, -sin c), with the sign of Y given by `cosine`.
template <bool cosine, class V>
inline DoubleWord<V> QuickSineLikeOf(DoubleWord<V> a) {
  namespace tables = correctly_rounded_tables;
  // The point i = 128 a.hi rounded to the nearest integer, exactly (as in
  // extra_precision_trig.hpp).
  constexpr double kTwoTo52 = 0x1p52;
  const V shifted = a.hi * tables::kSinCosPointsPerUnit + kTwoTo52;
  const V c = (shifted - kTwoTo52) / tables::kSinCosPointsPerUnit;
  const IntegerLanes<V> point = (Bits(shifted) - Bits(kTwoTo52)) * 4;
  // Each point holds sin c and cos c as (hi, lo) pairs.
  const double* x_parts = tables::SinCosPoints + (cosine ? 2 : 0);
  const double* y_parts = tables::SinCosPoints + (cosine ? 0 : 2);
  const DoubleWord<V> x{Gather(x_parts, point), Gather(x_parts + 1, point)};
  DoubleWord<V> y{Gather(y_parts, point), Gather(y_parts + 1, point)};
  if constexpr (cosine) y = Negate(y);
  const V r1 = a.hi - c;
  const V q = r1 * r1;
  // Products with the rounded reciprocals (each within u/2) rather than
  // quotients: Cm and Sm are within 4u either way.
  const V cos_minus_1 = -0.5 * q * (1.0 - q * (1.0 / 12) * (1.0 - q * (1.0 / 30)));
  const V sin_minus_r = -(r1 * q) * (1.0 / 6) * (1.0 - q * (1.0 / 20) * (1.0 - q * (1.0 / 42)));
  const DoubleWord<V> product = TwoProd(y.hi, r1);
  const DoubleWord<V> lead = TwoSum(x.hi, product.hi);
  const V rest = (((lead.lo + product.lo) + Fma(y.lo, r1, x.lo)) + (y.hi - x.hi * r1) * a.lo) +
                 (x.hi * cos_minus_1 + y.hi * sin_minus_r);
  return FastTwoSum(lead.hi, rest);
}

template <class V>
inline DoubleWord<V> QuickSineOf(DoubleWord<V> a) {
  return QuickSineLikeOf<false>(a);
}

template <class V>
inline DoubleWord<V> QuickCosineOf(DoubleWord<V> a) {
  return QuickSineLikeOf<true>(a);
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_QUICK_SINE_HPP
