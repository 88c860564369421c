// Whole Gauss–Lobatto rules, node by node in one parallel loop
// (detail::lobatto::Fill, in lobatto_pair.cpp): argument checks and result
// vectors.
#include <cstdint>

#include "families/lobatto_radau/lobatto_radau_fill.hpp"
#include "quorix/quorix.hpp"
#include "rules/argument_checks.hpp"
#include "rules/rule_buffers.hpp"

namespace quorix {
namespace {

void FillLobatto(std::uint64_t n, std::uint64_t first, std::uint64_t count, detail::NodeForm form,
                 double* nodes, double* w) {
  detail::lobatto::Fill(n, first, count, form, nodes, w, detail::FormulaPath::kBest);
}

}  // namespace

using detail::kLobattoMinOrder;

RulePair roots_lobatto(std::uint64_t n) {
  // Orders above kMaxOrder fail as for roots_legendre(n), as vectors that
  // cannot be had.
  if (n < kLobattoMinOrder) detail::CheckOrder("roots_lobatto", n, kLobattoMinOrder);
  return detail::NewRule(
      n, [n](double* x, double* w) { FillLobatto(n, 0, n, detail::NodeForm::kCosine, x, w); });
}

void roots_lobatto(std::uint64_t n, double* x, double* w) {
  detail::CheckRuleBuffers("roots_lobatto", n, kLobattoMinOrder, x, w);
  FillLobatto(n, 0, n, detail::NodeForm::kCosine, x, w);
}

void lobatto_end_angles(std::uint64_t n, double* phi, double* w) {
  detail::CheckRuleBuffers("lobatto_end_angles", n, kLobattoMinOrder, phi, w);
  FillLobatto(n, 0, n, detail::NodeForm::kEndAngle, phi, w);
}

void lobatto_end_angles_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* phi,
                              double* w) {
  detail::CheckSliceBuffers("lobatto_end_angles_slice", n, kLobattoMinOrder, first, count, phi, w);
  FillLobatto(n, first, count, detail::NodeForm::kEndAngle, phi, w);
}

}  // namespace quorix
