// Whole Gauss–Lobatto rules, node by node in one parallel loop
// (detail::FillLobatto, in lobatto_pair.cpp): argument checks and result
// vectors.
#include <cstdint>
#include <utility>

#include "lobatto_radau_fill.hpp"
#include "quorix/quorix.hpp"
#include "rule_buffers.hpp"

namespace quorix {

namespace {
// Serves Gauss–Lobatto rules as new vectors or into caller buffers, whole or as a slice; each
// function settles its arguments first and then makes one FillLobatto call, which differs only in
// range and node form.
constexpr std::uint64_t kMinOrder = 2;
}  // namespace

RulePair roots_lobatto(std::uint64_t n) {
  // Only orders below 2 are refused here; an order too large for a vector is left to
  // MakeRuleVector, so it fails as an allocation limit, not as a domain error.
  if (n < kMinOrder) detail::CheckOrder("roots_lobatto", n, kMinOrder);
  RuleVector nodes = detail::MakeRuleVector(n);
  RuleVector weights = detail::MakeRuleVector(n);
  // The advice comes before the fill, whose writes are the first to touch these pages.
  detail::AdviseHugePages(nodes.data(), n);
  detail::AdviseHugePages(weights.data(), n);
  detail::FillLobatto(n, 0, n, detail::NodeForm::kCosine, nodes.data(), weights.data());
  return {std::move(nodes), std::move(weights)};
}

void roots_lobatto(std::uint64_t n, double* x, double* w) {
  detail::CheckOrder("roots_lobatto", n, kMinOrder);
  detail::CheckBuffers("roots_lobatto", n, x, w);
  detail::FillLobatto(n, 0, n, detail::NodeForm::kCosine, x, w);
}

void lobatto_end_angles(std::uint64_t n, double* phi, double* w) {
  detail::CheckOrder("lobatto_end_angles", n, kMinOrder);
  detail::CheckBuffers("lobatto_end_angles", n, phi, w);
  detail::FillLobatto(n, 0, n, detail::NodeForm::kEndAngle, phi, w);
}

void lobatto_end_angles_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* phi,
                              double* w) {
  // The order is checked before the range, so n = 1 is reported as a bad order whatever the slice.
  detail::CheckOrder("lobatto_end_angles_slice", n, kMinOrder);
  detail::CheckSlice("lobatto_end_angles_slice", n, first, count);
  detail::CheckBuffers("lobatto_end_angles_slice", n, phi, w, count);
  detail::FillLobatto(n, first, count, detail::NodeForm::kEndAngle, phi, w);
}

}  // namespace quorix
