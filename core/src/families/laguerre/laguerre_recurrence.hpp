// Library-internal: the Christoffel number of the Gauss–Laguerre rule at a
// node from the three-term recurrence, O(n): the rules of low order, whose
// nodes the march from the origin gives (laguerre_family.cpp).
#ifndef QUORIX_LAGUERRE_RECURRENCE_HPP
#define QUORIX_LAGUERRE_RECURRENCE_HPP

#include <cstdint>

namespace quorix::detail::laguerre {

// log w at the zero x of L_n^(alpha), w = 1 / sum_(j<n) p_j(x)^2 for the
// polynomials p_j orthonormal for x^alpha e^(-x).
double RecurrenceLogWeight(double alpha, std::uint64_t n, double x);

}  // namespace quorix::detail::laguerre

#endif  // QUORIX_LAGUERRE_RECURRENCE_HPP
