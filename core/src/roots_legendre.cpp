// Whole Gauss–Legendre rules, assembled node by node in parallel.
//
// Every node of a rule is available on its own in constant time (GLPair), so
// the rule is one parallel loop with no dependency between iterations: each
// iteration computes one angle and weight and stores cos(theta) and the
// weight at its own index.
#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>

#include "gl_pair_in_domain.hpp"
#include "quorix/quorix.hpp"

namespace quorix {
namespace {

// The largest element count accepted for a vector of doubles: 2^64 bytes
// divided by the size of a double, less one.
constexpr std::uint64_t kMaxElements = (std::uint64_t{1} << 61) - 1;

// GLPairInDomain takes orders up to 2^53 - 1. A rule of higher order would
// need at least 2^53 doubles, 2^56 bytes, for its node vector alone: the
// whole user address space of a 64-bit process even with 5-level paging, so
// no allocation of it can succeed. Refusing such orders as out of memory
// before allocating says so at once and keeps the loop inside the domain.
constexpr std::uint64_t kMaxAllocatableOrder = (std::uint64_t{1} << 53) - 1;

// One vector of length n, its elements left unwritten. The vector's own
// limit, max_size(), may lie below 2^61 - 1 (with libstdc++ it is 2^60 - 1,
// as the byte count must fit a signed size); a count between the two is
// reported as what it is, more memory than there is, not as a length error.
RuleVector MakeRuleVector(std::uint64_t n) {
  const RuleVector empty;
  if (n > std::min<std::uint64_t>(empty.max_size(), kMaxAllocatableOrder)) {
    throw std::bad_alloc();
  }
  return RuleVector(static_cast<RuleVector::size_type>(n));
}

}  // namespace

RulePair roots_legendre(std::uint64_t n) {
  if (n > kMaxElements) throw std::length_error("vector");
  // If the weight vector cannot be had, the node vector is released as the
  // exception leaves this scope.
  RuleVector nodes = MakeRuleVector(n);
  RuleVector weights = MakeRuleVector(n);
  double* const x = nodes.data();
  double* const w = weights.data();

  // Element i is node k = n - i: i = 0 is the node nearest -1, i = n - 1 the
  // node nearest +1, so the nodes ascend. Every k lies in 1..n and n is at
  // most kMaxAllocatableOrder here. The static schedule hands each thread
  // one contiguous block of i, which is also the block of pages it touches
  // first.
#pragma omp parallel for schedule(static)
  for (std::uint64_t i = 0; i < n; ++i) {
    const QuadPair node = detail::GLPairInDomain(n, n - i);
    x[i] = node.x();
    w[i] = node.weight;
  }
  return {std::move(nodes), std::move(weights)};
}

}  // namespace quorix
