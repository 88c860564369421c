// Correctly rounded nodes of Gauss–Legendre rules: every angle, node x and
// weight the double nearest to the exact value.
//
// Orders up to 100 come from generated tables of correctly rounded values.
// Above, each mirror pair k, n + 1 - k is evaluated once, in Ziv's manner:
//
// 1. the asymptotic formula of gl_pair.cpp, evaluated in double-double
//    arithmetic with exact Bessel data, gives theta, pi - theta, x and w
//    together with a bound on the error of each: the rounding errors of the
//    evaluation (proven bounds, below) plus the truncation error of the
//    expansion itself (measured with tools/formula_error.py);
// 2. if every value of each interval estimate +- bound rounds to one
//    double, that double is the correctly rounded value;
// 3. otherwise Newton's method on the three-term recurrence, in
//    double-double, finds the zero afresh (O(n) work, for the few pairs
//    that need it) and its values are rounded in the same way.
//
// docs/correct-rounding.md gives the analysis and the measured frequencies.
#include "correctly_rounded.hpp"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "constants.hpp"
#include "correctly_rounded_tables.hpp"
#include "double_double.hpp"
#include "extra_precision_trig.hpp"
#include "formula_coefficients.hpp"
#include "horner.hpp"
#include "quorix/quorix.hpp"
#include "team_size.hpp"

