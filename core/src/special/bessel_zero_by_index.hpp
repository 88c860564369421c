// Library-internal: the k-th zero of J_nu and v = 1/(j J_{nu+1}(j)^2) from
// the coefficients of its order (bessel_zeros_of_order.hpp), McMahon's
// expansion and the modulus series (bessel_large_argument.cpp states both).
//
// Where McMahon's expansion serves in double-double (beta >= 5 |nu| + 40)
// its first term (mu - 1)/(8 beta) is below 1/50 of the zero, the second
// below 6 10^-5 of it and the third below 10^-7; so the first two are formed
// in double-double (P_2 from the generated pairs of bessel_zeros.inc) and the
// others in double, whose roundings stay below about 2^-66 of the zero
// (tests/cpp/bessel_zeros_test.cpp measures it either side of the switch).
// That is what the Gauss rules' expansions need: psi = j/N keeps its
// relative error, far below an ulp of the angle and of the weight.
//
// Internal linkage, for the units compiled per instruction set (the
// Jacobi expansion's copies with fused multiply-adds call it per node;
// Fma is one exact rounding, so every copy gives the same doubles).
#ifndef QUORIX_BESSEL_ZERO_BY_INDEX_HPP
#define QUORIX_BESSEL_ZERO_BY_INDEX_HPP

#include <cmath>
#include <cstdint>

#include "special/bessel_large_argument.hpp"
#include "special/bessel_zeros.hpp"
#include "special/bessel_zeros_of_order.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"

namespace quorix::bessel {
namespace {

// The zero of index k of the order of `c`, k >= 1.
inline BesselZero BesselZeroByIndex(const OrderTerms& c, std::uint64_t k) {
  constexpr DoubleDouble kHalfPiDD{kHalfPi, 0.5 * kPiLow};
  // The modulus series stops where its terms fall below this (it is added
  // to 1), or at its smallest term.
  constexpr double kNegligible = 0x1p-60;
  const DoubleDouble beta = McMahonBetaOf(c.nu, k);
  if (!McMahonServesDoubleDouble(c.nu, beta.hi)) return RealOrderBesselZeroDD(c.nu, k);
  const DoubleDouble u = Div(DoubleDouble{1.0, 0.0}, MulPowerOfTwo(beta, 8.0));
  const DoubleDouble q = Mul(u, u);
  // The terms that matter at this beta: those before the first one that
  // is negligible from here on.
  int terms = 3;
  while (terms < kMcMahonTerms && beta.hi < c.negligible_from[terms]) ++terms;
  double rest = 0.0;
  for (int m = terms; m >= 3; --m) rest = rest * q.hi + c.mcmahon[m - 1];
  const DoubleDouble series = Add(c.first, Mul(Add(c.second, rest * q.hi), q));
  const DoubleDouble j = Sub(beta, Mul(series, u));
  const double y = 1.0 / (j.hi * j.hi);
  double tail = 0.0;
  double power = 1.0;
  double previous = 1.0;
  for (int m = 1; m <= OrderTerms::kModulusTerms; ++m) {
    power *= y;
    const double term = c.modulus[m] * power;
    if (std::fabs(term) >= std::fabs(previous) || std::fabs(term) < kNegligible) break;
    tail += term;
    previous = term;
  }
  return {j.hi, j.lo, Nearest(Mul(kHalfPiDD, FastTwoSum(1.0, tail)))};
}

}  // namespace
}  // namespace quorix::bessel

#endif  // QUORIX_BESSEL_ZERO_BY_INDEX_HPP
