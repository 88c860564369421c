// Reference nodes and weights of Gauss–Legendre rules from FLINT/Arb.
//
// Two independent ways to the k-th zero of P_n, both certified:
//
// - Arb's own root finder, which encloses the zero and its weight in balls.
//   Near the ends of a high order its cost grows like n, so there:
//
// - Newton's method in the angle on the terminating hypergeometric series
//   about x = 1,
//     P_n(cos theta) = 2F1(-n, n + 1; 1; y),   y = sin^2(theta / 2),
//   whose terms behave like those of J0(2 (n + 1/2) sqrt(y)) and so converge
//   quickly for the first zeros whatever n is. The zero is certified by a
//   sign change of P_n across a tiny interval, and that interval lies inside
//   Bruns' bracket (k - 1/2) pi / (n + 1/2) < theta_k < k pi / (n + 1/2),
//   which holds only the k-th zero: so the zero found is the k-th.
//
// The series alternates with terms as large as about exp(j_{0,k}) for a
// zero j_{0,k} ~ pi k, so it loses some 4.5 k bits to cancellation, which
// the working precision adds on.
//
// Only the first half of a rule is computed: P_n(-x) = (-1)^n P_n(x), so
// node n + 1 - k is exactly -x_k, at angle pi - theta_k, with the same weight.
#include "reference.hpp"

#include <flint/arb.h>
#include <flint/arb_hypgeom.h>
#include <flint/arf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace quorix::reference {
namespace {

// An arb_t that clears itself.
class Ball {
 public:
  Ball() { arb_init(value_); }
  ~Ball() { arb_clear(value_); }
  Ball(const Ball&) = delete;
  Ball& operator=(const Ball&) = delete;
  operator arb_ptr() { return value_; }
  operator arb_srcptr() const { return value_; }

 private:
  arb_t value_;
};

// An arf_t (an arbitrary-precision float) that clears itself.
class Float {
 public:
  Float() { arf_init(value_); }
  ~Float() { arf_clear(value_); }
  Float(const Float&) = delete;
  Float& operator=(const Float&) = delete;
  operator arf_ptr() { return value_; }
  operator arf_srcptr() const { return value_; }

