// Library-internal: the loop of formula_units.hpp for W lanes, included by
// formula_units_kernel.cpp, which the build compiles once per instruction set
// with its own flags. Internal linkage throughout, like node_formula.hpp, for
// the same reason.
//
// Unit u of the slice is the formula at the Bessel zero j_{0,u}. For u >= 22
// both Bessel values come from their series, the same code for every index,
// so W consecutive units are one evaluation on W lanes. The first 21 units
// (tabulated zeros, and the special u = 21) and a tail shorter than W are
// evaluated one at a time: the same template with V = double, which is also
// what GLPair evaluates.
#ifndef QUORIX_FORMULA_UNITS_LOOP_HPP
#define QUORIX_FORMULA_UNITS_LOOP_HPP

#include <cstdint>

#include "families/legendre/formula_units.hpp"
#include "families/legendre/legendre_family.hpp"
#include "families/legendre/node_formula.hpp"
#include "rules/fill_rule.hpp"
#include "rules/node_store.hpp"

namespace quorix {
namespace {

// The units u, u + 1, ... of the lanes of node, through the rule loop's
// store: their left elements u - 1, u, ... ascend, their right elements
// n - u, n - u - 1, ... descend.
template <detail::NodeForm form, class V>
inline void StoreUnitsOf(const detail::FormulaSlice& slice, std::uint64_t u, const Node<V>& node, bool left,
                         bool right) {
  StoreUnits<form, detail::legendre::kMirrorImage>(
      detail::SliceOut{slice.n, slice.first, slice.nodes, slice.w}, u,
      detail::NodeOfAngle(node.theta, node.weight), left, right);
}

template <detail::NodeForm form>
inline void OneUnit(const detail::FormulaSlice& slice, std::uint64_t u, bool left, bool right) {
  StoreUnitsOf<form>(slice, u, FormulaNode(slice.scale, u), left, right);
}

template <unsigned W, detail::NodeForm form>
void UnitsAs(const detail::FormulaSlice& slice, std::uint64_t u, std::uint64_t end, bool left, bool right) {
  using V = Lanes<W>;
  static_assert(sizeof(V) == W * sizeof(double), "a vector of W doubles");
  for (; u < end && u <= kFirstSeriesZero; ++u) OneUnit<form>(slice, u, left, right);
  const V lane = LaneIndices<V>();
  for (; end - u >= W; u += W) {
    // The indices as doubles, exactly (u + W <= 2^52), then f = k + -0.25
    // as for one node.
    const V k = static_cast<double>(u) + lane;
    const V f = k + -0.25;
    const Node<V> node = NodeAtBesselZero(slice.scale, ZeroOfJ0(f), J1SquaredAtZero(f));
    StoreUnitsOf<form>(slice, u, node, left, right);
  }
  for (; u < end; ++u) OneUnit<form>(slice, u, left, right);
}

template <unsigned W>
void FormulaUnits(detail::NodeForm form, const detail::FormulaSlice& slice, std::uint64_t begin,
                  std::uint64_t end, bool left, bool right) {
  switch (form) {
    case detail::NodeForm::kCosine:
      return UnitsAs<W, detail::NodeForm::kCosine>(slice, begin, end, left, right);
    case detail::NodeForm::kAngle:
      return UnitsAs<W, detail::NodeForm::kAngle>(slice, begin, end, left, right);
    case detail::NodeForm::kEndAngle:
      return UnitsAs<W, detail::NodeForm::kEndAngle>(slice, begin, end, left, right);
    case detail::NodeForm::kEndGap:
      return UnitsAs<W, detail::NodeForm::kEndGap>(slice, begin, end, left, right);
  }
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_FORMULA_UNITS_LOOP_HPP
