// Library-internal: the elements of a rule whose plain weights are usable
// (nonzero and finite), found from a few single nodes for the families
// whose weights rise to one peak and fall again (Jacobi, Laguerre).
#ifndef QUORIX_UNIMODAL_WEIGHT_RANGE_HPP
#define QUORIX_UNIMODAL_WEIGHT_RANGE_HPP

#include <cmath>
#include <cstdint>

#include "quorix/family.hpp"

namespace quorix::detail {

// The log weights of elements 0..n-1 rise to one peak and fall again; on
// each side the zero (underflowed) plain weights lie towards the end and the
// infinite (overflowed) ones towards the peak, so binary searches on single
// elements find where the usable ones begin and end: O(log n) evaluations
// of log_weight(i) and weight(i), the element's log and plain weight.
template <class LogWeight, class Weight>
ElementRange UnimodalWeightRange(std::uint64_t n, const LogWeight& log_weight, const Weight& weight) {
  // The peak, by ternary search on the log weights.
  std::uint64_t low = 0;
  std::uint64_t high = n - 1;
  while (high - low > 2) {
    const std::uint64_t a = low + (high - low) / 3;
    const std::uint64_t b = high - (high - low) / 3;
    if (log_weight(a) < log_weight(b)) {
      low = a + 1;
    } else {
      high = b;
    }
  }
  std::uint64_t peak = low;
  for (std::uint64_t i = low + 1; i <= high; ++i) {
    if (log_weight(i) > log_weight(peak)) peak = i;
  }
  // The first i in [begin, end) where pred holds, pred false then true;
  // end where it never does.
  const auto first_where = [](std::uint64_t begin, std::uint64_t end, const auto& pred) {
    while (begin < end) {
      const std::uint64_t mid = begin + (end - begin) / 2;
      if (pred(mid)) {
        end = mid;
      } else {
        begin = mid + 1;
      }
    }
    return begin;
  };
  // Rising side [0, peak]: zeros, usable, infinities.
  const std::uint64_t left_first = first_where(0, peak + 1, [&](std::uint64_t i) { return weight(i) > 0.0; });
  const std::uint64_t left_end =
      first_where(left_first, peak + 1, [&](std::uint64_t i) { return !std::isfinite(weight(i)); });
  // Falling side [peak, n): infinities, usable, zeros.
  const std::uint64_t right_first =
      first_where(peak, n, [&](std::uint64_t i) { return std::isfinite(weight(i)); });
  const std::uint64_t right_end =
      first_where(right_first, n, [&](std::uint64_t i) { return weight(i) == 0.0; });
  const bool left = left_first < left_end;
  const bool right = right_first < right_end;
  if (!left && !right) return {0, 0};
  const std::uint64_t begin = left ? left_first : right_first;
  const std::uint64_t end = right ? right_end : left_end;
  return {begin, end - begin};
}

}  // namespace quorix::detail

#endif  // QUORIX_UNIMODAL_WEIGHT_RANGE_HPP
