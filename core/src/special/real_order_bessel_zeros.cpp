// The zeros j_{nu,k} of J_nu for real nu > -1 and J_{nu+1}(j)^2 = J_nu'(j)^2
// there (DLMF 10.6.2), by region:
//
// - Far enough out, beta = (k + nu/2 - 1/4) pi >= 3.5 |nu| + 25, McMahon's
//   expansion (DLMF 10.21.19)
//     j = beta - sum_{m=1..20} P_m(mu) / (8 beta)^(2m - 1),  mu = 4 nu^2,
//   whose polynomials tools/gen_bessel_zeros.py derives from Hankel's
//   expansion (bessel_zeros.inc), and the modulus M_nu^2 = J_nu^2 + Y_nu^2
//   (DLMF 10.18.17), which at a zero gives J_nu'(j)^2 = 2 / (pi j S(j)),
//     S(x) = (pi x / 2) M_nu(x)^2 ~ 1 + sum_m s_m(mu) / x^(2m),
//     s_m = s_{m-1} (2m - 1)/(2m) (mu - (2m - 1)^2)/4,
//   summed up to its smallest term (both in bessel_large_argument.cpp, which
//   the double-double zeros share). Constant time. The threshold is where
//   the twenty terms are within 10^-18 of the zero (at beta = 3.5 nu the
//   first term left out is about 10^-18 relative for every nu >= 10; below,
//   the offset 25 keeps the asymptotic series of the zero and of the modulus
//   far from their smallest terms).
// - Elsewhere (the first zeros of every order: k below about 0.61 nu + 8),
//   Newton's method on J_nu from a starting value, a fixed six steps. Each
//   step needs J_nu / J_nu' = R / (nu R / x - 1), R = J_nu / J_{nu+1}, and R
//   comes from the three-term recurrence J_{m-1} + J_{m+1} = (2m / x) J_m
//   (DLMF 10.6.1) run downwards from an order beyond x, where J is the
//   recurrence's minimal solution and the backward direction is stable
//   (Gautschi, SIAM Review 9 (1967)): the ratio is a continued fraction
//   (DLMF 10.10.1). Its error is a few units of 2^-53 in R, so the zero is
//   found to a few units of 2^-53 absolute, which is a fraction of an ulp of
//   j above j = 4. J_nu'(j)^2 at the zero comes from the continued fraction
//   of the Hankel function H = J + iY (Steed's method as described by
//   Thompson and Barnett, J. Comput. Phys. 64 (1986)):
//     H'/H = -1/(2x) + i + (i/x) a_1/(b_1 + a_2/(b_2 + ...)),
//     a_m = (m - 1/2)^2 - nu^2, b_m = 2 (x + m i);
//   at a zero of J_nu the Wronskian J' Y = -2/(pi j) (DLMF 10.5.2) makes
//   Im(H'/H) = -J'/Y = pi j J'^2 / 2. The cost grows with x - nu (the depth
//   of the recurrence) and with nu^2 / x (the continued fraction's): about
//   2 us for the first zeros of small orders, 23 us for the first zero of
//   nu = 1000 and 65 us just before the switch there, against 0.2 us for
//   McMahon's expansion (docs/dev/bessel-zeros.md). This region is not yet
//   constant time.
//
// The starting values: for nu >= 1 the leading term of Olver's uniform
// expansion (DLMF 10.21.43), j = nu sec(b) with tan b - b =
// (2/3) |a_k|^(3/2) / nu, a_k the k-th zero of Ai from its expansion
// (DLMF 9.9.6, 9.9.18); for the first zero of a negative order the smaller
// root of the series of J_nu (DLMF 10.2.2) cut after its third term,
// 1 - y/(nu + 1) + y^2/(2 (nu + 1)(nu + 2)) in y = x^2/4, which keeps its
// relative accuracy as nu -> -1 and the zero -> 0 like 2 sqrt(nu + 1);
// otherwise the first three terms of McMahon's expansion. Each is within
// the reach of the six steps (the tests measure the result). At the first
// zero of an order below -1/4, where the fraction of H'/H grows long as
// nu -> -1 (and its rounding with it: 31 ulp at nu = -0.9995, 5 10^4 ulp at
// -1 + 10^-8), J_{nu+1}^2 = 1/(j v) from the power series of
// real_order_bessel_zeros_dd.cpp instead.
#include <cmath>
#include <complex>
#include <cstdint>
#include <stdexcept>

