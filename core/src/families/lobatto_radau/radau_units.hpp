// Library-internal: the loop of whole Gauss–Radau rules of orders above
// 100, several nodes at a time on vector lanes (radau_units_loop.hpp),
// compiled once per instruction set like the Gauss rule's
// (formula_units.hpp).
#ifndef QUORIX_RADAU_UNITS_HPP
#define QUORIX_RADAU_UNITS_HPP

#include <cstdint>

#include "families/lobatto_radau/jacobi_nodes.hpp"
#include "isa/kernel_table.hpp"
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
using RadauUnitsKernel = void(NodeForm form, const RadauSlice& slice, std::uint64_t begin, std::uint64_t end);
using RadauUnitsFn = RadauUnitsKernel*;

// One copy per instruction set (radau_units_kernel.cpp), as for the Gauss
// rule's loop (formula_units.hpp).
QUORIX_DECLARE_KERNEL_COPIES(RadauUnitsKernel, RadauUnits)

}  // namespace quorix::detail

#endif  // QUORIX_RADAU_UNITS_HPP
