// Library-internal: the loop of correctly_rounded_units.hpp for W lanes,
// included by correctly_rounded_units_kernel.cpp, which the build compiles
// once per wide instruction set with its own flags. Internal linkage
// throughout, like node_formula.hpp, for the same reason.
//
// W consecutive pairs are one evaluation of the formula on W lanes (a
// stretch shorter than W fills the lanes it lacks with its last pair, whose
// values are then not stored twice). The loop forms and tests only the
// values its form stores (PairForm). The rounding test runs on the lanes
// too; a pair it leaves undecided goes, alone, to the scalar code of
// gl_pair_correctly_rounded.cpp (SettlePair), which tries Newton's method.
// The forms without x first test the quick estimate of
// correctly_rounded_quick_estimate.hpp, and evaluate the double-double
// formula only for the vectors in which it leaves a value undecided.
#ifndef QUORIX_CORRECTLY_ROUNDED_UNITS_LOOP_HPP
#define QUORIX_CORRECTLY_ROUNDED_UNITS_LOOP_HPP

#include <cstdint>

#include "families/legendre_correctly_rounded/correctly_rounded_formula.hpp"
#include "families/legendre_correctly_rounded/correctly_rounded_quick_estimate.hpp"
#include "families/legendre_correctly_rounded/correctly_rounded_units.hpp"
#include "isa/lane_ops.hpp"
#include "isa/lanes.hpp"

