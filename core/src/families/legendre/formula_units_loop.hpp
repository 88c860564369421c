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

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "families/legendre/formula_units.hpp"
#include "families/legendre/node_formula.hpp"
#include "rules/fill_rule.hpp"
#include "special/constants.hpp"

namespace quorix {
namespace {

// Stores the lanes of v at dst[0], dst[1], ... (ascending) or at dst[0],
// dst[-1], ... (descending).
inline void StoreAscending(double* dst, double v) { *dst = v; }
template <class V>
inline void StoreAscending(double* dst, const V& v) {
  std::memcpy(dst, &v, sizeof v);
}
template <class V>
inline void StoreDescending(double* dst, const V& v) {
  for (unsigned l = 0; l < kLaneCount<V>; ++l) dst[-static_cast<std::ptrdiff_t>(l)] = Lane(v, l);
}

// The units u, u + 1, ... of the lanes of node: their left elements
// u - 1, u, ... ascend, their right elements n - u, n - u - 1, ... descend.
template <detail::NodeForm form, class V>
inline void StoreUnits(const detail::FormulaSlice& slice, std::uint64_t u, const Node<V>& node, bool left,
                       bool right) {
  if (left) {
    const std::uint64_t at = u - 1 - slice.first;
    StoreAscending(slice.w + at, node.weight);
    double* x = slice.nodes + at;
    if constexpr (form == detail::NodeForm::kEndAngle) {
      StoreAscending(x, node.theta);
    } else {
      // The mirror image's angle: one subtraction, as in GLPair.
      const V mirrored = kPi - node.theta;
      if constexpr (form == detail::NodeForm::kAngle) {
        StoreAscending(x, mirrored);
      } else {
        for (unsigned l = 0; l < kLaneCount<V>; ++l) x[l] = std::cos(Lane(mirrored, l));
      }
    }
  }
  if (right) {
    const std::uint64_t at = slice.n - u - slice.first;
    StoreDescending(slice.w + at, node.weight);
    double* x = slice.nodes + at;
    if constexpr (form == detail::NodeForm::kCosine) {
      for (unsigned l = 0; l < kLaneCount<V>; ++l)
        x[-static_cast<std::ptrdiff_t>(l)] = std::cos(Lane(node.theta, l));
    } else {
      StoreDescending(x, node.theta);
    }
  }
}

template <detail::NodeForm form>
inline void OneUnit(const detail::FormulaSlice& slice, std::uint64_t u, bool left, bool right) {
  StoreUnits<form>(slice, u, FormulaNode(slice.scale, u), left, right);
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
    StoreUnits<form>(slice, u, node, left, right);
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
  }
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_FORMULA_UNITS_LOOP_HPP
