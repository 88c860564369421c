// Library-internal: the Bessel data of the Gauss–Jacobi expansion, from the
// library's one home of Bessel zeros of real order (special/bessel_zeros.hpp).
#ifndef QUORIX_JACOBI_BESSEL_HPP
#define QUORIX_JACOBI_BESSEL_HPP

#include <cstdint>

namespace quorix::detail::jacobi {

// The k-th positive zero j = j_hi + j_lo of J_nu and V = 1/(j J_{nu+1}(j)^2),
// the factor of the Christoffel numbers that J_nu'(j) = -J_{nu+1}(j)
// (DLMF 10.6.2) puts into them.
struct BesselZeroWithWeight {
  double j_hi;
  double j_lo;
  double v;
};

BesselZeroWithWeight BesselZeroOf(double nu, std::uint64_t k);

}  // namespace quorix::detail::jacobi

#endif  // QUORIX_JACOBI_BESSEL_HPP
