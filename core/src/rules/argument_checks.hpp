// Library-internal: the checks of the arguments of the public functions,
// made before anything is allocated or written, and their messages, which
// name the function and its arguments: "GLPair(n = 5, k = 6): the index k
// must lie in 1..n".
#ifndef QUORIX_ARGUMENT_CHECKS_HPP
#define QUORIX_ARGUMENT_CHECKS_HPP

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "quorix/quorix.hpp"

namespace quorix::detail {

// "function(n = N): ", the head of the messages of whole rules.
inline std::string CallOf(const char* function, std::uint64_t n) {
  return std::string(function) + "(n = " + std::to_string(n) + "): ";
}

// "function(n = N, first = F, count = C): ", for slices of a rule.
inline std::string CallOf(const char* function, std::uint64_t n, std::uint64_t first, std::uint64_t count) {
  return std::string(function) + "(n = " + std::to_string(n) + ", first = " + std::to_string(first) +
         ", count = " + std::to_string(count) + "): ";
}

// Whether n is the order of a rule of a family whose rules have at least
// min_order nodes and at most max_order; every order is at most kMaxOrder,
// where the order and every index convert to doubles exactly, and the
// families computed in O(n^2) work from their recurrence stop below it.
inline bool OrderInRange(std::uint64_t n, std::uint64_t min_order, std::uint64_t max_order = kMaxOrder) {
  return n >= min_order && n <= max_order;
}

// Why an order outside that range is refused.
inline std::string OrderOutOfRange(std::uint64_t n, std::uint64_t min_order,
                                   std::uint64_t max_order = kMaxOrder) {
  if (n < min_order) return "the order n must be at least " + std::to_string(min_order);
  if (max_order < kMaxOrder) {
    return "the order n must be at most " + std::to_string(max_order) +
           " for this family (its rules take O(n^2) work)";
  }
  return "the order n must be at most 2^53 - 1 = " + std::to_string(kMaxOrder);
}

// std::domain_error for an order out of range.
inline void CheckOrder(const char* function, std::uint64_t n, std::uint64_t min_order,
                       std::uint64_t max_order = kMaxOrder) {
  if (!OrderInRange(n, min_order, max_order))
    throw std::domain_error(CallOf(function, n) + OrderOutOfRange(n, min_order, max_order));
}

// The message of the std::domain_error for node k of the n-point rule,
// outside 1 <= k <= n or with an order out of range.
inline std::string NodeDomainMessage(const char* function, std::uint64_t n, std::uint64_t k,
                                     std::uint64_t min_order, std::uint64_t max_order = kMaxOrder) {
  const std::string call =
      std::string(function) + "(n = " + std::to_string(n) + ", k = " + std::to_string(k) + "): ";
  if (!OrderInRange(n, min_order, max_order)) return call + OrderOutOfRange(n, min_order, max_order);
  return call + "the index k must lie in 1..n";
}

// The arguments of a single node: std::domain_error with the message above.
inline void CheckNode(const char* function, std::uint64_t n, std::uint64_t k, std::uint64_t min_order,
                      std::uint64_t max_order = kMaxOrder) {
  if (!OrderInRange(n, min_order, max_order) || k == 0 || k > n) {
    throw std::domain_error(NodeDomainMessage(function, n, k, min_order, max_order));
  }
}

// The arguments of a function that writes the whole n-point rule into the
// caller's buffers: std::domain_error for an order out of range, then
// std::invalid_argument for a null buffer where there is a node to write.
inline void CheckRuleBuffers(const char* function, std::uint64_t n, std::uint64_t min_order,
                             const double* nodes, const double* w, std::uint64_t max_order = kMaxOrder) {
  CheckOrder(function, n, min_order, max_order);
  if (n > 0 && (nodes == nullptr || w == nullptr)) {
    throw std::invalid_argument(CallOf(function, n) + "the output buffers must not be null");
  }
}

// The same for elements [first, first + count) of the rule, with
// std::out_of_range between the two unless first + count <= n (checked
// without overflow).
inline void CheckSliceBuffers(const char* function, std::uint64_t n, std::uint64_t min_order,
                              std::uint64_t first, std::uint64_t count, const double* nodes, const double* w,
                              std::uint64_t max_order = kMaxOrder) {
  if (!OrderInRange(n, min_order, max_order)) {
    throw std::domain_error(CallOf(function, n, first, count) + OrderOutOfRange(n, min_order, max_order));
  }
  if (first > n || count > n - first) {
    throw std::out_of_range(CallOf(function, n, first, count) +
                            "the elements [first, first + count) must lie in [0, n)");
  }
  if (count > 0 && (nodes == nullptr || w == nullptr)) {
    throw std::invalid_argument(CallOf(function, n, first, count) + "the output buffers must not be null");
  }
}

// The bounds of an interval a rule is mapped to: std::invalid_argument
// unless both are finite.
inline void CheckInterval(const char* function, double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) {
    throw std::invalid_argument(std::string(function) + ": the bounds of the interval must be finite");
  }
}

// The accuracy asked of a family: std::invalid_argument where it has no
// correctly rounded rules.
inline void CheckCorrectlyRoundedServed(const char* function, const char* family, bool served) {
  if (!served) {
    throw std::invalid_argument(std::string(function) + ": the " + family +
                                " family has no correctly rounded rules");
  }
}

}  // namespace quorix::detail

#endif  // QUORIX_ARGUMENT_CHECKS_HPP
