// Library-internal: the Gauss–Jacobi family's entries in the family table
// (rules/family_table.hpp), for the weight (1 - x)^alpha (1 + x)^beta on
// [-1, 1], alpha, beta > -1 (jacobi.cpp). Gegenbauer's weight is the case
// alpha = beta; the four Chebyshev kinds are alpha, beta = -+1/2 and take
// the Chebyshev rows' closed forms, correctly rounded.
#ifndef QUORIX_JACOBI_FAMILY_HPP
#define QUORIX_JACOBI_FAMILY_HPP

#include <cstdint>

#include "quorix/family.hpp"
#include "quorix/quorix.hpp"
#include "rules/fill_rule.hpp"
#include "rules/node_store.hpp"
#include "rules/slice_loop.hpp"
#include "special/bessel_zeros.hpp"

namespace quorix::detail::jacobi {

constexpr std::uint64_t kMinOrder = 1;

// The largest parameter served: the expansion's Bessel zeros are served up
// to that order (special/bessel_zeros.hpp).
constexpr double kMaxParameter = bessel::kMaxRealOrder;

// alpha == beta: nodes k and n + 1 - k are mirror images, computed once,
// so that the rule is exactly antisymmetric (x = 0 at the centre of an
// odd rule).
Symmetry SymmetryOf(const FamilyParameters& p);
constexpr MirrorImage kMirrorImage = MirrorImage::kNegatedCosine;
// alpha != beta: a node measured from -1 by its angle phi has the angle
// theta = pi - phi (rounded once) and x = cos(theta), the cosine of the
// angle the angle form gives, as the Gauss–Legendre rules form x; near -1
// that cosine is flat, so x keeps its absolute accuracy.
constexpr MirrorImage kElementImage = MirrorImage::kCosineOfMirroredAngle;

// Node k (counted from x = +1) of the n-point rule, 1 <= k <= n, unchecked:
// its angle and its weight, or (WeightForm::kLog) the weight's natural
// logarithm. Throws std::domain_error where the order needs the recurrence
// region beyond kMaxRecurrenceOrder.
QuadPair Node(const FamilyParameters& p, std::uint64_t n, std::uint64_t k, WeightForm weights);
inline QuadPair PlainNode(const FamilyParameters& p, std::uint64_t n, std::uint64_t k) {
  return Node(p, n, k, WeightForm::kPlain);
}

// Elements [first, first + count) of the n-point rule in the given form,
// with the weights or their logarithms, in one parallel loop. Preconditions
// as FillFn's; the path picks the copy of the expansion's per-node code
// (expansion_node.hpp: every path gives the same doubles). Throws as Node before
// it writes anything.
void Fill(const FamilyParameters& p, std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form,
          WeightForm weights, double* nodes, double* w, FormulaPath path);

// The elements [0, split) measured from -1 in the end-angle form.
std::uint64_t Split(const FamilyParameters& p, std::uint64_t n);

// The elements whose plain weights are nonzero and finite, from O(log n)
// single nodes: the weights rise from each end to one peak.
ElementRange WeightRange(const FamilyParameters& p, std::uint64_t n);

}  // namespace quorix::detail::jacobi

#endif  // QUORIX_JACOBI_FAMILY_HPP
