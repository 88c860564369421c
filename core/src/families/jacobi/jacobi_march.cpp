// The Gauss–Jacobi nodes of the recurrence region by a march along the
// Jacobi equation (special/taylor_march.hpp), in y = 1 - x from the nearer
// end.
//
// P = P_n^(a,b)(1 - y) solves (Szegő 4.2.1 with x = 1 - y)
//
//     y (2 - y) P'' + (2(a + 1) - (a + b + 2) y) P' + n (n + a + b + 1) P = 0,
//
// and about y0, with p0 = y0 (2 - y0), P = sum_j a_j s^j, s = y - y0:
//
//     p0 (j+2)(j+1) a_(j+2) = -(j+1)(2 (1 - y0) j + 2(a + 1) - (a + b + 2) y0) a_(j+1)
//                             - (n - j)(n + j + a + b + 1) a_j,
//
// n (n + a + b + 1) - j (j - 1) - (a + b + 2) j factored exactly. The
// singular points are y = 0 and y = 2, so a step is at most a quarter of
// the distance to the nearer (the other solution, singular there, is
// carried with errors that shrink by 4 per term). It is also at most 3/4 of
// the inverse of the local rate of P: in theta, u = sin(theta/2)^(a+1/2)
// cos(theta/2)^(b+1/2) P oscillates with wave number sqrt(|Q|),
// Q = N^2 + (1/4 - a^2)/(4 sin^2(theta/2)) + (1/4 - b^2)/(4 cos^2(theta/2))
// (Szegő 4.24.2), with the Airy scale |Q'|^(1/3) added for the turning
// points, divided by dy/dtheta = sin(theta) for y; and the envelope of P,
// (y/2)^-(a/2+1/4) (1 - y/2)^-(b/2+1/4), changes at the rate |g| + sqrt(|g'|),
// g = -(a + 1/2)/(2y) + (b + 1/2)/(2(2 - y)) its logarithmic derivative, which
// for large parameters near the ends is the larger (at the middle of a
// Gegenbauer rule g vanishes, and the oscillation alone sets the step). So
// P on the disc of radius h about y0 is within a factor e^(3/4) or so of
// its size at y0, and the series' terms fall like 0.75^j/j! (Cauchy's
// estimate).
//
// The march starts at a zero from the recurrence (y* in double-double, its
// Christoffel number w*), with P' = 1 there: the state at the double
// y0 = fl(y*) is P = y0 - y* = -lo, P' = 1. The weight of every later zero
// follows from w = c / ((1 - x^2) P'(x)^2) (Szegő 15.3.5), c common to the
// rule: w_k = w* p(y*) P'(y*)^2 / (p(y_k) P'(y_k)^2), p(y) = y (2 - y). The
// march's P' is at the double nearest each zero, d = -P/P' from it; at the
// zero itself P' gains P'' d = r P' d, r = P''/P' = -(2(a + 1) - (a + b + 2) y)/p(y)
// (the equation at a zero): some 10^-13 relative for a = 1000, many ulp of
// the weight, so it is applied, as is the same at the start.
#include "families/jacobi/jacobi_march.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "families/jacobi/jacobi_recurrence.hpp"
#include "special/double_double.hpp"
#include "special/taylor_march.hpp"

namespace quorix::detail::jacobi {
namespace {

constexpr double kTermTolerance = 0x1p-100;
constexpr double kStepToSingularity = 0.25;
constexpr double kStepPhase = 0.75;
// About 4 steps per zero, more near the turning points; the cap only
// bounds the loop.
constexpr std::uint64_t kStepsPerZero = 1000;

DoubleDouble Word(double x) { return {x, 0.0}; }

// The coefficient rule of one step from y0 of length h, its parts in
// double-double from exact ones.
struct StepRule {
  double n;
  DoubleDouble sum;     // a + b
  DoubleDouble p1;      // 2 (1 - y0)
  DoubleDouble linear;  // 2(a + 1) - (a + b + 2) y0
  DoubleDouble p0;      // y0 (2 - y0)
  double h;
  DoubleDouble h_squared;

  march::TermParts operator()(int j) const {
    const double jd = static_cast<double>(j);
    const DoubleDouble first = Mul(Mul(Add(Mul(p1, jd), linear), jd + 1.0), h);
    const DoubleDouble second = Mul(Mul(Add(sum, n + jd + 1.0), n - jd), h_squared);
    const DoubleDouble divisor = Mul(p0, (jd + 2.0) * (jd + 1.0));
    return {first, second, divisor};
  }
};

struct Equation {
  static constexpr double kTermTolerance = jacobi::kTermTolerance;
  static constexpr int kMaxTerms = march::kMaxTerms;
  static constexpr double kDoubleTail = 0.0;
  double a;
  double b;
  double n;
  DoubleDouble sum;
  double big_n_squared;  // N^2, N = n + (a + b + 1)/2

