// Library-internal: sine and cosine in double-double arithmetic, with a
// proven bound on their relative error, for arguments in [-pi/4, pi/4]
// (slightly more: |a| <= pi/4 + 1/256). Larger angles are the callers'
// business: they pass the complement pi/2 - a, formed without cancellation
// where they can, and swap sine and cosine.
//
// Method. The argument is split as a = c + r with c = i/128 the nearest
// table point and |r| <= 1/256; sin c and cos c come from the generated
// table as double-doubles (error below u^2 each, u = 2^-53; the point i = 0
// holds sin 0 = 0 and cos 0 = 1, with which the combination below returns
// sin r and cos r unchanged), and
//   sin r = r (1 + q S(q)),  cos r = 1 + q C(q),  q = r^2,
// with S and C the Taylor series, so that
//   sin a = sin c cos r + cos c sin r,  cos a = cos c cos r - sin c sin r.
//
// Error analysis (relative errors; the bounds of double_double.hpp):
// - r = (a.hi - c) + a.lo is exact: with c the nearest point, a.hi - c is
//   exact by Sterbenz's lemma (a.hi and c are within a factor 2 of each
//   other once c > 0), and the sum of two doubles is held exactly by TwoSum.
//   The nearest point comes from 128 a.hi (exact) + 2^52, which rounds it
//   to the nearest integer i (ties to even), exactly, in its last bits.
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
//
// A template over the lane type V, like double_double.hpp: every lane of a
// vector gets the doubles of the scalar code.
#ifndef QUORIX_EXTRA_PRECISION_TRIG_HPP
#define QUORIX_EXTRA_PRECISION_TRIG_HPP

#include <cstdint>

#include "families/legendre_correctly_rounded/correctly_rounded_tables.hpp"
#include "isa/lane_ops.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"

namespace quorix {

// Bounds on the relative errors of SinCosOf, in units of u^2 = 2^-106.
constexpr double kSineErrorU2 = 40.0;
constexpr double kCosineErrorU2 = 17.0;

template <class V>
struct SineCosineOf {
  DoubleWord<V> sin;
  DoubleWord<V> cos;
};
using SineCosine = SineCosineOf<double>;

namespace {

template <class V>
inline DoubleWord<V> InverseFactorial(int i) {
  return SplatWord<V>(correctly_rounded_tables::InverseFactorials[2 * i],
                      correctly_rounded_tables::InverseFactorials[2 * i + 1]);
}

inline double InverseFactorialHi(int i) { return correctly_rounded_tables::InverseFactorials[2 * i]; }

// sin r and cos r for |r| <= 1/256 + a little.
template <class V>
inline SineCosineOf<V> SinCosOfSmall(DoubleWord<V> r) {
  const DoubleWord<V> q = Mul(r, r);
  const V qh = q.hi;
  // sin r = r (1 + q S), S = -1/3! + q/5! - q^2/7! + q^3/9! - q^4/11!.
  const V s_tail = -InverseFactorialHi(7) + qh * (InverseFactorialHi(9) - qh * InverseFactorialHi(11));
  const DoubleWord<V> s_mid = Add(InverseFactorial<V>(5), qh * s_tail);
  const DoubleWord<V> s = Add(Negate(InverseFactorial<V>(3)), Mul(q, s_mid));
  const DoubleWord<V> sin_r = Add(r, Mul(Mul(r, q), s));
  // cos r = 1 + q C, C = -1/2 + q/4! - q^2/6! + q^3/8! - q^4/10!.
  const V c_tail = -InverseFactorialHi(6) + qh * (InverseFactorialHi(8) - qh * InverseFactorialHi(10));
  const DoubleWord<V> c_mid = Add(InverseFactorial<V>(4), qh * c_tail);
  const DoubleWord<V> c = Add(SplatWord<V>(-0.5, 0.0), Mul(q, c_mid));
  const DoubleWord<V> cos_r = Add(SplatWord<V>(1.0, 0.0), Mul(q, c));
  return {sin_r, cos_r};
}

// The nearest point to an |a| <= pi/4 + 1/256 is point 101 at most: the
// table must hold it.
static_assert((kPi / 4 + 1.0 / 256) * correctly_rounded_tables::kSinCosPointsPerUnit + 0.5 <
                  correctly_rounded_tables::kSinCosPoints,
              "the table of sines and cosines must reach pi/4 + 1/256");

// sin a and cos a for |a| <= pi/4 + 1/256, within kSineErrorU2 and
// kCosineErrorU2 units of u^2 relative to the exact values at a; only the
// parts asked for (the others are left zero), each the very doubles that
// SinCosOf gives, since a caller that needs one of them saves the table
// reads and products of the other.
template <bool kWantSine, bool kWantCosine, class V>
inline SineCosineOf<V> SinCosPartsOf(DoubleWord<V> a) {
  namespace tables = correctly_rounded_tables;
  const Mask<V> negative = a.hi < 0.0;
  a = {Select<V>(negative, -a.hi, a.hi), Select<V>(negative, -a.lo, a.lo)};
  // i = 128 a.hi rounded to the nearest integer, exactly: 128 a.hi is exact,
  // and below 2^51 adding 2^52 rounds it to an integer held in the last bits.
  constexpr double kTwoTo52 = 0x1p52;
  const V shifted = a.hi * tables::kSinCosPointsPerUnit + kTwoTo52;
  const V c = (shifted - kTwoTo52) / tables::kSinCosPointsPerUnit;
  const IntegerLanes<V> point = (Bits(shifted) - Bits(kTwoTo52)) * 4;
  const SineCosineOf<V> small = SinCosOfSmall(TwoSum(a.hi - c, a.lo));
  const DoubleWord<V> sin_c{Gather(tables::SinCosPoints, point), Gather(tables::SinCosPoints + 1, point)};
  const DoubleWord<V> cos_c{Gather(tables::SinCosPoints + 2, point), Gather(tables::SinCosPoints + 3, point)};
  SineCosineOf<V> result{};
  if constexpr (kWantSine) {
    const DoubleWord<V> sin_a = Add(Mul(sin_c, small.cos), Mul(cos_c, small.sin));
    result.sin = {Select<V>(negative, -sin_a.hi, sin_a.hi), Select<V>(negative, -sin_a.lo, sin_a.lo)};
  }
  if constexpr (kWantCosine) result.cos = Sub(Mul(cos_c, small.cos), Mul(sin_c, small.sin));
  return result;
}

template <class V>
inline SineCosineOf<V> SinCosOf(DoubleWord<V> a) {
  return SinCosPartsOf<true, true>(a);
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_EXTRA_PRECISION_TRIG_HPP