namespace quorix {
namespace {

namespace tables = correctly_rounded_tables;

// u^2 and u for u = 2^-53: the units of the error bounds.
constexpr double kU2 = 0x1p-106;
constexpr double kU = 0x1p-53;

// For tests only: a build that defines QUORIX_CR_BOUND_SCALE multiplies the
// rounding-error bounds of the formula by it, as if the evaluation had that
// much less precision, so that the rounding test fails and Newton's method
// runs for (nearly) every pair.
#ifdef QUORIX_CR_BOUND_SCALE
constexpr double kFormulaBoundScale = QUORIX_CR_BOUND_SCALE;
#else
constexpr double kFormulaBoundScale = 1.0;
#endif

// Above this order an undecided pair is not handed to Newton's method,
// whose O(n) steps would take seconds; see CorrectlyRoundedPairOfFormula.
constexpr std::uint64_t kNewtonMaxOrder = std::uint64_t{1} << 24;

// ---------------------------------------------------------------------------
// Rounding test.

// The double that every real number within `bound` of `estimate` rounds to,
// or NaN if the interval holds a rounding boundary. `estimate` is
// normalised (|lo| <= ulp(hi) / 2), hi is a normal double, and bound >= 0.
double RoundOrNaN(DoubleDouble estimate, double bound) {
  const double a = std::fabs(estimate.hi);
  const double l = estimate.hi < 0.0 ? -estimate.lo : estimate.lo;
  // The boundaries around a are the midpoints to its neighbours, half an
  // ulp away: 2^(e - 53) for a in [2^e, 2^(e+1)), taken from a's exponent
  // bits; below a power of two (a zero significand) the spacing halves.
  std::uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  constexpr std::uint64_t kSignificandMask = (std::uint64_t{1} << 52) - 1;
  const std::uint64_t half_ulp_bits = (bits & ~kSignificandMask) - (std::uint64_t{53} << 52);
  double half_up;
  std::memcpy(&half_up, &half_ulp_bits, sizeof half_up);
  const double half_down = (bits & kSignificandMask) == 0 ? half_up * 0.5 : half_up;
  // Distances from the estimate a + l to both boundaries, each formed with
  // one rounding of relative size 2^-53 at most, which the factor below
  // more than covers.
  const double to_up = half_up - l;
  const double to_down = half_down + l;
  constexpr double kSafety = 1.0 - 0x1p-50;
  if (bound < to_up * kSafety && bound < to_down * kSafety) return estimate.hi;
  return std::numeric_limits<double>::quiet_NaN();
}

// ---------------------------------------------------------------------------
// Tabulated orders.

// The stored half of a tabulated rule holds the correctly rounded angles
// and weights, which GLPair returns for its first-half nodes unchanged; the
// generated tables add the nodes x, the mirrored angles and the centre
// weights, which GLPair forms at run time.
PairValues PairFromTables(std::uint64_t n, std::uint64_t p) {
  if (n % 2 == 1 && 2 * p - 1 == n) {
    return {kHalfPi, kHalfPi, 0.0, tables::OddCentreW[(n - 1) / 2]};
  }
  const QuadPair stored = GLPair(n, p);
  const std::uint64_t m = n / 2;
  const std::uint64_t j = m - p;
  if (n % 2 == 0) {
    return {stored.theta, tables::EvenMirroredThetas[m - 1][j], tables::EvenXs[m - 1][j], stored.weight};
  }
  return {stored.theta, tables::OddMirroredThetas[m - 1][j], tables::OddXs[m - 1][j], stored.weight};
}

// ---------------------------------------------------------------------------
// Orders above the tables: the formula in double-double.
//
// The expansion of gl_pair.cpp, with alpha = v j, t = v^2 j / sin(alpha) and
// h = t^2,
//   theta = alpha + delta,      delta = v alpha t (T1 + h T2 + h^2 T3),
//   w     = 2 v / (J1(j)^2 (j / sin alpha) (1 + h W)),  W = W1 + h W2 + h^2 W3,
// is evaluated with the leading terms in double-double and the corrections
// delta and h W, which are below 1.1e-5 and 1e-5 relative to theta and 1,
// in double (their errors are bounded below and shrink like v^2). T1 is
// taken from its Taylor series, the rest are the fast formula's fits. With
// j = (p - 1/4) pi + mu and sigma = 2 / (pi j J1(j)^2) the weight is
// w = pi v sin(alpha) sigma / (1 + h W).
//
// Rounding-error bounds (u = 2^-53; each a little above the sum of the
// bounds of double_double.hpp along its path, docs/correct-rounding.md):
// - v = 2 / (2n + 1): 16 u^2 (2n + 1 is an exact double-double);
//   pi v: 23 u^2; (p - 1/4) is exact; mu: u^2 from the table, or 22 u^2
//   plus 1e-6 u from its double tail beyond it, and it enters alpha with a
//   weight below 0.02 (below 2e-7 beyond the table); sigma: u^2 or 5 u^2.
// - alpha = pi v (p - 1/4) + v mu: 33 u^2. The complement pi/2 - alpha =
//   (pi/2) v (n + 1 - 2p) - v mu, the integer exact: 30 u^2.
// - sin and cos of alpha (extra_precision_trig.hpp, with the argument's
//   error): 73 u^2 and 70 u^2 relative.
// - theta = alpha + delta: 36 u^2 theta + the error of delta;
//   pi - theta: 40 u^2 of it + the error of delta.
// - x = cos(theta) = cos(alpha) + c, c = cos(alpha)(cos delta - 1) -
//   sin(alpha) sin(delta) in double: 72 u^2 (|x| + |c|) + the error of c.
// - w: 128 u^2 + the error of h W.
// - The corrections in double: Horner's rule over d in [0, 2.6] loses at
//   most 2 deg u times the condition number sum |c_i| d^i / |P(d)| (at most
//   1.7, 3.8, 5.2, 7.0, 3.6, 1.8 for T1..T3, W1..W3; T1's Taylor series of
//   degree 11 has the same 1.7), plus u times that for the rounding of the
//   Taylor coefficients, which with the errors of the inputs and products
//   bounds delta within 50 u and h W within 150 u of their exact values at
//   the double-double data.
constexpr double kThetaErrorU2 = 48.0;
constexpr double kMirroredThetaErrorU2 = 48.0;
constexpr double kNodeErrorU2 = 96.0;
constexpr double kWeightErrorU2 = 160.0;
constexpr double kAngleCorrectionErrorU = 64.0;
constexpr double kWeightCorrectionErrorU = 192.0;

// The truncation error of the formula: the largest relative error of the
// expansion as evaluated here (T1 from its Taylor series) with exact Bessel
// data, found by tools/formula_error.py --correctly-rounded over every
// first-half node of orders 101..111, 121, 137, 151, 175, 200, 250, 300,
// 400, 500, 700, 1000, 1500, 2000 and samples of orders 5000..10^6, follows
// A v^8 + C v^4 + B v^2: the v^8 part is the first term the expansion
// omits, the v^4 part the error of the fit T2, the v^2 part that of W1
// (for the angle, what remains of T1's: the rounding of its coefficients).
// A, C and B are taken at the top of what the orders show, and the bounds
// are twice that: every measured error is below 1/2 of its bound
// (formula_error.py --bounds).
constexpr double kAngleTruncationV8 = 0.056;
constexpr double kAngleTruncationV4 = 1.7e-11;
constexpr double kAngleTruncationV2 = 3.5e-18;
constexpr double kWeightTruncationV8 = 0.36;
constexpr double kWeightTruncationV4 = 0.0;
constexpr double kWeightTruncationV2 = 8.5e-18;
constexpr double kTruncationSafety = 2.0;

double RelativeTruncation(double v, double coefficient_v8, double coefficient_v4, double coefficient_v2) {
  const double v2 = v * v;
  const double v4 = v2 * v2;
  return kTruncationSafety * ((coefficient_v8 * v4 + coefficient_v4) * v4 + coefficient_v2 * v2);
}

DoubleDouble PiDD() { return {tables::PiParts[0], tables::PiParts[1]}; }

struct OrderScale {
  DoubleDouble v;          // 1 / (n + 1/2)
  DoubleDouble pi_v;       // pi v
  DoubleDouble half_pi_v;  // pi v / 2
  double v_squared;        // v.hi^2, for the corrections
  double angle_truncation;
  double weight_truncation;
};

OrderScale ScaleOfOrder(std::uint64_t n) {
  // v = 2 / (2n + 1); 2n + 1 < 2^54 is held exactly by TwoSum.
  const DoubleDouble denominator = TwoSum(2.0 * static_cast<double>(n), 1.0);
  const DoubleDouble v = Div({2.0, 0.0}, denominator);
  const DoubleDouble pi_v = Mul(PiDD(), v);
  return {v,
          pi_v,
          MulPowerOfTwo(pi_v, 0.5),
          v.hi * v.hi,
          RelativeTruncation(v.hi, kAngleTruncationV8, kAngleTruncationV4, kAngleTruncationV2),
          RelativeTruncation(v.hi, kWeightTruncationV8, kWeightTruncationV4, kWeightTruncationV2)};
}

// The Bessel data of zero p: j = (p - 1/4) pi + mu and sigma, as
// double-doubles (f = p - 1/4 exactly), and j as a double for the
// corrections.
struct BesselData {
  DoubleDouble f;
  DoubleDouble mu;
  DoubleDouble sigma;
  double j;
};

BesselData BesselDataOf(std::uint64_t p) {
  const DoubleDouble f = TwoSum(static_cast<double>(p), -0.25);
  if (p <= tables::kBesselTableSize) {
    const double* mu = tables::BesselZeroOffsets + 2 * (p - 1);
    const double* sigma = tables::BesselModulusFactors + 2 * (p - 1);
    return {f, {mu[0], mu[1]}, {sigma[0], sigma[1]}, kPi * f.hi + mu[0]};
  }
  // Beyond the table, in y = 1 / beta and z = y^2 with beta = (p - 1/4) pi:
  // mu = y (1/8 + z M(z)) from McMahon's expansion and sigma = 1 + z S(z)
  // (tools/gen_tables.py derives S); z < 1.6e-6, and each series stops
  // where its next term is below 4e-36 relative.
  const double* mcmahon = tables::McMahon;
  const double* sigma_series = tables::SigmaSeries;
  const DoubleDouble beta = Mul(PiDD(), f);
  const DoubleDouble y = Div({1.0, 0.0}, beta);
  const DoubleDouble z = Mul(y, y);
  const double zh = z.hi;
  const double mu_tail =
      zh * (mcmahon[1] + zh * (mcmahon[2] + zh * (mcmahon[3] + zh * (mcmahon[4] + zh * mcmahon[5]))));
  const DoubleDouble mu = Add(MulPowerOfTwo(y, 0.125), y.hi * mu_tail);
  const double sigma_tail =
      sigma_series[1] +
      zh * (sigma_series[2] + zh * (sigma_series[3] + zh * (sigma_series[4] + zh * sigma_series[5])));
  const DoubleDouble sigma =
      Add(DoubleDouble{1.0, 0.0}, Mul(z, Add(DoubleDouble{sigma_series[0], 0.0}, Mul(z, sigma_tail))));
  return {f, mu, sigma, beta.hi + mu.hi};
}

// The values of a mirror pair as double-double estimates, each with a bound
// on its distance from the exact value.
struct PairEstimate {
  DoubleDouble theta;
  DoubleDouble mirrored_theta;
  DoubleDouble x;
  DoubleDouble weight;
  double theta_bound;
  double mirrored_theta_bound;
  double x_bound;
  double weight_bound;
};

PairEstimate FormulaEstimate(std::uint64_t n, const OrderScale& scale, std::uint64_t p) {
  const BesselData bessel = BesselDataOf(p);
  const DoubleDouble v_mu = Mul(scale.v, bessel.mu);
  const DoubleDouble alpha = Add(Mul(scale.pi_v, bessel.f), v_mu);
  // Up to pi/4 (4p <= n + 1) the sine and cosine of alpha itself; beyond,
  // those of its complement, which keeps cos(alpha) and the nodes near
  // x = 0 to full relative accuracy.
  SineCosine alpha_sc;
  if (4 * p <= n + 1) {
    alpha_sc = SinCosOf(alpha);
  } else {
    const double m = static_cast<double>(n + 1 - 2 * p);
    const SineCosine complement = SinCosOf(Sub(Mul(scale.half_pi_v, m), v_mu));
    alpha_sc = {complement.cos, complement.sin};
  }

  // The corrections, in double, in the order of the fast formula.
  const double s = alpha_sc.sin.hi;
  const double a = alpha.hi;
  const double d = a * a;
  const double r = bessel.j / s;
  const double t = scale.v_squared * r;
  const double h = t * t;
  // T1 is the first correction's coefficient function exactly, from its
  // Taylor series, not the fast formula's fit to it: the fit's error,
  // some 4e-16 of T1, would be the largest part of the truncation error
  // from n ~ 300 on, and near the centre of large orders, where x is small,
  // the largest part of the error of x.
  const double angle_series = (Horner(T3, d) * h + Horner(T2, d)) * h + Horner(tables::T1Taylor, d);
  const double delta = angle_series * (a * t) * scale.v.hi;
  const double weight_series = (Horner(W3, d) * h + Horner(W2, d)) * h + Horner(W1, d);
  const double hw = h * weight_series;

  PairEstimate e;
  e.theta = Add(alpha, delta);
  e.mirrored_theta = Sub(PiDD(), e.theta);
  // cos(alpha + delta) = cos(alpha) + cos(alpha) (cos delta - 1) - sin(alpha) sin(delta);
  // |delta| < 1.1e-5, so the series below stop at terms under 3e-33.
  const double delta2 = delta * delta;
  const double cos_delta_minus_1 = -0.5 * delta2 * (1.0 - delta2 / 12.0);
  const double sin_delta = delta * (1.0 - delta2 / 6.0 * (1.0 - delta2 / 20.0));
  const double x_correction = alpha_sc.cos.hi * cos_delta_minus_1 - s * sin_delta;
  e.x = Add(alpha_sc.cos, x_correction);
  e.weight = Div(Mul(Mul(scale.pi_v, alpha_sc.sin), bessel.sigma), TwoSum(1.0, hw));

  const double delta_error = kAngleCorrectionErrorU * kU * std::fabs(delta);
  const double angle_truncation = scale.angle_truncation * e.theta.hi;
  e.theta_bound = kFormulaBoundScale * (kThetaErrorU2 * kU2 * e.theta.hi + delta_error) + angle_truncation;
  e.mirrored_theta_bound =
      kFormulaBoundScale * (kMirroredThetaErrorU2 * kU2 * e.mirrored_theta.hi + delta_error) +
      angle_truncation;
  const double abs_correction = std::fabs(x_correction);
  e.x_bound = kFormulaBoundScale * (kNodeErrorU2 * kU2 * (std::fabs(e.x.hi) + abs_correction) +
                                    (kAngleCorrectionErrorU + 8.0) * kU * abs_correction) +
              s * angle_truncation;
  e.weight_bound =
      (kFormulaBoundScale * (kWeightErrorU2 * kU2 + kWeightCorrectionErrorU * kU * std::fabs(hw)) +
       scale.weight_truncation) *
      e.weight.hi;
  return e;
}

// ---------------------------------------------------------------------------
// Newton's method on the three-term recurrence, for the pairs the formula
// leaves undecided.
//
// g(theta) = P_n(cos theta) has dg/dtheta = n (x P_n - P_{n-1}) / sin(theta);
// from the formula's estimate, already within ~1e-17 relative, one step
// reaches the accuracy of the evaluation and a second confirms it.
//
// Error of the recurrence in double-double: each step commits a local
// error below 30 u^2 (|(2j+1) x P_j| + |j P_{j-1}|) / (j + 1) <= 90 u^2, and
// an error injected at step i reaches P_n multiplied by the recurrence's
// Green's function i (P_n Q_{i-1} - Q_n P_{i-1}), which for x = cos(theta)
// is O(1 / sin(theta)): the error of P_n stays below about
// 180 n u^2 / sin(theta). kRecurrenceErrorU2 allows 2.8 times that.
constexpr double kRecurrenceErrorU2 = 512.0;
// sin and cos at the double-double angle, through the complement beyond
// pi/4: within 46 u^2; allowed 80 u^2.
constexpr double kAngleSinCosErrorU2 = 80.0;
constexpr int kMaxNewtonSteps = 6;

// sin and cos of an angle in (0, pi/2 + 1/256].
SineCosine SinCosOfAngle(DoubleDouble theta) {
  constexpr double kQuarterPi = 0.7853981633974483;
  if (theta.hi <= kQuarterPi) return SinCosOf(theta);
  // pi/2 - theta from the three parts of pi/2: the first difference is exact
  // (Sterbenz), the rest carry 6 u^2 of the small result.
  const double* half_pi = tables::HalfPiParts;
  const DoubleDouble complement =
      Add(Add(DoubleDouble{half_pi[0] - theta.hi, 0.0}, TwoSum(half_pi[1], -theta.lo)), half_pi[2]);
  const SineCosine c = SinCosOf(complement);
  return {c.cos, c.sin};
}

struct LegendreValues {
  DoubleDouble p_n;
  DoubleDouble p_n_minus_1;
  DoubleDouble p_n_minus_2;
};

// P_n, P_{n-1} and P_{n-2} at x, n >= 2, by (j + 1) P_{j+1} = (2j + 1) x P_j - j P_{j-1}.
LegendreValues LegendreAt(std::uint64_t n, DoubleDouble x) {
  DoubleDouble before{1.0, 0.0};
  DoubleDouble previous{1.0, 0.0};
  DoubleDouble current = x;
  for (std::uint64_t j = 1; j < n; ++j) {
    const double jd = static_cast<double>(j);
    const DoubleDouble next =
        Div(Sub(Mul(Mul(x, current), 2.0 * jd + 1.0), Mul(previous, jd)), DoubleDouble{jd + 1.0, 0.0});
    before = previous;
    previous = current;
    current = next;
  }
  return {current, previous, before};
}

PairEstimate NewtonEstimate(std::uint64_t n, DoubleDouble theta) {
  const double nd = static_cast<double>(n);
  PairEstimate e{};
  for (int step_count = 0; step_count < kMaxNewtonSteps; ++step_count) {
    const SineCosine sc = SinCosOfAngle(theta);
    const DoubleDouble x = sc.cos;
    const double s = sc.sin.hi;
    const LegendreValues values = LegendreAt(n, x);
    const DoubleDouble derivative = Div(Mul(Sub(Mul(x, values.p_n), values.p_n_minus_1), nd), sc.sin);
    const DoubleDouble step = Div(values.p_n, derivative);
    const double abs_derivative = std::fabs(derivative.hi);
    // The evaluation's own error in the angle: that of P_n through the
    // derivative, and that of x = cos(theta) through dx/dtheta = -sin(theta).
    const double recurrence_error = kRecurrenceErrorU2 * kU2 * nd / s;
    const double noise = recurrence_error / abs_derivative + kAngleSinCosErrorU2 * kU2 * std::fabs(x.hi) / s;
    const double abs_step = std::fabs(step.hi);
    if (abs_step > 8.0 * noise && step_count + 1 < kMaxNewtonSteps) {
      theta = Sub(theta, step);
      continue;
    }
    // Settled at theta: the zero is within |step| (to first order) plus
    // the noise, both allowed a quarter more for the second-order terms.
    const double theta_bound = 1.25 * (abs_step + noise);
    e.theta = theta;
    e.theta_bound = theta_bound;
    e.mirrored_theta = Sub(PiDD(), theta);
    e.mirrored_theta_bound = theta_bound + 8.0 * kU2 * e.mirrored_theta.hi;
    e.x = x;
    e.x_bound = s * theta_bound + kAngleSinCosErrorU2 * kU2 * std::fabs(x.hi);
    // w = 2 sin^2(theta) / (n P_{n-1})^2, and its sensitivity to the angle:
    // d ln w / dtheta = 2 cot(theta) - 2 (dP_{n-1}/dtheta) / P_{n-1}.
    const DoubleDouble n_p = Mul(values.p_n_minus_1, nd);
    const DoubleDouble ratio = Div(sc.sin, n_p);
    e.weight = MulPowerOfTwo(Mul(ratio, ratio), 2.0);
    const double p1 = values.p_n_minus_1.hi;
    const double dp1 = (nd - 1.0) * (x.hi * p1 - values.p_n_minus_2.hi) / s;
    const double log_slope = 2.0 * std::fabs(x.hi / s) + 2.0 * std::fabs(dp1 / p1);
    const double relative = 2.0 * kAngleSinCosErrorU2 * kU2 + 2.0 * recurrence_error / std::fabs(p1) +
                            log_slope * theta_bound + 40.0 * kU2;
    e.weight_bound = 1.25 * relative * e.weight.hi;
    return e;
  }
  return e;  // not reached: the last step always settles
}

// ---------------------------------------------------------------------------
// One pair, through the paths above.

struct PathCounts {
  std::uint64_t formula_pairs = 0;
  std::uint64_t newton_pairs = 0;
  std::uint64_t unsettled_values = 0;
};

std::atomic<std::uint64_t> g_formula_pairs{0};
std::atomic<std::uint64_t> g_newton_pairs{0};
std::atomic<std::uint64_t> g_unsettled_values{0};

void Publish(const PathCounts& counts) {
  if (counts.formula_pairs != 0) g_formula_pairs.fetch_add(counts.formula_pairs, std::memory_order_relaxed);
  if (counts.newton_pairs != 0) g_newton_pairs.fetch_add(counts.newton_pairs, std::memory_order_relaxed);
  if (counts.unsettled_values != 0) {
    g_unsettled_values.fetch_add(counts.unsettled_values, std::memory_order_relaxed);
  }
}

// Rounds every value of the estimate that `out` still lacks (NaN); true if
// none is left. The centre of an odd order has its angles and x already.
bool RoundInto(const PairEstimate& e, PairValues& out) {
  if (std::isnan(out.theta)) out.theta = RoundOrNaN(e.theta, e.theta_bound);
  if (std::isnan(out.mirrored_theta))
    out.mirrored_theta = RoundOrNaN(e.mirrored_theta, e.mirrored_theta_bound);
  if (std::isnan(out.x)) out.x = RoundOrNaN(e.x, e.x_bound);
  if (std::isnan(out.weight)) out.weight = RoundOrNaN(e.weight, e.weight_bound);
  return !std::isnan(out.theta) && !std::isnan(out.mirrored_theta) && !std::isnan(out.x) &&
         !std::isnan(out.weight);
}

// The nearest doubles to the estimates of the values still undecided.
void FillUnsettled(const PairEstimate& e, PairValues& out, PathCounts& counts) {
  const auto fill = [&counts](double& value, DoubleDouble estimate) {
    if (!std::isnan(value)) return;
    value = Nearest(estimate);
    ++counts.unsettled_values;
  };
  fill(out.theta, e.theta);
  fill(out.mirrored_theta, e.mirrored_theta);
  fill(out.x, e.x);
  fill(out.weight, e.weight);
}

PairValues PairOfFormula(std::uint64_t n, const OrderScale& scale, std::uint64_t p, PathCounts& counts) {
  constexpr double kUndecided = std::numeric_limits<double>::quiet_NaN();
  PairValues out{kUndecided, kUndecided, kUndecided, kUndecided};
  // The centre of an odd order lies at pi/2 exactly, by symmetry.
  if (2 * p - 1 == n) out = {kHalfPi, kHalfPi, 0.0, kUndecided};
  const PairEstimate formula = FormulaEstimate(n, scale, p);
  if (RoundInto(formula, out)) {
    ++counts.formula_pairs;
    return out;
  }
  // Above kNewtonMaxOrder the formula's bound is almost entirely its own
  // rounding error (the truncation error falls like v^2 and is below
  // 1e-31 relative there), and a value within 2^-42 ulp of a rounding
  // boundary is as rare as that; it is returned as the nearest double to
  // the estimate rather than after seconds of O(n) work.
  if (n > kNewtonMaxOrder) {
    FillUnsettled(formula, out, counts);
    ++counts.formula_pairs;
    return out;
  }
  ++counts.newton_pairs;
  const PairEstimate newton = NewtonEstimate(n, formula.theta);
  if (!RoundInto(newton, out)) FillUnsettled(newton, out, counts);
  return out;
}

// The double-double arithmetic lives on TwoProd, one fused multiply-add
// each. Where the processor has the instruction, a copy of the pair's whole
// evaluation compiled for it (every callee inlined into it by `flatten`)
// does the work; elsewhere std::fma is the C library's, correctly rounded
// just the same but a call each time. Both give the same doubles.
using PairFunction = PairValues (*)(std::uint64_t, const OrderScale&, std::uint64_t, PathCounts&);

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("fma"), flatten)) PairValues PairOfFormulaWithFma(std::uint64_t n,
                                                                        const OrderScale& scale,
                                                                        std::uint64_t p, PathCounts& counts) {
  return PairOfFormula(n, scale, p, counts);
}

