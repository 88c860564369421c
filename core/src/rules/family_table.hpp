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

// Elements [first, first + count) of the n-point rule of the family with
// parameters p, in the given form, the weights plain or (for a row that
// writes its own, FamilyRow::log_weights) in log form: preconditions
// (unchecked) valid parameters, min_order <= n <= max_order, first + count
// <= n, a form the family has (NodeForm::kCosine alone without angles), a
// path that FormulaPathSupported accepts (the correctly rounded rules:
// CorrectlyRoundedPathSupported).
using FillFn = void (*)(const FamilyParameters& p, std::uint64_t n, std::uint64_t first, std::uint64_t count,
                        NodeForm form, WeightForm weights, double* nodes, double* w, FormulaPath path);

// The parameters a family takes; the others must be 0.
enum class TakesParameters { kNone, kAlpha, kAlphaBeta };

struct FamilyRow {
  Family family;
  const char* name;
  std::uint64_t min_order;
  std::uint64_t max_order;
  TakesParameters parameters;
  // The largest parameter served (infinity: no bound but finiteness).
  double max_parameter;
  // Whether the nodes are cosines of angles (the angle forms are served).
  bool angles;
  // Whether nodes k and n + 1 - k are mirror images for these parameters,
  // and how a mirrored element's angle and x are formed (node_store.hpp),
  // fast and correctly rounded: the family's own constants, which its plans
  // use.
  Symmetry (*symmetry)(const FamilyParameters& p);
  MirrorImage image;
  MirrorImage image_correctly_rounded;
  // Node k of order n, arguments checked (the function names itself in its
  // messages); the correctly rounded one null where the family has none.
  QuadPair (*node)(const FamilyParameters& p, std::uint64_t n, std::uint64_t k);
  CorrectlyRoundedNode (*node_correctly_rounded)(const FamilyParameters& p, std::uint64_t n, std::uint64_t k);
  // The rule loop, fast and correctly rounded (null where there is none).
  FillFn fill;
  FillFn fill_correctly_rounded;
  // The elements [0, split) measured from -1 in the end-angle form.
  std::uint64_t (*split)(const FamilyParameters& p, std::uint64_t n);
  // Whether its correctly rounded rules on [a, b] are mapped from the end
  // gaps that its fill forms in extra precision (NodeForm::kEndGap,
  // map_end_gaps) rather than from its end angles (map_end_angles).
  bool maps_end_gaps_correctly_rounded;
  // Whether the fill writes log weights itself (WeightForm::kLog); if not,
  // the table takes the logarithms of its plain weights, which never leave
  // the double range.
  bool log_weights;
  // The elements whose plain weights are nonzero and finite.
  ElementRange (*weight_range)(const FamilyParameters& p, std::uint64_t n);
  // Newton's method on the recurrence, arguments checked.
  void (*reference)(const FamilyParameters& p, std::int32_t n, double* x, double* w);
};

// The entries of a family without parameters: its functions of the order
// alone, called with the parameters ignored (they are checked to be 0 before
// any row function is called).
template <auto function>
struct IgnoringParameters;
template <class Result, class... Args, Result (*function)(Args...)>
struct IgnoringParameters<function> {
  static Result Call(const FamilyParameters& /*p*/, Args... args) { return function(args...); }
};

// The fill of a family whose weights never leave the double range: plain
// weights alone (the table takes their logarithms).
template <auto fill>
void PlainWeightsFill(const FamilyParameters& /*p*/, std::uint64_t n, std::uint64_t first,
                      std::uint64_t count, NodeForm form, WeightForm /*weights*/, double* nodes, double* w,
                      FormulaPath path) {
  fill(n, first, count, form, nodes, w, path);
}

template <Symmetry symmetry>
Symmetry ConstantSymmetry(const FamilyParameters& /*p*/) {
  return symmetry;
}

// Every element: the weights of the family never leave the double range.
inline ElementRange EveryElement(const FamilyParameters& /*p*/, std::uint64_t n) { return {0, n}; }

// The row of a family; std::invalid_argument for a value outside the enum.
const FamilyRow& RowOf(Family family);

// The internal entry of every rule loop, for the public functions and the
// tests: the family's fill of the given accuracy (which it must have).
void FillFamilySlice(const RuleFamily& family, Accuracy accuracy, std::uint64_t n, std::uint64_t first,
                     std::uint64_t count, NodeForm form, double* nodes, double* w,
                     FormulaPath path = FormulaPath::kBest);

// Form::kMapped: elements [first, first + count) in end-angle form, then
// mapped to [a, b] in place (map_end_angles) with the family's split; or,
// correctly rounded where the row says so, in end-gap form and mapped by
// map_end_gaps. Plain weights, and a weight function of degree 0 (every
// family but Jacobi with alpha + beta != 0): preconditions as for the fill,
// and finite bounds.
void FillMappedSlice(const FamilyRow& row, Accuracy accuracy, std::uint64_t n, std::uint64_t first,
                     std::uint64_t count, double a, double b, double* t, double* w);

}  // namespace quorix::detail

#endif  // QUORIX_FAMILY_TABLE_HPP
