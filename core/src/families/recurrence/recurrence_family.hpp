// Library-internal: the entries of the Jacobi, Hermite and Laguerre
// families in the family table (rules/family_table.hpp), computed by the
// recurrence engine (recurrence_rule.hpp) in O(n) work per node: their
// reference rules, and their rules until faster methods take over a row's
// fill. One set of functions, instantiated per family.
#ifndef QUORIX_RECURRENCE_FAMILY_HPP
#define QUORIX_RECURRENCE_FAMILY_HPP

#include <cstdint>

#include "quorix/family.hpp"
#include "quorix/quorix.hpp"
#include "rules/fill_rule.hpp"
#include "rules/node_store.hpp"
#include "rules/slice_loop.hpp"

namespace quorix::detail::recurrence {

constexpr std::uint64_t kMinOrder = 1;

// The most nodes the engine computes: about 40 passes of the recurrence
// per node, so the work grows as n^2; a Laguerre rule of 20000 nodes took
// 14 s on the library's pool of the shared 15-core development machine
// (load 19).
constexpr std::uint64_t kMaxOrder = 20000;

// The largest alpha and beta the engine serves. Far beyond, its doubles
// give out: the Jacobi coefficients beta_j, about j^2 / alpha^2, underflow
// for alpha near 10^150, and the binary exponent of the mass (Laguerre:
// Gamma(alpha + 1)) leaves the range of an int near alpha = 10^8. Up to
// 10^6 every rule the tests try is finite and ordered.
constexpr double kMaxParameter = 1e6;

// Each value is rounded by the engine itself from the double-double node:
// x and its reflection -x, and the angles (so that x and cos(theta) may
// differ in the last bit).
constexpr MirrorImage kMirrorImage = MirrorImage::kRoundedImages;

// Jacobi with alpha == beta and Hermite are symmetric, the others not.
template <Family family>
Symmetry SymmetryOf(const FamilyParameters& p);

// Node k of the n-point rule (its arguments checked by the caller): its
// angle theta (Jacobi alone), formed from the node's distance to the nearer
// end, and its weight.
template <Family family>
QuadPair Node(const FamilyParameters& p, std::uint64_t n, std::uint64_t k);

// Elements [first, first + count): x in NodeForm::kCosine, and for Jacobi
// the angle, the end angle and the end gap, each from the double-double
// node's distance to its end, 1 -+ x, rounded once; the weights plain or in
// log form. One node per element, shared among
// the library's pool; the path is unused. Preconditions as FillFn's.
template <Family family>
void Fill(const FamilyParameters& p, std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form,
          WeightForm weights, double* nodes, double* w, FormulaPath path);

// The elements [0, split) measured from -1: the nodes below 0.
template <Family family>
std::uint64_t Split(const FamilyParameters& p, std::uint64_t n);

// The elements whose plain weights are nonzero and finite, from the rule.
template <Family family>
ElementRange WeightRange(const FamilyParameters& p, std::uint64_t n);

// The whole rule into x and w, nodes ascending, plain weights, its
// arguments checked (family_reference_rule).
template <Family family>
void Reference(const FamilyParameters& p, std::int32_t n, double* x, double* w);

}  // namespace quorix::detail::recurrence

#endif  // QUORIX_RECURRENCE_FAMILY_HPP
