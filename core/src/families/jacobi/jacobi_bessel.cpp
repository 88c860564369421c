// The Bessel zeros of the Gauss–Jacobi expansion from RealOrderBesselZeroDD.
#include "families/jacobi/jacobi_bessel.hpp"

#include <cstdint>

#include "special/bessel_zeros.hpp"

namespace quorix::detail::jacobi {

// The zero in double-double: rounded to a double, its half ulp would be a
// relative error of psi = j/N that the angle keeps and the weight, which
// goes as psi^(2a+1) near the end, takes 2a + 1 times.
BesselZeroWithWeight BesselZeroOf(double nu, std::uint64_t k) {
  const bessel::BesselZero z = bessel::RealOrderBesselZeroDD(nu, k);
  return {z.j_hi, z.j_lo, z.v};
}

}  // namespace quorix::detail::jacobi
