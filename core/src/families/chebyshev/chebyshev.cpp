// Gauss–Chebyshev rules of the four kinds: single nodes and the plans of the
// rule loop (slice_loop.hpp) over the closed forms of chebyshev_node.hpp.
// The rules of the first and second kinds are symmetric, and the loop runs
// over their mirror pairs, one evaluation for both nodes: so they are
// exactly antisymmetric (x and -x, the angles each rounded by itself) with
// the centre of an odd rule at x = 0. Those of the third and fourth kinds
// are not, and the loop runs over their elements.
#include <cstdint>

#include "families/chebyshev/chebyshev_family.hpp"
#include "families/chebyshev/chebyshev_node.hpp"
#include "parallel/team_size.hpp"
#include "quorix/quorix.hpp"
#include "rules/argument_checks.hpp"
#include "rules/node_store.hpp"
#include "rules/slice_loop.hpp"

namespace quorix::detail::chebyshev {
namespace {

// A node costs two or three sines and cosines in double-double, about what
// a correctly rounded Gauss–Legendre pair does.
constexpr std::uint64_t kNodesPerThread = kCorrectlyRoundedPairsPerThread;

template <Kind kind, NodeForm form>
struct Plan {
  static constexpr Symmetry kSymmetry = SymmetryOf(kind);
  static constexpr std::uint64_t kUnitsPerCut = 1;
  SliceOut out;
  ChebyshevScale scale;

  int Team(std::uint64_t, std::uint64_t units) const { return TeamSize(units, kNodesPerThread); }
  RegionCuts Cuts() const { return {}; }
  void Units(std::uint64_t begin, std::uint64_t end, bool left, bool right) const {
    for (std::uint64_t u = begin; u < end; ++u) {
      if constexpr (kSymmetry == Symmetry::kMirror) {
        // Unit u is node u of the first half, measured from +1.
        StoreUnits<form, kMirrorImage>(out, u, WithEndGap(ChebyshevEndNode(scale, u)).values, left, right);
      } else {
        const EndNode node = WithEndGap(ChebyshevEndNode(scale, out.n - out.first - u));
        StoreElements<form, kMirrorImage>(out, u, node.values, node.from_minus_one);
      }
    }
  }

  // The end-gap form's distance from the end, 1 - cos of the rounded angle
  // as map_end_angles forms it; the other forms do without.
  static EndNode WithEndGap(EndNode node) {
    if constexpr (form == NodeForm::kEndGap) node.values.end_gap = OneMinusCos(node.values.theta);
    return node;
  }
};

const char* NameOf(Kind kind) {
  switch (kind) {
    case Kind::kFirst:
      return "chebyshev_first";
    case Kind::kSecond:
      return "chebyshev_second";
    case Kind::kThird:
      return "chebyshev_third";
    case Kind::kFourth:
      return "chebyshev_fourth";
  }
  return "chebyshev";
}

}  // namespace

template <Kind kind>
QuadPair Node(std::uint64_t n, std::uint64_t k) {
  const CorrectlyRoundedNode node = NodeCorrectlyRounded<kind>(n, k);
  return {node.theta, node.weight};
}

template <Kind kind>
CorrectlyRoundedNode NodeCorrectlyRounded(std::uint64_t n, std::uint64_t k) {
  CheckNode(NameOf(kind), n, k, kMinOrder);
  const EndNode node = ChebyshevEndNode(ChebyshevScaleOf(kind, n), k);
  const NodeValues<double>& v = node.values;
  if (node.from_minus_one) return {v.mirrored_theta, v.weight, -v.x};
  return {v.theta, v.weight, v.x};
}

template <Kind kind>
void Fill(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form, double* nodes, double* w,
          FormulaPath) {
  WithForm(form, [&](auto tag) {
    FillSlice(Plan<kind, decltype(tag)::value>{{n, first, nodes, w}, ChebyshevScaleOf(kind, n)}, n, first,
              count);
  });
}

// Node k is measured from -1 when 2 num > den for its angle num/den pi:
// for T k > (n + 1)/2, for U 2k > n + 1, for V 4k > 2n + 3, for W 4k > 2n + 1.
template <Kind kind>
std::uint64_t Split(std::uint64_t n) {
  switch (kind) {
    case Kind::kFirst:
    case Kind::kSecond:
      return MirrorSplit(n);
    case Kind::kThird:
      return n - (2 * n + 3) / 4;
    case Kind::kFourth:
      return n - (2 * n + 1) / 4;
  }
  return 0;
}

#define QUORIX_CHEBYSHEV_KIND(kind)                                                                 \
  template QuadPair Node<kind>(std::uint64_t, std::uint64_t);                                       \
  template CorrectlyRoundedNode NodeCorrectlyRounded<kind>(std::uint64_t, std::uint64_t);           \
  template void Fill<kind>(std::uint64_t, std::uint64_t, std::uint64_t, NodeForm, double*, double*, \
                           FormulaPath);                                                            \
  template std::uint64_t Split<kind>(std::uint64_t);
QUORIX_CHEBYSHEV_KIND(Kind::kFirst)
QUORIX_CHEBYSHEV_KIND(Kind::kSecond)
QUORIX_CHEBYSHEV_KIND(Kind::kThird)
QUORIX_CHEBYSHEV_KIND(Kind::kFourth)
#undef QUORIX_CHEBYSHEV_KIND

}  // namespace quorix::detail::chebyshev
