// Library-internal: the loop of radau_units.hpp for W lanes, included by
// radau_units_kernel.cpp, which the build compiles once per instruction set
// with its own flags. Internal linkage throughout, like node_formula.hpp, for
// the same reason.
//
// Element i of the slice is node k = n - first - i, so along the elements
// the free nodes measured from -1 (k > n/2) have the ascending zero indices
// n - k of J_1, and those measured from +1 (k <= n/2) the descending zero
// indices k of J_0. W consecutive elements on the same side whose zeros all
// come from the series (index beyond kTabulatedBesselZeros) are one
// evaluation on W lanes; the fixed node, the tabulated zeros and what is
// left at the ends of a stretch are evaluated one at a time, by the same
// templates with V = double, which is also what RadauPair evaluates.
#ifndef QUORIX_RADAU_UNITS_LOOP_HPP
#define QUORIX_RADAU_UNITS_LOOP_HPP

#include <cstdint>

#include "families/lobatto_radau/jacobi_nodes.hpp"
#include "families/lobatto_radau/radau_nodes.hpp"
#include "families/lobatto_radau/radau_units.hpp"
#include "isa/lanes.hpp"
#include "rules/fill_rule.hpp"

namespace quorix {
namespace {

// An unsigned integer below 2^53 as the double of the same value, exactly.
inline double IndexAsDouble(std::uint64_t i) { return static_cast<double>(static_cast<std::int64_t>(i)); }

template <unsigned W, detail::NodeForm form>
void RadauUnitsAs(const detail::RadauSlice& slice, std::uint64_t begin, std::uint64_t end) {
  using V = Lanes<W>;
  static_assert(sizeof(V) == W * sizeof(double), "a vector of W doubles");
  const std::uint64_t n = slice.n;
  const V lane = LaneIndices<V>();
  std::uint64_t i = begin;
  while (i < end) {
    // k is the largest node of the elements i .. i + W - 1, lowest the smallest.
    const std::uint64_t k = n - slice.first - i;
    if (end - i >= W) {
      const std::uint64_t lowest = k - (W - 1);
      if (k < n && FromMinusOne(n, lowest) && n - k > detail::kTabulatedBesselZeros) {
        // Zero indices n - k, n - k + 1, ... of J_1, and f = index + 0.25
        // as for one node.
        const V f = (IndexAsDouble(n - k) + lane) + 0.25;
        const detail::EndNodeOf<V> node =
            detail::ExpandedNode<detail::RadauFromMinusOneTerms>(slice.scale, detail::SeriesBesselZero<1>(f));
        StoreEndNodes<form>(node, true, slice.nodes + i, slice.w + i);
        i += W;
        continue;
      }
      if (!FromMinusOne(n, k) && lowest > detail::kTabulatedBesselZeros) {
        // Zero indices k, k - 1, ... of J_0, and f = index + -0.25.
        const V f = (IndexAsDouble(k) - lane) + -0.25;
        const detail::EndNodeOf<V> node =
            detail::ExpandedNode<detail::RadauFromPlusOneTerms>(slice.scale, detail::SeriesBesselZero<0>(f));
        StoreEndNodes<form>(node, false, slice.nodes + i, slice.w + i);
        i += W;
        continue;
      }
    }
    StoreEndNodes<form>(ExpandedNode(n, slice.scale, k), FromMinusOne(n, k), slice.nodes + i, slice.w + i);
    ++i;
  }
}

template <unsigned W>
void RadauUnits(detail::NodeForm form, const detail::RadauSlice& slice, std::uint64_t begin,
                std::uint64_t end) {
  switch (form) {
    case detail::NodeForm::kCosine:
      return RadauUnitsAs<W, detail::NodeForm::kCosine>(slice, begin, end);
    case detail::NodeForm::kAngle:
      return RadauUnitsAs<W, detail::NodeForm::kAngle>(slice, begin, end);
    case detail::NodeForm::kEndAngle:
      return RadauUnitsAs<W, detail::NodeForm::kEndAngle>(slice, begin, end);
    case detail::NodeForm::kEndGap:
      return RadauUnitsAs<W, detail::NodeForm::kEndGap>(slice, begin, end);
  }
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_RADAU_UNITS_LOOP_HPP