PairFunction PairOfFormulaFunction() {
  // The processor's features are detected by a constructor of the runtime;
  // a rule computed in another unit's static initialiser may come first,
  // so the detection is asked for here too (it is idempotent).
  static const bool has_fma = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma") != 0;
  }();
  return has_fma ? PairOfFormulaWithFma : PairOfFormula;
}
#else
PairFunction PairOfFormulaFunction() { return PairOfFormula; }
#endif

PairValues PairCounted(std::uint64_t n, std::uint64_t p, PathCounts& counts) {
  if (n <= kMaxTabulatedOrder) return PairFromTables(n, p);
  return PairOfFormulaFunction()(n, ScaleOfOrder(n), p, counts);
}

// ---------------------------------------------------------------------------
// Whole rules and slices.

// The value an element stores: element i of the rule is node k = n - i,
// which is node p = n - i of its pair in the upper half of the elements
// (i >= n/2, x >= 0) and the mirror image of node p = i + 1 below it.
template <detail::NodeForm form>
double StoredValue(const PairValues& pair, bool mirrored) {
  if constexpr (form == detail::NodeForm::kCosine) {
    return mirrored ? -pair.x : pair.x;
  } else if constexpr (form == detail::NodeForm::kAngle) {
    return mirrored ? pair.mirrored_theta : pair.theta;
  } else {
    return pair.theta;
  }
}

