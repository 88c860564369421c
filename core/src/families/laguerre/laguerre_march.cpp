// Consecutive zeros of L_n^(alpha) by Taylor series of its equation.
//
// y = L_n^(alpha) solves x y'' + (alpha + 1 - x) y' + n y = 0 (Szegő 5.1.2).
// About x0, y = sum_j a_j s^j with a_0 = y(x0), a_1 = y'(x0) and
//
//     x0 (j+2)(j+1) a_(j+2) = -(j+1)(j + alpha + 1 - x0) a_(j+1) - (n - j) a_j,
//
// so the series of one step costs a fixed number of terms. The equation's
// only finite singular point is 0, so the series converges for |s| < x0;
// a step is at most x0/4 (the rounding errors carried by the other solution,
// singular at 0, shrink by 4 per term) and at most 3/4 radian of the
// oscillation of u = e^(-x/2) x^((alpha+1)/2) y, whose local wave number is
// sqrt(|Q|), Q = -1/4 + kappa/x + (1 - alpha^2)/(4x^2) (with the Airy scale
// (kappa/x^2)^(1/3) added, for the turning points): so a step holds at most
// one zero, and 30 or so terms reach the last bit. Marching up below the
// lower turning point, where Q < 0, u cannot have two zeros in one step
// (u u'' = -Q u^2 >= 0 there: u is convex where positive and concave where
// negative), so the step is bounded only for the series' length: 3/2 of
// the local e-folding length 1/sqrt(|Q|) of the growth, and it ends at the
// turning point at the latest; for large alpha most of the march from the
// origin is there (the solution grows like x^(alpha/2)), and this halves
// its steps. The march itself, its zeros by Newton's method on each step's
// series, is special/taylor_march.hpp; the small tail of each series runs
// in doubles (below 2^-12 of its largest term: some 8 of 18 terms a step
// stay in double-double), the marches being a few dozen zeros long.
//
// From the origin the series is L's own, a_(j+1) = -(n - j) a_j / ((j+1)(j+1+alpha)),
// which cancels nothing while kappa x <= (alpha + 1)/4: the march starts
// there, below the first zero (x_1 > j_(alpha,1)^2/(4 kappa), Szegő 6.31.7
// with Bessel's first zero).
#include "families/laguerre/laguerre_march.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "special/bessel_zeros.hpp"
#include "special/double_double.hpp"
#include "special/taylor_march.hpp"

namespace quorix::detail::laguerre {
namespace {

constexpr double kStepFromOrigin = 0.25;
constexpr double kStepPhase = 0.75;
constexpr double kStepGrowth = 1.5;
constexpr int kMaxTerms = 64;
constexpr double kTermTolerance = 0x1p-60;
// A march takes about 5 steps per zero and some alpha log(alpha)/2 below
// the first zero from the origin (3 10^4 at alpha = 10^4): the cap only
// bounds the loop.
constexpr std::uint64_t kMaxMarchSteps = 100'000'000;

// The coefficient rule of one step, in double-double from exact parts:
// (j + 1 + alpha) - x0 and h^2 as exact sums and products, (j+1)(j+2) and
// n - j exact.
struct StepRule {
  double alpha;
  double n;
  double x0;
  double h;
  DoubleDouble h_squared;

  march::TermParts operator()(int j) const {
    const double jd = static_cast<double>(j);
    const DoubleDouble centre = Add(TwoSum(jd + 1.0, alpha), -x0);
    const DoubleDouble first = Mul(Mul(centre, jd + 1.0), h);
    const DoubleDouble second = Mul(h_squared, n - jd);
    const DoubleDouble divisor = TwoProd(x0, (jd + 2.0) * (jd + 1.0));
    return {first, second, divisor};
  }

  march::RoughParts Rough(int j) const {
    const double jd = static_cast<double>(j);
    return {((jd + 1.0 + alpha) - x0) * (jd + 1.0) * h, h * h * (n - jd), x0 * ((jd + 2.0) * (jd + 1.0))};
  }
};

struct Equation {
  static constexpr double kTermTolerance = laguerre::kTermTolerance;
  static constexpr int kMaxTerms = laguerre::kMaxTerms;
  static constexpr double kDoubleTail = 0x1p-12;
  double alpha;
  double n;
  double kappa;
  double turning;    // the lower turning point, 0 where there is none
  double direction;  // of the march, +-1