 private:
  arf_t value_;
};

// The three enclosures a node is rounded from.
struct NodeBalls {
  Ball theta;
  Ball weight;
  Ball x;
};

// Orders above this one take their first and last zeros from the series at
// x = 1 rather than from Arb's root finder, whose cost there grows like n
// (some 50 ms per zero at n = 10^6, against well under 1 ms elsewhere).
constexpr std::uint64_t kArbRootMaxOrderAtEnds = 20000;
constexpr std::uint64_t kSeriesAtOneMaxIndex = 64;

// Bits the remainder of a rounding must be known to, in units of an ulp.
constexpr slong kRemainderBits = 40;

// The binary exponent of Ulp(d).
int UlpExponent(double d) {
  constexpr int kSubnormalExponent =
      std::numeric_limits<double>::min_exponent - std::numeric_limits<double>::digits;  // -1074
  if (d == 0.0) return kSubnormalExponent;
  return std::max(std::ilogb(d) - (std::numeric_limits<double>::digits - 1), kSubnormalExponent);
}

// The correctly rounded double of the value enclosed in `ball`, if both ends
// of the ball round to the same double, and the remainder to kRemainderBits.
std::optional<RoundedReal> Round(arb_srcptr ball, slong prec) {
  Float lower;
  Float upper;
  arb_get_lbound_arf(lower, ball, prec);
  arb_get_ubound_arf(upper, ball, prec);
  const double nearest = arf_get_d(lower, ARF_RND_NEAR);
  if (arf_get_d(upper, ARF_RND_NEAR) != nearest) return std::nullopt;

  Ball remainder;
  arb_set_d(remainder, nearest);
  arb_sub(remainder, ball, remainder, prec);
  arb_mul_2exp_si(remainder, remainder, -UlpExponent(nearest));
  if (mag_cmp_2exp_si(arb_radref(static_cast<arb_ptr>(remainder)), -kRemainderBits) > 0) {
    return std::nullopt;
  }
  return RoundedReal{nearest, arf_get_d(arb_midref(static_cast<arb_ptr>(remainder)), ARF_RND_NEAR)};
}

void SetOrderPlusHalf(arb_ptr result, std::uint64_t n, slong prec) {
  arb_set_ui(result, n);
  Ball half;
  arb_set_d(half, 0.5);
  arb_add(result, result, half, prec);
}

// (k + offset) pi / (n + 1/2).
void AngleInUnitsOfSpacing(arb_ptr result, std::uint64_t n, std::uint64_t k, double offset, slong prec) {
  Ball scale;
  SetOrderPlusHalf(scale, n, prec);
  Ball pi;
  arb_const_pi(pi, prec);
  arb_div(scale, pi, scale, prec);
  Ball shift;
  arb_set_d(shift, offset);
  arb_set_ui(result, k);
  arb_add(result, result, shift, prec);
  arb_mul(result, result, scale, prec);
}

// P_n(cos theta) and its derivative in theta, from the series in
// y = sin^2(theta/2). Differentiating term by term,
//   d/dtheta 2F1(a, b; c; y) = (a b / c) 2F1(a + 1, b + 1; c + 1; y) dy/dtheta,
// with a b / c = -n (n + 1) and dy/dtheta = sin(theta) / 2.
void LegendreAtAngle(arb_ptr value, arb_ptr derivative, std::uint64_t n, arb_srcptr theta, slong prec) {
  Ball y;
  arb_mul_2exp_si(y, theta, -1);
  arb_sin(y, y, prec);
  arb_sqr(y, y, prec);

  Ball a;
  Ball b;
  Ball c;
  arb_set_ui(a, n);
  arb_neg(a, a);
  arb_set_ui(b, n);
  arb_add_ui(b, b, 1, prec);
  arb_one(c);
  arb_hypgeom_2f1(value, a, b, c, y, 0, prec);

  arb_add_ui(a, a, 1, prec);
  arb_add_ui(b, b, 1, prec);
  arb_set_ui(c, 2);
  arb_hypgeom_2f1(derivative, a, b, c, y, 0, prec);
  Ball sine;
  arb_sin(sine, theta, prec);
  Ball n_plus_1;
  arb_set_ui(n_plus_1, n);
  arb_add_ui(n_plus_1, n_plus_1, 1, prec);
  Ball n_times_n_plus_1;
  arb_set_ui(n_times_n_plus_1, n);
  arb_mul(n_times_n_plus_1, n_times_n_plus_1, n_plus_1, prec);
  arb_mul(derivative, derivative, sine, prec);
  arb_mul(derivative, derivative, n_times_n_plus_1, prec);
  arb_mul_2exp_si(derivative, derivative, -1);
  arb_neg(derivative, derivative);
}

bool HasStrictSign(arb_srcptr v, int sign) { return sign > 0 ? arb_is_positive(v) : arb_is_negative(v); }

// Newton's method from theta = (k - 1/4) pi / (n + 1/2) on the midpoints,
// then certification. False if `prec` does not suffice.
//
// The zero is pinned to a relative width of 2^-(prec + 5k). Evaluating the
// series on that interval widens its ball by the cancellation again, some
// 4.5 k bits, which leaves the weight known to about 2^-prec; the working
// precision covers both cancellations with a margin, so that the sign of
// P_n at the ends of the interval is decided.
bool SeriesAtOneNode(std::uint64_t n, std::uint64_t k, slong prec, NodeBalls& node) {
  // The method is meant for the first few dozen zeros; the bound on k only
  // keeps the precision finite for any other.
  const slong cancellation = 5 * static_cast<slong>(std::min<std::uint64_t>(k, 1000));
  const slong certified_bits = prec + cancellation;
  const slong working = certified_bits + cancellation + 64;
  constexpr int kMaxNewtonSteps = 100;

  Ball theta;
  AngleInUnitsOfSpacing(theta, n, k, -0.25, working);
  arb_get_mid_arb(theta, theta);
  Ball value;
  Ball derivative;
  Ball step;
  bool converged = false;
  for (int i = 0; i < kMaxNewtonSteps && !converged; ++i) {
    LegendreAtAngle(value, derivative, n, theta, working);
    arb_div(step, value, derivative, working);
    arb_sub(theta, theta, step, working);
    arb_get_mid_arb(theta, theta);
    arb_div(step, step, theta, working);
    converged = arf_cmpabs_2exp_si(arb_midref(static_cast<arb_ptr>(step)), -(certified_bits + 8)) < 0;
  }
  if (!converged) return false;

  // A sign change of P_n across [theta - eps, theta + eps] encloses a zero.
  Ball eps;
  arb_mul_2exp_si(eps, theta, -certified_bits);
  Ball left;
  Ball right;
  arb_sub(left, theta, eps, working);
  arb_add(right, theta, eps, working);
  Ball at_left;
  Ball at_right;
  LegendreAtAngle(at_left, derivative, n, left, working);
  LegendreAtAngle(at_right, derivative, n, right, working);
  const bool sign_change = (HasStrictSign(at_left, 1) && HasStrictSign(at_right, -1)) ||
                           (HasStrictSign(at_left, -1) && HasStrictSign(at_right, 1));
  if (!sign_change) return false;

  Ball bruns_lower;
  Ball bruns_upper;
  AngleInUnitsOfSpacing(bruns_lower, n, k, -0.5, working);
  AngleInUnitsOfSpacing(bruns_upper, n, k, 0.0, working);
  if (!arb_lt(bruns_lower, left) || !arb_lt(right, bruns_upper)) {
    throw std::logic_error("reference: Newton's method left the bracket of zero " + std::to_string(k) +
                           " of P_" + std::to_string(n));
  }

  arb_union(node.theta, left, right, working);
  // w = 2 / ((1 - x^2) P_n'(x)^2) = 2 / (dP_n(cos theta)/dtheta)^2.
  LegendreAtAngle(value, derivative, n, node.theta, working);
  arb_sqr(derivative, derivative, working);
  arb_set_ui(node.weight, 2);
  arb_div(node.weight, node.weight, derivative, working);
  arb_cos(node.x, node.theta, working);
  return true;
}

void ArbRootNode(std::uint64_t n, std::uint64_t k, slong prec, NodeBalls& node) {
  // Arb counts the zeros from 0, in decreasing x: its index k - 1 is node k.
  arb_hypgeom_legendre_p_ui_root(node.x, node.weight, n, k - 1, prec);
  arb_acos(node.theta, node.x, prec);
}

bool UsesSeriesAtOne(std::uint64_t n, std::uint64_t first_half_k, ReferenceMethod method) {
  switch (method) {
    case ReferenceMethod::kArbRoot:
      return false;
    case ReferenceMethod::kSeriesAtOne:
      return true;
    case ReferenceMethod::kAuto:
      break;
  }
  return n > kArbRootMaxOrderAtEnds && first_half_k <= kSeriesAtOneMaxIndex;
}

std::optional<ReferenceNode> TryExactNode(std::uint64_t n, std::uint64_t k, ReferenceMethod method,
                                          slong prec) {
  const bool mirrored = k > n - k + 1;
  const std::uint64_t first_half_k = mirrored ? n - k + 1 : k;
  NodeBalls node;
  if (UsesSeriesAtOne(n, first_half_k, method)) {
    if (!SeriesAtOneNode(n, first_half_k, prec, node)) return std::nullopt;
  } else {
    ArbRootNode(n, first_half_k, prec, node);
  }
  if (mirrored) {
    Ball pi;
    arb_const_pi(pi, prec);
    arb_sub(node.theta, pi, node.theta, prec);
    arb_neg(node.x, node.x);
  }
  const auto theta = Round(node.theta, prec);
  const auto weight = Round(node.weight, prec);
  const auto x = Round(node.x, prec);
  if (!theta || !weight || !x) return std::nullopt;
  return ReferenceNode{*theta, *weight, *x};
}

}  // namespace

ReferenceNode ExactNode(std::uint64_t n, std::uint64_t k, ReferenceMethod method) {
  if (k < 1 || k > n) {
    throw std::invalid_argument("reference: no node " + std::to_string(k) + " in order " + std::to_string(n));
  }
  for (slong prec = 256; prec <= 4096; prec *= 2) {
    if (const auto node = TryExactNode(n, k, method, prec)) return *node;
  }
  throw std::runtime_error("reference: node " + std::to_string(k) + " of order " + std::to_string(n) +
                           " not settled at 4096 bits");
}

double Ulp(double d) { return std::ldexp(1.0, UlpExponent(d)); }

double ErrorInUlps(double computed, const RoundedReal& exact) {
  // Near `nearest` the difference of two doubles is exact, and dividing by a
  // power of two is too: only the remainder carries a rounding, of 2^-53.
  return (computed - exact.nearest) / Ulp(exact.nearest) - exact.remainder_ulps;
}

}  // namespace quorix::reference
