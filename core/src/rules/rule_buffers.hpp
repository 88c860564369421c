// Library-internal: the result vectors of whole rules (roots_legendre.cpp,
// roots_lobatto.cpp, roots_radau.cpp).
#ifndef QUORIX_RULE_BUFFERS_HPP
#define QUORIX_RULE_BUFFERS_HPP

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>

#include "quorix/quorix.hpp"

namespace quorix::detail {

// The largest element count of a vector of doubles, 2^64 bytes divided by
// the size of a double, less one: beyond it the standard length error.
constexpr std::uint64_t kMaxRuleElements = (std::uint64_t{1} << 61) - 1;

// One vector of n doubles, its elements left unwritten; the length error
// "vector" above kMaxRuleElements. The vector's own limit, max_size(), may
// lie below that (with libstdc++ it is 2^60 - 1, as the byte count must fit
// a signed size), and a rule of an order above kMaxOrder would need at
// least 2^56 bytes for one vector, the whole user address space of a 64-bit
// process even with 5-level paging: such counts are reported as what they
// are, more memory than there is, before anything is allocated.
inline RuleVector MakeRuleVector(std::uint64_t n) {
  if (n > kMaxRuleElements) throw std::length_error("vector");
  const RuleVector empty;
  if (n > std::min<std::uint64_t>(empty.max_size(), kMaxOrder)) throw std::bad_alloc();
  return RuleVector(static_cast<RuleVector::size_type>(n));
}

// Large results are backed by transparent huge pages where the system
// offers them on request (the "madvise" setting, or "always"). The loop then
// takes one page fault per 2 MiB instead of one per 4 KiB; with all threads
// writing, those faults and the kernel's zeroing of the pages cost about as
// much as a fifth of the computation. The advice covers the page-aligned
// interior of the vector's storage and is given before any element is
// written, so that the first touch in the loop already gets huge pages; the
// allocation and its release stay those of the vector. Where the advice is
// not supported it fails harmlessly, and the result is the same either way.
inline void AdviseHugePages([[maybe_unused]] double* data, [[maybe_unused]] std::uint64_t n) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uint64_t kAdviceBytes = std::uint64_t{4} << 20;
  const std::uint64_t bytes = n * sizeof(double);
  if (bytes < kAdviceBytes) return;
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (first + page - 1) / page * page;
  const std::uintptr_t end = (first + bytes) / page * page;
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

// The whole n-point rule in two new vectors, which fill(nodes, w) writes.
// Both vectors are had before anything is computed (the length error
// "vector" and std::bad_alloc as MakeRuleVector): if the weight vector
// cannot be had, the node vector is released as the exception leaves.
template <class Fill>
RulePair NewRule(std::uint64_t n, const Fill& fill) {
  RuleVector nodes = MakeRuleVector(n);
  RuleVector weights = MakeRuleVector(n);
  AdviseHugePages(nodes.data(), n);
  AdviseHugePages(weights.data(), n);
  fill(nodes.data(), weights.data());
  return {std::move(nodes), std::move(weights)};
}

}  // namespace quorix::detail

#endif  // QUORIX_RULE_BUFFERS_HPP
