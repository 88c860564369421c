// The Bessel zeros of the Gauss–Jacobi expansion from RealOrderBesselZero.
#include "families/jacobi/jacobi_bessel.hpp"

#include <cstdint>

#include "special/bessel_zeros.hpp"

namespace quorix::detail::jacobi {

BesselZeroWithWeight BesselZeroOf(double nu, std::uint64_t k) {
  // The zero in double only for now: its rounding, half an ulp, is a
  // relative error of psi = j/N that the angle keeps and the weight, which
  // goes as psi^(2a+1) near the end, takes 2a + 1 times.
  const bessel::ZeroAndDerivativeSquared z = bessel::RealOrderBesselZero(nu, k);
  return {z.zero, 0.0, 1.0 / (z.zero * z.derivative_squared)};
}

}  // namespace quorix::detail::jacobi
