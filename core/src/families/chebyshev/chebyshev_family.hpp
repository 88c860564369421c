// Library-internal: the Gauss–Chebyshev families' entries in the family
// table (rules/family_table.hpp), one set per kind (chebyshev.cpp).
#ifndef QUORIX_CHEBYSHEV_FAMILY_HPP
#define QUORIX_CHEBYSHEV_FAMILY_HPP

#include <cstdint>

#include "families/chebyshev/chebyshev_node.hpp"
#include "quorix/quorix.hpp"
#include "rules/fill_rule.hpp"
#include "rules/node_store.hpp"
#include "rules/slice_loop.hpp"

namespace quorix::detail::chebyshev {

constexpr std::uint64_t kMinOrder = 1;

// The rules of the first and second kinds are symmetric, those of the
// third and fourth are not (each is the other's reflection).
constexpr bool IsSymmetric(Kind kind) { return kind == Kind::kFirst || kind == Kind::kSecond; }
constexpr Symmetry SymmetryOf(Kind kind) { return IsSymmetric(kind) ? Symmetry::kMirror : Symmetry::kNone; }

// Every value, a mirror image's too, is rounded by itself.
constexpr MirrorImage kMirrorImage = MirrorImage::kRoundedImages;

// Node k of the n-point rule, its arguments checked (std::domain_error
// unless 1 <= k <= n < 2^53): the correctly rounded angle and weight, and
// with x, the correctly rounded node.
template <Kind kind>
QuadPair Node(std::uint64_t n, std::uint64_t k);
template <Kind kind>
CorrectlyRoundedNode NodeCorrectlyRounded(std::uint64_t n, std::uint64_t k);

// Elements [first, first + count) of the n-point rule in the given form,
// each value correctly rounded, whatever the accuracy asked for (the closed
// forms cost little more in double-double than in doubles); no vector
// units, so the path is unused. Preconditions as FillFn's.
template <Kind kind>
void Fill(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form, double* nodes, double* w,
          FormulaPath path);

// The elements [0, split) measured from -1: those with theta > pi/2.
template <Kind kind>
std::uint64_t Split(std::uint64_t n);

// The rule by Newton's method on the three-term recurrence, the independent
// reference (roots_chebyshev_brute.cpp).
template <Kind kind>
void Reference(std::int32_t n, double* x, double* w);

}  // namespace quorix::detail::chebyshev

#endif  // QUORIX_CHEBYSHEV_FAMILY_HPP