// The pairs p touched by elements [first, first + count): the elements
// below h = floor(n/2) are mirror images of p = i + 1, those from h on are
// p = n - i. The two ranges of p, [first + 1, min(end, h)] and
// [n - end + 1, n - max(first, h)], are merged when they overlap, so that
// no pair is computed twice.
struct PairRanges {
  std::uint64_t first_begin, first_end;    // [begin, end)
  std::uint64_t second_begin, second_end;  // [begin, end), empty or disjoint from the first
};

PairRanges PairsOfSlice(std::uint64_t n, std::uint64_t first, std::uint64_t count) {
  const std::uint64_t end = first + count;
  const std::uint64_t h = n / 2;
  std::uint64_t mirrored_begin = first + 1;
  std::uint64_t mirrored_end = (end < h ? end : h) + 1;
  if (mirrored_end < mirrored_begin) mirrored_end = mirrored_begin;
  const std::uint64_t direct_first = first > h ? first : h;
  std::uint64_t direct_begin = n - end + 1;
  std::uint64_t direct_end = end > direct_first ? n - direct_first + 1 : direct_begin;
  if (mirrored_begin == mirrored_end) return {direct_begin, direct_end, 0, 0};
  if (direct_begin == direct_end) return {mirrored_begin, mirrored_end, 0, 0};
  if (direct_begin <= mirrored_end && mirrored_begin <= direct_end) {
    return {mirrored_begin < direct_begin ? mirrored_begin : direct_begin,
            mirrored_end > direct_end ? mirrored_end : direct_end, 0, 0};
  }
  return {mirrored_begin, mirrored_end, direct_begin, direct_end};
}