#include "special/bessel_large_argument.hpp"
#include "special/bessel_power_series_dd.hpp"
#include "special/bessel_zeros.hpp"
#include "special/constants.hpp"

namespace quorix::bessel {
namespace {

constexpr int kNewtonSteps = 6;

// beta = (k + nu/2 - 1/4) pi, with pi's low part (kPiLow) so that a large
// multiple of pi keeps its last bits.
double McMahonBeta(double nu, std::uint64_t k) {
  const double f = static_cast<double>(k) + (0.5 * nu - 0.25);
  return kPi * f + kPiLow * f;
}

// J_nu'(j)^2 at a zero j from the modulus series, summed up to its smallest term.
double DerivativeSquaredFromModulus(double nu, double j) {
  return 2.0 / (kPi * j * (1.0 + ModulusSeriesTail(nu, j)));
}

// |a_k|, the k-th zero of Ai, from T(t) = t^(2/3) (1 + 5/48 t^-2 - 5/36 t^-4
// + 77125/82944 t^-6 - 108056875/6967296 t^-8), t = (3 pi / 8)(4k - 1)
// (DLMF 9.9.6, 9.9.18): within 10^-4 relative at k = 1, a starting value.
double AiryZeroMagnitude(std::uint64_t k) {
  const double t = 0.375 * kPi * (4.0 * static_cast<double>(k) - 1.0);
  const double z = 1.0 / (t * t);
  const double series =
      1.0 + z * (5.0 / 48.0 + z * (-5.0 / 36.0 + z * (77125.0 / 82944.0 + z * (-108056875.0 / 6967296.0))));
  return std::cbrt(t * t) * series;
}

// nu sec(b) with tan b - b = L = (2/3) |a_k|^(3/2) / nu: Newton's method on
// the convex increasing tan b - b - L from a start above the root,
// min((3L)^(1/3), atan(L + pi/2)) (tan b - b >= b^3/3 and tan b < L + pi/2),
// which therefore descends to it monotonically.
double OlverStart(double nu, std::uint64_t k) {
  const double a = AiryZeroMagnitude(k);
  const double l = (2.0 / 3.0) * a * std::sqrt(a) / nu;
  double b = std::fmin(std::cbrt(3.0 * l), std::atan(l + kHalfPi));
  for (int i = 0; i < 8; ++i) {
    const double t = std::tan(b);
    b -= (t - b - l) / (t * t);
  }
  return nu / std::cos(b);
}

// 2 sqrt(y), y = (nu + 2) - sqrt((nu + 2)(-nu)) the smaller root of the
// series cut after three terms; written as a quotient to keep its digits.
double FirstZeroOfNegativeOrder(double nu) {
  const double a = nu + 2.0;
  const double y = 2.0 * (nu + 1.0) * a / (a + std::sqrt(-a * nu));
  return 2.0 * std::sqrt(y);
}

// H'/H at x by the continued fraction above, evaluated from its tail:
// depth terms, enough that the neglected tail is below 2^-53 (the terms
// a_m / b_m settle once m exceeds about nu^2 / x).
std::complex<double> HankelRatio(double nu, double x) {
  const double depth = std::floor(40.0 + 2.0 * nu * nu / x + 200.0 / (x * x));
  std::complex<double> tail = 0.0;
  for (double m = depth; m >= 1.0; m -= 1.0) {
    const double a = (m - 0.5) * (m - 0.5) - nu * nu;
    tail = a / (std::complex<double>(2.0 * x, 2.0 * m) + tail);
  }
  return {-0.5 / x - tail.imag() / x, 1.0 + tail.real() / x};
}

// J_nu'(j)^2 at the zero j = x + s from H'/H = p + iq at x near it. The
// function g = 2q/(pi x) = 4/(pi^2 x^2 M^2), M^2 = J^2 + Y^2, equals J'^2 at
// a zero but varies fast near the turning point (d ln g/dx = -2/x - 2p,
// since (M^2)'/M^2 = 2p where J = 0): taken at the double x it would carry
// that double's rounding, magnified (7 ulp at nu = 1000 from 0.3 ulp in x).
// The last Newton step s knows the zero beyond the double, so g is carried
// to x + s to first order.
double DerivativeSquaredNearZero(double nu, double x, double s) {
  const std::complex<double> h = HankelRatio(nu, x);
  const double g = 2.0 * h.imag() / (kPi * x);
  return g * (1.0 - (2.0 / x + 2.0 * h.real()) * s);
}

double StartOfNewton(double nu, std::uint64_t k, double beta) {
  return nu < 0.0 && k == 1 ? FirstZeroOfNegativeOrder(nu)
         : nu < 1.0         ? McMahonZero(nu, beta, 3)
                            : OlverStart(nu, k);
}

// The last iterate of Newton's method before the zero and its last step.
struct NewtonIterates {
  double before;
  double step;
};

NewtonIterates NewtonZero(double nu, std::uint64_t k, double beta) {
  double x = StartOfNewton(nu, k, beta);
  double before = x;
  double step = 0.0;
  for (int i = 0; i < kNewtonSteps; ++i) {
    const double r = RatioToNextOrder(nu, x);
    before = x;
    step = r / (1.0 - nu * r / x);
    x = before + step;
  }
  return {before, step};
}

}  // namespace

void CheckRealOrderAndIndex(double nu, std::uint64_t k) {
  if (!(nu > -1.0) || !(nu <= kMaxRealOrder) || k == 0) {
    throw std::domain_error("RealOrderBesselZero: needs an order -1 < nu <= 10^6 and an index k >= 1");
  }
}

ZeroAndDerivativeSquared RealOrderBesselZero(double nu, std::uint64_t k) {
  CheckRealOrderAndIndex(nu, k);
  const double beta = McMahonBeta(nu, k);
  if (McMahonServesDouble(nu, beta)) {
    const double j = McMahonZero(nu, beta, kMcMahonDoubleTerms);
    return {j, DerivativeSquaredFromModulus(nu, j)};
  }
  const NewtonIterates last = NewtonZero(nu, k, beta);
  if (k == 1 && nu < kPowerSeriesOrderBelow) {
    // The fraction of H'/H needs some 1/(nu + 1) terms here and loses
    // accuracy with them; 1/(j v) from the power series does not.
    const BesselZero zero = RealOrderBesselZeroDD(nu, k);
    return {last.before + last.step, 1.0 / (zero.j_hi * zero.v)};
  }
  return {last.before + last.step, DerivativeSquaredNearZero(nu, last.before, last.step)};
}

double FirstZerosStart(double nu, std::uint64_t k) { return StartOfNewton(nu, k, McMahonBeta(nu, k)); }

// R = J_nu(x) / J_{nu+1}(x) by the recurrence run down from order
// nu + depth, started from J_{nu+depth+1} / J_{nu+depth} = 0: the depth
// passes x by a margin where J decays faster than 10^-16 per order.
double RatioToNextOrder(double nu, double x) {
  const double depth = std::floor(std::fmax(0.0, x - nu) + 4.0 * std::cbrt(x) + 30.0);
  double q = 0.0;  // J_{nu+m} / J_{nu+m-1}, for m from depth down to 2
  for (double m = depth; m >= 2.0; m -= 1.0) q = 1.0 / (2.0 * (nu + m) / x - q);
  return 2.0 * (nu + 1.0) / x - q;
}

}  // namespace quorix::bessel
