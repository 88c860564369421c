// Library-internal: the zeros of the Bessel functions of the first kind and
// the values at them that the Bessel-type expansions of Gauss rules need, in
// one place for every family.
//
// Integer orders, tabulated (bessel_zeros.inc, written and checked by
// tools/gen_bessel_zeros.py): the first zeros j_{0,k} and j_{1,k} as nearest
// doubles, J1(j_{0,k})^2, 1/(j J_{a+1}(j)^2) at j = j_{a,k}, and in
// double-double the offsets j_{0,k} - (k - 1/4) pi and 2/(pi j J1(j)^2).
// J_{a+1}(j)^2 = J_a'(j)^2 at a zero of J_a (DLMF 10.6.2), which is why the
// Christoffel numbers of those expansions contain it. Each family keeps its
// own large-index series, truncated and arranged for its own accuracy, and
// takes the table entries below the index where its series starts.
//
// Real orders nu > -1: RealOrderBesselZero in double and
// RealOrderBesselZeroDD in double-double with 1/(j J_{nu+1}(j)^2)
// (real_order_bessel_zeros.cpp and real_order_bessel_zeros_dd.cpp state the
// method per region, docs/dev/bessel-zeros.md the measured accuracy and
// cost).
//
// The tables are inline variables: one copy in the library, whichever unit
// the linker keeps (they are data, so the instruction-set units may hold
// them too).
#ifndef QUORIX_BESSEL_ZEROS_HPP
#define QUORIX_BESSEL_ZEROS_HPP

#include <cstdint>

namespace quorix::bessel {

#include "special/bessel_zeros.inc"

// The k-th positive zero j of J_nu and J_{nu+1}(j)^2 = J_nu'(j)^2.
struct ZeroAndDerivativeSquared {
  double zero;
  double derivative_squared;
};

// The largest order RealOrderBesselZero takes: the cost of its first zeros
// grows like nu (24 ms at 10^6). Its accuracy is measured up to nu = 1000.
inline constexpr double kMaxRealOrder = 1e6;

// j_{nu,k} and J_{nu+1}(j_{nu,k})^2 for -1 < nu <= kMaxRealOrder and
// 1 <= k <= 2^52; throws std::domain_error for any other nu (NaN included)
// or k = 0.
ZeroAndDerivativeSquared RealOrderBesselZero(double nu, std::uint64_t k);

// Throws std::domain_error unless -1 < nu <= kMaxRealOrder and k >= 1.
void CheckRealOrderAndIndex(double nu, std::uint64_t k);

// What the double-double zeros take from the double ones for the first
// zeros, below beta = (k + nu/2 - 1/4) pi = 3.5 |nu| + 25: the start of
// Newton's method (real_order_bessel_zeros.cpp says which), and
// J_nu(x) / J_{nu+1}(x) by the recurrence in double, to a few units of
// 2^-53 absolute.
double FirstZerosStart(double nu, std::uint64_t k);
double RatioToNextOrder(double nu, double x);

// The k-th positive zero j = j_hi + j_lo of J_nu as a double-double, and
// v = 1/(j J_{nu+1}(j)^2), the factor of the Christoffel numbers of the
// Bessel-type expansions (J_{nu+1}(j)^2 = J_nu'(j)^2, DLMF 10.6.2).
struct BesselZero {
  double j_hi;
  double j_lo;
  double v;
};

// j_{nu,k} to about 2^-100 relative and v within about 1 ulp, for
// -1 < nu <= kMaxRealOrder and every k >= 1 (real_order_bessel_zeros_dd.cpp
// gives the method per region, docs/dev/bessel-zeros.md the measured
// accuracy and cost); throws std::domain_error for any other nu (NaN
// included) or k = 0.
BesselZero RealOrderBesselZeroDD(double nu, std::uint64_t k);

}  // namespace quorix::bessel

#endif  // QUORIX_BESSEL_ZEROS_HPP
