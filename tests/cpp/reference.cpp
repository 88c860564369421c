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
#include <flint/fmpz.h>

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
constexpr slong kDoubleDoubleRemainderBits = 60;

// The binary exponent of Ulp(d).
int UlpExponent(double d) {
  constexpr int kSubnormalExponent =
      std::numeric_limits<double>::min_exponent - std::numeric_limits<double>::digits;  // -1074
  if (d == 0.0) return kSubnormalExponent;
  return std::max(std::ilogb(d) - (std::numeric_limits<double>::digits - 1), kSubnormalExponent);
}

// The correctly rounded double of the value enclosed in `ball`, if both ends
// of the ball round to the same double, and the remainder to kRemainderBits.
std::optional<RoundedReal> Round(arb_srcptr ball, slong prec, slong remainder_bits = kRemainderBits) {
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
  if (mag_cmp_2exp_si(arb_radref(static_cast<arb_ptr>(remainder)), -remainder_bits) > 0) {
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

// Newton's method on the midpoints: x -= step, with step_of(step, x) the
// Newton step at x, until |step / x| < 2^-bits; false if max_steps do not
// get there.
template <class StepOf>
bool NewtonOnMidpoints(arb_ptr x, slong bits, slong prec, int max_steps, StepOf step_of) {
  Ball step;
  for (int i = 0; i < max_steps; ++i) {
    step_of(step, x);
    arb_sub(x, x, step, prec);
    arb_get_mid_arb(x, x);
    arb_div(step, step, x, prec);
    if (arf_cmpabs_2exp_si(arb_midref(static_cast<arb_ptr>(step)), -bits) < 0) return true;
  }
  return false;
}

// Sets [left, right] = [x - x 2^-bits, x + x 2^-bits] and tells whether
// f(value, at) changes sign across it, which then encloses a zero.
template <class F>
bool SignChangeAround(arb_ptr left, arb_ptr right, arb_srcptr x, slong bits, slong prec, F f) {
  Ball eps;
  arb_mul_2exp_si(eps, x, -bits);
  arb_sub(left, x, eps, prec);
  arb_add(right, x, eps, prec);
  Ball at_left;
  Ball at_right;
  f(at_left, left);
  f(at_right, right);
  return (HasStrictSign(at_left, 1) && HasStrictSign(at_right, -1)) ||
         (HasStrictSign(at_left, -1) && HasStrictSign(at_right, 1));
}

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
  const auto legendre_step = [&](arb_ptr step, arb_srcptr at) {
    LegendreAtAngle(value, derivative, n, at, working);
    arb_div(step, value, derivative, working);
  };
  if (!NewtonOnMidpoints(theta, certified_bits + 8, working, kMaxNewtonSteps, legendre_step)) return false;

  // A sign change of P_n across [theta - eps, theta + eps] encloses a zero.
  Ball left;
  Ball right;
  const auto legendre = [&](arb_ptr at, arb_srcptr angle) {
    LegendreAtAngle(at, derivative, n, angle, working);
  };
  if (!SignChangeAround(left, right, theta, certified_bits, working, legendre)) return false;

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

// The balls of node first_half_k <= (n + 1) / 2, false if `prec` does not suffice.
bool FirstHalfBalls(std::uint64_t n, std::uint64_t first_half_k, ReferenceMethod method, slong prec,
                    NodeBalls& node) {
  if (UsesSeriesAtOne(n, first_half_k, method)) return SeriesAtOneNode(n, first_half_k, prec, node);
  ArbRootNode(n, first_half_k, prec, node);
  return true;
}

// The node's balls mirrored in place: pi - theta, -x, the same weight.
void Mirror(NodeBalls& node, slong prec) {
  Ball pi;
  arb_const_pi(pi, prec);
  arb_sub(node.theta, pi, node.theta, prec);
  arb_neg(node.x, node.x);
}

std::optional<ReferenceNode> RoundNode(const NodeBalls& node, slong prec) {
  const auto theta = Round(node.theta, prec);
  const auto weight = Round(node.weight, prec);
  const auto x = Round(node.x, prec);
  if (!theta || !weight || !x) return std::nullopt;
  return ReferenceNode{*theta, *weight, *x};
}

std::optional<ReferenceNode> TryExactNode(std::uint64_t n, std::uint64_t k, ReferenceMethod method,
                                          slong prec) {
  const bool mirrored = k > n - k + 1;
  const std::uint64_t first_half_k = mirrored ? n - k + 1 : k;
  NodeBalls node;
  if (!FirstHalfBalls(n, first_half_k, method, prec, node)) return std::nullopt;
  if (mirrored) Mirror(node, prec);
  return RoundNode(node, prec);
}

std::optional<ReferencePair> TryExactPair(std::uint64_t n, std::uint64_t p, slong prec) {
  NodeBalls node;
  if (!FirstHalfBalls(n, p, ReferenceMethod::kAuto, prec, node)) return std::nullopt;
  const auto rounded = RoundNode(node, prec);
  if (!rounded) return std::nullopt;
  if (2 * p - 1 == n) return ReferencePair{*rounded, *rounded};
  Mirror(node, prec);
  const auto mirror = RoundNode(node, prec);
  if (!mirror) return std::nullopt;
  return ReferencePair{*rounded, *mirror};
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

// ---------------------------------------------------------------------------
// Gauss–Lobatto and Gauss–Radau nodes.
//
// Each node is a zero, in the angle phi from the end it is measured from,
// of a function of Legendre polynomials of the angle:
//
// - Lobatto node k (2 <= k, from the nearer end): a zero of
//   dP_{n-1}(cos phi)/dphi, which by the Legendre equation has the
//   derivative -cot(phi) dP/dphi - (n - 1) n P;
// - Radau free node k from +1: a zero of P_{n-1}(cos phi) + P_n(cos phi);
// - Radau free node from -1, x = -cos(phi): P_{n-1}(-y) + P_n(-y) =
//   (-1)^(n-1) (P_{n-1}(y) - P_n(y)), a zero of P_{n-1}(cos phi) - P_n(cos phi).
//
// Newton's method in phi on ball midpoints finds the zero; a sign change
// across a tiny interval encloses it, and that interval must lie between
// two consecutive zeros of a Legendre polynomial, which hold exactly one
// zero of the function: the interior Lobatto nodes interlace with the zeros
// of P_{n-1} (Rolle's theorem, and the count), the free Radau nodes with
// those of P_n (P_{n-1} + P_n takes the sign of P_{n-1} at the zeros of
// P_n, which alternates). So the zero found is the node asked for. The
// brackets come from ExactNode, as its doubles and their remainders, which
// know those zeros to 2^-40 ulp: near the middle of orders close to 2^53
// the nodes lie less than two ulps apart.
namespace {

struct EndRuleZero {
  std::uint64_t legendre_order;  // the Legendre zeros that bracket it
  std::uint64_t lower_zero;      // bracket: zeros lower_zero, lower_zero + 1 (0: phi = 0)
  int kind;                      // 0: Lobatto, +1: P_{n-1} + P_n, -1: P_{n-1} - P_n
  // Near the ends of high orders P_m comes from the series at x = 1, as for
  // the Gauss nodes; it loses some 4.5 bits per zero from the end, which
  // the working precision adds on.
  bool series_at_one;
  slong extra_bits;
};

EndRuleZero MakeEndRuleZero(std::uint64_t legendre_order, std::uint64_t lower_zero, int kind) {
  const bool series = legendre_order > kArbRootMaxOrderAtEnds && lower_zero < kSeriesAtOneMaxIndex;
  return {legendre_order, lower_zero, kind, series, series ? 5 * static_cast<slong>(lower_zero + 1) : 0};
}

// P_m(cos phi) and its derivative in phi. (The products of orders below are
// formed in ball arithmetic: n (n - 1) overflows 64 bits beyond 2^32.)
void LegendreOfAngle(arb_ptr value, arb_ptr slope, std::uint64_t m, arb_srcptr phi, slong prec,
                     bool series_at_one) {
  if (series_at_one) {
    LegendreAtAngle(value, slope, m, phi, prec);
    return;
  }
  Ball x;
  arb_cos(x, phi, prec);
  arb_hypgeom_legendre_p_ui(value, slope, m, x, prec);
  Ball sine;
  arb_sin(sine, phi, prec);
  arb_mul(slope, slope, sine, prec);
  arb_neg(slope, slope);
}

// The function whose zero is the node, and its derivative in phi.
void EndRuleFunction(const EndRuleZero& zero, std::uint64_t n, arb_srcptr phi, slong prec, arb_ptr f,
                     arb_ptr df) {
  Ball p;
  Ball dp;
  LegendreOfAngle(p, dp, n - 1, phi, prec, zero.series_at_one);
  if (zero.kind == 0) {
    // f = dP/dphi, f' = -cot(phi) f - (n - 1) n P.
    arb_set(f, dp);
    Ball cot;
    arb_cot(cot, phi, prec);
    arb_mul(df, cot, dp, prec);
    arb_neg(df, df);
    Ball m_m1;
    arb_set_ui(m_m1, n - 1);
    arb_mul_ui(m_m1, m_m1, n, prec);
    arb_mul(m_m1, m_m1, p, prec);
    arb_sub(df, df, m_m1, prec);
    return;
  }
  Ball q;
  Ball dq;
  LegendreOfAngle(q, dq, n, phi, prec, zero.series_at_one);
  if (zero.kind > 0) {
    arb_add(f, p, q, prec);
    arb_add(df, dp, dq, prec);
  } else {
    arb_sub(f, p, q, prec);
    arb_sub(df, dp, dq, prec);
  }
}

// (e + offset) pi / (n + shift), the first guess of Newton's method.
void StartAngle(arb_ptr result, std::uint64_t e, double offset, std::uint64_t n, double shift, slong prec) {
  Ball denominator;
  Ball term;
  arb_set_ui(denominator, n);
  arb_set_d(term, shift);
  arb_add(denominator, denominator, term, prec);
  arb_set_ui(result, e);
  arb_set_d(term, offset);
  arb_add(result, result, term, prec);
  arb_const_pi(term, prec);
  arb_mul(result, result, term, prec);
  arb_div(result, result, denominator, prec);
}

// nearest + remainder_ulps * Ulp(nearest), the value a RoundedReal stands for.
void SetFromRounded(arb_ptr result, const RoundedReal& value, slong prec) {
  Ball remainder;
  arb_set_d(remainder, value.remainder_ulps);
  arb_mul_2exp_si(remainder, remainder, UlpExponent(value.nearest));
  arb_set_d(result, value.nearest);
  arb_add(result, result, remainder, prec);
}

bool IsStrictlySigned(arb_srcptr v) { return arb_is_positive(v) || arb_is_negative(v); }

bool OppositeSigns(arb_srcptr a, arb_srcptr b) {
  return (arb_is_positive(a) && arb_is_negative(b)) || (arb_is_negative(a) && arb_is_positive(b));
}

// The node's angle from its end, enclosed, from the double start; false if
// `prec` does not suffice.
bool EndRuleAngle(const EndRuleZero& zero, std::uint64_t n, arb_srcptr start, slong prec, arb_ptr phi) {
  // P_{n-1} +- P_n near the ends is some 1/n of either term: the working
  // precision covers that cancellation too, twice over.
  slong order_bits = 0;
  for (std::uint64_t m = n; m != 0; m >>= 1) ++order_bits;
  const slong working = prec + 64 + 2 * (zero.extra_bits + order_bits);
  constexpr int kMaxNewtonSteps = 100;
  arb_set(phi, start);
  arb_get_mid_arb(phi, phi);
  Ball f;
  Ball df;
  const auto end_rule_step = [&](arb_ptr step, arb_srcptr at) {
    EndRuleFunction(zero, n, at, working, f, df);
    arb_div(step, f, df, working);
  };
  if (!NewtonOnMidpoints(phi, prec + 8, working, kMaxNewtonSteps, end_rule_step)) return false;
  Ball eps;
  arb_mul_2exp_si(eps, phi, -prec);
  Ball left;
  Ball right;
  arb_sub(left, phi, eps, working);
  arb_add(right, phi, eps, working);
  Ball at_left;
  Ball at_right;
  EndRuleFunction(zero, n, left, working, at_left, df);
  EndRuleFunction(zero, n, right, working, at_right, df);
  if (!IsStrictlySigned(at_left) || !IsStrictlySigned(at_right)) return false;
  if (!OppositeSigns(at_left, at_right)) {
    throw std::logic_error("reference: no sign change at the end-rule node of order " + std::to_string(n));
  }
  // The bracket from the rounded zeros and their remainders, which know them
  // to 2^-40 ulp: near the middle of orders close to 2^53, and at the first
  // Radau node, the node lies closer to a Legendre zero than an ulp.
  Ball bound;
  bool above = arb_is_positive(left);
  if (zero.lower_zero != 0) {
    SetFromRounded(bound, ExactNode(zero.legendre_order, zero.lower_zero).theta, working);
    above = arb_lt(bound, left) != 0;
  }
  SetFromRounded(bound, ExactNode(zero.legendre_order, zero.lower_zero + 1).theta, working);
  if (!above || !arb_lt(right, bound)) {
    throw std::logic_error("reference: Newton's method left the bracket of an end-rule node of order " +
                           std::to_string(n));
  }
  arb_union(phi, left, right, working);
  return true;
}

std::optional<EndRuleNode> TryEndRuleNode(EndRule rule, std::uint64_t n, std::uint64_t k, slong prec) {
  Ball phi;
  Ball weight;
  bool from_minus_one = false;
  if (rule == EndRule::kLobatto) {
    from_minus_one = 2 * k - 1 > n;
    const std::uint64_t e = from_minus_one ? n + 1 - k : k;
    if (e == 1) {
      arb_zero(phi);
      arb_set_ui(weight, 2);
      arb_div_ui(weight, weight, n, prec);
      arb_div_ui(weight, weight, n - 1, prec);
    } else {
      const EndRuleZero zero = MakeEndRuleZero(n - 1, e - 1, 0);
      // Start: the interior node k - 1 of P_{n-2}^(1,1) lies near
      // (e - 3/4) pi / (n - 1/2). Formed in balls: near the middle of
      // orders close to 2^53 the nodes lie less than two ulps apart.
      Ball start;
      StartAngle(start, e, -0.75, n, -0.5, prec);
      if (!EndRuleAngle(zero, n, start, prec, phi)) return std::nullopt;
      Ball p;
      Ball dp;
      LegendreOfAngle(p, dp, n - 1, phi, prec + zero.extra_bits, zero.series_at_one);
      arb_sqr(p, p, prec);
      arb_mul_ui(p, p, n, prec);
      arb_mul_ui(p, p, n - 1, prec);
      arb_set_ui(weight, 2);
      arb_div(weight, weight, p, prec);
    }
  } else {
    from_minus_one = 2 * k > n;
    if (k == n) {
      arb_zero(phi);
      arb_set_ui(weight, 2);
      arb_div_ui(weight, weight, n, prec);
      arb_div_ui(weight, weight, n, prec);
    } else {
      const std::uint64_t e = from_minus_one ? n - k : k;
      const EndRuleZero zero = MakeEndRuleZero(n, e, from_minus_one ? -1 : 1);
      Ball start;
      StartAngle(start, e, from_minus_one ? 0.25 : -0.25, n, 0.0, prec);
      if (!EndRuleAngle(zero, n, start, prec, phi)) return std::nullopt;
      // w = (1 - x)/(n^2 P_{n-1}(x)^2), 1 - x = 2 sin^2(phi/2) from +1 and
      // 2 cos^2(phi/2) from -1.
      Ball half;
      arb_mul_2exp_si(half, phi, -1);
      if (from_minus_one) {
        arb_cos(half, half, prec);
      } else {
        arb_sin(half, half, prec);
      }
      arb_sqr(half, half, prec);
      arb_mul_2exp_si(half, half, 1);
      Ball p;
      Ball dp;
      LegendreOfAngle(p, dp, n - 1, phi, prec + zero.extra_bits, zero.series_at_one);
      arb_sqr(p, p, prec);
      arb_mul_ui(p, p, n, prec);
      arb_mul_ui(p, p, n, prec);
      arb_div(weight, half, p, prec);
    }
  }
  Ball theta;
  if (from_minus_one) {
    arb_const_pi(theta, prec);
    arb_sub(theta, theta, phi, prec);
  } else {
    arb_set(theta, phi);
  }
  const auto rounded_theta = Round(theta, prec);
  const auto rounded_phi =
      arb_is_zero(phi) ? std::optional<RoundedReal>(RoundedReal{0.0, 0.0}) : Round(phi, prec);
  const auto rounded_weight = Round(weight, prec);
  if (!rounded_theta || !rounded_phi || !rounded_weight) return std::nullopt;
  return EndRuleNode{*rounded_theta, *rounded_phi, *rounded_weight};
}

// ---------------------------------------------------------------------------
// Zeros of J_nu.

// The grid step of the count of sign changes: below the smallest spacing of
// consecutive zeros of J_nu for nu > -1 (above 2.7; it tends to pi).
constexpr double kBesselScanStep = 1.0;
constexpr double kBesselScanLength = 700.0;
constexpr int kBisections = 30;

// J_{nu + shift}(x), the order nu + shift formed in Arb without rounding.
// It must not be formed in double: for 1 < nu < 2, nu + 1 lies in the next
// binade, whose ulp is twice nu's, so nu + 1.0 drops nu's last bit when it
// is set (as at nu = 1.45 or 1.9999), and J_{nu+1}^2 at the zero then
// belongs to an order 2^-52 away. That moved v = 1/(j J_{nu+1}^2) at the
// first zeros by 1 to 2 ulp (against mpmath at 60 digits); orders in
// (-1/2, 1) lose bits to the same rounding (0.8 ulp of v at nu = 0.9).
void BesselJ(arb_ptr value, double nu, arb_srcptr x, slong prec, ulong shift = 0) {
  Ball order;
  arb_set_d(order, nu);
  arb_add_ui(order, order, shift, ARF_PREC_EXACT);
  arb_hypgeom_bessel_j(value, order, x, prec);
}

// Arb sums the power series of J_nu where x is not large, whose terms grow
// to about e^x: bits to add on for that cancellation.
slong CancellationBits(double x) { return 2 * static_cast<slong>(std::fmin(x, 3000.0)); }

// The sign of J_nu at x; throws if the ball does not decide it.
int BesselSign(double nu, double x) {
  const slong prec = 128 + CancellationBits(x);
  Ball at;
  arb_set_d(at, x);
  Ball value;
  BesselJ(value, nu, at, prec);
  if (arb_is_positive(value)) return 1;
  if (arb_is_negative(value)) return -1;
  throw std::runtime_error("reference: the sign of J_nu is not decided");
}

// beta = (k + nu/2 - 1/4) pi, roughly: for the choice of the start.
double McMahonBeta(double nu, std::uint64_t k) {
  return (static_cast<double>(k) + 0.5 * nu - 0.25) * 3.141592653589793;
}

// The leading term of Olver's uniform expansion (DLMF 10.21.43), nu sec b
// with tan b - b = (2/3) |a_k|^(3/2) / nu and a_k the k-th zero of Ai (from
// Arb), b found by bisection on the increasing tan b - b over (0, pi/2).
// Within O(1/nu) of j_{nu,k} for every k, while McMahon's series needs
// beta large beside nu: the start beyond the grid where beta < 6 nu.
constexpr double kOlverBelowBeta = 6.0;
double OlverLeadingTerm(double nu, std::uint64_t k) {
  Ball airy_zero;
  fmpz_t index;
  fmpz_init_set_ui(index, k);
  arb_hypgeom_airy_zero(airy_zero, nullptr, nullptr, nullptr, index, 128);
  fmpz_clear(index);
  const double magnitude = -arf_get_d(arb_midref(static_cast<arb_ptr>(airy_zero)), ARF_RND_NEAR);
  const double l = (2.0 / 3.0) * magnitude * std::sqrt(magnitude) / nu;
  double low = 0.0;
  double high = 1.5707963267948966;
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (low + high);
    (std::tan(mid) - mid < l ? low : high) = mid;
  }
  return nu / std::cos(0.5 * (low + high));
}

// A start near j_{nu,k} whose index is certified as the header says: the
// k-th sign change on the grid, narrowed by bisection; beyond the grid,
// McMahon's first four terms, within 0.3 of the zero where used.
void CertifiedBesselStart(arb_ptr start, double nu, std::uint64_t k, slong prec) {
  const double low_end = nu > 0.0 ? nu : 1e-9;
  int sign = BesselSign(nu, low_end);  // positive: J_nu > 0 below its first zero
  std::uint64_t count = 0;
  for (double x = low_end + kBesselScanStep; x <= low_end + kBesselScanLength; x += kBesselScanStep) {
    const int next = BesselSign(nu, x);
    if (next != sign && ++count == k) {
      double low = x - kBesselScanStep;
      double high = x;
      for (int i = 0; i < kBisections; ++i) {
        const double mid = 0.5 * (low + high);
        (BesselSign(nu, mid) == sign ? low : high) = mid;
      }
      arb_set_d(start, 0.5 * (low + high));
      return;
    }
    sign = next;
  }
  if (nu >= 1.0 && McMahonBeta(nu, k) < kOlverBelowBeta * nu) {
    arb_set_d(start, OlverLeadingTerm(nu, k));
    return;
  }
  // The first four terms of McMahon's expansion as DLMF 10.21.19 prints them,
  // beta - (mu - 1)/(8 beta) - 4 (mu - 1)(7 mu - 31)/(3 (8 beta)^3)
  //   - 32 (mu - 1)(83 mu^2 - 982 mu + 3779)/(15 (8 beta)^5), mu = 4 nu^2,
  // beta = (k + nu/2 - 1/4) pi, in Arb: k may be near 2^52.
  Ball beta;
  Ball term;
  arb_set_ui(beta, k);
  arb_set_d(term, 0.5 * nu - 0.25);
  arb_add(beta, beta, term, prec);
  arb_const_pi(term, prec);
  arb_mul(beta, beta, term, prec);
  const double mu = 4.0 * nu * nu;
  const double numerators[3] = {mu - 1.0, 4.0 * (mu - 1.0) * (7.0 * mu - 31.0) / 3.0,
                                32.0 * (mu - 1.0) * ((83.0 * mu - 982.0) * mu + 3779.0) / 15.0};
  Ball eight_beta;
  arb_mul_2exp_si(eight_beta, beta, 3);
  Ball power;
  arb_set(power, eight_beta);
  Ball square;
  arb_sqr(square, eight_beta, prec);
  arb_set(start, beta);
  for (const double numerator : numerators) {
    arb_set_d(term, numerator);
    arb_div(term, term, power, prec);
    arb_sub(start, start, term, prec);
    arb_mul(power, power, square, prec);
  }
  arb_get_mid_arb(start, start);
}

// J_nu(x) and J_{nu+1}(x).
void BesselPair(arb_ptr value, arb_ptr next, double nu, arb_srcptr x, slong prec) {
  BesselJ(value, nu, x, prec);
  BesselJ(next, nu, x, prec, 1);
}

std::optional<BesselZeroReference> TryBesselZero(double nu, std::uint64_t k, slong prec) {
  constexpr int kMaxNewtonSteps = 200;
  Ball start;
  CertifiedBesselStart(start, nu, k, prec + 64);
  const slong working =
      prec + 64 + CancellationBits(arf_get_d(arb_midref(static_cast<arb_ptr>(start)), ARF_RND_NEAR));
  Ball x;
  arb_set(x, start);
  Ball value;
  Ball next;
  Ball derivative;
  const auto bessel_step = [&](arb_ptr step, arb_srcptr at) {
    BesselPair(value, next, nu, at, working);
    // J_nu' = (nu / x) J_nu - J_{nu+1} (DLMF 10.6.2).
    arb_set_d(derivative, nu);
    arb_div(derivative, derivative, at, working);
    arb_mul(derivative, derivative, value, working);
    arb_sub(derivative, derivative, next, working);
    arb_div(step, value, derivative, working);
  };
  if (!NewtonOnMidpoints(x, prec + 8, working, kMaxNewtonSteps, bessel_step)) return std::nullopt;
  Ball left;
  Ball right;
  const auto bessel = [&](arb_ptr at, arb_srcptr point) { BesselJ(at, nu, point, working); };
  if (!SignChangeAround(left, right, x, prec, working, bessel)) return std::nullopt;
  Ball zero;
  arb_union(zero, left, right, working);
  arb_sub(start, zero, start, working);
  if (arf_cmpabs_2exp_si(arb_midref(static_cast<arb_ptr>(start)), 0) > 0) {
    throw std::logic_error("reference: Newton's method left the zero of index " + std::to_string(k));
  }
  BesselJ(next, nu, zero, working, 1);
  arb_sqr(next, next, working);
  arb_mul(value, zero, next, working);
  arb_inv(value, value, working);
  // The zero to 2^-60 of its ulp, so that double-double zeros can be
  // measured to about 2^-110 relative.
  const auto rounded_zero = Round(zero, prec, kDoubleDoubleRemainderBits);
  const auto rounded_square = Round(next, prec);
  const auto rounded_inverse = Round(value, prec);
  if (!rounded_zero || !rounded_square || !rounded_inverse) return std::nullopt;
  return BesselZeroReference{*rounded_zero, *rounded_square, *rounded_inverse};
}

}  // namespace

EndRuleNode ExactEndRuleNode(EndRule rule, std::uint64_t n, std::uint64_t k) {
  if (k < 1 || k > n || (rule == EndRule::kLobatto && n < 2)) {
    throw std::invalid_argument("reference: no node " + std::to_string(k) + " in the end rule of order " +
                                std::to_string(n));
  }
  for (slong prec = 256; prec <= 4096; prec *= 2) {
    if (const auto node = TryEndRuleNode(rule, n, k, prec)) return *node;
  }
  throw std::runtime_error("reference: end-rule node " + std::to_string(k) + " of order " +
                           std::to_string(n) + " not settled at 4096 bits");
}

ReferencePair ExactPair(std::uint64_t n, std::uint64_t p) {
  if (p < 1 || 2 * p - 1 > n) {
    throw std::invalid_argument("reference: no first-half node " + std::to_string(p) + " in order " +
                                std::to_string(n));
  }
  for (slong prec = 256; prec <= 4096; prec *= 2) {
    if (const auto pair = TryExactPair(n, p, prec)) return *pair;
  }
  throw std::runtime_error("reference: pair " + std::to_string(p) + " of order " + std::to_string(n) +
                           " not settled at 4096 bits");
}

namespace {

struct ChebyshevAngle {
  std::uint64_t num;
  std::uint64_t den;
};

ChebyshevAngle ChebyshevAngleOf(Family family, std::uint64_t n, std::uint64_t k) {
  switch (family) {
    case Family::kChebyshevFirst:
      return {2 * k - 1, 2 * n};
    case Family::kChebyshevSecond:
      return {k, n + 1};
    case Family::kChebyshevThird:
      return {2 * k - 1, 2 * n + 1};
    case Family::kChebyshevFourth:
      return {2 * k, 2 * n + 1};
    default:
      throw std::invalid_argument("reference: not a Chebyshev family");
  }
}

std::optional<ReferenceNode> TryChebyshevNode(Family family, std::uint64_t n, std::uint64_t k, slong prec) {
  const ChebyshevAngle angle = ChebyshevAngleOf(family, n, k);
  Ball pi, theta, x, weight, factor, s, c;
  arb_const_pi(pi, prec);
  arb_mul_ui(theta, pi, angle.num, prec);
  arb_div_ui(theta, theta, angle.den, prec);
  arb_cos(x, theta, prec);
  switch (family) {
    case Family::kChebyshevFirst:
      arb_div_ui(weight, pi, n, prec);
      break;
    case Family::kChebyshevSecond:
      arb_sin(s, theta, prec);
      arb_mul(weight, s, s, prec);
      arb_mul(weight, weight, pi, prec);
      arb_div_ui(weight, weight, n + 1, prec);
      break;
    default:
      arb_mul_2exp_si(factor, theta, -1);
      arb_sin_cos(s, c, factor, prec);
      if (family == Family::kChebyshevThird) {
        arb_mul(weight, c, c, prec);
      } else {
        arb_mul(weight, s, s, prec);
      }
      arb_mul(weight, weight, pi, prec);
      arb_mul_2exp_si(weight, weight, 2);
      arb_div_ui(weight, weight, 2 * n + 1, prec);
      break;
  }
  const auto t = Round(theta, prec);
  const auto w = Round(weight, prec);
  if (!t || !w) return std::nullopt;
  if (2 * angle.num == angle.den) return ReferenceNode{*t, *w, RoundedReal{0.0, 0.0}};
  const auto r = Round(x, prec);
  if (!r) return std::nullopt;
  return ReferenceNode{*t, *w, *r};
}

}  // namespace

ReferenceNode ExactChebyshevNode(Family family, std::uint64_t n, std::uint64_t k) {
  if (k < 1 || k > n) {
    throw std::invalid_argument("reference: no node " + std::to_string(k) + " in order " + std::to_string(n));
  }
  for (slong prec = 256; prec <= 4096; prec *= 2) {
    if (const auto node = TryChebyshevNode(family, n, k, prec)) return *node;
  }
  throw std::runtime_error("reference: Chebyshev node " + std::to_string(k) + " of order " +
                           std::to_string(n) + " not settled at 4096 bits");
}

BesselZeroReference ExactBesselZero(double nu, std::uint64_t k) {
  if (!(nu > -1.0) || !std::isfinite(nu) || k < 1) {
    throw std::invalid_argument("reference: no zero " + std::to_string(k) + " of J_" + std::to_string(nu));
  }
  for (slong prec = 128; prec <= 4096; prec *= 2) {
    if (const auto zero = TryBesselZero(nu, k, prec)) return *zero;
  }
  throw std::runtime_error("reference: zero " + std::to_string(k) + " of J_" + std::to_string(nu) +
                           " not settled at 4096 bits");
}

RoundedReal JacobiLogMass(double alpha, double beta) {
  if (!(alpha > -1.0) || !(beta > -1.0) || !std::isfinite(alpha) || !std::isfinite(beta)) {
    throw std::invalid_argument("reference: no Jacobi weight for these parameters");
  }
  for (slong prec = 256; prec <= 4096; prec *= 2) {
    Ball a, b, sum, term, log_mass;
    arb_set_d(a, alpha);
    arb_set_d(b, beta);
    arb_add(sum, a, b, prec);
    arb_add_ui(sum, sum, 1, prec);  // alpha + beta + 1
    arb_const_log2(log_mass, prec);
    arb_mul(log_mass, log_mass, sum, prec);
    arb_add_ui(a, a, 1, prec);
    arb_lgamma(term, a, prec);
    arb_add(log_mass, log_mass, term, prec);
    arb_add_ui(b, b, 1, prec);
    arb_lgamma(term, b, prec);
    arb_add(log_mass, log_mass, term, prec);
    arb_add_ui(sum, sum, 1, prec);
    arb_lgamma(term, sum, prec);
    arb_sub(log_mass, log_mass, term, prec);
    if (const auto rounded = Round(log_mass, prec)) return *rounded;
  }
  throw std::runtime_error("reference: Jacobi mass not settled at 4096 bits");
}

double Ulp(double d) { return std::ldexp(1.0, UlpExponent(d)); }

double ErrorInUlps(double computed, const RoundedReal& exact) {
  // Near `nearest` the difference of two doubles is exact, and dividing by a
  // power of two is too: only the remainder carries a rounding, of 2^-53.
  return (computed - exact.nearest) / Ulp(exact.nearest) - exact.remainder_ulps;
}

}  // namespace quorix::reference
