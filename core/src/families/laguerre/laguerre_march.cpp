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
// its steps. At a zero the march finds it by Newton's method on the step's
// series, then restarts from the zero as rounded to a double, with the
// series' value there (not quite 0), so that the rounding of one zero does
// not move the next. Each step ends on a double the step reaches exactly
// (x0 + h - x0 == h), so that the state is the solution's at that double.
//
// From the origin the series is L's own, a_(j+1) = -(n - j) a_j / ((j+1)(j+1+alpha)),
// which cancels nothing while kappa x <= (alpha + 1)/4: the march starts
// there, below the first zero (x_1 > j_(alpha,1)^2/(4 kappa), Szegő 6.31.7
// with Bessel's first zero).
#include "families/laguerre/laguerre_march.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "special/bessel_zeros.hpp"
#include "special/double_double.hpp"

namespace quorix::detail::laguerre {
namespace {

constexpr int kMaxTerms = 64;
constexpr double kTermTolerance = 0x1p-60;
constexpr double kStepFromOrigin = 0.25;
constexpr double kStepPhase = 0.75;
constexpr double kStepGrowth = 1.5;
constexpr int kMaxZeroSteps = 80;  // bisection alone would take 53
// A march takes about 5 steps per zero and some alpha log(alpha)/2 below
// the first zero from the origin (3 10^4 at alpha = 10^4): the cap only
// bounds the loop.
constexpr std::uint64_t kMaxMarchSteps = 100'000'000;

struct Equation {
  double alpha;
  double n;
  double kappa;
  double turning;  // the lower turning point, 0 where there is none
};

// Q = 0 below the oscillation: x^2 - 4 kappa x + alpha^2 - 1 = 0, the
// smaller root, for alpha > 1 (for |alpha| <= 1, Q > 0 near 0).
Equation EquationOf(double alpha, std::uint64_t n) {
  const double nd = static_cast<double>(n);
  const double kappa = nd + 0.5 * (alpha + 1.0);
  double turning = 0.0;
  if (alpha > 1.0) {
    // 2 kappa - sqrt(4 kappa^2 - alpha^2 + 1), without its cancellation.
    turning = (alpha * alpha - 1.0) / (2.0 * kappa + std::sqrt(4.0 * kappa * kappa - alpha * alpha + 1.0));
  }
  return {alpha, nd, kappa, turning};
}

// y and y' at x as y * 2^exponent, in double-double: a march of a few
// hundred steps in doubles loses some 5 bits of the derivative, which the
// weights carry squared.
struct State {
  double x;
  DoubleDouble y;
  DoubleDouble dy;
  int exponent;
};

// b_j = a_j h^j, the series of one step of signed length h in tau = s/h;
// the terms from `precise` on are doubles (their lo parts 0).
struct Series {
  DoubleDouble b[kMaxTerms];
  int terms;
  int precise;
};

// The series is cut where its terms fall below kTermTolerance of the
// largest, so the state carries that much truncation; a term below
// kDoubleTail of the largest, in doubles, adds a rounding of 2^-53 of its
// size, below the truncation. Once two consecutive terms are that small
// the rest decrease (a step is a quarter of the radius of convergence at
// most and a fraction of the local wave length or growth length), and
// they are formed and summed in doubles: of some 18 terms a step (n = 20
// and 100, alpha = 0 and 30), the first 8 stay in double-double.
constexpr double kDoubleTail = 0x1p-12;

// The coefficients in double-double from exact parts: (j + 1 + alpha) - x0
// and h^2 as exact sums and products, (j+1)(j+2) and n - j exact.
DoubleDouble PreciseTerm(const Equation& e, const State& s, double h, const Series& c, int j) {
  const double jd = static_cast<double>(j);
  const DoubleDouble centre = Add(TwoSum(jd + 1.0, e.alpha), -s.x);
  const DoubleDouble first = Mul(Mul(centre, jd + 1.0), h);
  const DoubleDouble second = Mul(TwoProd(h, h), e.n - jd);
  const DoubleDouble divisor = TwoProd(s.x, (jd + 2.0) * (jd + 1.0));
  return Negate(Div(Add(Mul(first, c.b[j + 1]), Mul(second, c.b[j])), divisor));
}

double RoughTerm(const Equation& e, const State& s, double h, const Series& c, int j) {
  const double jd = static_cast<double>(j);
  const double first = ((jd + 1.0 + e.alpha) - s.x) * (jd + 1.0) * h;
  const double second = h * h * (e.n - jd);
  return -(first * c.b[j + 1].hi + second * c.b[j].hi) / (s.x * ((jd + 2.0) * (jd + 1.0)));
}

Series SeriesOfStep(const Equation& e, const State& s, double h) {
  Series c{};
  c.b[0] = s.y;
  c.b[1] = Mul(s.dy, h);
  c.precise = kMaxTerms;
  double largest = std::max(std::fabs(c.b[0].hi), std::fabs(c.b[1].hi));
  int j = 0;
  for (; j + 2 < kMaxTerms; ++j) {
    const DoubleDouble next =
        j + 2 < c.precise ? PreciseTerm(e, s, h, c, j) : DoubleDouble{RoughTerm(e, s, h, c, j), 0.0};
    c.b[j + 2] = next;
    largest = std::max(largest, std::fabs(next.hi));
    const double last_two = std::fabs(c.b[j + 1].hi) + std::fabs(next.hi);
    if (j >= 4 && last_two <= kTermTolerance * largest) break;
    if (c.precise == kMaxTerms && j >= 1 && last_two <= kDoubleTail * largest) c.precise = j + 3;
  }
  c.terms = j + 3 < kMaxTerms ? j + 3 : kMaxTerms;
  c.precise = std::min(c.precise, c.terms);
  return c;
}

// The series and its tau-derivative at tau, in doubles (the zero's
// Newton steps) and in double-double (the state carried on).
struct Value {
  double f;
  double df;  // d/dtau
};

Value Evaluate(const Series& c, double tau) {
  double f = c.b[c.terms - 1].hi;
  double df = 0.0;
  for (int j = c.terms - 2; j >= 0; --j) {
    df = df * tau + f;
    f = f * tau + c.b[j].hi;
  }
  return {f, df};
}

struct PreciseValue {
  DoubleDouble f;
  DoubleDouble df;
};

// Horner's rule over the terms in doubles, at tau rounded to a double (the
// terms are below kDoubleTail of the largest), then on in double-double;
// at the step's end, tau = 1, its products are exact, and the double-double
// part is two running sums.
PreciseValue EvaluatePrecisely(const Series& c, DoubleDouble tau) {
  const bool at_end = tau.hi == 1.0 && tau.lo == 0.0;
  PreciseValue v{c.b[c.terms - 1], {0.0, 0.0}};
  int j = c.terms - 2;
  if (c.precise < c.terms) {
    double f = c.b[c.terms - 1].hi;
    double df = 0.0;
    for (; j >= c.precise; --j) {
      df = df * tau.hi + f;
      f = f * tau.hi + c.b[j].hi;
    }
    v = {{f, 0.0}, {df, 0.0}};
  }
  for (; j >= 0; --j) {
    v.df = at_end ? Add(v.df, v.f) : Add(Mul(v.df, tau), v.f);
    v.f = at_end ? Add(v.f, c.b[j]) : Add(Mul(v.f, tau), c.b[j]);
  }
  return v;
}

double StepLength(const Equation& e, double x, double direction) {
  const double q = -0.25 + e.kappa / x + (1.0 - e.alpha * e.alpha) / (4.0 * x * x);
  const double airy = std::cbrt(e.kappa / (x * x));
  const double rate = std::sqrt(std::fabs(q) + airy * airy);
  const double step = std::min(kStepFromOrigin * x, kStepPhase / rate);
  if (direction < 0.0 || x >= e.turning) return step;
  const double growth = std::min({kStepFromOrigin * x, kStepGrowth / rate, e.turning - x});
  return std::max(step, growth);
}

// The zero in (0, 1] of a step whose series has sign `ahead` just after 0
// and the other at 1: Newton's method kept in a bracket by bisection.
double ZeroOfStep(const Series& c, double ahead, double x, double h) {
  double lo = 0.0;
  double hi = 1.0;
  const Value end = Evaluate(c, 1.0);
  double tau = 1.0;
  Value v = end;
  for (int step = 0; step < kMaxZeroSteps; ++step) {
    double next = tau - v.f / v.df;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    // A step this small leaves, after it, an error of the order of its
    // square (Newton's convergence), far below the last bit of x; the
    // double-double step that follows squares it again.
    const bool converged = std::fabs((next - tau) * h) <= 0x1p-40 * std::fabs(x);
    tau = next;
    v = Evaluate(c, tau);
    if ((v.f > 0.0) == (ahead > 0.0)) {
      lo = tau;
    } else {
      hi = tau;
    }
    if (converged) break;
  }
  return tau;
}

void Rescale(State& s) {
  const double size = std::max(std::fabs(s.y.hi), std::fabs(s.dy.hi));
  if (size == 0.0 || (size < 0x1p400 && size > 0x1p-400)) return;
  int e = 0;
  std::frexp(size, &e);
  const double scale = std::ldexp(1.0, -e);
  s.y = MulPowerOfTwo(s.y, scale);
  s.dy = MulPowerOfTwo(s.dy, scale);
  s.exponent += e;
}

// Marches from s (y with sign `ahead` just beyond s.x in the direction of
// `direction` = +-1) until `count` zeros are found.
std::vector<MarchedZero> March(const Equation& eq, State s, double direction, double ahead,
                               std::uint64_t count) {
  std::vector<MarchedZero> zeros;
  zeros.reserve(count);
  for (std::uint64_t step = 0; zeros.size() < count; ++step) {
    if (step == kMaxMarchSteps) throw std::runtime_error("Laguerre rule: the march found too few zeros");
    const double end = s.x + direction * StepLength(eq, s.x, direction);
    const double h = end - s.x;
    const Series c = SeriesOfStep(eq, s, h);
    const PreciseValue at_end = EvaluatePrecisely(c, DoubleDouble{1.0, 0.0});
    if ((at_end.f.hi > 0.0) == (ahead > 0.0)) {
      s = {end, at_end.f, Div(at_end.df, DoubleDouble{h, 0.0}), s.exponent};
      Rescale(s);
      continue;
    }
    // The zero from the doubles' Newton steps, then one step in
    // double-double, rounded once to x.
    const double tau = ZeroOfStep(c, ahead, s.x, h);
    const PreciseValue near = EvaluatePrecisely(c, DoubleDouble{tau, 0.0});
    const DoubleDouble refined = Sub(DoubleDouble{tau, 0.0}, Div(near.f, near.df));
    const DoubleDouble offset = Mul(refined, h);
    const double x = Add(offset, s.x).hi;
    // x - s.x is exact (they are within a factor 2), tau in double-double.
    const PreciseValue at_zero = EvaluatePrecisely(c, Div(DoubleDouble{x - s.x, 0.0}, DoubleDouble{h, 0.0}));
    s = {x, at_zero.f, Div(at_zero.df, DoubleDouble{h, 0.0}), s.exponent};
    int e = 0;
    const double mantissa = std::frexp(std::fabs(s.dy.hi), &e);
    const double d = -Div(s.y, s.dy).hi;
    zeros.push_back({x, d, mantissa, s.exponent + e, d * ((2.0 * eq.alpha + 1.0) / x - 2.0)});
    ahead = -ahead;
    Rescale(s);
  }
  return zeros;
}

}  // namespace

std::vector<MarchedZero> ZerosFromOrigin(double alpha, std::uint64_t n, std::uint64_t count) {
  const Equation e = EquationOf(alpha, n);
  // The start: kappa x = min((alpha + 1)/4, j^2/16), a quarter of the lower
  // bound j^2/4 of kappa x_1 (j >= alpha, so the Bessel zero is needed only
  // for alpha below 4.2).
  double start = 0.25 * (alpha + 1.0);
  if (alpha < 5.0) {
    const double j = bessel::RealOrderBesselZero(alpha, 1).zero;
    start = std::min(start, j * j / 16.0);
  }
  start /= e.kappa;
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
  const Equation e = EquationOf(alpha, n);
  const double direction = upward ? 1.0 : -1.0;
  // L' = 1 at the zero x* = from + from_lo: at the double, to first order
  // in from_lo, L = -from_lo and L' = 1 - from_lo L''/L' with L''/L' =
  // (x - alpha - 1)/x (the equation at a zero); L has the sign of the
  // direction just beyond the zero.
  const DoubleDouble slope = Add(DoubleDouble{1.0, 0.0}, -from_lo * ((from - alpha - 1.0) / from));
  return March(e, {from, {-from_lo, 0.0}, slope, 0}, direction, direction, count);
}

}  // namespace quorix::detail::laguerre
