// The zeros j_{nu,k} of J_nu for real nu > -1 in double-double, with
// v = 1/(j J_{nu+1}(j)^2), by region of beta = (k + nu/2 - 1/4) pi:
//
// - beta >= 5 |nu| + 40 (k above about 1.1 nu + 13): McMahon's expansion
//   in double-double (bessel_large_argument.cpp), whose last term is below
//   3.3 10^-34 of the zero there; v = (pi/2) S(j) from the modulus series.
//   Constant time.
// - Below: the zero in double (McMahon's expansion in double down to
//   beta = 3.5 |nu| + 25; under that Halley's steps in double on the
//   recurrence, from the starts of the double zeros' Newton method), within
//   about an ulp, then one step of Halley's method in double-double. With R = J_nu / J_{nu+1} from the
//   recurrence (bessel_ratios_dd.cpp) and J_nu' = (nu / x) J_nu - J_{nu+1}
//   (DLMF 10.6.2), Newton's correction is
//     h = -J_nu / J_nu' = R / (1 - nu R / x),
//   and Bessel's equation gives J_nu'' / J_nu' = -1/x + (1 - nu^2/x^2) h, so
//   Halley's step is h / (1 + h J_nu'' / (2 J_nu')). It takes an error e of
//   the double to about e^3 / x^2 (Newton's would leave e^2 / (2x), 2^-105
//   relative for e an ulp); what remains is the rounding of R, a few units
//   of 2^-106 absolute. R is tiny at the start, so h needs R to 2^-106
//   absolute but only its own quotient to 2^-53 relative.
//   v: from the modulus series at the zero above beta = 3.5 |nu| + 25.
//   Below, from the values the recurrence gives, continued down to an
//   order mu = nu - L in [-1/2, 1/2), L = floor(nu + 1/2) (L = 0, mu = nu
//   for the orders below 1/2), where they are proportional to J by one
//   factor c = J_{nu+1}(x) / g_{L+1} (in the orders below x the recurrence
//   neither grows nor damps errors, and it runs in double-double). Two ways
//   fix c, the cheaper taken (bessel_ratios_dd.cpp): Neumann's expansion
//   of (x/2)^mu in J_{mu+2k} (DLMF 10.23.15), summed as the recurrence
//   runs, for the first zeros of the orders up to about 150; beyond, the
//   Wronskian with the Hankel function of the small order (the
//   normalisation of Steed's method, as described by Thompson and
//   Barnett, J. Comput. Phys. 64 (1986)): with g_{nu+1} = 1 and g_nu = R,
//   the values g_mu, g_{mu+1} and the continued fraction of
//   H'/H = p + i q, H = J_mu + i Y_mu, which is short at such an order.
//   From H' = (p + i q) H, J' = p J - q Y, so Y = (p J - J')/q, and the
//   Wronskian J Y' - J' Y = 2/(pi x) (DLMF 10.5.2) becomes
//   q (J^2 + Y^2) = 2/(pi x); with J' = (mu/x) J - J_{mu+1} (DLMF 10.6.2)
//   that fixes c, and
//     v(x) = 1/(x c^2) = pi ((g_mu q)^2 + (g_mu (p - mu/x) + g_{mu+1})^2) / (2q),
//   free of any division by g_mu (which is R itself when L = 0). Taken at
//   the double x, v is carried to the zero x + h to first order:
//   (ln v)' = -1/x - 2 J_{nu+1}'/J_{nu+1} = (2 nu + 1)/x - 2R. The cost
//   grows like x - nu + nu (the recurrences): not constant time. The first
//   zero of an order below -1/4 takes v from the power series of J_{nu+1}
//   instead (bessel_power_series_dd.cpp), in constant time, where the
//   fraction would need a number of terms growing like 1/(nu + 1).
#include <cmath>
#include <cstdint>

#include "special/bessel_large_argument.hpp"
#include "special/bessel_power_series_dd.hpp"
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

// The first zeros in double: Halley's steps with R from the recurrence in
// double until a step is below 10^-13 of the zero, when the error left is
// its rounding (the step before had taken an error e to e^3 / x^2), six
// at most; from the starts of Newton's method there, two to four steps.
double FirstZeroInDouble(double nu, std::uint64_t k) {
  constexpr int kMaxSteps = 6;
  double x = FirstZerosStart(nu, k);
  for (int i = 0; i < kMaxSteps; ++i) {
    const double step = HalleyStep(nu, x, DoubleDouble{RatioToNextOrder(nu, x), 0.0});
    x += step;
    if (std::fabs(step) <= 1e-13 * x) break;
  }
  return x;
}

