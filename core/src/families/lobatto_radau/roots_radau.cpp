// Whole Gauss–Radau (fixed node -1) rules, node by node in one parallel loop
// (detail::FillRadau, in radau_pair.cpp): argument checks and result
// vectors.
#include <cstdint>

#include "families/lobatto_radau/lobatto_radau_fill.hpp"
#include "quorix/quorix.hpp"
#include "rules/argument_checks.hpp"
#include "rules/rule_buffers.hpp"

namespace quorix {
namespace {

void FillRadau(std::uint64_t n, std::uint64_t first, std::uint64_t count, detail::NodeForm form,
               double* nodes, double* w) {
  detail::radau::Fill(n, first, count, form, nodes, w, detail::FormulaPath::kBest);
}

}  // namespace

using detail::kRadauMinOrder;

RulePair roots_radau(std::uint64_t n) {
  // Orders above kMaxOrder fail as for roots_legendre(n), as vectors that
  // cannot be had.
  if (n < kRadauMinOrder) detail::CheckOrder("roots_radau", n, kRadauMinOrder);
  return detail::NewRule(n,
                         [n](double* x, double* w) { FillRadau(n, 0, n, detail::NodeForm::kCosine, x, w); });
}

void roots_radau(std::uint64_t n, double* x, double* w) {
  detail::CheckRuleBuffers("roots_radau", n, kRadauMinOrder, x, w);
  FillRadau(n, 0, n, detail::NodeForm::kCosine, x, w);
}

void radau_end_angles(std::uint64_t n, double* phi, double* w) {
  detail::CheckRuleBuffers("radau_end_angles", n, kRadauMinOrder, phi, w);
  FillRadau(n, 0, n, detail::NodeForm::kEndAngle, phi, w);
}

void radau_end_angles_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* phi,
                            double* w) {
  detail::CheckSliceBuffers("radau_end_angles_slice", n, kRadauMinOrder, first, count, phi, w);
  FillRadau(n, first, count, detail::NodeForm::kEndAngle, phi, w);
}

}  // namespace quorix
