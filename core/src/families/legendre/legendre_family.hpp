// Library-internal: the Gauss–Legendre family's entries in the family
// table (rules/family_table.hpp): its rule loops, fast (gl_pair.cpp) and
// correctly rounded (gl_pair_correctly_rounded.cpp).
#ifndef QUORIX_LEGENDRE_FAMILY_HPP
#define QUORIX_LEGENDRE_FAMILY_HPP

#include <cstdint>

#include "rules/fill_rule.hpp"
#include "rules/node_store.hpp"
#include "rules/slice_loop.hpp"

namespace quorix::detail::legendre {

// Every order from 0 on is a Gauss–Legendre rule (of no nodes for 0).
constexpr std::uint64_t kMinOrder = 0;

// Nodes k and n + 1 - k are mirror images. The fast rule writes a mirrored
// node as cos(pi - theta), its angle one rounded subtraction, as GLPair
// gives it; the correctly rounded rule rounds each value of a mirror image
// by itself.
constexpr Symmetry kSymmetry = Symmetry::kMirror;
constexpr MirrorImage kMirrorImage = MirrorImage::kCosineOfMirroredAngle;
constexpr MirrorImage kCorrectlyRoundedMirrorImage = MirrorImage::kRoundedImages;

// Elements [first, first + count) of the n-point rule in the given form,
// each the doubles of GLPair(n, n - first - i) (Fill) or of
// GLNodeCorrectlyRounded (FillCorrectlyRounded, whose path names the vector
// units of the pairs above the tables). Preconditions (unchecked):
// n <= kMaxOrder, first + count <= n, a supported path.
void Fill(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form, double* nodes, double* w,
          FormulaPath path);
void FillCorrectlyRounded(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form,
                          double* nodes, double* w, FormulaPath path);

}  // namespace quorix::detail::legendre

#endif  // QUORIX_LEGENDRE_FAMILY_HPP
