// Library-internal: the asymptotic expansion of a mirror pair's values in
// double-double arithmetic, each with a bound on its distance from the exact
// value, and the rounding test: step 1 and 2 of the correctly rounded rules
// (gl_pair_correctly_rounded.cpp says what the steps are).
//
// The functions are templates over the lane type V: double for one pair, or
// a vector of doubles (lanes.hpp) for several pairs at once, each lane
// getting the very doubles of the scalar code (double_double.hpp). They have
// internal linkage, for the units compiled per instruction set
// (correctly_rounded_units.hpp).
//
// The expansion. With v = 1/(n + 1/2), eps = v^2, j = (p - 1/4) pi + mu the
// p-th zero of J0, sigma = 2 / (pi j J1(j)^2) and alpha = v j, node p has
//   theta = alpha + delta,
//   delta = alpha eps F1(d) + v alpha t h (T2 + h (T3 + h (T4 + h T5))),
//   w     = pi v sin(alpha) sigma (1 + c_w),
//   c_w   = -eps (F1(d) + 1/8) + h^2 (H2 + h (H3 + h (H4 + h H5))),
// with d = alpha^2, t = v alpha / sin(alpha) and h = t^2: five terms of the
// expansion in eps (tools/gen_correctly_rounded_expansion.py derives its
// coefficient functions and fits them, correctly_rounded_expansion.inc).
// alpha, its sine and cosine and the weight's leading factor are
// double-doubles; the corrections delta and c_w, below 1.1e-5 of theta and
// of 1, are doubles, whose rounding errors count that much less.
#ifndef QUORIX_CORRECTLY_ROUNDED_FORMULA_HPP
#define QUORIX_CORRECTLY_ROUNDED_FORMULA_HPP

#include <cstddef>
#include <cstdint>

#include "families/legendre_correctly_rounded/correctly_rounded_tables.hpp"
#include "isa/lane_ops.hpp"
#include "special/double_double.hpp"
#include "special/extra_precision_trig.hpp"
#include "special/horner.hpp"
#include "special/round_or_nan.hpp"

