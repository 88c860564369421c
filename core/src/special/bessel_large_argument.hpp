// Library-internal: the zeros j_{nu,k} of J_nu and the values
// 1/(j J_{nu+1}(j)^2) at them from the expansions that hold where the zero
// is large beside the order (Hankel's expansion and what follows from it),
// in double-double where the zero is wanted beyond a double.
#ifndef QUORIX_BESSEL_LARGE_ARGUMENT_HPP
#define QUORIX_BESSEL_LARGE_ARGUMENT_HPP

#include <cmath>
#include <cstdint>

#include "special/double_double.hpp"

namespace quorix::bessel {

// Where McMahon's expansion serves, in beta = (k + nu/2 - 1/4) pi. With 20
// terms in double it is within 10^-18 of the zero for beta >= 3.5 |nu| + 25
// (at beta = 3.5 nu the first term left out is about 10^-18 relative for
// every nu >= 10; below, the offset 25 keeps the series of the zero and of
// the modulus far from their smallest terms); with all 30 in double-double
// within about 2^-100 for beta >= 5 |nu| + 40, where the terms still
// decrease and the last is below 3.3 10^-34 relative on a grid of orders
// up to 10^6 (tools/gen_bessel_zeros.py checks both; docs/dev/bessel-zeros.md
// has the measured errors).
inline constexpr int kMcMahonDoubleTerms = 20;
inline bool McMahonServesDouble(double nu, double beta) { return beta >= 3.5 * std::fabs(nu) + 25.0; }
inline bool McMahonServesDoubleDouble(double nu, double beta) { return beta >= 5.0 * std::fabs(nu) + 40.0; }

// P_m(mu), m = 1..kMcMahonTerms, in double.
double McMahonPolynomial(int m, double mu);

// McMahon's expansion in double with its first `terms` terms.
double McMahonZero(double nu, double beta, int terms);

// beta = (k + nu/2 - 1/4) pi, the leading term of McMahon's expansion, to
// about 2^-104 relative for every k (the whole 64 bits of k are kept).
// It is McMahonBetaLanes of bessel_zero_by_index.hpp for one lane.
DoubleDouble McMahonBetaDD(double nu, std::uint64_t k);

// McMahon's expansion of the zero of J_nu with leading term beta
// (DLMF 10.21.19) in double-double, all its kMcMahonTerms generated terms
// (bessel_zeros.inc).
DoubleDouble McMahonZeroDD(double nu, DoubleDouble beta);

// t = S(x) - 1 for the modulus function S(x) = (pi x / 2)(J_nu(x)^2 + Y_nu(x)^2)
// from its asymptotic series, summed up to its smallest term (or to terms below 2^-64).
double ModulusSeriesTail(double nu, double x);

// 1/(j J_{nu+1}(j)^2) at a zero j of J_nu from the modulus series: it is
// (pi / 2) S(j) (bessel_large_argument.cpp).
double InverseJJSquaredFromModulus(double nu, double j);

}  // namespace quorix::bessel

#endif  // QUORIX_BESSEL_LARGE_ARGUMENT_HPP
