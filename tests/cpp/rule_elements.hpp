// The definition of the elements of a rule, shared by the tests of whole
// rules and of slices: element i of the n-point rule is node k = n - i of
// GLPair, stored in one of its forms, with its weight.
#ifndef QUORIX_TESTS_RULE_ELEMENTS_HPP
#define QUORIX_TESTS_RULE_ELEMENTS_HPP

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

#include "bits.hpp"
#include "quorix/quorix.hpp"
#include "rules/end_gaps.hpp"
#include "rules/fill_rule.hpp"

namespace quorix::testing {

using detail::NodeForm;

inline const char* FormName(NodeForm form) {
  switch (form) {
    case NodeForm::kCosine:
      return "cosine";
    case NodeForm::kAngle:
      return "angle";
    case NodeForm::kEndAngle:
      return "end angle";
    case NodeForm::kEndGap:
      return "end gap";
  }
  return "?";
}

constexpr NodeForm kAllForms[] = {NodeForm::kCosine, NodeForm::kAngle, NodeForm::kEndAngle};

// Element i of the n-point rule in the given form, from GLPair alone: x =
// cos(theta) of node k = n - i, its angle theta, or the angle of node
// min(k, n + 1 - k), measured from the nearer end; and its weight.
struct Element {
  double node;
  double weight;
};

inline Element ExpectedElement(NodeForm form, std::uint64_t n, std::uint64_t i) {
  const std::uint64_t k = n - i;
  const QuadPair p = GLPair(n, k);
  switch (form) {
    case NodeForm::kCosine:
      return {p.x(), p.weight};
    case NodeForm::kAngle:
      return {p.theta, p.weight};
    case NodeForm::kEndAngle:
      return {GLPair(n, std::min(k, n + 1 - k)).theta, p.weight};
    case NodeForm::kEndGap:
      return {2 * k - 1 == n ? 1.0 : detail::OneMinusCos(GLPair(n, std::min(k, n + 1 - k)).theta), p.weight};
  }
  return {0.0, 0.0};
}

// The first of elements [first, first + count), held at nodes[0..count) and
// w[0..count), that differs from GLPair in any bit, described; "" if none.
inline std::string FirstMismatchWithGLPair(NodeForm form, std::uint64_t n, std::uint64_t first,
                                           std::uint64_t count, const double* nodes, const double* w) {
  for (std::uint64_t j = 0; j < count; ++j) {
    const Element e = ExpectedElement(form, n, first + j);
    if (Bits(nodes[j]) != Bits(e.node) || Bits(w[j]) != Bits(e.weight)) {
      std::ostringstream out;
      out.precision(17);
      out << FormName(form) << " form, n = " << n << ", element " << first + j
          << " (node k = " << n - first - j << "): (" << nodes[j] << ", " << w[j] << ") against GLPair's ("
          << e.node << ", " << e.weight << ")";
      return out.str();
    }
  }
  return "";
}

}  // namespace quorix::testing

#endif  // QUORIX_TESTS_RULE_ELEMENTS_HPP
