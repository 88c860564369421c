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
#ifndef QUORIX_CORRECTLY_ROUNDED_UNITS_LOOP_HPP
#define QUORIX_CORRECTLY_ROUNDED_UNITS_LOOP_HPP

#include <cstdint>

#include "families/legendre_correctly_rounded/correctly_rounded_formula.hpp"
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

template <unsigned W, detail::NodeForm form>
void CorrectlyRoundedUnitsAs(const detail::CorrectlyRoundedSlice& slice, std::uint64_t begin,
                             std::uint64_t end, detail::PathCounts& counts) {
  using V = Lanes<W>;
  static_assert(sizeof(V) == W * sizeof(double), "a vector of W doubles");
  constexpr detail::PairForm kValues = detail::PairFormOf(form);
  const bool tabulated = begin <= cr_tables::kBesselTableSize;
  const bool complement = 4 * begin > slice.n + 1;
  const std::uint64_t last = end - 1;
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
    const DoubleWord<V> f = TwoSum(p, V{} - 0.25);
    const BesselDataOf<V> bessel = tabulated ? TabulatedBessel<V>(f, index) : SeriesBessel<V>(f);
    const V m = static_cast<double>(slice.n + 1) - 2.0 * p;
    const detail::PairEstimateOf<V> e = FormulaEstimate<V, kValues>(slice.scale, bessel, complement, m);
    // Only the values that the form stores are tested; the end gap is
    // rounded once, untested.
    Mask<V> decided = V{} == V{};
    const V weight = Settled(e.weight, e.weight_bound, decided);
    V theta{};
    V mirrored_theta{};
    V x{};
    V end_gap{};
    if constexpr (detail::WantsTheta(kValues)) theta = Settled(e.theta, e.theta_bound, decided);
    if constexpr (detail::WantsMirroredTheta(kValues)) {
      mirrored_theta = Settled(e.mirrored_theta, e.mirrored_theta_bound, decided);
    }
    if constexpr (detail::WantsX(kValues)) x = Settled(e.x, e.x_bound, decided);
    if constexpr (detail::WantsEndGap(kValues)) end_gap = e.end_gap.hi + e.end_gap.lo;
    const unsigned lanes = end - first < W ? static_cast<unsigned>(end - first) : W;
    for (unsigned l = 0; l < lanes; ++l) {
      if (LaneHolds(decided, l)) {
        ++counts.formula_pairs;
        StorePair<form>(slice, first + l,
                        PairValues{theta[l], mirrored_theta[l], x[l], weight[l], end_gap[l]});
      } else {
        StorePair<form>(slice, first + l,
                        detail::SettlePair(slice.n, first + l, LaneEstimate(e, l), kValues, counts));
      }
    }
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
