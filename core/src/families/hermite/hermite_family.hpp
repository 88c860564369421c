// Library-internal: the Gauss–Hermite family's entries in the family table
// (rules/family_table.hpp): weight e^(-x^2) on the real line, no
// parameters, nodes x only (they are not cosines of angles), weights plain
// or in log form of its own. hermite.cpp.
#ifndef QUORIX_HERMITE_FAMILY_HPP
#define QUORIX_HERMITE_FAMILY_HPP

#include <cstdint>

#include "quorix/family.hpp"
#include "rules/fill_rule.hpp"
#include "rules/node_store.hpp"

namespace quorix::detail::hermite {

constexpr std::uint64_t kMinOrder = 1;

// nu = 2n + 1 is a double exactly up to this order.
constexpr std::uint64_t kMaxOrder = (std::uint64_t{1} << 52) - 1;

// Every value is formed by the family itself: x, and -x for a mirror image.
constexpr MirrorImage kMirrorImage = MirrorImage::kRoundedImages;

// Elements [first, first + count) of the n-point rule, nodes ascending,
// in one parallel loop over the mirror pairs: x (the form is
// NodeForm::kCosine, the only one), the weights plain or their logs; no
// parameters, no vector units (the path is unused). Preconditions as
// FillFn's.
void Fill(const FamilyParameters& p, std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form,
          WeightForm weights, double* x, double* w, FormulaPath path);

// The elements whose plain weights are nonzero, contiguous about the
// centre, from O(log n) single zeros.
ElementRange WeightRange(const FamilyParameters& p, std::uint64_t n);

}  // namespace quorix::detail::hermite

#endif  // QUORIX_HERMITE_FAMILY_HPP
