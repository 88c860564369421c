// quorix_rule_node: one node of a rule, from the family row's single-node
// function of the accuracy asked for.
#include <algorithm>
#include <cstdint>

#include "c_api/call_checks.hpp"
#include "c_api/family_rows.hpp"
#include "quorix/quorix.h"
#include "quorix/quorix.hpp"

using quorix::c_api::AccuracyRow;
using quorix::c_api::Call;
using quorix::c_api::CallChecks;
using quorix::c_api::FamilyRow;

quorix_status quorix_rule_node(const quorix_family_params* family, uint64_t n, uint64_t k,
                               quorix_accuracy accuracy, quorix_node* node, quorix_error* error) noexcept {
  const CallChecks call(error, Call{"quorix_rule_node", family, n, {"k", nullptr}, {k, 0}});
  return call.Guarded([&] {
    const FamilyRow* row = nullptr;
    const AccuracyRow* functions = nullptr;
    if (const quorix_status s = call.Family(&row); s != QUORIX_OK) return s;
    if (const quorix_status s = call.Accuracy(*row, accuracy, &functions); s != QUORIX_OK) return s;
    // A rule of order 0 has no node.
    const std::uint64_t min_order = std::max<std::uint64_t>(row->min_order, 1);
    if (const quorix_status s = call.Order(min_order, quorix::kMaxOrder); s != QUORIX_OK) return s;
    if (k == 0 || k > n) return call.Refuse(QUORIX_ERROR_INDEX, "the index k must lie in 1..n");
    if (node == nullptr) return call.Refuse(QUORIX_ERROR_NULL_POINTER, "the node record must not be null");
    *node = functions->node(n, k);
    return static_cast<quorix_status>(QUORIX_OK);
  });
}
