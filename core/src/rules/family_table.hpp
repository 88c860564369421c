// Library-internal: the families as rows of data, one row per family, read
// by the public functions of family.hpp (families.cpp). A new family is a
// row here and its single node and plans under families/<family>/.
#ifndef QUORIX_FAMILY_TABLE_HPP
#define QUORIX_FAMILY_TABLE_HPP

#include <cstdint>

#include "quorix/family.hpp"
#include "quorix/quorix.hpp"
#include "rules/fill_rule.hpp"
#include "rules/node_store.hpp"
#include "rules/slice_loop.hpp"

namespace quorix::detail {

// Elements [first, first + count) of the n-point rule in the given form:
// preconditions (unchecked) min_order <= n <= kMaxOrder, first + count <= n,
// a path that FormulaPathSupported accepts (the correctly rounded rules:
// CorrectlyRoundedPathSupported).
using FillFn = void (*)(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form,
                        double* nodes, double* w, FormulaPath path);

struct FamilyRow {
  Family family;
  const char* name;
  std::uint64_t min_order;
  // Whether nodes k and n + 1 - k are mirror images, and how a mirrored
  // element's angle and x are formed (node_store.hpp), fast and correctly
  // rounded: the family's own constants, which its plans use.
  Symmetry symmetry;
  MirrorImage image;
  MirrorImage image_correctly_rounded;
  // Node k of order n, arguments checked (the function names itself in its
  // messages); the correctly rounded one null where the family has none.
  QuadPair (*node)(std::uint64_t n, std::uint64_t k);
  CorrectlyRoundedNode (*node_correctly_rounded)(std::uint64_t n, std::uint64_t k);
  // The rule loop, fast and correctly rounded (null where there is none).
  FillFn fill;
  FillFn fill_correctly_rounded;
  // The elements [0, split) measured from -1 in the end-angle form.
  std::uint64_t (*split)(std::uint64_t n);
  // Whether its correctly rounded rules on [a, b] are mapped from the end
  // gaps that its fill forms in extra precision (NodeForm::kEndGap,
  // map_end_gaps) rather than from its end angles (map_end_angles).
  bool maps_end_gaps_correctly_rounded;
  // Newton's method on the recurrence, arguments checked.
  void (*reference)(std::int32_t n, double* x, double* w);
};

// The row of a family; std::invalid_argument for a value outside the enum.
const FamilyRow& RowOf(Family family);

// The internal entry of every rule loop, for the public functions and the
// tests: the family's fill of the given accuracy (which it must have).
void FillFamilySlice(Family family, Accuracy accuracy, std::uint64_t n, std::uint64_t first,
                     std::uint64_t count, NodeForm form, double* nodes, double* w,
                     FormulaPath path = FormulaPath::kBest);

// Form::kMapped: elements [first, first + count) in end-angle form, then
// mapped to [a, b] in place (map_end_angles) with the family's split; or,
// correctly rounded where the row says so, in end-gap form and mapped by
// map_end_gaps. Preconditions as for the fill, and finite bounds.
void FillMappedSlice(const FamilyRow& row, Accuracy accuracy, std::uint64_t n, std::uint64_t first,
                     std::uint64_t count, double a, double b, double* t, double* w);

}  // namespace quorix::detail

#endif  // QUORIX_FAMILY_TABLE_HPP
