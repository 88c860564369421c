// quorix_rule_node: one node of a rule, from the C++ family_node or
// family_node_correctly_rounded.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "c_api/call_checks.hpp"
#include "c_api/family_rows.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.h"
#include "quorix/quorix.hpp"

namespace quorix::c_api {
namespace {

// The node of a checked call. The fast node's x is QuadPair::x(), the
// cosine of its angle; a family without angles gives its x, theta NaN.
quorix_node NodeOf(const RuleFamily& family, std::uint64_t n, std::uint64_t k, Accuracy accuracy) {
  if (accuracy == Accuracy::kCorrectlyRounded) {
    const CorrectlyRoundedNode node = family_node_correctly_rounded(family, n, k);
    return {node.theta, node.weight, node.x};
  }
  if (!family_has_angles(family)) {
    const FamilyElement element = family_element(family, n, k);
    return {std::numeric_limits<double>::quiet_NaN(), element.weight, element.x};
  }
  const QuadPair pair = family_node(family, n, k);
  return {pair.theta, pair.weight, pair.x()};
}

}  // namespace
}  // namespace quorix::c_api

using quorix::c_api::Call;
using quorix::c_api::CallChecks;
using quorix::c_api::FamilyRow;

quorix_status quorix_rule_node(const quorix_family_params* family, uint64_t n, uint64_t k,
                               quorix_accuracy accuracy, quorix_node* node, quorix_error* error) noexcept {
  const CallChecks call(error, Call{"quorix_rule_node", family, n, {"k", nullptr}, {k, 0}});
  return call.Guarded([&] {
    const FamilyRow* row = nullptr;
    quorix::Accuracy cxx_accuracy{};
    if (const quorix_status s = call.Family(&row); s != QUORIX_OK) return s;
    if (const quorix_status s = call.Accuracy(*row, accuracy, &cxx_accuracy); s != QUORIX_OK) return s;
    // A rule of order 0 has no node.
    const std::uint64_t min_order = std::max<std::uint64_t>(quorix::family_min_order(row->family), 1);
    if (const quorix_status s = call.Order(min_order, quorix::family_max_order(row->family)); s != QUORIX_OK)
      return s;
    if (k == 0 || k > n) return call.Refuse(QUORIX_ERROR_INDEX, "the index k must lie in 1..n");
    if (node == nullptr) return call.Refuse(QUORIX_ERROR_NULL_POINTER, "the node record must not be null");
    *node = quorix::c_api::NodeOf(quorix::c_api::RuleFamilyOf(*row, *family), n, k, cxx_accuracy);
    return static_cast<quorix_status>(QUORIX_OK);
  });
}
