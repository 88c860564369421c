// Library-internal: the Gauss–Jacobi nodes of the orders where the
// Bessel-type expansion has not converged, by a march along the Jacobi
// equation from zero to zero (jacobi_march.cpp), restarted from the
// three-term recurrence at fixed indices: O(1) work per node on average,
// O(n) per restart.
#ifndef QUORIX_JACOBI_MARCH_HPP
#define QUORIX_JACOBI_MARCH_HPP

#include <cstdint>
#include <vector>

#include "families/jacobi/jacobi_expansion.hpp"
#include "families/jacobi/jacobi_recurrence.hpp"

namespace quorix::detail::jacobi {

// The zeros 1, 1 + L, 1 + 2L, ... of each end (L = kMarchSegment) come
// from the recurrence; the L - 1 after each from the march that starts
// there. A node's bits so depend on its index alone, never on the slice or
// the thread that asked for it.
constexpr std::uint64_t kMarchSegment = 4096;

// The orders from which the march serves a recurrence-region end: below,
// Newton's method on the recurrence per node costs less.
constexpr std::uint64_t kMarchFromOrder = 100;

// The segment of node k (counted from 1).
inline std::uint64_t SegmentOf(std::uint64_t k) { return (k - 1) / kMarchSegment; }

// The nodes first, ..., last (1 <= first <= last <= n, within one segment)
// counted from +1 of the side's polynomial (parameters a at this end, b at
// the other): their angles from +1 and their weights or (log_weight) the
// weights' logarithms.
std::vector<EndValues> MarchedNodes(const RecurrenceSide& side, double a, double b, std::uint64_t first,
                                    std::uint64_t last, bool log_weight);

}  // namespace quorix::detail::jacobi

#endif  // QUORIX_JACOBI_MARCH_HPP
