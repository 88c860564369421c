// Whole Gauss–Legendre rules and slices of them, into new vectors or into
// the caller's buffers: the arguments are checked here, and the rule is
// detail::FillRule (gl_pair.cpp and formula_units.hpp). Every node is
// available on its own in constant time (GLPair), so a rule is one parallel
// loop with no dependency between iterations; above the tables it
// evaluates the formula once per pair of mirror images, several nodes at a
// time, and each thread writes contiguous stretches of the result.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "families/legendre_correctly_rounded/correctly_rounded.hpp"
#include "quorix/quorix.hpp"
#include "rules/argument_checks.hpp"
#include "rules/fill_rule.hpp"
#include "rules/rule_buffers.hpp"
#include "special/constants.hpp"

namespace quorix {
namespace {

// Every order from 0 on is a Gauss–Legendre rule (of no nodes for 0).
constexpr std::uint64_t kMinOrder = 0;

}  // namespace

RulePair roots_legendre(std::uint64_t n) {
  // Element i is node k = n - i: i = 0 is the node nearest -1, i = n - 1 the
  // node nearest +1, so the nodes ascend. Each thread of the loop is the
  // first to touch the pages of the stretches it writes.
  return detail::NewRule(
      n, [n](double* x, double* w) { detail::FillRule(n, 0, n, detail::NodeForm::kCosine, x, w); });
}

void roots_legendre(std::uint64_t n, double* x, double* w) {
  detail::CheckRuleBuffers("roots_legendre", n, kMinOrder, x, w);
  detail::FillRule(n, 0, n, detail::NodeForm::kCosine, x, w);
}

void roots_legendre_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* x, double* w) {
  detail::CheckSliceBuffers("roots_legendre_slice", n, kMinOrder, first, count, x, w);
  detail::FillRule(n, first, count, detail::NodeForm::kCosine, x, w);
}

void legendre_angles_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* theta,
                           double* w) {
  detail::CheckSliceBuffers("legendre_angles_slice", n, kMinOrder, first, count, theta, w);
  detail::FillRule(n, first, count, detail::NodeForm::kAngle, theta, w);
}

void legendre_end_angles_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* phi,
                               double* w) {
  detail::CheckSliceBuffers("legendre_end_angles_slice", n, kMinOrder, first, count, phi, w);
  detail::FillRule(n, first, count, detail::NodeForm::kEndAngle, phi, w);
}

void gauss_legendre_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double a, double b,
                          double* t, double* w) {
  detail::CheckSliceBuffers("gauss_legendre_slice", n, kMinOrder, first, count, t, w);
  if (!std::isfinite(a) || !std::isfinite(b)) {
    throw std::invalid_argument("gauss_legendre_slice: the bounds of the interval must be finite");
  }
  detail::FillRule(n, first, count, detail::NodeForm::kEndAngle, t, w);
  // Elements before n / 2 are measured from -1; the slice holds the first
  // n / 2 - first of them, if any.
  const std::uint64_t middle = n / 2;
  // The centre of an odd order lies at pi/2 exactly, where the formula's
  // angle can be an ulp off; at the double nearest pi/2 the map makes it the
  // midpoint of [a, b].
  if (n % 2 == 1 && first <= middle && middle - first < count) t[middle - first] = kHalfPi;
  const std::uint64_t split = first >= middle ? 0 : std::min(middle - first, count);
  map_end_angles(count, split, t, w, a, b, t, w);
}

// The correctly rounded rules: the same checks and vectors, their own loop.

RulePair roots_legendre_correctly_rounded(std::uint64_t n) {
  return detail::NewRule(n, [n](double* x, double* w) {
    detail::FillRuleCorrectlyRounded(n, 0, n, detail::NodeForm::kCosine, x, w);
  });
}

void roots_legendre_correctly_rounded(std::uint64_t n, double* x, double* w) {
  detail::CheckRuleBuffers("roots_legendre_correctly_rounded", n, kMinOrder, x, w);
  detail::FillRuleCorrectlyRounded(n, 0, n, detail::NodeForm::kCosine, x, w);
}

void roots_legendre_correctly_rounded_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count,
                                            double* x, double* w) {
  detail::CheckSliceBuffers("roots_legendre_correctly_rounded_slice", n, kMinOrder, first, count, x, w);
  detail::FillRuleCorrectlyRounded(n, first, count, detail::NodeForm::kCosine, x, w);
}

void legendre_angles_correctly_rounded_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count,
                                             double* theta, double* w) {
  detail::CheckSliceBuffers("legendre_angles_correctly_rounded_slice", n, kMinOrder, first, count, theta, w);
  detail::FillRuleCorrectlyRounded(n, first, count, detail::NodeForm::kAngle, theta, w);
}

void legendre_end_angles_correctly_rounded_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count,
                                                 double* phi, double* w) {
  detail::CheckSliceBuffers("legendre_end_angles_correctly_rounded_slice", n, kMinOrder, first, count, phi,
                            w);
  detail::FillRuleCorrectlyRounded(n, first, count, detail::NodeForm::kEndAngle, phi, w);
}

void legendre_end_gaps_correctly_rounded_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count,
                                               double* r, double* w) {
  detail::CheckSliceBuffers("legendre_end_gaps_correctly_rounded_slice", n, kMinOrder, first, count, r, w);
  detail::FillEndGapsCorrectlyRounded(n, first, count, r, w);
}

void gauss_legendre_correctly_rounded_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count,
                                            double a, double b, double* t, double* w) {
  detail::CheckSliceBuffers("gauss_legendre_correctly_rounded_slice", n, kMinOrder, first, count, t, w);
  if (!std::isfinite(a) || !std::isfinite(b)) {
    throw std::invalid_argument(
        "gauss_legendre_correctly_rounded_slice: the bounds of the interval must be finite");
  }
  detail::FillEndGapsCorrectlyRounded(n, first, count, t, w);
  // Elements before n / 2 are measured from -1.
  const std::uint64_t middle = n / 2;
  const std::uint64_t split = first >= middle ? 0 : std::min(middle - first, count);
  map_end_gaps(count, split, t, w, a, b, t, w);
}

}  // namespace quorix