  double StepLength(double y) const {
    const double s2 = 0.5 * y;        // sin^2(theta/2)
    const double c2 = 1.0 - 0.5 * y;  // cos^2(theta/2)
    const double s = std::sqrt(s2);
    const double c = std::sqrt(c2);
    const double big_a = 0.25 - a * a;
    const double big_b = 0.25 - b * b;
    const double q = big_n_squared + big_a / (4.0 * s2) + big_b / (4.0 * c2);
    const double slope = -big_a * c / (4.0 * s2 * s) + big_b * s / (4.0 * c2 * c);
    const double phase = std::sqrt(std::fabs(q) + std::pow(std::fabs(slope), 2.0 / 3.0)) / (2.0 * s * c);
    const double slope_a = (a + 0.5) / (2.0 * y);
    const double slope_b = (b + 0.5) / (2.0 * (2.0 - y));
    const double envelope =
        std::fabs(slope_a - slope_b) + std::sqrt(std::fabs(slope_a / y + slope_b / (2.0 - y)));
    const double singular = kStepToSingularity * std::min(y, 2.0 - y);
    return std::min(singular, kStepPhase / (phase + envelope));
  }

  StepRule Rule(const march::State& s, double h) const {
    const double y0 = s.x;
    const DoubleDouble p1 = MulPowerOfTwo(TwoSum(1.0, -y0), 2.0);
    const DoubleDouble linear = Sub(Word(2.0 * (a + 1.0)), Mul(Add(sum, 2.0), y0));
    const DoubleDouble p0 = Mul(TwoSum(2.0, -y0), y0);
    return {n, sum, p1, linear, p0, h, TwoProd(h, h)};
  }

  // P''/P' at a zero y, from the equation.
  double SlopeRatio(DoubleDouble y) const {
    const double p = y.hi * (2.0 - y.hi);
    return -(2.0 * (a + 1.0) - (a + b + 2.0) * y.hi) / p;
  }
};

// p(y) P'(y)^2 at a zero y with the slope P' there, as mantissa
// 2^(2 exponent): the slope's binary exponent taken out exactly, so that
// ratios of slopes far apart carry no rounding of their size.
struct ZeroScale {
  DoubleDouble mantissa;
  int exponent;
};

ZeroScale ScaleAt(DoubleDouble y, DoubleDouble slope, int slope_exponent) {
  int e = 0;
  std::frexp(slope.hi, &e);
  const DoubleDouble m = MulPowerOfTwo(slope, std::ldexp(1.0, -e));
  return {Mul(Mul(y, Sub(Word(2.0), y)), Mul(m, m)), e + slope_exponent};
}

// The restart: its zero, its weight as fraction 2^exponent, and its scale.
struct Restart {
  RecurrenceZero zero;
  ZeroScale scale;
};

// The zero y* = y0 + d of the march's state z at y0, d = -P/P', with P'
// moved there by r P' d; its angle and its weight w* p(y*) P'(y*)^2 /
// (p(y_k) P'(y_k)^2).
EndValues MarchedNode(const Equation& eq, const Restart& r, const march::State& z, bool log_weight) {
  const DoubleDouble d = Div(Negate(z.y), z.dy);
  const DoubleDouble y = TwoSum(z.x, d.hi);
  const DoubleDouble slope = Add(z.dy, Mul(z.dy, eq.SlopeRatio(y) * d.hi));
  const ZeroScale here = ScaleAt(y, slope, z.exponent);
  const DoubleDouble mantissa = Div(Mul(r.zero.fraction, r.scale.mantissa), here.mantissa);
  const int exponent = r.zero.exponent + 2 * (r.scale.exponent - here.exponent);
  return {AngleOf(y), WeightOf(Nearest(mantissa), exponent, log_weight)};
}

}  // namespace

std::vector<EndValues> MarchedNodes(const RecurrenceSide& side, double a, double b, std::uint64_t first,
                                    std::uint64_t last, bool log_weight) {
  const auto n = static_cast<double>(side.n);
  const double big_n = n + 0.5 * (a + b + 1.0);
  const Equation eq{a, b, n, TwoSum(a, b), big_n * big_n};
  const std::uint64_t start = 1 + SegmentOf(first) * kMarchSegment;
  const RecurrenceZero zero = RecurrenceZeroOf(side, start);
  // The march's state at fl(y*) has P' = 1; at y* itself P' = 1 + r lo.
  const DoubleDouble start_slope{1.0 + eq.SlopeRatio(zero.y) * zero.y.lo, 0.0};
  const Restart restart{zero, ScaleAt(zero.y, start_slope, 0)};

  std::vector<EndValues> nodes;
  nodes.reserve(last - first + 1);
  if (first == start)
    nodes.push_back({AngleOf(zero.y), WeightOf(Nearest(zero.fraction), zero.exponent, log_weight)});
  const std::uint64_t count = last - start;
  if (count == 0) return nodes;
  const march::State from{zero.y.hi, {-zero.y.lo, 0.0}, {1.0, 0.0}, 0};
  const std::vector<march::State> zeros =
      march::MarchToZeros(eq, from, 1.0, 1.0, count, kStepsPerZero * count);
  for (std::uint64_t i = first > start ? first - start - 1 : 0; i < count; ++i) {
    nodes.push_back(MarchedNode(eq, restart, zeros[i], log_weight));
  }
  return nodes;
}

}  // namespace quorix::detail::jacobi
