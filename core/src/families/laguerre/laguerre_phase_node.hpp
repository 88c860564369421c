// Library-internal: the zeros of L_n^(alpha) from the Liouville–Green
// phase of the Laguerre functions, one zero at a time, with internal
// linkage: laguerre_phase.cpp (the scalar code and the plans) and the
// bulk's kernel copies (laguerre_bulk_units_kernel.cpp, compiled with
// FMA where the processor has it) include it.
//
// u(x) = e^(-x/2) x^((alpha+1)/2) L_n^(alpha)(x) solves u'' + Q u = 0,
// Q = -1/4 + kappa/x + (1 - alpha^2)/(4x^2), kappa = n + (alpha+1)/2
// (Whittaker's equation, DLMF 13.14.1 and 18.11.2). In y = x/kappa, with
// Langer's split of the 1/x^2 term (alpha^2 in the leading part, 1/(4y^2)
// as a perturbation),
//
//     u_yy + (kappa^2 f + 1/(4y^2)) u = 0,   f = P/(4y^2),
//     P = -y^2 + 4y - a^2 = (y - y_low)(y_high - y),   a = |alpha|/kappa,
//
// and the exact phase psi of u = C sin(psi)/sqrt(psi') has the expansion
// (Olver, Asymptotics and Special Functions, ch. 6 and 11)
//
//     psi_y = kappa sqrt(f) (1 + sum_k c_k kappa^(-2k)),   c_k = y M_k(y)/P^(3k),
//     psi   = kappa Phi(y) + sum_k kappa^(1-2k) A_k(y)/P^(3k - 3/2),
//
// with A_k and M_k polynomials (tools/expansions/derive_laguerre.py derives
// them and writes laguerre_phase_table.inc). In the angle t of
// y = 2 - r cos t (r = sqrt(4 - a^2), so sqrt(P) = r sin t) the leading
// phase from the bottom turning point is
//
//     Phi_low(t) = (r sin t + 2t - a chi)/2,   sin(chi/2) = sqrt((2 + r)/y) sin(t/2),
//
// which grows from 0 at y_low to pi (1 - a/2) at y_high: kappa times that
// is (n + 1/2) pi, the quantisation of Szegő 6.31 with Langer's term
// exact. The zero j from the bottom is where psi = (j - 1/4 + min(alpha,
// 0)) pi, matching Bessel's zeros near 0 (Tricomi; Gatteschi; DLMF 18.15.iv)
// and Airy's at a turning point. From the top, with t' = pi - t,
// Phi_high(t') = (2t' - r sin t' - a chi')/2, sin(chi'/2) =
// sqrt((2 - r)/y) sin(t'/2), and the zero k from the top is where
// kappa Phi_high - sum_k (...) = (k - 1/4) pi.
//
// The correction of order k grows like (phase from the nearer turning point
// or from 0)^(1 - 2k): the expansion holds away from a fixed number of
// zeros at each end, whatever n (laguerre_family.cpp says how many).
//
// Christoffel numbers: at a zero u' = C^2 psi_x with C^2 = 1/pi, and
// w x^(-alpha) e^x = 1/u'(x)^2 = pi/psi_x (the amplitude of the leading
// term, Szegő 8.22.4; the expansion's own density gives psi_x).
#ifndef QUORIX_LAGUERRE_PHASE_NODE_HPP
#define QUORIX_LAGUERRE_PHASE_NODE_HPP

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "families/laguerre/laguerre_log.hpp"
#include "families/laguerre/laguerre_phase.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"
#include "special/double_double_functions.hpp"
#include "special/extra_precision_trig.hpp"

