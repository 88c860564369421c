// Library-internal: the loop of the correctly rounded rules above the
// tables, several mirror pairs at a time in the lanes of a vector
// (correctly_rounded_units_loop.hpp), compiled once per instruction set
// with fused multiply-adds; and what the units and
// gl_pair_correctly_rounded.cpp share.
#ifndef QUORIX_CORRECTLY_ROUNDED_UNITS_HPP
#define QUORIX_CORRECTLY_ROUNDED_UNITS_HPP

#include <cstdint>

#include "families/legendre/legendre_family.hpp"
#include "families/legendre_correctly_rounded/correctly_rounded.hpp"
#include "families/legendre_correctly_rounded/correctly_rounded_formula.hpp"
#include "isa/kernel_table.hpp"
#include "rules/fill_rule.hpp"
#include "rules/node_store.hpp"

namespace quorix::detail {

// How many pairs each path settled, for CorrectRoundingPathCounts: by the
// formula, by Newton's method, and values left unsettled; and the pairs of
// the forms without x whose quick estimate left a value undecided, so that
// the double-double formula evaluated them again.
struct PathCounts {
  std::uint64_t formula_pairs = 0;
  std::uint64_t newton_pairs = 0;
  std::uint64_t unsettled_values = 0;
  std::uint64_t rechecked_pairs = 0;
};

// Elements [first, first + count) of the n-point rule, n > 100, to be
// written to nodes[0..count) and w[0..count): element i is node k = n - i,
// which is node p = n - i of its mirror pair for i >= n/2 and the mirror
// image of node p = i + 1 below. Each pair is evaluated once and writes
// whichever of its two elements lie in the slice.
struct CorrectlyRoundedSlice {
  std::uint64_t n;
  std::uint64_t first;
  std::uint64_t count;
  CorrectlyRoundedScale scale;
  double* nodes;
  double* w;
};

// The values of a pair that the rule's form stores (PairForm), so that the
// formula forms and tests only those.
constexpr PairForm PairFormOf(NodeForm form) {
  switch (form) {
    case NodeForm::kCosine:
      return PairForm::kCosine;
    case NodeForm::kAngle:
      return PairForm::kAngle;
    case NodeForm::kEndAngle:
      return PairForm::kEndAngle;
    case NodeForm::kEndGap:
      return PairForm::kEndGap;
  }
  return PairForm::kAll;
}

// Computes pairs [begin, end) and writes their elements in the given form.
// The pairs are of one kind: all p <= kBesselTableSize or all beyond it,
// all with 4p <= n + 1 (alpha <= pi/4) or all beyond, and none is the
// centre of an odd order.
using CorrectlyRoundedUnitsKernel = void(NodeForm form, const CorrectlyRoundedSlice& slice,
                                         std::uint64_t begin, std::uint64_t end, PathCounts& counts);
using CorrectlyRoundedUnitsFn = CorrectlyRoundedUnitsKernel*;

// One copy per wide instruction set (correctly_rounded_units_kernel.cpp),
// avx2 and avx512, each with FMA and only for processors that have it too
// (WidePaths::kWithFma); the two-lane path is the scalar loop of
// gl_pair_correctly_rounded.cpp, and the build makes no two_lanes copy.
QUORIX_DECLARE_KERNEL_COPIES(CorrectlyRoundedUnitsKernel, CorrectlyRoundedUnits)

// Defined in gl_pair_correctly_rounded.cpp, for the pairs whose estimate
// the rounding test leaves undecided: the values of pair p of order n from
// the formula's estimate, with Newton's method for what it does not settle,
// and counted: those values that the form wants.
PairValues SettlePair(std::uint64_t n, std::uint64_t p, const PairEstimate& formula, PairForm form,
                      PathCounts& counts);

}  // namespace quorix::detail

namespace quorix {
namespace {

// Writes the elements of pair p that lie in the slice through the rule
// loop's store (rules/node_store.hpp), each value rounded by itself: element
// p - 1 holds the mirror image (if it lies below n/2, x = -x, the mirrored
// angle), element n - p node p itself (if it lies from n/2 on); the centre
// of an odd order is element n/2 = n - p alone.
template <detail::NodeForm form>
inline void StorePair(const detail::CorrectlyRoundedSlice& slice, std::uint64_t p, const PairValues& pair) {
  const std::uint64_t h = slice.n / 2;
  const std::uint64_t end = slice.first + slice.count;
  const std::uint64_t mirrored_element = p - 1;
  const std::uint64_t direct_element = slice.n - p;
  const bool left = mirrored_element < h && mirrored_element >= slice.first && mirrored_element < end;
  const bool right = direct_element >= h && direct_element >= slice.first && direct_element < end;
  StoreUnits<form, detail::legendre::kCorrectlyRoundedMirrorImage>(
      detail::SliceOut{slice.n, slice.first, slice.nodes, slice.w}, p,
      detail::NodeValues<double>{pair.theta, pair.weight, pair.x, pair.mirrored_theta, pair.end_gap}, left,
      right);
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_CORRECTLY_ROUNDED_UNITS_HPP
