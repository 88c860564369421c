// Library-internal: the Gauss–Hermite family's entries in the family table
// (rules/family_table.hpp): weight e^(-x^2) on the real line, no
// parameters, nodes x only (they are not cosines of angles). hermite.cpp.
#ifndef QUORIX_HERMITE_FAMILY_HPP
#define QUORIX_HERMITE_FAMILY_HPP

#include <cstdint>

namespace quorix::detail::hermite {

constexpr std::uint64_t kMinOrder = 1;

// Node k (1 = the largest) of the n-point rule and its weight, plain or
// its natural log; preconditions 1 <= k <= n < 2^52.
struct Element {
  double x;
  double weight;
};
Element ElementOf(std::uint64_t n, std::uint64_t k, bool log_weights);

// Elements [first, first + count) of the n-point rule, nodes ascending,
// in one parallel loop over the mirror pairs; preconditions
// first + count <= n < 2^52.
void Fill(std::uint64_t n, std::uint64_t first, std::uint64_t count, bool log_weights, double* x, double* w);

// The elements whose plain weights are nonzero, [first, first + count),
// from O(log n) single zeros (they are contiguous about the centre).
struct NonzeroRange {
  std::uint64_t first;
  std::uint64_t count;
};
NonzeroRange NonzeroWeights(std::uint64_t n);

}  // namespace quorix::detail::hermite

#endif  // QUORIX_HERMITE_FAMILY_HPP