  double StepLength(double x) const {
    const double q = -0.25 + kappa / x + (1.0 - alpha * alpha) / (4.0 * x * x);
    const double airy = std::cbrt(kappa / (x * x));
    const double rate = std::sqrt(std::fabs(q) + airy * airy);
    const double step = std::min(kStepFromOrigin * x, kStepPhase / rate);
    if (direction < 0.0 || x >= turning) return step;
    const double growth = std::min({kStepFromOrigin * x, kStepGrowth / rate, turning - x});
    return std::max(step, growth);
  }

  StepRule Rule(const march::State& s, double h) const { return {alpha, n, s.x, h, TwoProd(h, h)}; }
};

Equation EquationOf(double alpha, std::uint64_t n, double direction) {
  const double nd = static_cast<double>(n);
  const double kappa = nd + 0.5 * (alpha + 1.0);
  return {alpha, nd, kappa, LowerTurningPoint(alpha, n), direction};
}

// Marches from s until `count` zeros are found; the derivative and the
// weight shift of each from the state there.
std::vector<MarchedZero> March(const Equation& eq, const march::State& s, double direction, double ahead,
                               std::uint64_t count) {
  std::vector<MarchedZero> zeros;
  zeros.reserve(count);
  for (const march::State& z : march::MarchToZeros(eq, s, direction, ahead, count, kMaxMarchSteps)) {
    int e = 0;
    const double mantissa = std::frexp(std::fabs(z.dy.hi), &e);
    const double d = -Div(z.y, z.dy).hi;
    zeros.push_back({z.x, d, mantissa, z.exponent + e, d * ((2.0 * eq.alpha + 1.0) / z.x - 2.0)});
  }
  return zeros;
}

}  // namespace

// Q = 0 below the oscillation: x^2 - 4 kappa x + alpha^2 - 1 = 0, the
// smaller root, for alpha > 1 (for |alpha| <= 1, Q > 0 near 0).
double LowerTurningPoint(double alpha, std::uint64_t n) {
  if (!(alpha > 1.0)) return 0.0;
  const double kappa = static_cast<double>(n) + 0.5 * (alpha + 1.0);
  // 2 kappa - sqrt(4 kappa^2 - alpha^2 + 1), without its cancellation.
  return (alpha * alpha - 1.0) / (2.0 * kappa + std::sqrt(4.0 * kappa * kappa - alpha * alpha + 1.0));
}

// kappa x = min((alpha + 1)/4, j^2/16), a quarter of the lower bound j^2/4
// of kappa x_1 (j >= alpha, so the Bessel zero is needed only for alpha
// below 4.2).
double BelowFirstZero(double alpha, std::uint64_t n) {
  double start = 0.25 * (alpha + 1.0);
  if (alpha < 5.0) {
    const double j = bessel::RealOrderBesselZero(alpha, 1).zero;
    start = std::min(start, j * j / 16.0);
  }
  return start / (static_cast<double>(n) + 0.5 * (alpha + 1.0));
}

std::vector<MarchedZero> ZerosFromOrigin(double alpha, std::uint64_t n, std::uint64_t count) {
  const Equation e = EquationOf(alpha, n, 1.0);
  const double start = BelowFirstZero(alpha, n);
  // L(start)/L(0) and its derivative from L's series at 0.
  double term = 1.0;
  double value = 1.0;
  double derivative = 0.0;
  for (int j = 0; j < kMaxTerms; ++j) {
    const double jd = static_cast<double>(j);
    if (jd >= e.n) break;
    term *= -(e.n - jd) / ((jd + 1.0) * (jd + 1.0 + alpha));  // a_(j+1) without start^(j+1)
    derivative += (jd + 1.0) * term * std::pow(start, jd);
    const double added = term * std::pow(start, jd + 1.0);
    value += added;
    if (std::fabs(added) <= kTermTolerance * std::fabs(value)) break;
  }
  return March(e, {start, {value, 0.0}, {derivative, 0.0}, 0}, 1.0, value > 0.0 ? 1.0 : -1.0, count);
}

std::vector<MarchedZero> ZerosFromZero(double alpha, std::uint64_t n, double from, double from_lo,
                                       std::uint64_t count, bool upward) {
  const double direction = upward ? 1.0 : -1.0;
  const Equation e = EquationOf(alpha, n, direction);
  // L' = 1 at the zero x* = from + from_lo: at the double, to first order
  // in from_lo, L = -from_lo and L' = 1 - from_lo L''/L' with L''/L' =
  // (x - alpha - 1)/x (the equation at a zero); L has the sign of the
  // direction just beyond the zero.
  const DoubleDouble slope = Add(DoubleDouble{1.0, 0.0}, -from_lo * ((from - alpha - 1.0) / from));
  return March(e, {from, {-from_lo, 0.0}, slope, 0}, direction, direction, count);
}

}  // namespace quorix::detail::laguerre
