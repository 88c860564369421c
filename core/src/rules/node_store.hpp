// Library-internal: how a node computed by a family is written out as an
// element of a rule, in each form, for every family: the one store of the
// rule loop (slice_loop.hpp).
//
// A family computes a node as its angle theta measured from the end it is
// nearer to (or, for a rule without mirror symmetry, from the end its
// family measures it from) with its weight. An element whose node lies on
// the other side, "mirrored", is the reflection x -> -x of that node: its
// angle from +1 is pi - theta, and its x is -cos(theta). How a family forms
// those two values is part of its bits, and so a property of the family
// (MirrorImage), not of the loop.
//
// Internal linkage throughout: the units compiled once per instruction set
// include this (node_formula.hpp says why).
#ifndef QUORIX_NODE_STORE_HPP
#define QUORIX_NODE_STORE_HPP

#include <cmath>
#include <cstdint>

#include "isa/lanes.hpp"
#include "rules/end_gaps.hpp"
#include "rules/fill_rule.hpp"
#include "special/constants.hpp"

namespace quorix::detail {

// How a family forms the angle and the node x of a mirrored element.
enum class MirrorImage {
  // Angle pi - theta, one rounded subtraction, and x = cos(pi - theta): the
  // fast Gauss–Legendre rules (whose centre, the cosine of the double pi/2,
  // is 6.1e-17).
  kCosineOfMirroredAngle,
  // Angle pi - theta; x = -cos(theta), and x = 0 exactly at the centre of an
  // odd rule: the rule is exactly antisymmetric (Lobatto, Radau).
  kNegatedCosine,
  // Each value rounded by the family itself: the node carries x = cos(theta)
  // and the angle of its mirror image, and a mirrored element is -x with
  // that angle (the correctly rounded rules, Chebyshev).
  kRoundedImages,
};

// A node (or the nodes of the lanes of a vector) as a family computed it:
// its angle from its end, its weight and, for MirrorImage::kRoundedImages,
// its rounded x, mirrored angle and, in the end-gap form, its distance
// 1 - cos(theta) from its end (ignored otherwise).
template <class V>
struct NodeValues {
  V theta;
  V weight;
  V x;
  V mirrored_theta;
  V end_gap;
};

// The family's node from its angle and weight alone, for the conventions
// that derive x and the mirrored angle from theta.
template <class V>
inline NodeValues<V> NodeOfAngle(const V& theta, const V& weight) {
  return {theta, weight, theta, theta, theta};
}

// The elements [first, first + count) of an n-point rule being written:
// element first + i goes to nodes[i] and w[i].
struct SliceOut {
  std::uint64_t n;
  std::uint64_t first;
  double* nodes;
  double* w;
};

}  // namespace quorix::detail

namespace quorix {
namespace {

// The values that the two elements of a mirror unit store in the given
// form, its mirror image (left) and the node itself (right), each formed
// only where `left` or `right` asks for it; `centre` is true for the centre
// node of an odd symmetric rule. The elements of a rule without mirror
// symmetry use one of the two, the left one for a node measured from -1.
struct StoredValues {
  double left;
  double right;
};

template <detail::NodeForm form, detail::MirrorImage image>
inline StoredValues StoredValuesOf(const detail::NodeValues<double>& node, bool centre, bool left,
                                   bool right) {
  using detail::MirrorImage;
  if constexpr (form == detail::NodeForm::kEndAngle) {
    return {node.theta, node.theta};
  } else if constexpr (form == detail::NodeForm::kEndGap) {
    // The centre lies at pi/2 exactly, its distance from either end 1,
    // where a fast formula's angle can be an ulp off.
    if constexpr (image == MirrorImage::kRoundedImages) {
      const double r = centre ? 1.0 : node.end_gap;
      return {r, r};
    } else {
      const double r = centre ? 1.0 : detail::OneMinusCos(node.theta);
      return {r, r};
    }
  } else if constexpr (form == detail::NodeForm::kAngle) {
    if constexpr (image == MirrorImage::kRoundedImages) {
      return {node.mirrored_theta, node.theta};
    } else {
      return {kPi - node.theta, node.theta};
    }
  } else if constexpr (image == MirrorImage::kCosineOfMirroredAngle) {
    return {left ? std::cos(kPi - node.theta) : 0.0, right ? std::cos(node.theta) : 0.0};
  } else if constexpr (image == MirrorImage::kNegatedCosine) {
    // One cosine for both elements.
    const double c = centre ? 0.0 : std::cos(node.theta);
    return {-c, c};
  } else {
    return {-node.x, node.x};
  }
}

template <class V>
inline detail::NodeValues<double> LaneValues(const detail::NodeValues<V>& node, unsigned l) {
  return {Lane(node.theta, l), Lane(node.weight, l), Lane(node.x, l), Lane(node.mirrored_theta, l),
          Lane(node.end_gap, l)};
}

// The elements of mirror units u, u + 1, ... (one per lane) of a symmetric
// rule (mirror_units.hpp): unit u's left element u - 1 is the mirror image
// (the left elements ascend along the lanes), its right element n - u the
// node itself (descending). Each is written where the flag says it lies in
// the slice.
template <detail::NodeForm form, detail::MirrorImage image, class V>
inline void StoreUnits(const detail::SliceOut& out, std::uint64_t u, const detail::NodeValues<V>& node,
                       bool left, bool right) {
  for (unsigned l = 0; l < kLaneCount<V>; ++l) {
    const detail::NodeValues<double> lane = LaneValues(node, l);
    const std::uint64_t unit = u + l;
    const StoredValues stored = StoredValuesOf<form, image>(lane, 2 * unit - 1 == out.n, left, right);
    if (left) {
      const std::uint64_t at = unit - 1 - out.first;
      out.nodes[at] = stored.left;
      out.w[at] = lane.weight;
    }
    if (right) {
      const std::uint64_t at = out.n - unit - out.first;
      out.nodes[at] = stored.right;
      out.w[at] = lane.weight;
    }
  }
}

// The elements at buffer index i, i + 1, ... (one per lane) of a rule
// without mirror symmetry, all measured from -1 (mirrored) or all from +1.
template <detail::NodeForm form, detail::MirrorImage image, class V>
inline void StoreElements(const detail::SliceOut& out, std::uint64_t i, const detail::NodeValues<V>& node,
                          bool from_minus_one) {
  for (unsigned l = 0; l < kLaneCount<V>; ++l) {
    const detail::NodeValues<double> lane = LaneValues(node, l);
    const StoredValues stored = StoredValuesOf<form, image>(lane, false, from_minus_one, !from_minus_one);
    out.nodes[i + l] = from_minus_one ? stored.left : stored.right;
    out.w[i + l] = lane.weight;
  }
}

// Calls body(tag) with the form as a compile-time constant: tag is a
// std::integral_constant-like object whose value is the form.
template <detail::NodeForm form>
struct FormTag {
  static constexpr detail::NodeForm value = form;
};

template <class Body>
inline void WithForm(detail::NodeForm form, const Body& body) {
  switch (form) {
    case detail::NodeForm::kCosine:
      return body(FormTag<detail::NodeForm::kCosine>{});
    case detail::NodeForm::kAngle:
      return body(FormTag<detail::NodeForm::kAngle>{});
    case detail::NodeForm::kEndAngle:
      return body(FormTag<detail::NodeForm::kEndAngle>{});
    case detail::NodeForm::kEndGap:
      return body(FormTag<detail::NodeForm::kEndGap>{});
  }
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_NODE_STORE_HPP
