// Correctly rounded nodes of Gauss–Legendre rules: every angle, node x and
// weight the double nearest to the exact value.
//
// Orders up to 100 come from generated tables of correctly rounded values.
// Above, each mirror pair k, n + 1 - k is evaluated once, in Ziv's manner:
//
// 1. the asymptotic expansion that the fast formula of gl_pair.cpp
//    truncates after three terms, here with five, evaluated in double-double
//    arithmetic with exact Bessel data (correctly_rounded_formula.hpp),
//    gives theta, pi - theta, x and w together with a bound on the error of
//    each: the rounding errors of the evaluation (proven bounds) plus the
//    truncation error of the expansion itself (measured with
//    tools/formula_error.py);
// 2. if every value of each interval estimate +- bound rounds to one
//    double, that double is the correctly rounded value;
// 3. otherwise Newton's method on the three-term recurrence, in
//    double-double, finds the zero afresh (O(n) work, for the few pairs
//    that need it) and its values are rounded in the same way.
//
// Whole rules evaluate steps 1 and 2 on several pairs at once, in the lanes
// of the units of correctly_rounded_units.hpp where the processor has
// them; a single node, and the pairs that step 2 leaves undecided, take
// the scalar code here. Both give the same doubles.
//
// docs/correct-rounding.md gives the analysis and the measured frequencies.
#include "families/legendre_correctly_rounded/correctly_rounded.hpp"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "families/legendre/legendre_family.hpp"
#include "families/legendre_correctly_rounded/correctly_rounded_formula.hpp"
#include "families/legendre_correctly_rounded/correctly_rounded_tables.hpp"
#include "families/legendre_correctly_rounded/correctly_rounded_units.hpp"
#include "parallel/parallel_for.hpp"
#include "parallel/team_size.hpp"
#include "quorix/quorix.hpp"
#include "rules/argument_checks.hpp"
#include "rules/end_gaps.hpp"
#include "rules/node_store.hpp"
#include "rules/slice_loop.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"
#include "special/extra_precision_trig.hpp"

