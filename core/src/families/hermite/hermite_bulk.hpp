// Library-internal: the zeros of the Gauss–Hermite rule in the bulk, all
// but the kEdgeZeros next to each turning point, in constant work each from
// the Liouville–Green (Plancherel–Rotach type) expansion of their phase.
//
// phi_n'' + (nu - x^2) phi_n = 0 has no first-derivative term, so it has an
// exact non-oscillatory phase psi (Kummer): phi_n = C sin(psi) / sqrt(psi'),
// psi'^2 = nu - x^2 - {psi, x}/2, {psi, x} the Schwarzian derivative. In
// t = x / sqrt(nu) and lam = nu the equation is y_tt + lam^2 (1 - t^2) y = 0,
// and in the oscillatory region |t| < 1
//
//   psi_t = lam sqrt(q) (1 + c_1/lam^2 + c_2/lam^4 + ...),   q = 1 - t^2,
//   c_k = N_k(t^2) / q^(3k),
//
// found order by order from the equation for psi'; its integral from 0 is
// algebraic at every order:
//
//   Psi(t) = lam (2 phi + sin 2 phi)/4 + sum_k t P_k(t^2) / (q^(3k - 3/2) lam^(2k - 1)),
//   t = sin phi.
//
// N_k and P_k, k <= 4, are exact rationals from tools/expansions/derive_hermite.py
// (hermite_expansion.inc). phi_n is even or odd, so psi(0) = (n + 1) pi/2
// modulo pi: the m-th zero above 0 is where Psi = (m - 1/2 + (n mod 2)/2) pi,
// and, from the turning point with x = sqrt(nu) cos(theta), the k-th zero
// from the top is where
//
//   lam (2 theta - sin 2 theta)/4 - sum_k (the same corrections) = (k - 1/4) pi.
//
// The k-th correction grows like Phi^(1 - 2k) in the phase Phi left to the
// turning point, so the series holds wherever Phi is large: all but a fixed
// number of zeros at the top, whatever n (Szegő, Orthogonal Polynomials,
// 8.22; Olver, Asymptotics and Special Functions, ch. 6; DLMF 12.10).
//
// Which formulation: one ulp of phase moves a zero by
// (2 phi + sin 2 phi)/(2 sin 2 phi) ulps from the centre and by
// (2 theta - sin 2 theta)/(2 sin 2 theta) from the top; the two factors
// cross (at 1.06) where the two phases are equal (phi ~ 0.416), so a zero
// is taken from the centre while its phase is below half the phase to the
// turning point, lam pi/8.
//
// Weights: at a zero phi_n' = +-C sqrt(psi_x) with C^2 = 2/pi (the
// amplitude of the leading Plancherel–Rotach term, Szegő 8.22.8), and the
// Christoffel number is w = 2 e^(-x^2) / phi_n'^2, so the scaled weight is
//
//   w e^(x^2) = pi / psi_x = pi / (sqrt(nu q) (1 + sum_k c_k lam^(-2k))).
#ifndef QUORIX_HERMITE_BULK_HPP
#define QUORIX_HERMITE_BULK_HPP

#include <cmath>
#include <cstdint>

#include "families/hermite/hermite_order.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"
#include "special/extra_precision_trig.hpp"
#include "special/horner.hpp"

