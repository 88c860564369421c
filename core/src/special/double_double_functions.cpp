// log x, exp x and log Gamma(x) in double-double.
//
// log: x = 2^e m with m in [1/sqrt 2, sqrt 2), and
// log m = 2 atanh z = 2 (z + z^3/3 + z^5/5 + ...), z = (m - 1)/(m + 1),
// |z| <= 0.172 (DLMF 4.6.4): kAtanhTerms terms leave z^(2 kAtanhTerms + 1)
// below 2^-110.
//
// exp: exp x = (exp(x / 2^kExpHalvings))^(2^kExpHalvings), the inner one
// from its Taylor series to degree kExpDegree, whose first term left out is
// below 2^-110 for |x| <= 1.
//
// log Gamma: Stirling's series (DLMF 5.11.1)
//   log Gamma(x) = (x - 1/2) log x - x + log(2 pi)/2 + sum_k B_2k / (2k (2k - 1) x^(2k - 1)),
// after Gamma(x) = Gamma(x + m) / (x (x + 1) ... (x + m - 1)) (DLMF 5.5.1)
// has moved the argument to x >= kStirlingFrom, where the terms after the
// first are below 10^-5 (so in double they add some 10^-21 absolutely) and
// the first left out below 10^-25.
#include "special/double_double_functions.hpp"

#include <cmath>

#include "special/double_double.hpp"

namespace quorix {
namespace {

constexpr DoubleDouble kLog2{0.6931471805599453, 2.3190468138462996e-17};
constexpr DoubleDouble kHalfLogTwoPi{0.9189385332046728, -3.8782941580672414e-17};
constexpr double kSqrtHalf = 0.7071067811865476;
constexpr int kAtanhTerms = 22;
constexpr int kExpHalvings = 8;
constexpr int kExpDegree = 11;
constexpr double kStirlingFrom = 40.0;
// B_2k / (2k (2k - 1)) for k = 2..7; the k = 1 term, 1/(12 x), is formed in
// double-double.
constexpr double kStirling[] = {-1.0 / 360.0, 1.0 / 1260.0,      -1.0 / 1680.0,
                                1.0 / 1188.0, -691.0 / 360360.0, 1.0 / 156.0};

DoubleDouble Word(double x) { return {x, 0.0}; }

}  // namespace

DoubleDouble SqrtDD(DoubleDouble x) {
  const double s = std::sqrt(x.hi);
  if (s == 0.0) return Word(0.0);
  const DoubleDouble square = TwoProd(s, s);
  return FastTwoSum(s, (((x.hi - square.hi) - square.lo) + x.lo) / (2.0 * s));
}

DoubleDouble LogDD(DoubleDouble x) {
  int e = 0;
  double m = std::frexp(x.hi, &e);
  if (m < kSqrtHalf) {
    m *= 2.0;
    --e;
  }
  const DoubleDouble scaled{std::ldexp(x.hi, -e), std::ldexp(x.lo, -e)};
  const DoubleDouble z = Div(Add(scaled, -1.0), Add(scaled, 1.0));
  const DoubleDouble z2 = Mul(z, z);
  DoubleDouble sum = Div(Word(1.0), Word(2.0 * kAtanhTerms + 1.0));
  for (int k = kAtanhTerms - 1; k >= 0; --k) sum = Add(Mul(sum, z2), Div(Word(1.0), Word(2.0 * k + 1.0)));
  return Add(Mul(kLog2, static_cast<double>(e)), MulPowerOfTwo(Mul(sum, z), 2.0));
}

DoubleDouble ExpDD(DoubleDouble x) {
  const DoubleDouble r = MulPowerOfTwo(x, std::ldexp(1.0, -kExpHalvings));
  DoubleDouble sum{1.0, 0.0};
  for (int k = kExpDegree; k >= 1; --k) sum = Add(Div(Mul(sum, r), Word(static_cast<double>(k))), 1.0);
  for (int i = 0; i < kExpHalvings; ++i) sum = Mul(sum, sum);
  return sum;
}

DoubleDouble LogGammaDD(DoubleDouble x) {
  DoubleDouble product{1.0, 0.0};
  while (x.hi < kStirlingFrom) {
    product = Mul(product, x);
    x = Add(x, 1.0);
  }
  const double inverse = 1.0 / x.hi;
  const double inverse_squared = inverse * inverse;
  double tail = 0.0;
  for (int k = static_cast<int>(sizeof(kStirling) / sizeof(double)) - 1; k >= 0; --k) {
    tail = tail * inverse_squared + kStirling[k];
  }
  tail *= inverse_squared * inverse;
  const DoubleDouble first = Div(Word(1.0), Mul(x, 12.0));
  DoubleDouble result = Sub(Mul(Add(x, -0.5), LogDD(x)), x);
  result = Add(Add(Add(result, kHalfLogTwoPi), first), tail);
  return Sub(result, LogDD(product));
}

}  // namespace quorix
