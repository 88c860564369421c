// Library-internal: double-double arithmetic, a real number held as the
// unevaluated sum hi + lo of two doubles with |lo| <= ulp(hi) / 2, about 106
// significant bits.
//
// The operations are the error-free transformations (TwoSum, FastTwoSum,
// TwoProd) and the double-word algorithms built on them whose relative
// errors Joldes, Muller and Popescu proved ("Tight and rigorous error bounds
// for basic building blocks of double-word arithmetic", ACM TOMS 44, 2017).
// With u = 2^-53, each function below states a bound on its relative error
// that is at least as large as the proven one (rounded up to a whole
// multiple of u^2, which also covers the proofs' u^3 terms); the error
// analysis of the correctly rounded rules adds these up
// (docs/correct-rounding.md).
//
// All of it depends on every operation being rounded by itself, as written:
// the project builds with -ffp-contract=off, and Fma (lane_ops.hpp) is the
// one fused operation, asked for explicitly where the algorithm needs it. No
// operand may underflow or overflow; the quantities of the rules stay far
// from both.
//
// The functions are templates over the lane type V: double, or a vector of
// doubles (lanes.hpp) whose every lane goes through the same operations and
// so gets the same doubles as the scalar code. They have internal linkage,
// for the units compiled per instruction set (node_formula.hpp says why).
#ifndef QUORIX_DOUBLE_DOUBLE_HPP
#define QUORIX_DOUBLE_DOUBLE_HPP

#include "isa/lane_ops.hpp"

namespace quorix {

template <class V>
struct DoubleWord {
  V hi;
  V lo;
};
using DoubleDouble = DoubleWord<double>;

namespace {

// The double-double c in every lane.
template <class V>
inline DoubleWord<V> SplatWord(double hi, double lo) {
  return {V{} + hi, V{} + lo};
}
template <>
inline DoubleDouble SplatWord<double>(double hi, double lo) {
  return {hi, lo};
}

// s + e = a + b exactly, s = fl(a + b); requires |a| >= |b| or a = 0.
template <class V>
inline DoubleWord<V> FastTwoSum(V a, V b) {
  const V s = a + b;
  const V e = b - (s - a);
  return {s, e};
}

// s + e = a + b exactly, s = fl(a + b), for any a, b.
template <class V>
inline DoubleWord<V> TwoSum(V a, V b) {
  const V s = a + b;
  const V a_part = s - b;
  const V b_part = s - a_part;
  const V e = (a - a_part) + (b - b_part);
  return {s, e};
}

// p + e = a * b exactly, p = fl(a * b).
template <class V>
inline DoubleWord<V> TwoProd(V a, V b) {
  const V p = a * b;
  return {p, Fma(a, b, -p)};
}

template <class V>
inline DoubleWord<V> Negate(DoubleWord<V> x) {
  return {-x.hi, -x.lo};
}

// x + y for a double y; relative error below 2 u^2.
template <class V>
inline DoubleWord<V> Add(DoubleWord<V> x, V y) {
  const DoubleWord<V> s = TwoSum(x.hi, y);
  return FastTwoSum(s.hi, x.lo + s.lo);
}

// x + y; relative error below 4 u^2 (3 u^2 + 13 u^3), whatever the signs.
template <class V>
inline DoubleWord<V> Add(DoubleWord<V> x, DoubleWord<V> y) {
  const DoubleWord<V> s = TwoSum(x.hi, y.hi);
  const DoubleWord<V> t = TwoSum(x.lo, y.lo);
  const DoubleWord<V> u = FastTwoSum(s.hi, s.lo + t.hi);
  return FastTwoSum(u.hi, t.lo + u.lo);
}

template <class V>
inline DoubleWord<V> Sub(DoubleWord<V> x, DoubleWord<V> y) {
  return Add(x, Negate(y));
}

// x * y for a double y; relative error below 3 u^2.
template <class V>
inline DoubleWord<V> Mul(DoubleWord<V> x, V y) {
  const DoubleWord<V> c = TwoProd(x.hi, y);
  return FastTwoSum(c.hi, Fma(x.lo, y, c.lo));
}

// x * y; relative error below 6 u^2.
template <class V>
inline DoubleWord<V> Mul(DoubleWord<V> x, DoubleWord<V> y) {
  const DoubleWord<V> c = TwoProd(x.hi, y.hi);
  const V t = Fma(x.hi, y.lo, x.lo * y.lo);
  return FastTwoSum(c.hi, c.lo + Fma(x.lo, y.hi, t));
}

// x times a power of two, exact (no operand underflows or overflows).
template <class V>
inline DoubleWord<V> MulPowerOfTwo(DoubleWord<V> x, double power_of_two) {
  return {x.hi * power_of_two, x.lo * power_of_two};
}

// x / y; relative error below 16 u^2 (15 u^2 + 56 u^3).
template <class V>
inline DoubleWord<V> Div(DoubleWord<V> x, DoubleWord<V> y) {
  const V q = x.hi / y.hi;
  const DoubleWord<V> r = Mul(y, q);
  const V d = (x.hi - r.hi) + (x.lo - r.lo);
  return FastTwoSum(q, d / y.hi);
}

// The nearest double to hi + lo, which is hi itself for a normalised pair
// unless |lo| is exactly half an ulp of hi.
inline double Nearest(DoubleDouble x) { return x.hi + x.lo; }

// Lane l of a double-double of lanes.
template <class V>
inline DoubleDouble LaneOf(const DoubleWord<V>& x, unsigned l) {
  return {Lane(x.hi, l), Lane(x.lo, l)};
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_DOUBLE_DOUBLE_HPP
