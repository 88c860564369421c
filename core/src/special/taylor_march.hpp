// Library-internal: zeros of a solution of a linear second-order equation
// with polynomial coefficients, found one after another by marching along
// the equation with Taylor series in double-double.
//
// About a point x0 the solution is y = sum_j a_j s^j, s = x - x0, with a_0
// and a_1 the state carried and the others from the recurrence that the
// equation gives its coefficients (Glaser, Liu and Rokhlin, "A fast algorithm
// for the calculation of the roots of special functions", SIAM J. Sci.
// Comput. 29 (2007)). A step of signed length h uses b_j = a_j h^j, the
// series in tau = s/h on [0, 1]; the equation supplies the step length, short
// enough for the series to reach the last bit in a few dozen terms and for a
// step to hold at most one zero, and the rule b_{j+2} = F(j, b_j, b_{j+1}).
// Where the series changes sign the zero is found by Newton's method on it
// (in doubles, kept in a bracket, then one step in double-double), and the
// march goes on from that zero as rounded to a double, with the series'
// value and derivative there (the value not quite 0): the state is the
// solution's at a double, so the rounding of one zero does not move the next.
// Each step ends on a double that it reaches exactly (x0 + h - x0 == h).
//
// An equation may let the small tail of a step's series run in doubles
// (kDoubleTail > 0, and the rule's Rough(j), the parts of a term in
// doubles): once two consecutive terms are below kDoubleTail times the
// largest, the rest decrease (a step is a fraction of the radius of
// convergence and of the local wave or growth length) and each adds a
// rounding of 2^-53 of its own size, below the truncation where kDoubleTail
// times 2^-53 is below kTermTolerance. A march of a few dozen zeros can
// take that (Laguerre's edges); one of thousands, whose truncation is set
// far below the last bit against the drift, keeps every term in
// double-double (kDoubleTail = 0).
#ifndef QUORIX_TAYLOR_MARCH_HPP
#define QUORIX_TAYLOR_MARCH_HPP

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "special/double_double.hpp"

namespace quorix::detail::march {

constexpr int kMaxTerms = 96;
constexpr int kMaxZeroSteps = 80;  // bisection alone would take 53

// y and y' at x as y * 2^exponent, in double-double: a march of a few
// hundred steps in doubles loses some 5 bits of the derivative, which the
// weights of a Gauss rule carry squared.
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

// The three-term rule of a step's coefficients, from the equation:
// b_{j+2} = -(first b_{j+1} + second b_j) / divisor, each part of j.
struct TermParts {
  DoubleDouble first;
  DoubleDouble second;
  DoubleDouble divisor;
};

// The parts of a term in doubles, for the tail (Equation::kDoubleTail).
struct RoughParts {
  double first;
  double second;
  double divisor;
};

// The series of one step from s: the terms until two in a row are below
// Equation::kTermTolerance times the largest (at most Equation::kMaxTerms).
// rule(j) gives the parts of b_{j+2}, and rule.Rough(j) those in doubles
// where the equation has a tail in doubles.
template <class Equation, class Rule>
Series SeriesOfStep(const State& s, double h, const Rule& rule) {
  constexpr int kLast = Equation::kMaxTerms;
  Series c{};
  c.b[0] = s.y;
  c.b[1] = Mul(s.dy, h);
  c.precise = kLast;
  double largest = std::max(std::fabs(c.b[0].hi), std::fabs(c.b[1].hi));
  int j = 0;
  for (; j + 2 < kLast; ++j) {
    DoubleDouble next{0.0, 0.0};
    if constexpr (Equation::kDoubleTail > 0.0) {
      if (j + 2 >= c.precise) {
        const RoughParts t = rule.Rough(j);
        next = {-(t.first * c.b[j + 1].hi + t.second * c.b[j].hi) / t.divisor, 0.0};
      }
    }
    if (j + 2 < c.precise) {
      const TermParts t = rule(j);
      next = Negate(Div(Add(Mul(t.first, c.b[j + 1]), Mul(t.second, c.b[j])), t.divisor));
    }
    c.b[j + 2] = next;
    largest = std::max(largest, std::fabs(next.hi));
    const double last_two = std::fabs(c.b[j + 1].hi) + std::fabs(next.hi);
    if (j >= 4 && last_two <= Equation::kTermTolerance * largest) break;
    if constexpr (Equation::kDoubleTail > 0.0) {
      if (c.precise == kLast && j >= 1 && last_two <= Equation::kDoubleTail * largest) c.precise = j + 3;
    }
  }
  c.terms = j + 3 < kLast ? j + 3 : kLast;
  c.precise = std::min(c.precise, c.terms);
  return c;
}

// The series and its tau-derivative at tau, in doubles (the zero's Newton
// steps) and in double-double (the state carried on).
struct Value {
  double f;
  double df;
};

inline Value Evaluate(const Series& c, double tau) {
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

// Horner's rule over the tail in doubles, at tau rounded to a double (its
// terms are below kDoubleTail of the largest), then on in double-double; at
// the step's end, tau = 1, the products are exact, and the double-double
// part is two running sums (the same doubles).
inline PreciseValue EvaluatePrecisely(const Series& c, DoubleDouble tau) {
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

// The zero in (0, 1] of a step whose series has sign `ahead` just after 0
// and the other at 1: Newton's method kept in a bracket by bisection.
inline double ZeroOfStep(const Series& c, double ahead, double x, double h) {
  double lo = 0.0;
  double hi = 1.0;
  double tau = 1.0;
  Value v = Evaluate(c, 1.0);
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

// Keeps y and y' within 2^+-400 by exact powers of two, counted in exponent.
inline void Rescale(State& s) {
  const double size = std::max(std::fabs(s.y.hi), std::fabs(s.dy.hi));
  if (size == 0.0 || (size < 0x1p400 && size > 0x1p-400)) return;
  int e = 0;
  std::frexp(size, &e);
  const double scale = std::ldexp(1.0, -e);
  s.y = MulPowerOfTwo(s.y, scale);
  s.dy = MulPowerOfTwo(s.dy, scale);
  s.exponent += e;
}

// Marches from s (y with sign `ahead` just beyond s.x in the direction
// `direction` = +-1) until `count` zeros are found, and returns the state at
// each (the double nearest the zero, y there not quite 0). The equation has
// StepLength(x), the length of the next step from x, and Rule(s, h), the
// coefficient rule of SeriesOfStep for the step of length h from s, and
// kTermTolerance and kMaxTerms (at most march::kMaxTerms), where its series
// stop, and kDoubleTail.
template <class Equation>
std::vector<State> MarchToZeros(const Equation& eq, State s, double direction, double ahead,
                                std::uint64_t count, std::uint64_t max_steps) {
  std::vector<State> zeros;
  zeros.reserve(count);
  for (std::uint64_t step = 0; zeros.size() < count; ++step) {
    if (step == max_steps)
      throw std::runtime_error("quorix: the march along the equation found too few zeros");
    const double end = s.x + direction * eq.StepLength(s.x);
    const double h = end - s.x;
    const Series c = SeriesOfStep<Equation>(s, h, eq.Rule(s, h));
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
    zeros.push_back(s);
    ahead = -ahead;
    Rescale(s);
  }
  return zeros;
}

}  // namespace quorix::detail::march

#endif  // QUORIX_TAYLOR_MARCH_HPP
