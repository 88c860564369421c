// Library-internal: the rule families of the C interface as rows of data.
// A row names the C++ functions that compute the family in each accuracy
// and says what the C layer needs to compose the forms those functions do
// not give: the family's least order, the split of its end-angle form and
// whether it is symmetric. A new family is a new row.
#ifndef QUORIX_C_API_FAMILY_ROWS_HPP
#define QUORIX_C_API_FAMILY_ROWS_HPP

#include <cstdint>
#include <functional>

#include "quorix/quorix.h"

namespace quorix::c_api {

// Elements [first, first + count) of the n-point rule into the caller's
// buffers: the shape of the C++ slice functions.
using SliceFunction = void (*)(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* nodes,
                               double* w);
// The whole n-point rule into the caller's buffers.
using RuleFunction = void (*)(std::uint64_t n, double* x, double* w);
using NodeFunction = quorix_node (*)(std::uint64_t n, std::uint64_t k);
using ReferenceFunction = void (*)(std::int32_t n, double* x, double* w);
using InterruptibleReferenceFunction = bool (*)(std::int32_t n, double* x, double* w,
                                                const std::function<bool()>& keep_going);

// The functions of one accuracy of a family. A family has an accuracy when
// it has `node` and `end_angles`; the other slices are null where C++ has
// none, and are then composed from the end angles (end_angle_forms.hpp).
struct AccuracyRow {
  NodeFunction node;
  SliceFunction end_angles;
  SliceFunction x;
  SliceFunction angles;
  // The whole rule in x form, the C++ function quorix_rule calls for it.
  RuleFunction rule_x;
};

// The parameters of quorix_family_params that a family takes, as bits.
enum ParameterBits : unsigned { kTakesKind = 1, kTakesAlpha = 2, kTakesBeta = 4 };

struct FamilyRow {
  quorix_family id;
  const char* name;  // in messages, ASCII: "Gauss-Lobatto"
  unsigned parameters;
  // The least order of a rule (a single node needs at least 1).
  std::uint64_t min_order;
  // Node n + 1 - k is the mirror image of node k, so the centre of an odd
  // order is the node 0.
  bool symmetric;
  // In end-angle form the elements before split(n) are measured from -1,
  // the others from +1.
  std::uint64_t (*split)(std::uint64_t n);
  AccuracyRow fast;
  AccuracyRow correctly_rounded;  // all null where the family has none
  ReferenceFunction reference;
  InterruptibleReferenceFunction interruptible_reference;  // null: none
};

// The row of the family, or null for a value that names none.
const FamilyRow* FindFamily(quorix_family id);

// The row's functions of an accuracy that quorix.h names, or null where the
// family has no rules of that accuracy.
const AccuracyRow* FindAccuracy(const FamilyRow& family, quorix_accuracy accuracy);

}  // namespace quorix::c_api

#endif  // QUORIX_C_API_FAMILY_ROWS_HPP
