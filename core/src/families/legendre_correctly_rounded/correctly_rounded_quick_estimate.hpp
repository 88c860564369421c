// Library-internal: a first, cheaper estimate of a mirror pair's angles and
// weight, for the rule forms that store no node x (the angles and the end
// angles), and its error bounds.
//
// Why. The forms without x need sin(alpha) for the weight alone, and the
// double-double sine of extra_precision_trig.hpp, good to 2^-101, is more
// than half the cost of a pair. The rounding test does not need that much:
// an estimate within 2^-64 of a value leaves it undecided with a probability
// of about 2^-11. So the loop first evaluates the pair with the sine of
// quick_sine.hpp (within 4e-4 u) and the Bessel data beyond the table in
// doubles, tests the values its form stores, and only for the few vectors of
// pairs in which a value is left undecided evaluates the double-double
// formula of correctly_rounded_formula.hpp and goes on from there as before
// (its own test, then Newton's method). A value that passes either test is
// the double nearest the exact value, the same double whichever test passed.
//
// The expansion, the corrections delta and c_w and alpha itself are those of
// correctly_rounded_formula.hpp (the same doubles for delta and c_w, whose
// error analysis there only asks that alpha.hi and sin(alpha).hi be within u).
// What differs, u = 2^-53:
// - Beyond the table, mu = y (1/8 + z M(z)) and sigma - 1 = z S(z) in
//   doubles, y = 1 / (pi.hi f.hi), z = y^2 (f >= 256.75, z <= 1.6e-6): with
//   f.hi within u of f, y is within 2.35 u, z within 5.2 u, so mu within 4 u
//   (its tail is below 2e-7 of it) and sigma - 1 within 7 u of itself
//   (|sigma - 1| <= 2e-7). v mu, a double-double product of v with the
//   double mu, then carries 4.1 u |v mu| into alpha and into the complement
//   pi/2 - alpha as an absolute error.
// - sin(alpha) from QuickSineOf(alpha), or QuickCosineOf(pi/2 - alpha) beyond
//   pi/4: within kQuickSineErrorU u, plus the argument's error times
//   alpha cot(alpha) <= 1 (relative) or tan(pi/2 - alpha) <= 1.01 (absolute):
//   33 u^2 and 4.1 u |v mu| / alpha <= 8.2e-7 u (v mu below 2e-7 of alpha
//   beyond the table), or 31 u^2 and 5.9 u |v mu| <= 1e-9 u.
// - w = P (1 + E), P = pi v sin(alpha) (times sigma from the table, a
//   double-double product each: 23 u^2 for pi v, 6 u^2 and 6 u^2, 1 u^2 for
//   the table's sigma), E = c_w + s + c_w s with s = sigma - 1 (zero from
//   the table): E within 8 u |c_w| + 7 u |s| and two roundings, 9.5 u |c_w|
//   + 8.5 u |s|; P.hi + fma(P.hi, E, P.lo) adds u |E| and u^2 / 4. With the
//   u^2 terms (below 100 u^2 = 1.1e-14 u) the weight is within
//   (4e-4 + 1e-6) u + 11 u (|c_w| + |s|) relative: kQuickWeightErrorU and
//   kQuickWeightCorrectionErrorU.
// - theta = alpha + delta and pi - theta as in the formula: kThetaErrorU2
//   u^2 theta + 10 u |delta|, and beyond the table 4.1 u |v mu| more
//   (kQuickMuErrorU, rounded up).
// - Where the order makes them negligible, the terms T3..T5 and H3..H5, or
//   all of T2..T5 and H2..H5, are left out (QuickTermsOf), and their largest
//   size added to the bound: the term of T_m in delta is a eps q h^(m-1) T_m
//   and that of H_m in c_w is h^m H_m, with q = alpha / sin(alpha) <= 1.5709,
//   h = (v q)^2 <= 2.471 eps (as formed in doubles) and the largest |T_m|
//   and |H_m| from the generator's figures; relative to theta (a <= 1.01
//   theta) and to w (1 + c_w >= 0.99). They are left out where the sum of
//   those bounds is below kNegligibleTermsU u, a few thousandths of the
//   rest of the bound: T3.. and H3.. from about n = 3000, all from about
//   n = 2e5.
// The truncation bound of the expansion is the formula's. Every rounding
// bound is multiplied by kFormulaBoundScale, so that a build which widens
// them sends every pair past this test as well as the formula's.
#ifndef QUORIX_CORRECTLY_ROUNDED_QUICK_ESTIMATE_HPP
#define QUORIX_CORRECTLY_ROUNDED_QUICK_ESTIMATE_HPP

