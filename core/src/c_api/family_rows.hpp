// Library-internal: the rule families of the C interface as rows of data.
// A row maps a family of quorix.h, with its kind where it takes one, to the
// family of the C++ interface (quorix/family.hpp) that computes it, and
// names it in messages; everything else about the family (its least order,
// its accuracies, its forms) is the C++ table's. A new family, or a new
// kind of one, is a new row.
#ifndef QUORIX_C_API_FAMILY_ROWS_HPP
#define QUORIX_C_API_FAMILY_ROWS_HPP

#include <cstdint>
#include <functional>

#include "quorix/family.hpp"
#include "quorix/quorix.h"

namespace quorix::c_api {

using InterruptibleReferenceFunction = bool (*)(std::int32_t n, double* x, double* w,
                                                const std::function<bool()>& keep_going);

// The parameters of quorix_family_params that a family takes, as bits.
enum ParameterBits : unsigned { kTakesKind = 1, kTakesAlpha = 2, kTakesBeta = 4 };

struct FamilyRow {
  quorix_family id;
  // The kind this row stands for (1..), or 0 for a family that takes none.
  std::int32_t kind;
  Family family;
  // In messages, ASCII: "Gauss-Lobatto", "Gauss-Chebyshev"; and the kind's,
  // "third kind" (null for a family without kinds).
  const char* name;
  const char* kind_name;
  unsigned parameters;
  // The C++ reference that asks keep_going between blocks of roots (null:
  // none, and keep_going is refused).
  InterruptibleReferenceFunction interruptible_reference;
};

// What the record names: the row of its family and kind, or why there is
// none.
struct FamilyLookup {
  enum Outcome { kFound, kNoFamily, kNoKind };
  Outcome outcome;
  // kFound: the row; kNoKind: a row of the family, for its name.
  const FamilyRow* row;
  // kNoKind: the family's kinds are 1..kinds.
  std::int32_t kinds;
};

// The row of the record's family, and of its kind for a family that takes
// one. The parameters a family does not take are not looked at.
FamilyLookup FindFamily(const quorix_family_params& params);

// The C++ family of a row with the record's parameters (those it takes).
RuleFamily RuleFamilyOf(const FamilyRow& row, const quorix_family_params& params);

}  // namespace quorix::c_api

#endif  // QUORIX_C_API_FAMILY_ROWS_HPP