namespace quorix {
namespace {

// Lane l of a vector estimate, as the scalar code holds it.
template <class V>
inline detail::PairEstimate LaneEstimate(const detail::PairEstimateOf<V>& e, unsigned l) {
  return {LaneOf(e.theta, l),
          LaneOf(e.mirrored_theta, l),
          LaneOf(e.x, l),
          LaneOf(e.weight, l),
          LaneOf(e.end_gap, l),
          Lane(e.theta_bound, l),
          Lane(e.mirrored_theta_bound, l),
          Lane(e.x_bound, l),
          Lane(e.weight_bound, l)};
}

// The value of each lane that the rounding test settles, or NaN; `decided`
// gathers the lanes whose values are all settled.
template <class V>
inline V Settled(DoubleWord<V> estimate, V bound, Mask<V>& decided) {
  const V value = RoundOrNaN(estimate, bound);
  // NaN, the mark of an undecided value, is the one value unequal to itself.
  decided = Both(decided, value == value);
  return value;
}

// Stores the values of the lanes' pairs first, first + 1, ... whose
// rounding test passed (`decided`); the others go, alone, to SettlePair with
// their lane of the formula's estimate.
template <detail::NodeForm form, class V>
inline void StoreLanes(const detail::CorrectlyRoundedSlice& slice, std::uint64_t first, unsigned lanes,
                       Mask<V> decided, const detail::NodeValues<V>& values,
                       const detail::PairEstimateOf<V>& formula, detail::PathCounts& counts) {
  constexpr detail::PairForm kValues = detail::PairFormOf(form);
  for (unsigned l = 0; l < lanes; ++l) {
    if (LaneHolds(decided, l)) {
      ++counts.formula_pairs;
      StorePair<form>(slice, first + l,
                      PairValues{Lane(values.theta, l), Lane(values.mirrored_theta, l), Lane(values.x, l),
                                 Lane(values.weight, l), Lane(values.end_gap, l)});
    } else {
      StorePair<form>(slice, first + l,
                      detail::SettlePair(slice.n, first + l, LaneEstimate(formula, l), kValues, counts));
    }
  }
}

// The elements of W pairs first, first + 1, ... whose values are all
// settled, written without a test per element where both elements of every
// pair lie in the slice, which is nearly always: the mirror images p - 1
// ascend from element first - 1, the nodes n - p descend from n - first.
// False (and nothing written) otherwise.
template <detail::NodeForm form, unsigned W, class V>
inline bool StoreInnerVector(const detail::CorrectlyRoundedSlice& slice, std::uint64_t first,
                             const detail::NodeValues<V>& values) {
  const std::uint64_t left = first - 1;
  const std::uint64_t right = slice.n - first;
  const std::uint64_t end = slice.first + slice.count;
  // Every pair of a stretch lies below the centre, so its mirror image lies
  // below n/2 and the node from n/2 on.
  if (left < slice.first || left + W > end || right - (W - 1) < slice.first || right >= end) return false;
  const std::uint64_t left_at = left - slice.first;
  const std::uint64_t right_at = right - slice.first;
  for (unsigned l = 0; l < W; ++l) {
    const double weight = values.weight[l];
    slice.nodes[left_at + l] = form == detail::NodeForm::kAngle ? values.mirrored_theta[l] : values.theta[l];
    slice.w[left_at + l] = weight;
    slice.nodes[right_at - l] = values.theta[l];
    slice.w[right_at - l] = weight;
  }
  return true;
}

// The values that the form stores, rounded where the test settles them (NaN
// elsewhere), with the lanes whose values are all settled.
template <class V, detail::PairForm values>
inline detail::NodeValues<V> SettledValues(const detail::PairEstimateOf<V>& e, Mask<V>& decided) {
  decided = V{} == V{};
  detail::NodeValues<V> out{};
  out.weight = Settled(e.weight, e.weight_bound, decided);
  if constexpr (detail::WantsTheta(values)) out.theta = Settled(e.theta, e.theta_bound, decided);
  if constexpr (detail::WantsMirroredTheta(values)) {
    out.mirrored_theta = Settled(e.mirrored_theta, e.mirrored_theta_bound, decided);
  }
  if constexpr (detail::WantsX(values)) out.x = Settled(e.x, e.x_bound, decided);
  // The end gap is rounded once, untested.
  if constexpr (detail::WantsEndGap(values)) out.end_gap = e.end_gap.hi + e.end_gap.lo;
  return out;
}

// The forms without x take the quick estimate first
// (correctly_rounded_quick_estimate.hpp).
constexpr bool TakesQuickEstimate(detail::PairForm values) {
  return !detail::WantsX(values) && !detail::WantsEndGap(values);
}

template <unsigned W, detail::NodeForm form>
void CorrectlyRoundedUnitsAs(const detail::CorrectlyRoundedSlice& slice, std::uint64_t begin,
                             std::uint64_t end, detail::PathCounts& counts) {
  using V = Lanes<W>;
  static_assert(sizeof(V) == W * sizeof(double), "a vector of W doubles");
  constexpr detail::PairForm kValues = detail::PairFormOf(form);
  const bool tabulated = begin <= cr_tables::kBesselTableSize;
  const bool complement = 4 * begin > slice.n + 1;
  const std::uint64_t last = end - 1;
  const QuickTerms kept = QuickTermsOf(slice.scale);
  for (std::uint64_t first = begin; first < end; first += W) {
    // The pairs of the lanes, as doubles (exact: p < 2^52) and as table
    // indices p - 1.
    V p;
    IntegerLanes<V> index;
    for (unsigned l = 0; l < W; ++l) {
      const std::uint64_t pair = first + l < last ? first + l : last;
      p[l] = static_cast<double>(pair);
      index[l] = static_cast<std::int64_t>(pair - 1);
    }
    const unsigned lanes = end - first < W ? static_cast<unsigned>(end - first) : W;
    const V m = static_cast<double>(slice.n + 1) - 2.0 * p;
    // f = p - 1/4, exact as a double-double (not as a double from p = 2^51 on).
    const DoubleWord<V> f = TwoSum(p, V{} - 0.25);
    Mask<V> decided;
    if constexpr (TakesQuickEstimate(kValues)) {
      const QuickBesselOf<V> quick_bessel =
          tabulated ? QuickTabulatedBessel<V>(f, index) : QuickSeriesBessel<V>(f.hi);
      const detail::PairEstimateOf<V> quick =
          QuickAngleEstimateOf<V, kValues>(slice.scale, kept, f, quick_bessel, tabulated, complement, m);
      const detail::NodeValues<V> values = SettledValues<V, kValues>(quick, decided);
      if (EveryLane(decided)) {
        if (lanes < W || !StoreInnerVector<form, W>(slice, first, values)) {
          StoreLanes<form>(slice, first, lanes, decided, values, quick, counts);
        } else {
          counts.formula_pairs += W;
        }
        continue;
      }
      counts.rechecked_pairs += lanes;
    }
    const BesselDataOf<V> bessel = tabulated ? TabulatedBessel<V>(f, index) : SeriesBessel<V>(f);
    const detail::PairEstimateOf<V> e = FormulaEstimate<V, kValues>(slice.scale, bessel, complement, m);
    // Only the values that the form stores are tested.
    const detail::NodeValues<V> values = SettledValues<V, kValues>(e, decided);
    StoreLanes<form>(slice, first, lanes, decided, values, e, counts);
  }
}

template <unsigned W>
void CorrectlyRoundedUnits(detail::NodeForm form, const detail::CorrectlyRoundedSlice& slice,
                           std::uint64_t begin, std::uint64_t end, detail::PathCounts& counts) {
  WithForm(form,
           [&](auto tag) { CorrectlyRoundedUnitsAs<W, decltype(tag)::value>(slice, begin, end, counts); });
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_CORRECTLY_ROUNDED_UNITS_LOOP_HPP
