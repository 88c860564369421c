// Library-internal: the Gauss–Jacobi family's entries in the family table
// (rules/family_table.hpp), for the weight (1 - x)^alpha (1 + x)^beta on
// [-1, 1], alpha, beta > -1 (jacobi.cpp). Gegenbauer's weight is the case
// alpha = beta; the four Chebyshev kinds are alpha, beta = -+1/2 and take
// the Chebyshev rows' closed forms, correctly rounded.
#ifndef QUORIX_JACOBI_FAMILY_HPP
#define QUORIX_JACOBI_FAMILY_HPP

#include <cstdint>

#include "quorix/quorix.hpp"
#include "rules/fill_rule.hpp"
#include "rules/node_store.hpp"
#include "rules/slice_loop.hpp"

namespace quorix::detail::jacobi {

struct Parameters {
  double alpha;
  double beta;
};

constexpr std::uint64_t kMinOrder = 1;

// alpha == beta: nodes k and n + 1 - k are mirror images, computed once,
// so that the rule is exactly antisymmetric (x = 0 at the centre of an
// odd rule).
inline Symmetry SymmetryOf(const Parameters& p) {
  return p.alpha == p.beta ? Symmetry::kMirror : Symmetry::kNone;
}
constexpr MirrorImage kMirrorImage = MirrorImage::kNegatedCosine;

// Node k (counted from x = +1) of the n-point rule, 1 <= k <= n, unchecked:
// its angle and its weight, or (log_weight) the weight's natural logarithm.
QuadPair Node(const Parameters& p, std::uint64_t n, std::uint64_t k, bool log_weight);

// Elements [first, first + count) of the n-point rule in the given form,
// with the weights or (log_weights) their logarithms, in one parallel loop.
// Preconditions as FillFn's; the path is unused (no vector units).
void Fill(const Parameters& p, std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form,
          bool log_weights, double* nodes, double* w, FormulaPath path);

// The elements [0, split) measured from -1 in the end-angle form.
std::uint64_t Split(const Parameters& p, std::uint64_t n);

}  // namespace quorix::detail::jacobi

#endif  // QUORIX_JACOBI_FAMILY_HPP
