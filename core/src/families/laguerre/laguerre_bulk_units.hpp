// Library-internal: the elements of the bulk of a Laguerre rule (the zeros
// the phase expansion serves) one after another, the loop that the build
// also compiles for AVX2 and AVX-512F with FMA (laguerre_bulk_units_kernel.cpp):
// its double-double arithmetic asks for fused multiply-adds explicitly
// (std::fma, exact, so that every copy gives the same doubles), which
// without -mfma are calls of the library's fma. The copy runs only where
// the processor has FMA (WidePaths::kWithFma); elsewhere the scalar loop
// of laguerre_family.cpp.
#ifndef QUORIX_LAGUERRE_BULK_UNITS_HPP
#define QUORIX_LAGUERRE_BULK_UNITS_HPP

#include <cstddef>
#include <cstdint>

#include "families/laguerre/laguerre_phase.hpp"
#include "families/laguerre/laguerre_phase_node.hpp"
#include "families/laguerre/laguerre_weights.hpp"
#include "isa/kernel_table.hpp"

namespace quorix::detail::laguerre {

// Elements first + u, u in [begin, end), all of the bulk, of one rule.
struct BulkSlice {
  const PhasePlan* phase;
  std::uint64_t first;
  bool log_weights;
  double* nodes;
  double* w;
};

namespace {

// The bulk's zero j; tiny_logs as for PhaseNode.
Element PhaseLogNode(const PhasePlan& phase, std::uint64_t j, std::size_t& hint, bool tiny_logs = true) {
  const ScaledNode node = PhaseNodeOf(phase, j, hint, tiny_logs);
  if (!node.precise) {
    if (!tiny_logs) return {node.x, 0.0, node.log_scaled_weight.hi, 0.0, 0};
    return WithRoughLogWeight(phase.alpha, node.x, node.log_scaled_weight.hi);
  }
  return WithLogWeight(phase.alpha, node.x, node.x_lo, node.log_scaled_weight);
}

// The loop: element first + u is the zero first + u + 1 from the bottom.
void BulkUnitsLoop(const BulkSlice& slice, std::uint64_t begin, std::uint64_t end) {
  std::size_t hint = kNoHint;
  for (std::uint64_t u = begin; u < end; ++u) {
    const Element e = PhaseLogNode(*slice.phase, slice.first + u + 1, hint, slice.log_weights);
    slice.nodes[u] = e.x;
    slice.w[u] = slice.log_weights ? LogWeight(e) : PlainWeight(e);
  }
}

}  // namespace
}  // namespace quorix::detail::laguerre

namespace quorix::detail {

using LaguerreBulkUnitsKernel = void(const laguerre::BulkSlice& slice, std::uint64_t begin,
                                     std::uint64_t end);
using LaguerreBulkUnitsFn = LaguerreBulkUnitsKernel*;

QUORIX_DECLARE_KERNEL_COPIES(LaguerreBulkUnitsKernel, LaguerreBulkUnits)

}  // namespace quorix::detail

#endif  // QUORIX_LAGUERRE_BULK_UNITS_HPP
