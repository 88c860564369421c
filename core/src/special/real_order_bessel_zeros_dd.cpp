// The zeros j_{nu,k} of J_nu for real nu > -1 in double-double, with
// v = 1/(j J_{nu+1}(j)^2), by region of beta = (k + nu/2 - 1/4) pi:
//
// - beta >= 10 |nu| + 40 (k above about 2.7 nu + 13): McMahon's expansion
//   in double-double (bessel_large_argument.cpp), whose first term left out
//   is below 10^-31 of the zero there; v = (pi/2) S(j) from the modulus
//   series. Constant time.
// - Below: the zero in double (RealOrderBesselZeroInDouble: McMahon's
//   expansion in double down to beta = 3.5 |nu| + 25, Newton's method on
//   the recurrence under that), within about an ulp, then one step of
//   Halley's method in double-double. With R = J_nu / J_{nu+1} from the
//   recurrence (bessel_ratios_dd.cpp) and J_nu' = (nu / x) J_nu - J_{nu+1}
//   (DLMF 10.6.2), Newton's correction is
//     h = -J_nu / J_nu' = R / (1 - nu R / x),
//   and Bessel's equation gives J_nu'' / J_nu' = -1/x + (1 - nu^2/x^2) h, so
//   Halley's step is h / (1 + h J_nu'' / (2 J_nu')). It takes an error e of
//   the double to about e^3 / x^2 (Newton's would leave e^2 / (2x), 2^-105
//   relative for e an ulp); what remains is the rounding of R, a few units
//   of 2^-106 absolute. R is tiny at the start, so h needs R to 2^-106
//   absolute but only its own quotient to 2^-53 relative.
//   v: from the modulus series at the zero above beta = 3.5 |nu| + 25; below
//   it from H'/H = p + i q, H = J_nu + i Y_nu (bessel_ratios_dd.cpp): by the
//   Wronskian (DLMF 10.5.2) q = 2 / (pi x M^2), M^2 = J_nu^2 + Y_nu^2, so
//     V(x) = pi / (2 q) = (pi^2 / 4) x M(x)^2
//   equals v at the zero (there M^2 = Y^2 and J_nu'(j) Y(j) = -2/(pi j)).
//   V is smooth, with V'/V = 1/x + 2p ((M^2)'/M^2 = 2p): taken at the
//   double x, it is carried to the zero x + h to first order. The cost grows
//   like x - nu (the recurrence) and nu^2 / x, 1 / x^2 (the continued
//   fraction, for the first zeros only): not constant time.
#include <cmath>
#include <cstdint>

#include "special/bessel_large_argument.hpp"
#include "special/bessel_ratios_dd.hpp"
#include "special/bessel_zeros.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"

namespace quorix::bessel {
namespace {

constexpr DoubleDouble kPiDD{kPi, kPiLow};

// Halley's correction to x from R = J_nu(x) / J_{nu+1}(x).
double HalleyStep(double nu, double x, DoubleDouble r) {
  const double newton = Mul(r, 1.0 / (1.0 - nu * r.hi / x)).hi;
  const double curvature = -1.0 / x + (1.0 - (nu / x) * (nu / x)) * newton;  // J'' / J'
  return newton / (1.0 + 0.5 * newton * curvature);
}

// v at the zero x + h from H'/H at x.
double InverseJJSquaredFromHankel(double nu, double x, double h) {
  const HankelLogDerivative d = HankelLogDerivativeDD(nu, x);
  const DoubleDouble at_x = Div(kPiDD, MulPowerOfTwo(d.q, 2.0));
  const double slope = 1.0 / x + 2.0 * d.p.hi;  // V'/V
  return Nearest(Add(at_x, at_x.hi * (slope * h)));
}

}  // namespace

BesselZero RealOrderBesselZeroDD(double nu, std::uint64_t k) {
  CheckRealOrderAndIndex(nu, k);
  const DoubleDouble beta = McMahonBetaDD(nu, k);
  if (McMahonServesDoubleDouble(nu, beta.hi)) {
    const DoubleDouble j = McMahonZeroDD(nu, beta);
    return {j.hi, j.lo, InverseJJSquaredFromModulus(nu, j.hi)};
  }
  const double x = RealOrderBesselZeroInDouble(nu, k);
  const double h = HalleyStep(nu, x, RatioToNextOrderDD(nu, x));
  const DoubleDouble j = TwoSum(x, h);
  const double v = McMahonServesDouble(nu, beta.hi) ? InverseJJSquaredFromModulus(nu, j.hi)
                                                    : InverseJJSquaredFromHankel(nu, x, h);
  return {j.hi, j.lo, v};
}

}  // namespace quorix::bessel
