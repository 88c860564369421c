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
// the project builds with -ffp-contract=off, and std::fma is the one fused
// operation, asked for explicitly where the algorithm needs it. No operand
// may underflow or overflow; the quantities of the rules stay far from both.
#ifndef QUORIX_DOUBLE_DOUBLE_HPP
#define QUORIX_DOUBLE_DOUBLE_HPP

#include <cmath>

namespace quorix {

struct DoubleDouble {
  double hi;
  double lo;
};

// s + e = a + b exactly, s = fl(a + b); requires |a| >= |b| or a = 0.
inline DoubleDouble FastTwoSum(double a, double b) {
  const double s = a + b;
  const double e = b - (s - a);
  return {s, e};
}

// s + e = a + b exactly, s = fl(a + b), for any a, b.
inline DoubleDouble TwoSum(double a, double b) {
  const double s = a + b;
  const double a_part = s - b;
  const double b_part = s - a_part;
  const double e = (a - a_part) + (b - b_part);
  return {s, e};
}

// p + e = a * b exactly, p = fl(a * b).
inline DoubleDouble TwoProd(double a, double b) {
  const double p = a * b;
  return {p, std::fma(a, b, -p)};
}

inline DoubleDouble Negate(DoubleDouble x) { return {-x.hi, -x.lo}; }

// x + y for a double y; relative error below 2 u^2.
inline DoubleDouble Add(DoubleDouble x, double y) {
  const DoubleDouble s = TwoSum(x.hi, y);
  return FastTwoSum(s.hi, x.lo + s.lo);
}

// x + y; relative error below 4 u^2 (3 u^2 + 13 u^3), whatever the signs.
inline DoubleDouble Add(DoubleDouble x, DoubleDouble y) {
  const DoubleDouble s = TwoSum(x.hi, y.hi);
  const DoubleDouble t = TwoSum(x.lo, y.lo);
  const DoubleDouble u = FastTwoSum(s.hi, s.lo + t.hi);
  return FastTwoSum(u.hi, t.lo + u.lo);
}

inline DoubleDouble Sub(DoubleDouble x, DoubleDouble y) { return Add(x, Negate(y)); }

// x * y for a double y; relative error below 3 u^2.
inline DoubleDouble Mul(DoubleDouble x, double y) {
  const DoubleDouble c = TwoProd(x.hi, y);
  return FastTwoSum(c.hi, std::fma(x.lo, y, c.lo));
}

// x * y; relative error below 6 u^2.
inline DoubleDouble Mul(DoubleDouble x, DoubleDouble y) {
  const DoubleDouble c = TwoProd(x.hi, y.hi);
  const double t = std::fma(x.hi, y.lo, x.lo * y.lo);
  return FastTwoSum(c.hi, c.lo + std::fma(x.lo, y.hi, t));
}

// x times a power of two, exact (no operand underflows or overflows).
inline DoubleDouble MulPowerOfTwo(DoubleDouble x, double power_of_two) {
  return {x.hi * power_of_two, x.lo * power_of_two};
}

// x / y; relative error below 16 u^2 (15 u^2 + 56 u^3).
inline DoubleDouble Div(DoubleDouble x, DoubleDouble y) {
  const double q = x.hi / y.hi;
  const DoubleDouble r = Mul(y, q);
  const double d = (x.hi - r.hi) + (x.lo - r.lo);
  return FastTwoSum(q, d / y.hi);
}

// The nearest double to hi + lo, which is hi itself for a normalised pair
// unless |lo| is exactly half an ulp of hi.
inline double Nearest(DoubleDouble x) { return x.hi + x.lo; }

}  // namespace quorix

#endif  // QUORIX_DOUBLE_DOUBLE_HPP