namespace quorix::detail::hermite {

#include "families/hermite/hermite_expansion.inc"

// Newton's steps from the crude starts below; 3 leave errors of 10^6 ulps
// near the top, 5 change no node by more than an ulp.
constexpr int kBulkNewtonSteps = 4;

// The corrections of the phase, sum_k t P_k(t^2) / (q^(3k - 3/2) lam^(2k - 1)),
// and of its density, sum_k c_k / lam^(2k), both nested in s = 1/(lam^2 q^3).
struct PhaseSeries {
  double phase;
  double density;
};

inline PhaseSeries PhaseSeriesAt(double t, double sqrt_q, double lam) {
  const double t2 = t * t;
  const double q = sqrt_q * sqrt_q;
  const double s = 1.0 / (lam * lam * (q * q * q));
  const double phase =
      ((Horner(kPhase4, t2) * s + Horner(kPhase3, t2)) * s + Horner(kPhase2, t2)) * s + Horner(kPhase1, t2);
  const double density =
      ((Horner(kDensity4, t2) * s + Horner(kDensity3, t2)) * s + Horner(kDensity2, t2)) * s +
      Horner(kDensity1, t2);
  return {t * phase * (q * sqrt_q) * s * lam, density * s};
}

// z - sin z without cancellation: below z = 1 its Taylor series, whose
// 13th term is under 10^-17 of the sum.
inline double ZMinusSin(double z) {
  if (z >= 1.0) return z - std::sin(z);
  const double z2 = z * z;
  double term = z * z2 / 6.0;
  double total = 0.0;
  for (int j = 1; j < 13; ++j) {
    total += term;
    term = -term * z2 / static_cast<double>((2 * j + 2) * (2 * j + 3));
  }
  return total;
}

// The scaled weight pi / psi_x at a zero whose sqrt(q) and density
// correction are given.
inline double BulkScaledWeight(const Order& order, double sqrt_q, double density) {
  return kPi / (order.root_hi * sqrt_q * (1.0 + density));
}

// A bulk zero: its node in two parts, x + x_lo with x the double nearest
// (hermite_order.hpp), sqrt(q) = sqrt(1 - t^2) and the density correction
// there, from which its weight follows (and the edge march its slope).
struct BulkZero {
  double x;
  double x_lo;
  double sqrt_q;
  double density;
};

// Newton's method in doubles leaves the angle within an ulp or so, and
// one more step, its residual evaluated in double-double, gives the node in
// two parts. e^(-x^2) turns one ulp of a node into 2 x^2 ulps of its
// weight (1400 ulps where the weights leave the normal range), so the
// weight needs the node to some 2^-61 relatively; and the double nearest
// x + x_lo is then the node within about half an ulp. The residual's
// leading terms cancel down to the size of their rounding, so they are
// formed in double-double from the double-double sine and cosine of the
// angle (extra_precision_trig.hpp); the corrections are O(1/lam) and stay
// in doubles. The step delta is of the order of an ulp of the angle, so the
// sine and cosine at angle + delta are taken to first order in delta.
inline DoubleDouble PiTimes(double multiple) { return Mul(DoubleDouble{kPi, kPiLow}, multiple); }

inline DoubleDouble RootTimes(const Order& order, const DoubleDouble& t) {
  return Mul(t, DoubleDouble{order.root_hi, order.root_lo});
}

inline BulkZero BulkZeroOf(const DoubleDouble& x, double sqrt_q, double density) {
  return {x.hi, x.lo, sqrt_q, density};
}

// The m-th zero above 0 (m = 1, 2, ...) as x = sqrt(nu) sin(phi): Newton's
// method on lam (2 phi + sin 2 phi)/4 + corrections = multiple pi,
// multiple = m - 1/2 + (n mod 2)/2, from phi = multiple pi / lam
// (2 phi + sin 2 phi ~ 4 phi). lam phi / 2 - multiple pi is formed as an
// exact product minus the target in two parts, before the rounded terms.
// phi stays below 0.42 (FromCentre), inside the range of SinCosOf.
inline BulkZero BulkFromCentre(const Order& order, std::uint64_t m) {
  const double lam = order.nu;
  const double multiple = static_cast<double>(m) - 0.5 + 0.5 * static_cast<double>(order.n % 2);
  double phi = multiple * kPi / lam;
  for (int step = 0; step < kBulkNewtonSteps; ++step) {
    const double t = std::sin(phi);
    const double c = std::cos(phi);
    const PhaseSeries series = PhaseSeriesAt(t, c, lam);
    double value = MinusMultipleOfPi(TwoProd(0.5 * lam, phi), multiple);
    value = value + (lam * std::sin(2.0 * phi) / 4.0 + series.phase);
    phi = phi - value / (lam * c * c * (1.0 + series.density));
  }
  // The last step in double-double, with
  // lam (2 phi + sin 2 phi)/4 = lam phi/2 + (lam/2) sin phi cos phi.
  const SineCosine angle = SinCosOf(DoubleDouble{phi, 0.0});
  const double c = angle.cos.hi;
  const PhaseSeries series = PhaseSeriesAt(angle.sin.hi, c, lam);
  const DoubleDouble leading =
      Add(Sub(TwoProd(0.5 * lam, phi), PiTimes(multiple)), Mul(Mul(angle.sin, angle.cos), 0.5 * lam));
  const double delta = -((leading.hi + series.phase) + leading.lo) / (lam * c * c * (1.0 + series.density));
  return BulkZeroOf(RootTimes(order, Add(angle.sin, c * delta)), c, series.density);
}

// sin and cos of 0 <= theta < pi/2 in double-double: above pi/4 the cosine
// and sine of pi/2 - theta, inside the range of SinCosOf.
inline SineCosine SinCosBelowHalfPi(double theta) {
  if (theta <= 0.25 * kPi) return SinCosOf(DoubleDouble{theta, 0.0});
  const SineCosine complement = SinCosOf(Sub(DoubleDouble{kHalfPi, 0.5 * kPiLow}, DoubleDouble{theta, 0.0}));
  return {complement.cos, complement.sin};
}

// The k-th zero from the top as x = sqrt(nu) cos(theta): Newton's method on
// lam (2 theta - sin 2 theta)/4 - corrections = (k - 1/4) pi, from the
// cubic term of 2 theta - sin 2 theta, which the steps in doubles sum as
// its Taylor series below 2 theta = 1 (ZMinusSin). theta stays below
// pi/2 - 0.41 (FromCentre).
inline BulkZero BulkFromTop(const Order& order, std::uint64_t k) {
  const double lam = order.nu;
  const double multiple = static_cast<double>(k) - 0.25;
  double theta = std::cbrt(6.0 * 4.0 * multiple * kPi / lam) / 2.0;
  for (int step = 0; step < kBulkNewtonSteps; ++step) {
    const double t = std::cos(theta);
    const double s = std::sin(theta);
    const PhaseSeries series = PhaseSeriesAt(t, s, lam);
    const double value =
        MinusMultipleOfPi(TwoProd(0.25 * lam, ZMinusSin(2.0 * theta)), multiple) - series.phase;
    theta = theta - value / (lam * s * s * (1.0 + series.density));
  }
  // The last step in double-double, with lam (2 theta - sin 2 theta)/4 =
  // lam theta/2 - (lam/2) sin theta cos theta: their cancellation (to
  // lam theta^3/3) costs about 2 log2(1/theta) of the 106 bits, and theta
  // is above 2^-15 at k = kEdgeZeros + 1 even for n = 2^52.
  const SineCosine angle = SinCosBelowHalfPi(theta);
  const double s = angle.sin.hi;
  const PhaseSeries series = PhaseSeriesAt(angle.cos.hi, s, lam);
  const DoubleDouble leading =
      Sub(Sub(TwoProd(0.5 * lam, theta), Mul(Mul(angle.sin, angle.cos), 0.5 * lam)), PiTimes(multiple));
  const double delta = -((leading.hi - series.phase) + leading.lo) / (lam * s * s * (1.0 + series.density));
  return BulkZeroOf(RootTimes(order, Add(angle.cos, -s * delta)), s, series.density);
}

// Whether the m-th zero above 0 is taken from the centre: its phase target
// (m - 1/2 + (n mod 2)/2) pi at most lam pi/8, in integers (8m - 4 + 4 (n mod 2)
// is even and 2n + 1 odd, so they are never equal).
inline bool FromCentre(const Order& order, std::uint64_t m) {
  return 8 * m - 4 + 4 * (order.n % 2) <= 2 * order.n + 1;
}

// The k-th zero from the top, kEdgeZeros < k <= n/2, in the bulk.
inline BulkZero BulkZeroFromTop(const Order& order, std::uint64_t k) {
  const std::uint64_t m = order.n / 2 + 1 - k;
  return FromCentre(order, m) ? BulkFromCentre(order, m) : BulkFromTop(order, k);
}

inline Zero ZeroOfBulk(const Order& order, const BulkZero& zero) {
  return {zero.x, zero.x_lo, BulkScaledWeight(order, zero.sqrt_q, zero.density)};
}

// The centre of an odd rule: x = 0 exactly, its weight the bulk formula at
// t = 0.
inline Zero BulkCentre(const Order& order) {
  return {0.0, 0.0, BulkScaledWeight(order, 1.0, PhaseSeriesAt(0.0, 1.0, order.nu).density)};
}

}  // namespace quorix::detail::hermite

#endif  // QUORIX_HERMITE_BULK_HPP
