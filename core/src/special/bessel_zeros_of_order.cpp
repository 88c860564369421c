// The zeros of J_nu of one order: McMahon's expansion and the modulus
// series (bessel_large_argument.cpp states both) with their coefficients
// P_m(mu) and s_m, functions of the order alone, computed once.
//
// Where McMahon's expansion serves in double-double (beta >= 5 |nu| + 40)
// its first term (mu - 1)/(8 beta) is below 1/50 of the zero, the second
// below 6 10^-5 of it and the third below 10^-7; so the first two are formed
// in double-double (P_2 from the generated pairs of bessel_zeros.inc) and the
// others in double, whose roundings stay below about 2^-66 of the zero
// (tests/cpp/bessel_zeros_test.cpp measures it either side of the switch).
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
  const DoubleDouble mu_dd = MulPowerOfTwo(TwoProd(nu, nu), 4.0);
  first_ = Add(mu_dd, -1.0);
  second_ = {kMcMahonCoefficients[kMcMahonStart[1]], kMcMahonCoefficientLows[kMcMahonStart[1]]};
  for (int i = kMcMahonStart[1] + 1; i < kMcMahonStart[2]; ++i) {
    second_ = Add(Mul(second_, mu_dd), DoubleDouble{kMcMahonCoefficients[i], kMcMahonCoefficientLows[i]});
  }
  for (int m = 1; m <= kMcMahonTerms; ++m) mcmahon_[m - 1] = McMahonPolynomial(m, mu);
  // |P_m| / (8 beta)^(2m - 1) < 2^-72 beta for beta above
  // (2^72 |P_m| / 8^(2m - 1))^(1/(2m)); the largest of these from m on, so
  // that a beta beyond it leaves every later term out too.
  double from = 0.0;
  for (int m = kMcMahonTerms; m >= 1; --m) {
    const double bound =
        std::pow(0x1p72 * std::fabs(mcmahon_[m - 1]) / std::pow(8.0, 2.0 * m - 1.0), 0.5 / m);
    from = std::fmax(from, bound);
    negligible_from_[m - 1] = from;
  }
  // The coefficients grow like (mu/4)^m; for the largest orders the late
  // ones leave the double range, where the series has long stopped (its
  // terms fall by 25 or more a step where McMahon's expansion serves): they
  // are 0, which stops it.
  modulus_[0] = 1.0;
  for (int m = 1; m <= kModulusTerms; ++m) {
    const double odd = 2.0 * m - 1.0;
    modulus_[m] = modulus_[m - 1] * (odd / (2.0 * m)) * ((mu - odd * odd) * 0.25);
    if (!std::isfinite(modulus_[m])) modulus_[m] = 0.0;
  }
}

BesselZero BesselZerosOfOrder::operator()(std::uint64_t k) const {
  const DoubleDouble beta = McMahonBetaDD(nu_, k);
  if (!McMahonServesDoubleDouble(nu_, beta.hi)) return RealOrderBesselZeroDD(nu_, k);
  const DoubleDouble u = Div(DoubleDouble{1.0, 0.0}, MulPowerOfTwo(beta, 8.0));
  const DoubleDouble q = Mul(u, u);
  // The terms that matter at this beta: those before the first one that
  // is negligible from here on.
  int terms = 3;
  while (terms < kMcMahonTerms && beta.hi < negligible_from_[terms]) ++terms;
  double rest = 0.0;
  for (int m = terms; m >= 3; --m) rest = rest * q.hi + mcmahon_[m - 1];
  const DoubleDouble series = Add(first_, Mul(Add(second_, rest * q.hi), q));
  const DoubleDouble j = Sub(beta, Mul(series, u));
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