#include "families/legendre_correctly_rounded/correctly_rounded_formula.hpp"
#include "isa/lane_ops.hpp"
#include "special/double_double.hpp"
#include "special/quick_sine.hpp"

namespace quorix {
namespace {

constexpr double kQuickWeightErrorU = kQuickSineErrorU + 1e-6;
constexpr double kQuickWeightCorrectionErrorU = 11.0;
constexpr double kQuickMuErrorU = 4.2;
constexpr double kNegligibleTermsU = 1e-6;

// The higher terms that the quick estimate keeps at an order, and the
// relative bounds of those it leaves out, for theta and for w.
struct QuickTerms {
  HigherTerms terms;
  double theta_tail;
  double weight_tail;
};

inline QuickTerms QuickTermsOf(const detail::CorrectlyRoundedScale& scale) {
  const double h = 2.471 * scale.eps;
  const double angle_factor = 1.01 * 1.5709 * scale.eps;
  const double angle_terms[] = {cr_tables::ThetaT2Figures[2], cr_tables::ThetaT3Figures[2],
                                cr_tables::ThetaT4Figures[2], cr_tables::ThetaT5Figures[2]};
  const double weight_terms[] = {cr_tables::WeightH2Figures[2], cr_tables::WeightH3Figures[2],
                                 cr_tables::WeightH4Figures[2], cr_tables::WeightH5Figures[2]};
  // The bounds of the terms m = first .. 5 left out.
  const auto tails = [&](int first) {
    QuickTerms left_out{HigherTerms::kAll, 0.0, 0.0};
    double h_power = 1.0;
    for (int m = 2; m <= 5; ++m) {
      h_power *= h;
      if (m < first) continue;
      left_out.theta_tail += angle_factor * (h_power / h) * angle_terms[m - 2];
      left_out.weight_tail += 1.01 * h_power * weight_terms[m - 2];
    }
    return left_out;
  };
  const auto negligible = [](const QuickTerms& t) {
    return t.theta_tail + t.weight_tail <= kNegligibleTermsU * kU;
  };
  QuickTerms none = tails(2);
  if (negligible(none)) return {HigherTerms::kNone, none.theta_tail, none.weight_tail};
  QuickTerms second = tails(3);
  if (negligible(second)) return {HigherTerms::kSecond, second.theta_tail, second.weight_tail};
  return {HigherTerms::kAll, 0.0, 0.0};
}

// The Bessel data of a stretch of pairs: from the generated table (mu and
// sigma double-doubles, sigma_excess zero), or beyond it in doubles (mu with
// a zero low part, sigma = 1 + sigma_excess).
template <class V>
struct QuickBesselOf {
  DoubleWord<V> mu;
  DoubleWord<V> sigma;
  V sigma_excess;
};

// Beyond the table: McMahon's series and that of sigma, the coefficients of
// SeriesBessel, in doubles, from f = p - 1/4 rounded to a double (within u
// of it: exact below p = 2^51).
template <class V>
inline QuickBesselOf<V> QuickSeriesBessel(V f) {
  const double* mcmahon = cr_tables::McMahon;
  const double* sigma_series = cr_tables::SigmaSeries;
  const V y = 1.0 / (cr_tables::PiParts[0] * f);
  const V z = y * y;
  const V mu_tail =
      z * (mcmahon[1] + z * (mcmahon[2] + z * (mcmahon[3] + z * (mcmahon[4] + z * mcmahon[5]))));
  const V sigma_excess =
      z * (sigma_series[0] +
           z * (sigma_series[1] +
                z * (sigma_series[2] + z * (sigma_series[3] + z * (sigma_series[4] + z * sigma_series[5])))));
  return {{y * (mcmahon[0] + mu_tail), V{}}, {V{} + 1.0, V{}}, sigma_excess};
}

template <class V>
inline QuickBesselOf<V> QuickTabulatedBessel(DoubleWord<V> f, IntegerLanes<V> index) {
  const BesselDataOf<V> table = TabulatedBessel<V>(f, index);
  return {table.mu, table.sigma, V{}};
}

// The quick estimate of pair p (f = p - 1/4, an exact double-double), of one kind as in
// FormulaEstimate: the angle, the mirrored angle where the form stores it,
// and the weight, each with its bound.
template <class V, detail::PairForm form, HigherTerms terms>
inline detail::PairEstimateOf<V> QuickAngleEstimate(const detail::CorrectlyRoundedScale& scale,
                                                    const QuickTerms& kept, DoubleWord<V> f,
                                                    const QuickBesselOf<V>& bessel, bool tabulated,
                                                    bool complement, V m) {
  static_assert(!detail::WantsX(form) && !detail::WantsEndGap(form), "the quick estimate forms no x");
  const DoubleWord<V> v_mu = Mul(Broadcast<V>(scale.v), bessel.mu);
  const DoubleWord<V> alpha = Add(Mul(Broadcast<V>(scale.pi_v), f), v_mu);
  const DoubleWord<V> sin_alpha =
      complement ? QuickCosineOf(Sub(Mul(Broadcast<V>(scale.half_pi_v), m), v_mu)) : QuickSineOf(alpha);
  const detail::Corrections<V> corrections = CorrectionsOf<terms, true>(scale, alpha.hi, sin_alpha.hi);
  const V mu_error = tabulated ? V{} : kQuickMuErrorU * kU * Magnitude(v_mu.hi);

  detail::PairEstimateOf<V> e{};
  e.theta = Add(alpha, corrections.delta);
  const V delta_error = kAngleCorrectionErrorU * kU * Magnitude(corrections.delta) + mu_error;
  const V angle_truncation = (scale.truncation + kept.theta_tail) * e.theta.hi;
  e.theta_bound = kFormulaBoundScale * (kThetaErrorU2 * kU2 * e.theta.hi + delta_error) + angle_truncation;
  if constexpr (detail::WantsMirroredTheta(form)) {
    e.mirrored_theta = Sub(Broadcast<V>(PiDD()), e.theta);
    e.mirrored_theta_bound =
        kFormulaBoundScale * (kMirroredThetaErrorU2 * kU2 * e.mirrored_theta.hi + delta_error) +
        angle_truncation;
  }
  DoubleWord<V> product = Mul(Broadcast<V>(scale.pi_v), sin_alpha);
  if (tabulated) product = Mul(product, bessel.sigma);
  const V excess = corrections.weight + bessel.sigma_excess + corrections.weight * bessel.sigma_excess;
  e.weight = FastTwoSum(product.hi, Fma(product.hi, excess, product.lo));
  const V correction_size = Magnitude(corrections.weight) + Magnitude(bessel.sigma_excess);
  e.weight_bound =
      (kFormulaBoundScale * (kQuickWeightErrorU + kQuickWeightCorrectionErrorU * correction_size) * kU +
       scale.truncation + kept.weight_tail) *
      e.weight.hi;
  return e;
}

// QuickAngleEstimate with the higher terms that `kept` keeps.
template <class V, detail::PairForm form>
inline detail::PairEstimateOf<V> QuickAngleEstimateOf(const detail::CorrectlyRoundedScale& scale,
                                                      const QuickTerms& kept, DoubleWord<V> f,
                                                      const QuickBesselOf<V>& bessel, bool tabulated,
                                                      bool complement, V m) {
  switch (kept.terms) {
    case HigherTerms::kNone:
      return QuickAngleEstimate<V, form, HigherTerms::kNone>(scale, kept, f, bessel, tabulated, complement,
                                                             m);
    case HigherTerms::kSecond:
      return QuickAngleEstimate<V, form, HigherTerms::kSecond>(scale, kept, f, bessel, tabulated, complement,
                                                               m);
    case HigherTerms::kAll:
      break;
  }
  return QuickAngleEstimate<V, form, HigherTerms::kAll>(scale, kept, f, bessel, tabulated, complement, m);
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_CORRECTLY_ROUNDED_QUICK_ESTIMATE_HPP