namespace quorix {
namespace {

namespace tables = correctly_rounded_tables;
using detail::PairEstimate;
using detail::PairForm;
using detail::PathCounts;

// Above this order an undecided pair is not handed to Newton's method,
// whose O(n) steps would take seconds; see PairOfFormula.
constexpr std::uint64_t kNewtonMaxOrder = std::uint64_t{1} << 24;

// ---------------------------------------------------------------------------
// Tabulated orders.

// The stored half of a tabulated rule holds the correctly rounded angles
// and weights, which GLPair returns for its first-half nodes unchanged; the
// generated tables add the nodes x, the mirrored angles and the centre
// weights, which GLPair forms at run time.
PairValues PairFromTables(std::uint64_t n, std::uint64_t p) {
  if (n % 2 == 1 && 2 * p - 1 == n) {
    return {kHalfPi, kHalfPi, 0.0, tables::OddCentreW[(n - 1) / 2], 1.0};
  }
  const QuadPair stored = GLPair(n, p);
  const std::uint64_t m = n / 2;
  const std::uint64_t j = m - p;
  if (n % 2 == 0) {
    return {stored.theta, tables::EvenMirroredThetas[m - 1][j], tables::EvenXs[m - 1][j], stored.weight, 0.0};
  }
  return {stored.theta, tables::OddMirroredThetas[m - 1][j], tables::OddXs[m - 1][j], stored.weight, 0.0};
}

// ---------------------------------------------------------------------------
// Orders above the tables: the formula (correctly_rounded_formula.hpp) for
// one pair, the values that the form wants.

template <PairForm form>
detail::PairEstimate FormulaEstimateAs(std::uint64_t n, const detail::CorrectlyRoundedScale& scale,
                                       std::uint64_t p) {
  const DoubleDouble f = TwoSum(static_cast<double>(p), -0.25);
  const BesselDataOf<double> bessel = p <= tables::kBesselTableSize
                                          ? TabulatedBessel<double>(f, static_cast<std::int64_t>(p - 1))
                                          : SeriesBessel<double>(f);
  return FormulaEstimate<double, form>(scale, bessel, 4 * p > n + 1, static_cast<double>(n + 1 - 2 * p));
}

detail::PairEstimate FormulaEstimateOfPair(std::uint64_t n, const detail::CorrectlyRoundedScale& scale,
                                           std::uint64_t p, PairForm form) {
  switch (form) {
    case PairForm::kCosine:
      return FormulaEstimateAs<PairForm::kCosine>(n, scale, p);
    case PairForm::kAngle:
      return FormulaEstimateAs<PairForm::kAngle>(n, scale, p);
    case PairForm::kEndAngle:
      return FormulaEstimateAs<PairForm::kEndAngle>(n, scale, p);
    case PairForm::kEndGap:
      return FormulaEstimateAs<PairForm::kEndGap>(n, scale, p);
    case PairForm::kAll:
      break;
  }
  return FormulaEstimateAs<PairForm::kAll>(n, scale, p);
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

std::atomic<std::uint64_t> g_formula_pairs{0};
std::atomic<std::uint64_t> g_newton_pairs{0};
std::atomic<std::uint64_t> g_unsettled_values{0};
std::atomic<std::uint64_t> g_rechecked_pairs{0};

void Publish(const PathCounts& counts) {
  if (counts.formula_pairs != 0) g_formula_pairs.fetch_add(counts.formula_pairs, std::memory_order_relaxed);
  if (counts.newton_pairs != 0) g_newton_pairs.fetch_add(counts.newton_pairs, std::memory_order_relaxed);
  if (counts.unsettled_values != 0) {
    g_unsettled_values.fetch_add(counts.unsettled_values, std::memory_order_relaxed);
  }
  if (counts.rechecked_pairs != 0)
    g_rechecked_pairs.fetch_add(counts.rechecked_pairs, std::memory_order_relaxed);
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

// The values of pair p that the form wants from the formula's estimate,
// and from Newton's method where the rounding test leaves some undecided;
// the others are zero, which the test takes as settled.
PairValues SettleFormulaPair(std::uint64_t n, std::uint64_t p, const PairEstimate& formula, PairForm form,
                             PathCounts& counts) {
  constexpr double kUndecided = std::numeric_limits<double>::quiet_NaN();
  const auto wanted = [](bool wants) { return wants ? kUndecided : 0.0; };
  PairValues out{wanted(detail::WantsTheta(form)), wanted(detail::WantsMirroredTheta(form)),
                 wanted(detail::WantsX(form)), kUndecided, 0.0};
  // The end gap is rounded once, not tested.
  if (detail::WantsEndGap(form)) out.end_gap = Nearest(formula.end_gap);
  // The centre of an odd order lies at pi/2 exactly, by symmetry.
  if (2 * p - 1 == n) out = {kHalfPi, kHalfPi, 0.0, kUndecided, 1.0};
  if (RoundInto(formula, out)) {
    ++counts.formula_pairs;
    return out;
  }
  // Above kNewtonMaxOrder the formula's bound is almost entirely its own
  // rounding error (the truncation error falls like v^2 and is below
  // 2.5e-32 relative there), and a value within 2^-42 ulp of a rounding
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

PairValues PairOfFormula(std::uint64_t n, const detail::CorrectlyRoundedScale& scale, std::uint64_t p,
                         PairForm form, PathCounts& counts) {
  return SettleFormulaPair(n, p, FormulaEstimateOfPair(n, scale, p, form), form, counts);
}

// The double-double arithmetic lives on TwoProd, one fused multiply-add
// each. Where the processor has the instruction, a copy of the pair's whole
// evaluation compiled for it (every callee inlined into it by `flatten`)
// does the work; elsewhere std::fma is the C library's, correctly rounded
// just the same but a call each time. Both give the same doubles, and so do
// the vector units, which have the instruction.
using PairFunction = PairValues (*)(std::uint64_t, const detail::CorrectlyRoundedScale&, std::uint64_t,
                                    PairForm, PathCounts&);
using SettleFunction = PairValues (*)(std::uint64_t, std::uint64_t, const PairEstimate&, PairForm,
                                      PathCounts&);

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("fma"),
               flatten)) PairValues PairOfFormulaWithFma(std::uint64_t n,
                                                         const detail::CorrectlyRoundedScale& scale,
                                                         std::uint64_t p, PairForm form, PathCounts& counts) {
  return PairOfFormula(n, scale, p, form, counts);
}

__attribute__((target("fma"), flatten)) PairValues SettleFormulaPairWithFma(std::uint64_t n, std::uint64_t p,
                                                                            const PairEstimate& formula,
                                                                            PairForm form,
                                                                            PathCounts& counts) {
  return SettleFormulaPair(n, p, formula, form, counts);
}

// The processor's FMA, unless QUORIX_ISA=two_lanes caps it away (isa/paths.hpp).
bool HasFma() { return detail::UsableFeatures().fma; }

PairFunction PairOfFormulaFunction() { return HasFma() ? PairOfFormulaWithFma : PairOfFormula; }
SettleFunction SettleFunctionOfProcessor() { return HasFma() ? SettleFormulaPairWithFma : SettleFormulaPair; }
#else
PairFunction PairOfFormulaFunction() { return PairOfFormula; }
SettleFunction SettleFunctionOfProcessor() { return SettleFormulaPair; }
#endif

PairValues PairCounted(std::uint64_t n, std::uint64_t p, PathCounts& counts) {
  if (n <= kMaxTabulatedOrder) return PairFromTables(n, p);
  return PairOfFormulaFunction()(n, CorrectlyRoundedScaleOf(n), p, PairForm::kAll, counts);
}

// ---------------------------------------------------------------------------
// The plans of whole rules and slices for the rule loop (slice_loop.hpp):
// its units are the mirror pairs, each evaluated once, and every value of a
// mirrored element is rounded by itself (MirrorImage::kRoundedImages).

// The tabulated orders: a pair costs about what a tabulated node does (its
// values are all read from tables).
template <detail::NodeForm form>
struct TabulatedPlan {
  static constexpr detail::Symmetry kSymmetry = detail::legendre::kSymmetry;
  static constexpr std::uint64_t kUnitsPerCut = 1;
  detail::CorrectlyRoundedSlice slice;

  int Team(std::uint64_t, std::uint64_t pairs) const {
    return detail::TeamSize(pairs, detail::kTabulatedNodesPerThread);
  }
  detail::RegionCuts Cuts() const { return {}; }
  void Units(std::uint64_t begin, std::uint64_t end, bool, bool) const {
    for (std::uint64_t p = begin; p < end; ++p) {
      PairValues pair = PairFromTables(slice.n, p);
      // The end gap from the correctly rounded angle, as map_end_angles
      // forms it, and 1 exactly at the centre of an odd order.
      if constexpr (form == detail::NodeForm::kEndGap) {
        if (2 * p - 1 != slice.n) pair.end_gap = detail::OneMinusCos(pair.theta);
      }
      StorePair<form>(slice, p, pair);
    }
  }
};

// The scalar loop over pairs [begin, end), for processors without the
// vector units; the same signature as those.
void ScalarUnits(detail::NodeForm form, const detail::CorrectlyRoundedSlice& slice, std::uint64_t begin,
                 std::uint64_t end, PathCounts& counts) {
  const PairFunction pair_of_formula = PairOfFormulaFunction();
  WithForm(form, [&](auto tag) {
    constexpr detail::NodeForm kForm = decltype(tag)::value;
    for (std::uint64_t p = begin; p < end; ++p) {
      StorePair<kForm>(slice, p, pair_of_formula(slice.n, slice.scale, p, detail::PairFormOf(kForm), counts));
    }
  });
}

// The loop of each path: the vector units where the processor has their
// instructions (fused multiply-adds included), the scalar loop otherwise.
constexpr detail::KernelTable<detail::CorrectlyRoundedUnitsFn> kCorrectlyRoundedUnits{
    ScalarUnits, QUORIX_AVX2_COPY(CorrectlyRoundedUnits), QUORIX_AVX512_COPY(CorrectlyRoundedUnits),
    detail::WidePaths::kWithFma};

// The formula's orders: stretches of pairs of one kind each
// (CorrectlyRoundedUnitsFn), cut where the Bessel table ends, where alpha
// passes pi/4, and around the centre of an odd order, which the scalar code
// evaluates. Each stretch publishes the counts of its paths.
struct FormulaPlan {
  static constexpr detail::Symmetry kSymmetry = detail::legendre::kSymmetry;
  static constexpr std::uint64_t kUnitsPerCut = 8;
  detail::NodeForm form;
  detail::CorrectlyRoundedSlice slice;
  detail::CorrectlyRoundedUnitsFn units;

  std::uint64_t Centre() const { return slice.n % 2 == 1 ? (slice.n + 1) / 2 : 0; }
  int Team(std::uint64_t, std::uint64_t pairs) const {
    return detail::TeamSize(pairs, detail::kCorrectlyRoundedPairsPerThread);
  }
  detail::RegionCuts Cuts() const {
    const std::uint64_t centre = Centre();
    detail::RegionCuts cuts{{tables::kBesselTableSize + 1, (slice.n + 1) / 4 + 1, centre, centre + 1}, 4};
    if (centre == 0) cuts.size = 2;
    return cuts;
  }
  void Units(std::uint64_t begin, std::uint64_t end, bool, bool) const {
    PathCounts counts;
    if (begin == Centre()) {
      ScalarUnits(form, slice, begin, end, counts);
    } else {
      units(form, slice, begin, end, counts);
    }
    Publish(counts);
  }
};

}  // namespace
}  // namespace quorix

namespace quorix::detail {

PairValues CorrectlyRoundedPair(std::uint64_t n, std::uint64_t p) {
  PathCounts counts;
  const PairValues pair = PairCounted(n, p, counts);
  Publish(counts);
  return pair;
}

PairValues SettlePair(std::uint64_t n, std::uint64_t p, const PairEstimate& formula, PairForm form,
                      PathCounts& counts) {
  return SettleFunctionOfProcessor()(n, p, formula, form, counts);
}

bool CorrectlyRoundedPathSupported(FormulaPath path) {
  return FormulaPathSupported(path, WidePaths::kWithFma);
}

void legendre::FillCorrectlyRounded(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form,
                                    double* nodes, double* w, FormulaPath path) {
  if (count == 0) return;
  const bool formula = n > kMaxTabulatedOrder;
  const CorrectlyRoundedSlice slice{
      n, first, count, CorrectlyRoundedScaleOf(formula ? n : kMaxTabulatedOrder + 1), nodes, w};
  if (formula)
    return FillSlice(FormulaPlan{form, slice, detail::KernelFor(kCorrectlyRoundedUnits, path)}, n, first,
                     count);
  WithForm(form, [&](auto tag) { FillSlice(TabulatedPlan<decltype(tag)::value>{slice}, n, first, count); });
}

CorrectRoundingCounts CorrectRoundingPathCounts() {
  return {g_formula_pairs.load(std::memory_order_relaxed), g_newton_pairs.load(std::memory_order_relaxed),
          g_unsettled_values.load(std::memory_order_relaxed),
          g_rechecked_pairs.load(std::memory_order_relaxed)};
}

}  // namespace quorix::detail

namespace quorix {

CorrectlyRoundedNode GLNodeCorrectlyRounded(std::uint64_t n, std::uint64_t k) {
  detail::CheckNode("GLNodeCorrectlyRounded", n, k, 1);
  const bool mirrored = 2 * k - 1 > n;
  const PairValues pair = detail::CorrectlyRoundedPair(n, mirrored ? n + 1 - k : k);
  if (mirrored) return {pair.mirrored_theta, pair.weight, -pair.x};
  return {pair.theta, pair.weight, pair.x};
}

}  // namespace quorix
