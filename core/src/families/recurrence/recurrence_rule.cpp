// The recurrence engine (recurrence_rule.hpp): Sturm bisection, Newton's
// method and the Christoffel sums, in plain doubles.
#include "families/recurrence/recurrence_rule.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "families/recurrence/recurrence_coefficients.hpp"
#include "special/double_double.hpp"

namespace quorix::detail::recurrence {
namespace {

// The running values of the recurrence are rescaled by 2^-kRescaleBits
// whenever one exceeds 2^kRescaleBits: far outside the bulk of the nodes
// (Laguerre nodes in the thousands, Jacobi nodes near an end with a large
// parameter) q_j grows like e^x or faster, and would overflow long before
// q_n. Powers of two keep the rescaling exact.
constexpr int kRescaleBits = 300;
const double kRescaleLimit = std::ldexp(1.0, kRescaleBits);

// Newton's method takes at most this many steps; it needs five or so, and
// the bisection fallback halves the interval at least every other step.
constexpr int kMaxNewtonSteps = 200;

// q_n(x) and q_n'(x) times 2^-scale, and the Christoffel sum
// sum_{j<n} q_j(x)^2 times 2^(-2 scale).
struct Evaluation {
  double q;
  double derivative;
  double sum;
  int scale;
};

// The recurrence and its derivative,
//   b_{j+1} q_{j+1} = (x - a_j) q_j - b_j q_{j-1},
//   b_{j+1} q'_{j+1} = (x - a_j) q'_j + q_j - b_j q'_{j-1},
// each in that grouping, from q_0 = 1, q'_0 = 0.
Evaluation Evaluate(const Coefficients& c, double x) {
  double previous = 0.0;
  double current = 1.0;
  double previous_derivative = 0.0;
  double derivative = 0.0;
  double sum = 0.0;
  int scale = 0;
  for (std::uint64_t j = 0; j < c.n; ++j) {
    sum += current * current;
    const double shifted = x - c.diagonal[j];
    const double b = c.off_diagonal[j];
    const double next = (shifted * current - b * previous) * c.inverse_off_diagonal[j + 1];
    const double next_derivative =
        ((shifted * derivative + current) - b * previous_derivative) * c.inverse_off_diagonal[j + 1];
    previous = current;
    current = next;
    previous_derivative = derivative;
    derivative = next_derivative;
    if (std::fabs(current) > kRescaleLimit || std::fabs(derivative) > kRescaleLimit) {
      previous = std::ldexp(previous, -kRescaleBits);
      current = std::ldexp(current, -kRescaleBits);
      previous_derivative = std::ldexp(previous_derivative, -kRescaleBits);
      derivative = std::ldexp(derivative, -kRescaleBits);
      sum = std::ldexp(sum, -2 * kRescaleBits);
      scale += kRescaleBits;
    }
  }
  return {current, derivative, sum, scale};
}

// The number of eigenvalues of the matrix below x: the number of negative
// pivots d_j = (a_j - x) - beta_j / d_{j-1} (Sylvester's law of inertia).
// A pivot of 0 is replaced by -pivot_min, a perturbation of the matrix far
// below the rounding of its entries.
std::uint64_t CountBelow(const Coefficients& c, double x, double pivot_min) {
  std::uint64_t count = 0;
  double d = 1.0;
  for (std::uint64_t j = 0; j < c.n; ++j) {
    d = j == 0 ? c.diagonal[0] - x : (c.diagonal[j] - x) - c.off_squared[j] / d;
    if (std::fabs(d) < pivot_min) d = -pivot_min;
    if (d < 0.0) ++count;
  }
  return count;
}

// An interval holding every eigenvalue (Gershgorin's circles), widened by a
// little so that its ends are not eigenvalues.
struct Interval {
  double lo;
  double hi;
};

Interval SpectrumBounds(const Coefficients& c) {
  Interval bounds{c.diagonal[0], c.diagonal[0]};
  for (std::uint64_t j = 0; j < c.n; ++j) {
    const double radius = (j > 0 ? c.off_diagonal[j] : 0.0) + (j + 1 < c.n ? c.off_diagonal[j + 1] : 0.0);
    bounds.lo = std::min(bounds.lo, c.diagonal[j] - radius);
    bounds.hi = std::max(bounds.hi, c.diagonal[j] + radius);
  }
  const double margin = 4.0 * DBL_EPSILON * std::max(std::fabs(bounds.lo), std::fabs(bounds.hi)) + DBL_MIN;
  return {bounds.lo - margin, bounds.hi + margin};
}

double PivotMin(const Coefficients& c) {
  double largest = 1.0;
  for (std::uint64_t j = 1; j < c.n; ++j) largest = std::max(largest, c.off_squared[j]);
  return DBL_MIN * largest;
}

double Midpoint(const Interval& i) { return i.lo + 0.5 * (i.hi - i.lo); }

// Bisection on the Sturm count until the interval holds the eigenvalue of
// ascending index m alone (m eigenvalues below lo, m + 1 below hi), or
// cannot be halved any more.
Interval Isolate(const Coefficients& c, std::uint64_t m) {
  Interval i = SpectrumBounds(c);
  const double pivot_min = PivotMin(c);
  std::uint64_t below_lo = 0;
  std::uint64_t below_hi = c.n;
  while (below_lo != m || below_hi != m + 1) {
    const double mid = Midpoint(i);
    if (!(mid > i.lo && mid < i.hi)) break;
    const std::uint64_t below = CountBelow(c, mid, pivot_min);
    if (below <= m) {
      i.lo = mid;
      below_lo = below;
    } else {
      i.hi = mid;
      below_hi = below;
    }
  }
  return i;
}

// Whether a step of this size, at x, is below the rounding of x.
bool Converged(double step, double x) {
  return std::fabs(step) <= 2.0 * DBL_EPSILON * std::fabs(x) || step == 0.0;
}

// The zero of q_n in the isolating interval of node k, by Newton's method
// kept inside the interval: q_n has the sign (-1)^(k - 1) between the zero
// and hi, the opposite one between lo and the zero.
double Refine(const Coefficients& c, std::uint64_t k, Interval i) {
  const bool positive_above = (k - 1) % 2 == 0;
  double x = Midpoint(i);
  for (int step = 0; step < kMaxNewtonSteps; ++step) {
    const Evaluation e = Evaluate(c, x);
    if (e.q == 0.0) break;
    if ((e.q > 0.0) == positive_above) {
      i.hi = x;
    } else {
      i.lo = x;
    }
    double next = x - e.q / e.derivative;
    if (!(next > i.lo && next < i.hi)) next = Midpoint(i);
    const double change = next - x;
    x = next;
    if (Converged(change, x) || !(i.hi - i.lo > 2.0 * DBL_EPSILON * std::fabs(x))) break;
  }
  return x;
}

// The recurrence in double-double at x, with q'_j in doubles beside it,
// and the Christoffel sum S(x) = sum_{j<n} q_j(x)^2 in double-double with
// its derivative S'(x) = 2 sum_{j<n} q_j q'_j in doubles: the last Newton
// step d = -q_n / q'_n is then right to its last bits, and S at the node
// x + d is S(x) + S'(x) d (the next term, S'' d^2 / 2, lies far below the
// rounding for a step of a few ulp). Rescaled as Evaluate.
struct Polished {
  DoubleDouble x;
  DoubleDouble sum;
  int scale;
};

Polished Polish(const Coefficients& c, double x) {
  const double down = std::ldexp(1.0, -kRescaleBits);
  const double down_squared = std::ldexp(1.0, -2 * kRescaleBits);
  DoubleDouble previous{0.0, 0.0};
  DoubleDouble current{1.0, 0.0};
  double previous_derivative = 0.0;
  double derivative = 0.0;
  DoubleDouble sum{0.0, 0.0};
  double sum_derivative = 0.0;
  int scale = 0;
  for (std::uint64_t j = 0; j < c.n; ++j) {
    sum = Add(sum, Mul(current, current));
    sum_derivative += 2.0 * (current.hi * derivative);
    const DoubleDouble shifted = Sub(DoubleDouble{x, 0.0}, c.diagonal_dd[j]);
    const DoubleDouble next = Mul(Sub(Mul(shifted, current), Mul(c.off_diagonal_dd[j], previous)),
                                  c.inverse_off_diagonal_dd[j + 1]);
    const double next_derivative =
        ((shifted.hi * derivative + current.hi) - c.off_diagonal[j] * previous_derivative) *
        c.inverse_off_diagonal[j + 1];
    previous = current;
    current = next;
    previous_derivative = derivative;
    derivative = next_derivative;
    if (std::fabs(current.hi) > kRescaleLimit || std::fabs(derivative) > kRescaleLimit) {
      previous = MulPowerOfTwo(previous, down);
      current = MulPowerOfTwo(current, down);
      previous_derivative *= down;
      derivative *= down;
      sum = MulPowerOfTwo(sum, down_squared);
      sum_derivative *= down_squared;
      scale += kRescaleBits;
    }
  }
  const double step = current.hi == 0.0 ? 0.0 : -Nearest(current) / derivative;
  if (!std::isfinite(step)) return {{x, 0.0}, sum, scale};
  return {TwoSum(x, step), Add(sum, sum_derivative * step), scale};
}

}  // namespace

// The node polished from x, with the weight mass / S and its logarithm;
// the rescaling of the sum and the mass's binary exponent are applied
// once, at the end: the ratio mantissa / S is a normal double (S >= q_0^2
// = 1, S < 2^(2 kRescaleBits + 64)), and std::ldexp rounds it once into
// the double range (+infinity above, 0 below half the smallest subnormal).
RecurrenceNode NodeAt(const Coefficients& c, double x) {
  const Polished p = Polish(c, x);
  // ratio = fraction * 2^binary with fraction in [1/2, 1): its logarithm
  // is then small, and carries no rounding error of the size of log 2^binary.
  int binary = 0;
  const DoubleDouble ratio = Div(DoubleDouble{c.mass.mantissa, 0.0}, p.sum);
  const double fraction = std::frexp(Nearest(ratio), &binary);
  const int exponent = c.mass.exponent - 2 * p.scale + binary;
  const double e = static_cast<double>(exponent);
  return {p.x, std::ldexp(fraction, exponent), (e * kLn2High + std::log(fraction)) + e * kLn2Low,
          MulPowerOfTwo(ratio, std::ldexp(1.0, -binary)), exponent};
}

RecurrenceNode NodeOf(const Coefficients& c, std::uint64_t k) {
  if (c.symmetric) {
    // Node k and node n + 1 - k are x and -x; the centre of an odd rule is 0.
    const std::uint64_t mirror = c.n + 1 - k;
    if (k == mirror) return NodeAt(c, 0.0);
    if (k > mirror) {
      RecurrenceNode node = NodeOf(c, mirror);
      node.x = Negate(node.x);
      return node;
    }
  }
  const std::uint64_t m = c.n - k;
  return NodeAt(c, Refine(c, k, Isolate(c, m)));
}

std::uint64_t NodesBelowZero(const Coefficients& c) {
  if (c.symmetric) return c.n / 2;
  return CountBelow(c, 0.0, PivotMin(c));
}

}  // namespace quorix::detail::recurrence
