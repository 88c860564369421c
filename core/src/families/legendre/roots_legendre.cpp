// Whole Gauss–Legendre rules and slices of them, into new vectors or into
// the caller's buffers: the arguments are checked here, and the rule is
// the family's loop (detail::legendre::Fill, gl_pair.cpp, and
// FillCorrectlyRounded, gl_pair_correctly_rounded.cpp). Every node is
// available on its own in constant time (GLPair), so a rule is one parallel
// loop with no dependency between iterations; above the tables it
// evaluates the formula once per pair of mirror images, several nodes at a
// time, and each thread writes contiguous stretches of the result.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "families/legendre/legendre_family.hpp"
#include "quorix/quorix.hpp"
#include "rules/argument_checks.hpp"
#include "rules/family_table.hpp"
#include "rules/fill_rule.hpp"
#include "rules/rule_buffers.hpp"
#include "special/constants.hpp"

namespace quorix {
namespace {

using detail::legendre::kMinOrder;

void FillFast(std::uint64_t n, std::uint64_t first, std::uint64_t count, detail::NodeForm form, double* nodes,
              double* w) {
  detail::legendre::Fill(n, first, count, form, nodes, w, detail::FormulaPath::kBest);
}

void FillCorrectlyRounded(std::uint64_t n, std::uint64_t first, std::uint64_t count, detail::NodeForm form,
                          double* nodes, double* w) {
  detail::legendre::FillCorrectlyRounded(n, first, count, form, nodes, w, detail::FormulaPath::kBest);
}

}  // namespace

RulePair roots_legendre(std::uint64_t n) {
  // Element i is node k = n - i: i = 0 is the node nearest -1, i = n - 1 the
  // node nearest +1, so the nodes ascend. Each thread of the loop is the
  // first to touch the pages of the stretches it writes.
  return detail::NewRule(n,
                         [n](double* x, double* w) { FillFast(n, 0, n, detail::NodeForm::kCosine, x, w); });
}

void roots_legendre(std::uint64_t n, double* x, double* w) {
  detail::CheckRuleBuffers("roots_legendre", n, kMinOrder, x, w);
  FillFast(n, 0, n, detail::NodeForm::kCosine, x, w);
}

void roots_legendre_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* x, double* w) {
  detail::CheckSliceBuffers("roots_legendre_slice", n, kMinOrder, first, count, x, w);
  FillFast(n, first, count, detail::NodeForm::kCosine, x, w);
}

void legendre_angles_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* theta,
                           double* w) {
  detail::CheckSliceBuffers("legendre_angles_slice", n, kMinOrder, first, count, theta, w);
  FillFast(n, first, count, detail::NodeForm::kAngle, theta, w);
}

void legendre_end_angles_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* phi,
                               double* w) {
  detail::CheckSliceBuffers("legendre_end_angles_slice", n, kMinOrder, first, count, phi, w);
  FillFast(n, first, count, detail::NodeForm::kEndAngle, phi, w);
}

void gauss_legendre_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double a, double b,
                          double* t, double* w) {
  detail::CheckSliceBuffers("gauss_legendre_slice", n, kMinOrder, first, count, t, w);
  detail::CheckInterval("gauss_legendre_slice", a, b);
  detail::FillMappedSlice(detail::RowOf(Family::kLegendre), Accuracy::kFast, n, first, count, a, b, t, w);
}

// The correctly rounded rules: the same checks and vectors, their own loop.

RulePair roots_legendre_correctly_rounded(std::uint64_t n) {
  return detail::NewRule(
      n, [n](double* x, double* w) { FillCorrectlyRounded(n, 0, n, detail::NodeForm::kCosine, x, w); });
}

void roots_legendre_correctly_rounded(std::uint64_t n, double* x, double* w) {
  detail::CheckRuleBuffers("roots_legendre_correctly_rounded", n, kMinOrder, x, w);
  FillCorrectlyRounded(n, 0, n, detail::NodeForm::kCosine, x, w);
}

void roots_legendre_correctly_rounded_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count,
                                            double* x, double* w) {
  detail::CheckSliceBuffers("roots_legendre_correctly_rounded_slice", n, kMinOrder, first, count, x, w);
  FillCorrectlyRounded(n, first, count, detail::NodeForm::kCosine, x, w);
}

void legendre_angles_correctly_rounded_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count,
                                             double* theta, double* w) {
  detail::CheckSliceBuffers("legendre_angles_correctly_rounded_slice", n, kMinOrder, first, count, theta, w);
  FillCorrectlyRounded(n, first, count, detail::NodeForm::kAngle, theta, w);
}

void legendre_end_angles_correctly_rounded_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count,
                                                 double* phi, double* w) {
  detail::CheckSliceBuffers("legendre_end_angles_correctly_rounded_slice", n, kMinOrder, first, count, phi,
                            w);
  FillCorrectlyRounded(n, first, count, detail::NodeForm::kEndAngle, phi, w);
}

void legendre_end_gaps_correctly_rounded_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count,
                                               double* r, double* w) {
  detail::CheckSliceBuffers("legendre_end_gaps_correctly_rounded_slice", n, kMinOrder, first, count, r, w);
  FillCorrectlyRounded(n, first, count, detail::NodeForm::kEndGap, r, w);
}

void gauss_legendre_correctly_rounded_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count,
                                            double a, double b, double* t, double* w) {
  detail::CheckSliceBuffers("gauss_legendre_correctly_rounded_slice", n, kMinOrder, first, count, t, w);
  detail::CheckInterval("gauss_legendre_correctly_rounded_slice", a, b);
  detail::FillMappedSlice(detail::RowOf(Family::kLegendre), Accuracy::kCorrectlyRounded, n, first, count, a,
                          b, t, w);
}

}  // namespace quorix