// The double-double zero from one Halley step at a double x within about
// an ulp of it.
DoubleDouble PolishedZero(double nu, double x) {
  return TwoSum(x, HalleyStep(nu, x, RatioToNextOrderDD(nu, x)));
}

// v at the zero x + h from v(x), carried to first order by
// (ln v)' = -1/x - 2 J_{nu+1}'/J_{nu+1} = (2 nu + 1)/x - 2R.
double CarriedToZero(double nu, double x, DoubleDouble r, DoubleDouble at_x, double h) {
  const double slope = (2.0 * nu + 1.0) / x - 2.0 * r.hi;
  return Nearest(Add(at_x, at_x.hi * (slope * h)));
}

// v at the zero x + h from R = J_nu(x) / J_{nu+1}(x), by the recurrence
// down to mu in [-1/2, 1/2) (mu = nu for the orders below 1/2) and the
// Hankel fraction there.
double InverseJJSquaredFromRecurrence(double nu, double x, DoubleDouble r, double h) {
  const double steps = std::fmax(0.0, std::floor(nu + 0.5));
  const DoubleDouble two_over_x = Div(DoubleDouble{2.0, 0.0}, DoubleDouble{x, 0.0});
  DoubleDouble upper{1.0, 0.0};  // g_{m+1}
  DoubleDouble lower = r;        // g_m, from m = nu down
  for (double i = 0.0; i < steps; i += 1.0) {
    const DoubleDouble next = Sub(Mul(Mul(TwoSum(nu, -i), two_over_x), lower), upper);
    upper = lower;
    lower = next;
  }
  const double mu = nu - steps;  // exact (Sterbenz's lemma, or steps = 0)
  const HankelLogDerivative d = HankelLogDerivativeDD(mu, x);
  const DoubleDouble a = Mul(lower, d.q);
  const DoubleDouble b = Add(Mul(lower, Sub(d.p, Div(DoubleDouble{mu, 0.0}, DoubleDouble{x, 0.0}))), upper);
  const DoubleDouble at_x = Div(Mul(kPiDD, Add(Mul(a, a), Mul(b, b))), MulPowerOfTwo(d.q, 2.0));
  return CarriedToZero(nu, x, r, at_x, h);
}

}  // namespace

BesselZero RealOrderBesselZeroDD(double nu, std::uint64_t k) {
  CheckRealOrderAndIndex(nu, k);
  const DoubleDouble beta = McMahonBetaDD(nu, k);
  if (McMahonServesDoubleDouble(nu, beta.hi)) {
    const DoubleDouble j = McMahonZeroDD(nu, beta);
    return {j.hi, j.lo, InverseJJSquaredFromModulus(nu, j.hi)};
  }
  if (McMahonServesDouble(nu, beta.hi)) {
    const double x = McMahonZero(nu, beta.hi, kMcMahonDoubleTerms);
    const DoubleDouble j = PolishedZero(nu, x);
    return {j.hi, j.lo, InverseJJSquaredFromModulus(nu, j.hi)};
  }
  const double x = FirstZeroInDouble(nu, k);
  if (k == 1 && nu < kPowerSeriesOrderBelow) {
    const DoubleDouble j = PolishedZero(nu, x);
    return {j.hi, j.lo, InverseJJSquaredFromSeries(nu, j)};
  }
  if (!NeumannSumIsCheaper(nu, x)) {
    const DoubleDouble r = RatioToNextOrderDD(nu, x);
    const double h = HalleyStep(nu, x, r);
    const DoubleDouble j = TwoSum(x, h);
    return {j.hi, j.lo, InverseJJSquaredFromRecurrence(nu, x, r, h)};
  }
  const RatioAndScale g = RatioAndScaleDD(nu, x);
  const double h = HalleyStep(nu, x, g.ratio);
  const DoubleDouble j = TwoSum(x, h);
  const double v = CarriedToZero(nu, x, g.ratio, g.v, h);
  return {j.hi, j.lo, v};
}

}  // namespace quorix::bessel
