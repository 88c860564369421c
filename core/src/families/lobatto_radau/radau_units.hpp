// Library-internal: the loop of whole Gauss–Radau rules of orders above
// 100, several nodes at a time on vector lanes (radau_units_loop.hpp),
// compiled once per instruction set like the Gauss rule's
// (formula_units.hpp).
#ifndef QUORIX_RADAU_UNITS_HPP
#define QUORIX_RADAU_UNITS_HPP

#include <cstdint>

#include "families/lobatto_radau/jacobi_nodes.hpp"
#include "rules/fill_rule.hpp"

namespace quorix::detail {

// Elements [first, first + count) of the n-point rule, n > 100, written to
// nodes[0..count) and w[0..count); element first + i is node n - first - i.
struct RadauSlice {
  std::uint64_t n;
  std::uint64_t first;
  ExpansionScale scale;
  double* nodes;
  double* w;
};

// Computes and stores elements [begin, end) of the slice (indices into its
// buffers), the same doubles as RadauPair for every element.
using RadauUnitsFn = void (*)(NodeForm form, const RadauSlice& slice, std::uint64_t begin, std::uint64_t end);

// Two lanes (SSE2 on x86-64; the vector extension's generic code elsewhere).
void RadauUnitsTwoLanes(NodeForm form, const RadauSlice& slice, std::uint64_t begin, std::uint64_t end);
#if defined(QUORIX_HAVE_AVX2_UNITS)
// Four lanes, AVX2; only for processors that have it.
void RadauUnitsAvx2(NodeForm form, const RadauSlice& slice, std::uint64_t begin, std::uint64_t end);
#endif
#if defined(QUORIX_HAVE_AVX512_UNITS)
// Eight lanes, AVX-512F; only for processors that have it.
void RadauUnitsAvx512(NodeForm form, const RadauSlice& slice, std::uint64_t begin, std::uint64_t end);
#endif

}  // namespace quorix::detail

#endif  // QUORIX_RADAU_UNITS_HPP
