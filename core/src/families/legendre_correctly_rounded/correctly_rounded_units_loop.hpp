// Library-internal: the loop of correctly_rounded_units.hpp for W lanes,
// included by correctly_rounded_units_kernel.cpp, which the build compiles
// once per wide instruction set with its own flags. Internal linkage
// throughout, like node_formula.hpp, for the same reason.
//
// W consecutive pairs are one evaluation of the formula on W lanes (a
// stretch shorter than W fills the lanes it lacks with its last pair, whose
// values are then not stored twice). The rounding test runs on the lanes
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
  return {LaneOf(e.theta, l),  LaneOf(e.mirrored_theta, l), LaneOf(e.x, l),
          LaneOf(e.weight, l), Lane(e.theta_bound, l),      Lane(e.mirrored_theta_bound, l),
          Lane(e.x_bound, l),  Lane(e.weight_bound, l)};
}

template <unsigned W, detail::NodeForm form>
void CorrectlyRoundedUnitsAs(const detail::CorrectlyRoundedSlice& slice, std::uint64_t begin,
                             std::uint64_t end, detail::PathCounts& counts) {
  using V = Lanes<W>;
  static_assert(sizeof(V) == W * sizeof(double), "a vector of W doubles");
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
    const detail::PairEstimateOf<V> e = FormulaEstimate<V>(slice.scale, bessel, complement, m);
    const V theta = RoundOrNaN(e.theta, e.theta_bound);
    const V mirrored_theta = RoundOrNaN(e.mirrored_theta, e.mirrored_theta_bound);
    const V x = RoundOrNaN(e.x, e.x_bound);
    const V weight = RoundOrNaN(e.weight, e.weight_bound);
    // NaN, the mark of an undecided value, is the one value unequal to itself.
    const auto decided =
        Both(Both(theta == theta, mirrored_theta == mirrored_theta), Both(x == x, weight == weight));
    const unsigned lanes = end - first < W ? static_cast<unsigned>(end - first) : W;
    for (unsigned l = 0; l < lanes; ++l) {
      if (LaneHolds(decided, l)) {
        ++counts.formula_pairs;
        StorePair<form>(slice, first + l, PairValues{theta[l], mirrored_theta[l], x[l], weight[l]});
      } else {
        StorePair<form>(slice, first + l, detail::SettlePair(slice.n, first + l, LaneEstimate(e, l), counts));
      }
    }
  }
}

template <unsigned W>
void CorrectlyRoundedUnits(detail::NodeForm form, const detail::CorrectlyRoundedSlice& slice,
                           std::uint64_t begin, std::uint64_t end, detail::PathCounts& counts) {
  switch (form) {
    case detail::NodeForm::kCosine:
      return CorrectlyRoundedUnitsAs<W, detail::NodeForm::kCosine>(slice, begin, end, counts);
    case detail::NodeForm::kAngle:
      return CorrectlyRoundedUnitsAs<W, detail::NodeForm::kAngle>(slice, begin, end, counts);
    case detail::NodeForm::kEndAngle:
      return CorrectlyRoundedUnitsAs<W, detail::NodeForm::kEndAngle>(slice, begin, end, counts);
  }
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_CORRECTLY_ROUNDED_UNITS_LOOP_HPP