template <detail::NodeForm form>
void FillPairs(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* nodes, double* w) {
  const PairRanges ranges = PairsOfSlice(n, first, count);
  const std::uint64_t first_size = ranges.first_end - ranges.first_begin;
  const std::uint64_t total = first_size + (ranges.second_end - ranges.second_begin);
  const std::uint64_t end = first + count;
  const std::uint64_t h = n / 2;
  const bool formula = n > kMaxTabulatedOrder;
  const OrderScale scale = ScaleOfOrder(formula ? n : kMaxTabulatedOrder + 1);
  // A tabulated pair costs about what a tabulated node does (its values
  // are all read from tables).
  const std::uint64_t grain =
      formula ? detail::kCorrectlyRoundedPairsPerThread : detail::kTabulatedNodesPerThread;
  const PairFunction pair_of_formula = PairOfFormulaFunction();
#pragma omp parallel num_threads(detail::TeamSize(total, grain))
  {
    PathCounts counts;
#pragma omp for schedule(static)
    for (std::uint64_t t = 0; t < total; ++t) {
      const std::uint64_t p =
          t < first_size ? ranges.first_begin + t : ranges.second_begin + (t - first_size);
      const PairValues pair = formula ? pair_of_formula(n, scale, p, counts) : PairFromTables(n, p);
      // Element p - 1 holds the mirror image (if it lies below h), element
      // n - p node p itself (if it lies from h on); the centre of an odd
      // order is element h = n - p alone.
      const std::uint64_t mirrored_element = p - 1;
      const std::uint64_t direct_element = n - p;
      if (mirrored_element < h && mirrored_element >= first && mirrored_element < end) {
        nodes[mirrored_element - first] = StoredValue<form>(pair, true);
        w[mirrored_element - first] = pair.weight;
      }
      if (direct_element >= h && direct_element >= first && direct_element < end) {
        nodes[direct_element - first] = StoredValue<form>(pair, false);
        w[direct_element - first] = pair.weight;
      }
    }
    Publish(counts);
  }
}

}  // namespace
}  // namespace quorix

