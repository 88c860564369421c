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

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "families/hermite/hermite_order.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"
#include "special/extra_precision_trig.hpp"
#include "special/horner.hpp"

namespace quorix::detail::hermite {

#include "families/hermite/hermite_expansion.inc"

// Newton's steps in doubles from the starts below (the inverses of the
// leading terms of the phase). They need only bring the angle within about
// 10^-9 of the zero's, relatively, from where the last step (LastStepFromCentre,
// LastStepFromTop) leaves the node within about 2^-62: the error of a
// Newton step is of the order of the square of the step. They take the
// first kSteppingOrders orders of the series, whose truncation moves the
// angle by some Phi^(-5) (below 10^-9 for the phases Phi > 60 of the bulk).
// The start from the centre is the better one (its neglected terms are of
// order phi^7, phi < 0.42); from the top, the phase corrections that the
// start neglects are of relative order Phi^(-2), Phi = (k - 1/4) pi: with
// two steps the plain weights of the zeros k = 21 .. 25 of n = 100 were 20
// ulps off, with three 9. So the zeros k < kWellStartedFromTop take three.
constexpr int kStepsFromCentre = 2;
constexpr int kStepsFromTop = 2;
constexpr std::uint64_t kWellStartedFromTop = 100;
constexpr int kSteppingOrders = 2;

// The corrections of the phase, sum_k t P_k(t^2) / (q^(3k - 3/2) lam^(2k - 1)),
// and of its density, sum_k c_k / lam^(2k), both nested in s = 1/(lam^2 q^3).
struct PhaseSeries {
  double phase;
  double density;
};

// The first `orders` orders of both (2 or kPhaseOrders = 4).
template <int orders = kPhaseOrders>
inline PhaseSeries PhaseSeriesAt(double t, double sqrt_q, double lam) {
  static_assert(orders == 2 || orders == kPhaseOrders);
  const double t2 = t * t;
  const double q = sqrt_q * sqrt_q;
  const double s = 1.0 / (lam * lam * (q * q * q));
  double phase = Horner(kPhase2, t2);
  double density = Horner(kDensity2, t2);
  if constexpr (orders == kPhaseOrders) {
    phase = (Horner(kPhase4, t2) * s + Horner(kPhase3, t2)) * s + phase;
    density = (Horner(kDensity4, t2) * s + Horner(kDensity3, t2)) * s + density;
  }
  phase = phase * s + Horner(kPhase1, t2);
  density = density * s + Horner(kDensity1, t2);
  return {t * phase * (q * sqrt_q) * s * lam, density * s};
}

// z - sin z = z^3 sum_j (-1)^j z^(2j) / (2j + 3)!, below z = 1 without
// cancellation; 9 terms leave under 10^-16 of the sum. The coefficients,
// highest power first for Horner, are 1/(2j + 3)! as the compiler forms
// them (a few roundings each): the series serves the steps in doubles
// and the starts alone, whose errors the last step removes.
constexpr std::size_t kZMinusSinTerms = 9;
constexpr auto kZMinusSinSeries = [] {
  std::array<double, kZMinusSinTerms> c{};
  double factorial = 6.0;  // 3!
  for (std::size_t j = 0; j < kZMinusSinTerms; ++j) {
    c[kZMinusSinTerms - 1 - j] = (j % 2 == 0 ? 1.0 : -1.0) / factorial;
    factorial *= static_cast<double>((2 * j + 4) * (2 * j + 5));
  }
  return c;
}();

inline double ZMinusSin(double z) {
  if (z >= 1.0) return z - std::sin(z);
  const double z2 = z * z;
  double sum = kZMinusSinSeries[0];
  for (std::size_t j = 1; j < kZMinusSinTerms; ++j) sum = sum * z2 + kZMinusSinSeries[j];
  return z * z2 * sum;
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

// The last step. Newton's method in doubles leaves the angle within about
// 10^-9 of the zero's, relatively, and one more step, with every order of
// the series, finishes it. Where the plain weight is a normal double
// (x^2 < kWideLimit), that step's residual is evaluated in double-double
// and gives the node in two parts: e^(-x^2) turns one ulp of a node into
// 2 x^2 ulps of its weight (1400 ulps where the weights leave the normal
// range), so the weight needs the node to some 2^-61 relatively, and the
// double nearest x + x_lo is then the node within about half an ulp. The
// residual's leading terms cancel down to the size of their rounding, so
// they are formed in double-double from the double-double sine and cosine
// of the angle (extra_precision_trig.hpp); the corrections are O(1/lam)
// and stay in doubles. Elsewhere the step is in doubles, and the node
// within a few ulps. Either way the step delta is small enough that the
// sine and cosine at angle + delta are taken to first order in delta; so
// is sqrt(q), on which the weight depends to first order.
inline DoubleDouble PiTimes(double multiple) { return Mul(DoubleDouble{kPi, kPiLow}, multiple); }

inline DoubleDouble RootTimes(const Order& order, const DoubleDouble& t) {
  return Mul(t, DoubleDouble{order.root_hi, order.root_lo});
}

inline BulkZero BulkZeroOf(const DoubleDouble& x, double sqrt_q, double density) {
  return {x.hi, x.lo, sqrt_q, density};
}

inline bool InWideRange(const Order& order, double t) {
  const double x = order.root_hi * t;
  return x * x < kWideLimit;
}

// The m-th zero above 0 (m = 1, 2, ...) as x = sqrt(nu) sin(phi): Newton's
// method on lam (2 phi + sin 2 phi)/4 + corrections = multiple pi,
// multiple = m - 1/2 + (n mod 2)/2, from the inverse of
// 2 phi + sin 2 phi = 4 phi - (4/3) phi^3 + ... to its cubic term.
// lam phi / 2 - multiple pi is formed as an exact product minus the target
// in two parts, before the rounded terms; lam (2 phi + sin 2 phi)/4 =
// lam phi/2 + (lam/2) sin phi cos phi. phi stays below 0.42 (FromCentre),
// inside the range of SinCosOf.
inline BulkZero LastStepFromCentre(const Order& order, double multiple, double phi) {
  const double lam = order.nu;
  const double t = std::sin(phi);
  const double c = std::cos(phi);
  if (!InWideRange(order, t)) {
    const PhaseSeries series = PhaseSeriesAt(t, c, lam);
    const double value =
        MinusMultipleOfPi(TwoProd(0.5 * lam, phi), multiple) + (0.5 * lam * t * c + series.phase);
    const double delta = -value / (lam * c * c * (1.0 + series.density));
    return {ScaledByRoot(order, t + c * delta), 0.0, c - t * delta, series.density};
  }
  const SineCosine angle = SinCosOf(DoubleDouble{phi, 0.0});
  const PhaseSeries series = PhaseSeriesAt(t, c, lam);
  const DoubleDouble leading =
      Add(Sub(TwoProd(0.5 * lam, phi), PiTimes(multiple)), Mul(Mul(angle.sin, angle.cos), 0.5 * lam));
  const double delta = -((leading.hi + series.phase) + leading.lo) / (lam * c * c * (1.0 + series.density));
  return BulkZeroOf(RootTimes(order, Add(angle.sin, c * delta)), c - t * delta, series.density);
}

inline BulkZero BulkFromCentre(const Order& order, std::uint64_t m) {
  const double lam = order.nu;
  const double multiple = static_cast<double>(m) - 0.5 + 0.5 * static_cast<double>(order.n % 2);
  const double v = multiple * kPi / lam;
  const double v2 = v * v;
  double phi = v * (1.0 + v2 * (1.0 / 3.0 + v2 * (4.0 / 15.0)));
  for (int step = 0; step < kStepsFromCentre; ++step) {
    const double t = std::sin(phi);
    const double c = std::cos(phi);
    const PhaseSeries series = PhaseSeriesAt<kSteppingOrders>(t, c, lam);
    double value = MinusMultipleOfPi(TwoProd(0.5 * lam, phi), multiple);
    value = value + (0.5 * lam * t * c + series.phase);
    phi = phi - value / (lam * c * c * (1.0 + series.density));
  }
  return LastStepFromCentre(order, multiple, phi);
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
// inverse of 6 (z - sin z) = z^3 - z^5/20 + ..., z = 2 theta, to its z^5
// term; the steps in doubles sum z - sin z as its Taylor series below
// z = 1 (ZMinusSin). theta stays below pi/2 - 0.41 (FromCentre). In the
// last step in double-double, lam (2 theta - sin 2 theta)/4 =
// lam theta/2 - (lam/2) sin theta cos theta, whose cancellation (to
// lam theta^3/3) costs about 2 log2(1/theta) of the 106 bits: theta is
// above 2^-15 at k = kEdgeZeros + 1 even for n = 2^52. In the last step in
// doubles, near the top (theta < 1/2) x = sqrt(nu) (1 - d) with
// d = 1 - cos theta = sin^2 theta / (1 + cos theta) small: sqrt(nu) cos theta
// would round three times (the root, the cosine, the product), and d's
// few roundings reach x only as much as d is small.
inline BulkZero LastStepFromTop(const Order& order, double multiple, double theta) {
  const double lam = order.nu;
  const double t = std::cos(theta);
  const double s = std::sin(theta);
  const PhaseSeries series = PhaseSeriesAt(t, s, lam);
  if (!InWideRange(order, t)) {
    const double value =
        MinusMultipleOfPi(TwoProd(0.25 * lam, ZMinusSin(2.0 * theta)), multiple) - series.phase;
    const double delta = -value / (lam * s * s * (1.0 + series.density));
    if (theta >= 0.5) return {ScaledByRoot(order, t - s * delta), 0.0, s + t * delta, series.density};
    const double d = s * s / (1.0 + t) + s * delta;
    const double x = (order.root_hi - order.root_hi * d) + order.root_lo * (1.0 - d);
    return {x, 0.0, s + t * delta, series.density};
  }
  const SineCosine angle = SinCosBelowHalfPi(theta);
  const DoubleDouble leading =
      Sub(Sub(TwoProd(0.5 * lam, theta), Mul(Mul(angle.sin, angle.cos), 0.5 * lam)), PiTimes(multiple));
  const double delta = -((leading.hi - series.phase) + leading.lo) / (lam * s * s * (1.0 + series.density));
  return BulkZeroOf(RootTimes(order, Add(angle.cos, -s * delta)), s + t * delta, series.density);
}

inline BulkZero BulkFromTop(const Order& order, std::uint64_t k) {
  const double lam = order.nu;
  const double multiple = static_cast<double>(k) - 0.25;
  const double cube_root = std::cbrt(6.0 * 4.0 * multiple * kPi / lam);
  const double w2 = cube_root * cube_root;
  double theta = 0.5 * cube_root * (1.0 + w2 * (1.0 / 60.0 + w2 * (1.0 / 1400.0)));
  const int steps = kStepsFromTop + (k < kWellStartedFromTop ? 1 : 0);
  for (int step = 0; step < steps; ++step) {
    const double t = std::cos(theta);
    const double s = std::sin(theta);
    const PhaseSeries series = PhaseSeriesAt<kSteppingOrders>(t, s, lam);
    const double value =
        MinusMultipleOfPi(TwoProd(0.25 * lam, ZMinusSin(2.0 * theta)), multiple) - series.phase;
    theta = theta - value / (lam * s * s * (1.0 + series.density));
  }
  return LastStepFromTop(order, multiple, theta);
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