namespace quorix::detail::laguerre {
namespace {

// Newton's method on the leading phase is stopped where its step is below
// kLeadingTolerance relative (the corrections then move the zero by more),
// and on the whole phase, quadratically convergent from there, where its
// step is below an ulp; the caps only bound the loops.
constexpr int kMaxLeadingSteps = 60;
constexpr double kLeadingTolerance = 1e-8;
constexpr int kMaxNewtonSteps = 8;
// Where cos t is below this, 2 -+ r cos t rounds less than the form from the
// turning point (the errors are r |cos t| / 2 and r (1 - cos t) units).
constexpr double kCosineForm = 2.0 / 3.0;

// p(y), coefficients lowest first.
template <std::size_t N>
double Polynomial(const double (&c)[N], double y) {
  double acc = c[N - 1];
  for (std::size_t i = N - 1; i-- > 0;) acc = acc * y + c[i];
  return acc;
}

// The first `length` coefficients of c at y: the same doubles as the whole
// row where the rest are zeros (Horner's steps over leading zeros give 0
// exactly).
double Polynomial(const double* c, int length, double y) {
  if (length == 0) return 0.0;
  double acc = c[length - 1];
  for (int i = length - 1; i-- > 0;) acc = acc * y + c[i];
  return acc;
}

// One past the last nonzero coefficient.
template <std::size_t N>
int LengthOf(const double (&c)[N]) {
  int length = static_cast<int>(N);
  while (length > 0 && c[length - 1] == 0.0) --length;
  return length;
}

// Which turning point a zero is measured from.
enum class Side { kLow, kHigh };

// The phase expansion at the angle t from the side's turning point: the
// phase minus the target, its derivative in t, and the node's values.
struct PhaseAt {
  double residual;
  double slope;
  double correction;  // the corrections' sum, with the side's sign
  double y;
  double density;  // 1 + sum_k c_k kappa^(-2k)
  double sine;     // sin t = sqrt(P)/r
  double cosine;
};

PhaseAt Evaluate(const PhasePlan& plan, Side side, double t, double target_hi, double target_lo, int orders) {
  const double s = std::sin(t);
  const double half = std::sin(0.5 * t);
  // y = 2 -+ r cos t: near its turning point as y_low + r (1 - cos t) or
  // y_high - r (1 - cos t) (the rounding of 2 sin^2(t/2) is then a small
  // part of y), towards the middle as 2 -+ r cos t (the rounding of cos t
  // shrinks with it there).
  const double c = std::cos(t);
  double y = 0.0;
  if (c > kCosineForm) {
    const double gap = 2.0 * plan.r * half * half;
    y = side == Side::kLow ? plan.y_low + gap : plan.y_high - gap;
  } else {
    y = side == Side::kLow ? 2.0 - plan.r * c : 2.0 + plan.r * c;
  }
  const double p = plan.r * plan.r * s * s;
  // chi enters as a chi; alpha = 0 needs none.
  double chi = 0.0;
  if (plan.a != 0.0) {
    const double ratio = (side == Side::kLow ? 2.0 + plan.r : plan.y_low) / y;
    chi = 2.0 * std::asin(std::min(1.0, std::sqrt(ratio) * half));
  }
  // The corrections, each a small multiple of the leading phase's rounding.
  double correction = 0.0;
  double density = 1.0;
  const double inverse_kappa_squared = 1.0 / (plan.kappa * plan.kappa);
  double scale = 1.0 / plan.kappa;    // kappa^(1 - 2k)
  double p_power = p * std::sqrt(p);  // P^(3k - 3/2)
  double p_density = p * p * p;       // P^(3k)
  const double p_cubed = p * p * p;
  // The series stops at the first order whose terms fall below a 256th of
  // an ulp of the phase (up to n pi) and of the density (about 1): in the
  // bulk of a large rule that is after one or two orders.
  const double phase_floor = 0x1p-60 * plan.kappa;
  for (int k = 0; k < orders; ++k) {
    const double term = scale * Polynomial(plan.phase[k], plan.phase_length[k], y) / p_power;
    const double density_term =
        scale / plan.kappa * y * Polynomial(plan.density[k], plan.density_length[k], y) / p_density;
    correction += term;
    density += density_term;
    if (std::fabs(term) <= phase_floor && std::fabs(density_term) <= 0x1p-60) break;
    scale *= inverse_kappa_squared;
    p_power *= p_cubed;
    p_density *= p_cubed;
  }
  const double signed_correction = side == Side::kLow ? correction : -correction;
  // kappa (r sin t +- 2t - a chi)/2 - target: the terms reach n pi while the
  // zero needs the residual to an ulp of the local phase, so in
  // double-double (the products exact), leaving the roundings of sin t and
  // chi themselves.
  const DoubleDouble rs = TwoProd(plan.r, s);
  DoubleDouble lead = Add(side == Side::kLow ? rs : Negate(rs), 2.0 * t);
  lead = Sub(lead, TwoProd(plan.a, chi));
  const DoubleDouble phase =
      Sub(MulPowerOfTwo(Mul(lead, plan.kappa), 0.5), DoubleDouble{target_hi, target_lo});
  const double residual = phase.hi + (phase.lo + signed_correction);
  const double slope = plan.kappa * p / (2.0 * y) * density;
  return {residual, slope, signed_correction, y, density, s, c};
}

// m pi in two parts, so that the target carries no rounding of its own.
struct Target {
  double hi;
  double lo;
};
// The multiple m = hi + lo of pi: j - 1/4 + alpha is not always a double.
struct Multiple {
  double hi;
  double lo;
};
Target TargetOf(Multiple m) {
  const double hi = m.hi * kPi;
  return {hi, std::fma(m.hi, kPi, -hi) + (m.hi * kPiLow + m.lo * kPi)};
}

// The angle of the zero where the side's phase is m pi, to the last bits.
// The leading phase alone first, by Newton's method kept inside a bracket
// that bisection narrows (it is monotone on (0, pi) but changes between
// convex and concave), from the start where it would be proportional to t;
// then Newton's method on the whole expansion from there, where it is
// monotone and the start is within the corrections' size of the zero.
double SolveAngle(const PhasePlan& plan, Side side, Multiple m, int orders) {
  const Target target = TargetOf(m);
  const double total = plan.kappa * kPi * (1.0 - 0.5 * plan.a);
  double lo = 0.0;
  double hi = kPi;
  double t = kPi * (m.hi * kPi) / total;
  for (int step = 0; step < kMaxLeadingSteps; ++step) {
    const PhaseAt at = Evaluate(plan, side, t, target.hi, target.lo, 0);
    if (at.residual > 0.0) {
      hi = t;
    } else {
      lo = t;
    }
    double next = t - at.residual / at.slope;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    const bool close = std::fabs(next - t) <= kLeadingTolerance * t;
    t = next;
    if (close) break;
  }
  for (int step = 0; step < kMaxNewtonSteps; ++step) {
    const PhaseAt at = Evaluate(plan, side, t, target.hi, target.lo, orders);
    const double next = t - at.residual / at.slope;
    const bool converged = std::fabs(next - t) <= 0x1p-52 * t;
    t = next;
    if (converged) break;
  }
  return t;
}

// sin h and cos h in double-double for a double 0 <= h <= pi/2 (slightly
// beyond is fine): above pi/4 from the complement pi/2 - h, formed in
// double-double.
SineCosine SinCosOfAngle(double h) {
  if (h <= 0.25 * kPi) return SinCosOf(DoubleDouble{h, 0.0});
  const SineCosine c = SinCosOf(Sub(DoubleDouble{0.5 * kPi, 0.5 * kPiLow}, DoubleDouble{h, 0.0}));
  return {c.cos, c.sin};
}

// asin g in double-double for 0 <= g <= 1: the double theta = asin(g.hi)
// and one Newton step, theta + (g - sin theta)/cos theta, whose error
// (the step squared times tan theta / 2) is some 2^-100 away from g = 1,
// which the phase never meets (it would be the far turning point).
DoubleDouble AsinDD(const DoubleDouble& g) {
  if (!(g.hi < 1.0)) return {0.5 * kPi, 0.5 * kPiLow};
  const double theta = std::asin(g.hi);
  const SineCosine at = SinCosOfAngle(theta);
  return FastTwoSum(theta, Sub(g, at.sin).hi / at.cos.hi);
}

// The leading phase minus the target, and y and sin t, in double-double
// at the double angle t: the same formulas as Evaluate with every part to
// about 2^-100 (sin t = 2 sin(t/2) cos(t/2), y = y_low + 2r sin^2(t/2)
// or y_high - 2r sin^2(t/2), chi by AsinDD), so that the zero's phase
// error is the corrections' rounding alone, a small part of an ulp of x.
struct PreciseLead {
  DoubleDouble phase;
  DoubleDouble y;
  DoubleDouble sine;
};

PreciseLead EvaluateLeadPrecisely(const PhasePlan& plan, Side side, double t, const Target& target) {
  const SineCosine half = SinCosOfAngle(0.5 * t);
  const DoubleDouble sine = MulPowerOfTwo(Mul(half.sin, half.cos), 2.0);
  const DoubleDouble gap = Mul(plan.r_dd, MulPowerOfTwo(Mul(half.sin, half.sin), 2.0));
  const DoubleDouble y = side == Side::kLow ? Add(plan.y_low_dd, gap) : Sub(plan.y_high_dd, gap);
  const DoubleDouble rs = Mul(plan.r_dd, sine);
  DoubleDouble lead = Add(side == Side::kLow ? rs : Negate(rs), 2.0 * t);
  if (plan.a != 0.0) {
    const DoubleDouble ratio = Div(side == Side::kLow ? plan.y_high_dd : plan.y_low_dd, y);
    const DoubleDouble half_chi = AsinDD(Mul(SqrtDD(ratio), half.sin));
    lead = Sub(lead, MulPowerOfTwo(Mul(plan.a_dd, half_chi), 2.0));
  }
  const DoubleDouble phase =
      Sub(MulPowerOfTwo(Mul(lead, plan.kappa_dd), 0.5), DoubleDouble{target.hi, target.lo});
  return {phase, y, sine};
}

// log(pi / psi_x), moved by dt through its derivative in t,
// cot t - (dy/dt)/y (the density's share is of order dt/kappa^2): in two
// parts if precise.
DoubleDouble LogScaledWeight(const PhasePlan& plan, double sine, double cosine, double y, double density,
                             double dy_dt, double dt, bool precise) {
  // psi_x = sqrt(f) (density) = r sin t / (2y) (density).
  const double psi_x = plan.r * sine / (2.0 * y) * density;
  const double step = -(cosine / sine - dy_dt / y) * dt;
  if (!precise) return {std::log(kPi / psi_x) + step, 0.0};
  return Add(LogOf(kPi / psi_x), step);
}

// The zero x + x_lo and its scaled log weight at the double angle t within
// about an ulp of its own: one Newton step from the precise residual,
// applied to x = kappa y (dy/dt = +-r sin t).
ScaledNode FinishPrecisely(const PhasePlan& plan, Side side, Multiple m, double t) {
  const Target target = TargetOf(m);
  const PhaseAt at = Evaluate(plan, side, t, target.hi, target.lo, kPhaseOrders);
  const PreciseLead lead = EvaluateLeadPrecisely(plan, side, t, target);
  const double dt = -(lead.phase.hi + (lead.phase.lo + at.correction)) / at.slope;
  const double sine = lead.sine.hi;
  const double dy_dt = side == Side::kLow ? plan.r * sine : -plan.r * sine;
  const DoubleDouble x = Add(Mul(plan.kappa_dd, lead.y), plan.kappa * dy_dt * dt);
  return {x.hi, x.lo, LogScaledWeight(plan, sine, at.cosine, lead.y.hi, at.density, dy_dt, dt, true), true};
}

// The zero and its scaled log weight from an angle t within about 1e-9 of
// its own: one evaluation, whose Newton step dt is applied to x rather than
// to t (so that the node does not carry the rounding of t; x = kappa y,
// dy/dt = +-r sin t) and to log psi_x by its derivative: both then err by
// O(dt^2). Where the weight can be a normal double, the step is applied to
// t instead and the zero finished in double-double (FinishPrecisely).
ScaledNode Finish(const PhasePlan& plan, Side side, Multiple m, double t, int orders, bool tiny_logs) {
  const Target target = TargetOf(m);
  const PhaseAt at = Evaluate(plan, side, t, target.hi, target.lo, orders);
  const double dt = -at.residual / at.slope;
  const double dy_dt = side == Side::kLow ? plan.r * at.sine : -plan.r * at.sine;
  const DoubleDouble scaled = TwoProd(plan.kappa, at.y);
  const double x = scaled.hi + (scaled.lo + plan.kappa * dy_dt * dt);
  if (x >= plan.precise_from && x <= plan.precise_to) return FinishPrecisely(plan, side, m, t + dt);
  if (!tiny_logs) return {x, 0.0, {-std::numeric_limits<double>::infinity(), 0.0}, false};
  return {x, 0.0, LogScaledWeight(plan, at.sine, at.cosine, at.y, at.density, dy_dt, dt, false), false};
}

Side SideOf(const PhasePlan& plan, std::uint64_t j) { return 2 * j <= plan.n ? Side::kLow : Side::kHigh; }

Multiple PhaseMultiple(const PhasePlan& plan, std::uint64_t j) {
  if (SideOf(plan, j) == Side::kLow) {
    const DoubleDouble m = TwoSum(static_cast<double>(j) - 0.25, plan.low_shift);
    return {m.hi, m.lo};
  }
  return {static_cast<double>(plan.n - j + 1) - 0.25, 0.0};
}
// The table's cell i with table_m[i] <= m < table_m[i + 1] (the first or
// the last beyond the ends), found from the cell `hint` by steps when the
// hint is a cell (consecutive zeros are in the same or the next cell), by
// bisection otherwise: the cell, and so the result, is the same either way.
std::size_t CellOf(const PhasePlan& plan, double m, std::size_t hint) {
  const std::size_t last = plan.table_m.size() - 2;
  if (hint > last) {
    const auto upper = std::upper_bound(plan.table_m.begin(), plan.table_m.end(), m);
    return std::clamp<std::size_t>(static_cast<std::size_t>(upper - plan.table_m.begin()), 1, last + 1) - 1;
  }
  std::size_t i = hint;
  while (i < last && plan.table_m[i + 1] <= m) ++i;
  while (i > 0 && plan.table_m[i] > m) --i;
  return i;
}

// The angle where the bottom phase is m pi, by cubic Hermite interpolation
// of the inverse in the table's cell that holds m.
double TableAngle(const PhasePlan& plan, double m, std::size_t& hint) {
  const std::size_t i = CellOf(plan, m, hint);
  hint = i;
  const double width = plan.table_m[i + 1] - plan.table_m[i];
  const double s = (m - plan.table_m[i]) / width;
  const double s2 = s * s;
  const double s3 = s2 * s;
  const double h00 = 2.0 * s3 - 3.0 * s2 + 1.0;
  const double h10 = s3 - 2.0 * s2 + s;
  const double h01 = -2.0 * s3 + 3.0 * s2;
  const double h11 = s3 - s2;
  return h00 * plan.table_t[i] + h10 * width / plan.table_dm[i] + h01 * plan.table_t[i + 1] +
         h11 * width / plan.table_dm[i + 1];
}

// The zero j and its scaled log weight (PhaseNode, laguerre_phase.hpp).
ScaledNode PhaseNodeOf(const PhasePlan& plan, std::uint64_t j, std::size_t& hint, bool tiny_logs) {
  const Side side = SideOf(plan, j);
  const Multiple m = PhaseMultiple(plan, j);
  if (plan.table_t.empty())
    return Finish(plan, side, m, SolveAngle(plan, side, m, kPhaseOrders), kPhaseOrders, tiny_logs);
  const double t = TableAngle(plan, static_cast<double>(j) - 0.25 + plan.low_shift, hint);
  return Finish(plan, side, m, side == Side::kLow ? t : kPi - t, kPhaseOrders, tiny_logs);
}

}  // namespace
}  // namespace quorix::detail::laguerre

#endif  // QUORIX_LAGUERRE_PHASE_NODE_HPP
