// The zeros of J_nu of one order: McMahon's expansion and the modulus
// series (bessel_large_argument.cpp states both) with their coefficients
// P_m(mu) and s_m, functions of the order alone, computed once.
//
// Where McMahon's expansion serves in double-double (beta >= 10 |nu| + 40)
// its first term (mu - 1)/(8 beta) is below 1/200 of the zero and the
// second below 4 10^-6 of it; so the first is formed in double-double and
// the others in double, whose roundings stay below about 2^-66 of the zero
// (measured: 2^-68.3 at nu = 30 near the switch, tests/cpp/bessel_zeros_test.cpp).
// That is what the Gauss rules' expansions need: psi = j/N keeps its
// relative error, far below an ulp of the angle and of the weight.
#include "special/bessel_zeros_of_order.hpp"

#include <cmath>
#include <cstdint>

#include "special/bessel_large_argument.hpp"
#include "special/bessel_zeros.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"

namespace quorix::bessel {
namespace {

constexpr DoubleDouble kHalfPiDD{kHalfPi, 0.5 * kPiLow};
// The modulus series stops where its terms fall below this (it is added
// to 1), or at its smallest term.
constexpr double kNegligible = 0x1p-60;

}  // namespace

BesselZerosOfOrder::BesselZerosOfOrder(double nu) : nu_(nu) {
  CheckRealOrderAndIndex(nu, 1);
  const double mu = 4.0 * nu * nu;
  first_ = Add(MulPowerOfTwo(TwoProd(nu, nu), 4.0), -1.0);
  for (int m = 1; m <= kMcMahonTerms; ++m) mcmahon_[m - 1] = McMahonPolynomial(m, mu);
  modulus_[0] = 1.0;
  for (int m = 1; m <= kModulusTerms; ++m) {
    const double odd = 2.0 * m - 1.0;
    modulus_[m] = modulus_[m - 1] * (odd / (2.0 * m)) * ((mu - odd * odd) * 0.25);
  }
}

BesselZero BesselZerosOfOrder::operator()(std::uint64_t k) const {
  const DoubleDouble beta = McMahonBetaDD(nu_, k);
  if (!McMahonServesDoubleDouble(nu_, beta.hi)) return RealOrderBesselZeroDD(nu_, k);
  const DoubleDouble u = Div(DoubleDouble{1.0, 0.0}, MulPowerOfTwo(beta, 8.0));
  const double q = u.hi * u.hi;
  double rest = 0.0;
  for (int m = kMcMahonTerms; m >= 2; --m) rest = rest * q + mcmahon_[m - 1];
  const DoubleDouble j = Sub(beta, Mul(Add(first_, rest * q), u));
  const double y = 1.0 / (j.hi * j.hi);
  double tail = 0.0;
  double power = 1.0;
  double previous = 1.0;
  for (int m = 1; m <= kModulusTerms; ++m) {
    power *= y;
    const double term = modulus_[m] * power;
    if (std::fabs(term) >= std::fabs(previous) || std::fabs(term) < kNegligible) break;
    tail += term;
    previous = term;
  }
  return {j.hi, j.lo, Nearest(Mul(kHalfPiDD, FastTwoSum(1.0, tail)))};
}

}  // namespace quorix::bessel