namespace quorix::detail {

PairValues CorrectlyRoundedPair(std::uint64_t n, std::uint64_t p) {
  PathCounts counts;
  const PairValues pair = PairCounted(n, p, counts);
  Publish(counts);
  return pair;
}

void FillRuleCorrectlyRounded(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form,
                              double* nodes, double* w) {
  if (count == 0) return;
  switch (form) {
    case NodeForm::kCosine:
      return FillPairs<NodeForm::kCosine>(n, first, count, nodes, w);
    case NodeForm::kAngle:
      return FillPairs<NodeForm::kAngle>(n, first, count, nodes, w);
    case NodeForm::kEndAngle:
      return FillPairs<NodeForm::kEndAngle>(n, first, count, nodes, w);
  }
}

CorrectRoundingCounts CorrectRoundingPathCounts() {
  return {g_formula_pairs.load(std::memory_order_relaxed), g_newton_pairs.load(std::memory_order_relaxed),
          g_unsettled_values.load(std::memory_order_relaxed)};
}

}  // namespace quorix::detail

namespace quorix {

CorrectlyRoundedNode GLNodeCorrectlyRounded(std::uint64_t n, std::uint64_t k) {
  if (n == 0 || n > kMaxOrder || k == 0 || k > n) {
    const std::string args =
        "GLNodeCorrectlyRounded(n = " + std::to_string(n) + ", k = " + std::to_string(k) + "): ";
    if (n == 0) throw std::domain_error(args + "the order n must be at least 1");
    if (n > kMaxOrder) {
      throw std::domain_error(args + "the order n must be at most 2^53 - 1 = " + std::to_string(kMaxOrder));
    }
    throw std::domain_error(args + "the index k must lie in 1..n");
  }
  const bool mirrored = 2 * k - 1 > n;
  const PairValues pair = detail::CorrectlyRoundedPair(n, mirrored ? n + 1 - k : k);
  if (mirrored) return {pair.mirrored_theta, pair.weight, -pair.x};
  return {pair.theta, pair.weight, pair.x};
}

}  // namespace quorix