namespace quorix {
namespace detail {

// What the formula needs of the order n: v = 1/(n + 1/2), pi v and pi v / 2
// as double-doubles, eps = v.hi^2, and the relative truncation bound of the
// expansion at n (for theta and w alike).
struct CorrectlyRoundedScale {
  DoubleDouble v;
  DoubleDouble pi_v;
  DoubleDouble half_pi_v;
  double eps;
  double truncation;
};

// Which values of a pair a caller keeps, so that the evaluation forms and
// tests only those: a single node takes the angles, x and w; the rule's
// forms take x and w (kCosine), both angles and w (kAngle), the angle from
// the nearer end and w (kEndAngle), or that end's distance 1 - cos(phi)
// and w (kEndGap, for the rules on [a, b]). Each value, where it is formed,
// is the same double whatever else is formed beside it.
enum class PairForm { kAll, kCosine, kAngle, kEndAngle, kEndGap };

constexpr bool WantsTheta(PairForm form) {
  return form == PairForm::kAll || form == PairForm::kAngle || form == PairForm::kEndAngle;
}
constexpr bool WantsMirroredTheta(PairForm form) {
  return form == PairForm::kAll || form == PairForm::kAngle;
}
constexpr bool WantsX(PairForm form) { return form == PairForm::kAll || form == PairForm::kCosine; }
constexpr bool WantsEndGap(PairForm form) { return form == PairForm::kEndGap; }

// The values of a mirror pair (or of several, in lanes) as double-double
// estimates, each with a bound on its distance from the exact value; the
// values a form does not want are left zero (theta, from which Newton's
// method starts, is formed for all). The end gap 1 - cos(theta)
// has no bound: it is rounded once, not certified.
template <class V>
struct PairEstimateOf {
  DoubleWord<V> theta;
  DoubleWord<V> mirrored_theta;
  DoubleWord<V> x;
  DoubleWord<V> weight;
  DoubleWord<V> end_gap;
  V theta_bound;
  V mirrored_theta_bound;
  V x_bound;
  V weight_bound;
};
using PairEstimate = PairEstimateOf<double>;

// The corrections of a pair's angle and weight (theta = alpha + delta,
// w = ... (1 + weight)), in doubles.
template <class V>
struct Corrections {
  V delta;
  V weight;
};

}  // namespace detail

namespace {

namespace cr_tables = correctly_rounded_tables;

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
//   sin(alpha) sin(delta) in double: 72 u^2 (|x| + |c|) + the error of c,
//   which is that of delta plus 8 u (the doubles of cos and sin alpha, the
//   series in delta, two products and a difference of terms of opposite
//   sign, the second below 2.5e-6 of the first).
// - w: 119 u^2 (three products) + the error of c_w.
constexpr double kThetaErrorU2 = 48.0;
constexpr double kMirroredThetaErrorU2 = 48.0;
constexpr double kNodeErrorU2 = 96.0;
constexpr double kWeightErrorU2 = 160.0;

// The corrections in doubles, relative to themselves, to first order in u
// (every relative error here is below 100 u, so the second-order terms are
// below 1e-13 u). The inputs: a = alpha.hi and s = sin(alpha).hi within u,
// eps = v.hi^2 and d = a^2 within 3 u; q = a / s within 3 u, t = v.hi q
// within 5 u, h = t^2 within 11 u. Horner's rule for a fit P at d is within
// u (Horner factor + 3 sensitivity) of P at alpha^2 (the figures of the
// generator): F1 within 2.22 u, T2 within 9.9 u, H2 within 30.3 u.
// - delta = a (eps (F1 + q h S)), S = T2 + h (T3 + ...): h < 2.4e-4 (at
//   n = 101, the centre), so |q h S| < 7.6e-5 |F1| and S is within 11 u
//   (the tail h (T3 + ...) is below 2.4e-4 of T2); q h S within 27 u adds
//   0.002 u to the sum, which rounds once more and suffers no cancellation
//   (F1 < 0 < S): 3.23 u; then a, eps and two products: 9.23 u.
// - c_w = h^2 G - eps (F1 + 1/8), G = H2 + h (H3 + ...): F1 + 1/8 >= 0.074,
//   so F1's error is 0.69 of that, and with the sum's rounding 2.53 u, eps
//   and its product 6.53 u; h^2 G < 1.5e-4 of eps (F1 + 1/8) (h below
//   2.47 eps) and within 55.3 u adds 0.0085 u; the difference (of terms of
//   opposite sign: H2 > 0) rounds once more: 7.54 u.
constexpr double kAngleCorrectionErrorU = 10.0;
constexpr double kWeightCorrectionErrorU = 8.0;
static_assert(cr_tables::ThetaF1Figures[0] <= 1.5 && cr_tables::ThetaF1Figures[1] <= 0.24 &&
                  cr_tables::ThetaF1Figures[2] <= 0.051 && cr_tables::ThetaF1Figures[3] >= 0.041,
              "the error analysis of delta and c_w assumes these figures of F1: re-derive it");
static_assert(cr_tables::ThetaT2Figures[0] <= 8.1 && cr_tables::ThetaT2Figures[1] <= 0.61 &&
                  cr_tables::ThetaT2Figures[2] <= 0.0082 && cr_tables::ThetaT2Figures[3] >= 0.0043 &&
                  cr_tables::ThetaT3Figures[2] <= 0.0042 && cr_tables::ThetaT4Figures[2] <= 0.0044 &&
                  cr_tables::ThetaT5Figures[2] <= 0.0078,
              "the error analysis of delta assumes these figures of T2..T5: re-derive it");
static_assert(cr_tables::WeightH2Figures[0] <= 28.0 && cr_tables::WeightH2Figures[1] <= 0.75 &&
                  cr_tables::WeightH2Figures[2] <= 0.019 && cr_tables::WeightH2Figures[3] >= 0.0072 &&
                  cr_tables::WeightH3Figures[2] <= 0.0091 && cr_tables::WeightH4Figures[2] <= 0.011 &&
                  cr_tables::WeightH5Figures[2] <= 0.03,
              "the error analysis of c_w assumes these figures of H2..H5: re-derive it");

// The truncation error of the expansion, relative, for theta and w alike:
// B v^2 + C v^4 + A v^12, each part taken at the top of what it can be,
// and the bound twice that.
// - B v^2: the error of the fit F1 (a few units in the last place of its
//   coefficients), which both corrections carry, times eps = v^2; B covers
//   the generator's figure of it. It is nearly all of the error that
//   tools/formula_error.py --correctly-rounded measures (the formula as
//   evaluated here, with exact Bessel data and no rounding, against exact
//   nodes) over every first-half node of orders 101..111, 121, 137, 151,
//   175, 200, 250, 300, 400, 500, 700, 1000, 1500, 2000 and samples of orders
//   5000..10^6: 3.014e-18 v^2.
// - C v^4: the errors of the fits T2 and H2 times their terms' factors,
//   (alpha / sin alpha)^3 v^4 and (alpha / sin alpha)^4 v^4 (3.3e-17 v^4 and
//   1.6e-17 v^4 at most), and those of the higher fits, below 1e-24 each at
//   n = 101 and falling faster.
// - A v^12: the first term left out, eps^6 f_6 and eps^6 h_6, at most
//   2.7 v^12 and 29 v^12 (at alpha = pi/2; the terms alternate in sign and
//   fall a thousandfold per term at n = 101).
// Every measured error is below 1/2 of the bound (formula_error.py --bounds).
constexpr double kTruncationV2 = 3.1e-18;
constexpr double kTruncationV4 = 4.0e-17;
constexpr double kTruncationV12 = 30.0;
constexpr double kTruncationSafety = 2.0;
static_assert(kTruncationV2 >= cr_tables::ThetaF1Figures[4], "B must cover the error of the fit F1");
static_assert(kTruncationV4 >= 1.1 * 3.9 * cr_tables::ThetaT2Figures[4] &&
                  kTruncationV4 >= 1.1 * 6.1 * cr_tables::WeightH2Figures[4],
              "C must cover the errors of the fits T2 and H2, with room for the higher ones");

inline double RelativeTruncation(double v) {
  const double v2 = v * v;
  const double v4 = v2 * v2;
  return kTruncationSafety * ((kTruncationV12 * v4 * v4 + kTruncationV4) * v2 + kTruncationV2) * v2;
}

inline DoubleDouble PiDD() { return {cr_tables::PiParts[0], cr_tables::PiParts[1]}; }

inline detail::CorrectlyRoundedScale CorrectlyRoundedScaleOf(std::uint64_t n) {
  // v = 2 / (2n + 1); 2n + 1 < 2^54 is held exactly by TwoSum.
  const DoubleDouble denominator = TwoSum(2.0 * static_cast<double>(n), 1.0);
  const DoubleDouble v = Div(DoubleDouble{2.0, 0.0}, denominator);
  const DoubleDouble pi_v = Mul(PiDD(), v);
  return {v, pi_v, MulPowerOfTwo(pi_v, 0.5), v.hi * v.hi, RelativeTruncation(v.hi)};
}

// The Bessel data of zero p: f = p - 1/4 (exact as a double-double),
// mu = j - f pi and sigma.
template <class V>
struct BesselDataOf {
  DoubleWord<V> f;
  DoubleWord<V> mu;
  DoubleWord<V> sigma;
};

// p <= kBesselTableSize, from the generated table; index = p - 1.
template <class V>
inline BesselDataOf<V> TabulatedBessel(DoubleWord<V> f, IntegerLanes<V> index) {
  const IntegerLanes<V> at = index * 2;
  const double* mu = bessel::kJ0ZeroOffsets;
  const double* sigma = bessel::kJ0ZeroModulusFactors;
  return {f, {Gather(mu, at), Gather(mu + 1, at)}, {Gather(sigma, at), Gather(sigma + 1, at)}};
}

// Beyond the table, in y = 1 / beta and z = y^2 with beta = f pi:
// mu = y (1/8 + z M(z)) from McMahon's expansion and sigma = 1 + z S(z)
// (tools/gen_tables.py derives S); z < 1.6e-6, and each series stops
// where its next term is below 4e-36 relative.
template <class V>
inline BesselDataOf<V> SeriesBessel(DoubleWord<V> f) {
  const double* mcmahon = cr_tables::McMahon;
  const double* sigma_series = cr_tables::SigmaSeries;
  const DoubleWord<V> beta = Mul(SplatWord<V>(cr_tables::PiParts[0], cr_tables::PiParts[1]), f);
  const DoubleWord<V> y = Div(SplatWord<V>(1.0, 0.0), beta);
  const DoubleWord<V> z = Mul(y, y);
  const V zh = z.hi;
  const V mu_tail =
      zh * (mcmahon[1] + zh * (mcmahon[2] + zh * (mcmahon[3] + zh * (mcmahon[4] + zh * mcmahon[5]))));
  const DoubleWord<V> mu = Add(MulPowerOfTwo(y, 0.125), y.hi * mu_tail);
  const V sigma_tail =
      sigma_series[1] +
      zh * (sigma_series[2] + zh * (sigma_series[3] + zh * (sigma_series[4] + zh * sigma_series[5])));
  const DoubleWord<V> sigma =
      Add(SplatWord<V>(1.0, 0.0), Mul(z, Add(SplatWord<V>(sigma_series[0], 0.0), Mul(z, sigma_tail))));
  return {f, mu, sigma};
}

template <class V>
inline DoubleWord<V> Broadcast(const DoubleDouble& x) {
  return SplatWord<V>(x.hi, x.lo);
}

// 1 - cos(theta) for theta = alpha + delta, the distance of node x from
// the end +1 that the rules on [a, b] are mapped from, in double-double and
// to full relative accuracy where 1 - x would cancel. From pi/4 on (the
// complement) x <= 0.71, and 1 - x at most 2.4 times x's relative error.
// Below, 1 - cos(alpha) = sin^2(alpha) / (1 + cos(alpha)), within about
// 200 u^2 from the errors of sine and cosine, and 1 - cos(theta) is that
// less c, the correction of x (cos(theta) = cos(alpha) + c): |c| is about
// sin(alpha) |delta|, below eps/10 of 1 - cos(alpha), so the error of c
// in doubles, 18 u |c|, is below 1e-3 u of the result. Rounded once, the
// gap is within half an ulp and 1e-3 ulp of the exact value.
template <class V>
inline DoubleWord<V> EndGap(const SineCosineOf<V>& alpha_sc, V x_correction, DoubleWord<V> x,
                            bool complement) {
  if (complement) return Sub(SplatWord<V>(1.0, 0.0), x);
  const DoubleWord<V> one_minus_cos_alpha =
      Div(Mul(alpha_sc.sin, alpha_sc.sin), Add(alpha_sc.cos, V{} + 1.0));
  return Add(one_minus_cos_alpha, V{} - x_correction);
}

// How many of the terms T2..T5 of delta and H2..H5 of c_w a caller keeps:
// all (the formula), T2 and H2 alone, or none; the quick estimate drops
// those that are negligible at its order (correctly_rounded_quick_estimate.hpp).
enum class HigherTerms { kAll, kSecond, kNone };

// The fits at d by Horner's rule, with each step rounded twice (the
// formula's doubles) or, `fused`, once (the quick estimate's; within the
// same bounds).
template <bool fused, class V, std::size_t N>
inline V FitAt(const double (&coeffs)[N], V d) {
  if constexpr (fused) {
    return FusedHorner(coeffs, d);
  } else {
    return Horner(coeffs, d);
  }
}

// The corrections delta of the angle and c_w of the weight, in doubles,
// from a = alpha.hi and s = sin(alpha).hi, each within u of the exact
// value: within 10 u |delta| and 8 u |c_w| (kAngleCorrectionErrorU,
// kWeightCorrectionErrorU, derived above; with fewer terms there are fewer
// roundings).
template <HigherTerms terms = HigherTerms::kAll, bool fused = false, class V>
inline detail::Corrections<V> CorrectionsOf(const detail::CorrectlyRoundedScale& scale, V a, V s) {
  const V d = a * a;
  const V f1 = FitAt<fused>(cr_tables::ThetaF1, d);
  const V weight_first = scale.eps * (f1 + 0.125);
  if constexpr (terms == HigherTerms::kNone) {
    return {a * (scale.eps * f1), V{} - weight_first};
  } else {
    const V q = a / s;
    const V t = scale.v.hi * q;
    const V h = t * t;
    V angle_higher = FitAt<fused>(cr_tables::ThetaT2, d);
    V weight_higher = FitAt<fused>(cr_tables::WeightH2, d);
    if constexpr (terms == HigherTerms::kAll) {
      angle_higher = ((FitAt<fused>(cr_tables::ThetaT5, d) * h + FitAt<fused>(cr_tables::ThetaT4, d)) * h +
                      FitAt<fused>(cr_tables::ThetaT3, d)) *
                         h +
                     angle_higher;
      weight_higher = ((FitAt<fused>(cr_tables::WeightH5, d) * h + FitAt<fused>(cr_tables::WeightH4, d)) * h +
                       FitAt<fused>(cr_tables::WeightH3, d)) *
                          h +
                      weight_higher;
    }
    return {a * (scale.eps * (f1 + (q * h) * angle_higher)), (h * h) * weight_higher - weight_first};
  }
}

// The estimate of pair p, 4p <= n + 1 (alpha <= pi/4) unless `complement`,
// in which case m = n + 1 - 2p (exact) gives the complement of alpha; the
// values that `form` wants.
template <class V, detail::PairForm form>
inline detail::PairEstimateOf<V> FormulaEstimate(const detail::CorrectlyRoundedScale& scale,
                                                 const BesselDataOf<V>& bessel, bool complement, V m) {
  // The weight needs sin(alpha); x and the end gap need cos(alpha) too.
  constexpr bool kWantsCosine = detail::WantsX(form) || detail::WantsEndGap(form);
  const DoubleWord<V> v_mu = Mul(Broadcast<V>(scale.v), bessel.mu);
  const DoubleWord<V> alpha = Add(Mul(Broadcast<V>(scale.pi_v), bessel.f), v_mu);
  // Up to pi/4 the sine and cosine of alpha itself; beyond, those of its
  // complement, which keeps cos(alpha) and the nodes near x = 0 to full
  // relative accuracy.
  SineCosineOf<V> alpha_sc;
  if (!complement) {
    alpha_sc = SinCosPartsOf<true, kWantsCosine>(alpha);
  } else {
    const SineCosineOf<V> c =
        SinCosPartsOf<kWantsCosine, true>(Sub(Mul(Broadcast<V>(scale.half_pi_v), m), v_mu));
    alpha_sc = {c.cos, c.sin};
  }

  const detail::Corrections<V> corrections = CorrectionsOf(scale, alpha.hi, alpha_sc.sin.hi);
  const V s = alpha_sc.sin.hi;
  const V delta = corrections.delta;
  const V weight_correction = corrections.weight;

  // theta is formed for every form: Newton's method starts from it.
  detail::PairEstimateOf<V> e{};
  e.theta = Add(alpha, delta);
  const V delta_error = kAngleCorrectionErrorU * kU * Magnitude(delta);
  const V angle_truncation = scale.truncation * e.theta.hi;
  if constexpr (detail::WantsTheta(form)) {
    e.theta_bound = kFormulaBoundScale * (kThetaErrorU2 * kU2 * e.theta.hi + delta_error) + angle_truncation;
  }
  if constexpr (detail::WantsMirroredTheta(form)) {
    e.mirrored_theta = Sub(Broadcast<V>(PiDD()), e.theta);
    e.mirrored_theta_bound =
        kFormulaBoundScale * (kMirroredThetaErrorU2 * kU2 * e.mirrored_theta.hi + delta_error) +
        angle_truncation;
  }
  if constexpr (kWantsCosine) {
    // cos(alpha + delta) = cos(alpha) + cos(alpha) (cos delta - 1) - sin(alpha) sin(delta);
    // |delta| < 1.1e-5, so the series below stop at terms under 3e-33.
    const V delta2 = delta * delta;
    const V cos_delta_minus_1 = -0.5 * delta2 * (1.0 - delta2 / 12.0);
    const V sin_delta = delta * (1.0 - delta2 / 6.0 * (1.0 - delta2 / 20.0));
    const V x_correction = alpha_sc.cos.hi * cos_delta_minus_1 - s * sin_delta;
    e.x = Add(alpha_sc.cos, x_correction);
    if constexpr (detail::WantsX(form)) {
      const V abs_correction = Magnitude(x_correction);
      e.x_bound = kFormulaBoundScale * (kNodeErrorU2 * kU2 * (Magnitude(e.x.hi) + abs_correction) +
                                        (kAngleCorrectionErrorU + 8.0) * kU * abs_correction) +
                  s * angle_truncation;
    }
    if constexpr (detail::WantsEndGap(form)) e.end_gap = EndGap(alpha_sc, x_correction, e.x, complement);
  }
  e.weight = Mul(Mul(Mul(Broadcast<V>(scale.pi_v), alpha_sc.sin), bessel.sigma),
                 TwoSum(V{} + 1.0, weight_correction));
  e.weight_bound = (kFormulaBoundScale *
                        (kWeightErrorU2 * kU2 + kWeightCorrectionErrorU * kU * Magnitude(weight_correction)) +
                    scale.truncation) *
                   e.weight.hi;
  return e;
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_CORRECTLY_ROUNDED_FORMULA_HPP
