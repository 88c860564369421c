// Whole Gauss–Legendre rules, assembled node by node in parallel.
//
// Every node of a rule is available on its own in constant time (GLPair), so
// the rule is one parallel loop with no dependency between iterations: each
// iteration computes one angle and weight and stores cos(theta) and the
// weight at its own index. The loop itself is detail::FillRule (gl_pair.cpp
// and formula_units.hpp), which evaluates the formula once per pair of
// mirror images and several nodes at a time; this file checks the caller's
// buffers, or makes the result vectors and hands them over.
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "fill_rule.hpp"
#include "quorix/quorix.hpp"

namespace quorix {
namespace {

// The largest element count accepted for a vector of doubles: 2^64 bytes
// divided by the size of a double, less one.
constexpr std::uint64_t kMaxElements = (std::uint64_t{1} << 61) - 1;

// FillRule takes orders up to kMaxOrder, 2^53 - 1. A rule of higher order would
// need at least 2^53 doubles, 2^56 bytes, for its node vector alone: the
// whole user address space of a 64-bit process even with 5-level paging, so
// no allocation of it can succeed. Refusing such orders as out of memory
// before allocating says so at once and keeps the loop inside the domain.
constexpr std::uint64_t kMaxAllocatableOrder = kMaxOrder;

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

// Large results are backed by transparent huge pages where the system
// offers them on request (the "madvise" setting, or "always"). The loop then
// takes one page fault per 2 MiB instead of one per 4 KiB; with all threads
// writing, those faults and the kernel's zeroing of the pages cost about as
// much as a fifth of the computation. The advice covers the page-aligned
// interior of the vector's storage and is given before any element is
// written, so that the first touch in the loop already gets huge pages; the
// allocation and its release stay those of the vector. Where the advice is
// not supported it fails harmlessly, and the result is the same either way.
constexpr std::uint64_t kHugePageAdviceBytes = std::uint64_t{4} << 20;

void AdviseHugePages([[maybe_unused]] double* data, [[maybe_unused]] std::uint64_t n) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const std::uint64_t bytes = n * sizeof(double);
  if (bytes < kHugePageAdviceBytes) return;
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (first + page - 1) / page * page;
  const std::uintptr_t end = (first + bytes) / page * page;
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

// The arguments of the functions that write into the caller's buffers,
// checked before anything is written.
void CheckSlice(const char* function, std::uint64_t n, std::uint64_t first, std::uint64_t count,
                const double* nodes, const double* w) {
  const auto call = [&] {
    return std::string(function) + "(n = " + std::to_string(n) + ", first = " + std::to_string(first) +
           ", count = " + std::to_string(count) + "): ";
  };
  if (n > kMaxOrder) {
    throw std::domain_error(call() + "the order n must be at most 2^53 - 1 = " + std::to_string(kMaxOrder));
  }
  // first + count <= n, written so that it cannot overflow.
  if (first > n || count > n - first) {
    throw std::out_of_range(call() + "the elements [first, first + count) must lie in [0, n)");
  }
  if (count > 0 && (nodes == nullptr || w == nullptr)) {
    throw std::invalid_argument(call() + "the output buffers must not be null");
  }
}

}  // namespace

RulePair roots_legendre(std::uint64_t n) {
  if (n > kMaxElements) throw std::length_error("vector");
  // If the weight vector cannot be had, the node vector is released as the
  // exception leaves this scope.
  RuleVector nodes = MakeRuleVector(n);
  RuleVector weights = MakeRuleVector(n);

  // Element i is node k = n - i: i = 0 is the node nearest -1, i = n - 1 the
  // node nearest +1, so the nodes ascend. n is at most kMaxAllocatableOrder
  // here. FillRule's one parallel loop has a static schedule, which hands
  // each thread one contiguous block of i, and so also the pages of both
  // vectors that it touches first.
  AdviseHugePages(nodes.data(), n);
  AdviseHugePages(weights.data(), n);
  detail::FillRule(n, 0, n, detail::NodeForm::kCosine, nodes.data(), weights.data());
  return {std::move(nodes), std::move(weights)};
}

void roots_legendre(std::uint64_t n, double* x, double* w) {
  CheckSlice("roots_legendre", n, 0, n, x, w);
  detail::FillRule(n, 0, n, detail::NodeForm::kCosine, x, w);
}

void roots_legendre_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* x, double* w) {
  CheckSlice("roots_legendre_slice", n, first, count, x, w);
  detail::FillRule(n, first, count, detail::NodeForm::kCosine, x, w);
}

void legendre_angles_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* theta,
                           double* w) {
  CheckSlice("legendre_angles_slice", n, first, count, theta, w);
  detail::FillRule(n, first, count, detail::NodeForm::kAngle, theta, w);
}

void legendre_end_angles_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* phi,
                               double* w) {
  CheckSlice("legendre_end_angles_slice", n, first, count, phi, w);
  detail::FillRule(n, first, count, detail::NodeForm::kEndAngle, phi, w);
}

void gauss_legendre_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double a, double b,
                          double* t, double* w) {
  CheckSlice("gauss_legendre_slice", n, first, count, t, w);
  if (!std::isfinite(a) || !std::isfinite(b)) {
    throw std::invalid_argument("gauss_legendre_slice: the bounds of the interval must be finite");
  }
  detail::FillRule(n, first, count, detail::NodeForm::kEndAngle, t, w);
  // Elements before n / 2 are measured from -1; the slice holds the first
  // n / 2 - first of them, if any.
  const std::uint64_t middle = n / 2;
  const std::uint64_t split = first >= middle ? 0 : std::min(middle - first, count);
  map_end_angles(count, split, t, w, a, b, t, w);
}

}  // namespace quorix
