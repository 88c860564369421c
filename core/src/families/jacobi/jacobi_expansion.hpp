// Library-internal: the Bessel-type expansion of the Gauss–Jacobi nodes and
// weights seen from one end of [-1, 1] (jacobi_expansion.cpp derives it):
// the constants of one rule and one end, and the node of a Bessel zero.
#ifndef QUORIX_JACOBI_EXPANSION_HPP
#define QUORIX_JACOBI_EXPANSION_HPP

#include <cstddef>
#include <cstdint>

#include "special/bessel_zeros.hpp"
#include "special/double_double.hpp"

namespace quorix::detail::jacobi {

// Terms of the power series in t = psi^2 (jacobi_expansion_tables.inc).
inline constexpr std::size_t kSeriesTerms = 41;

// What every node of one rule uses, seen from the end whose parameter is
// a (b the other end's): for the end x = +1 (a, b) = (alpha, beta), for
// x = -1 (beta, alpha).
struct ExpansionScale {
  double a;
  double b;
  DoubleDouble big_n;           // N = n + (a + b + 1)/2, exactly
  double angle[kSeriesTerms];   // F(t), constant term first
  double weight[kSeriesTerms];  // G(t) likewise
  double log_constant;          // log of 2^(a+b+1) R zeta'(0)^(2a) / N
  DoubleDouble constant;        // its exponential
};

ExpansionScale ExpansionScaleOf(std::uint64_t n, double a, double b);

// A node seen from its end: its angle phi from that end and its weight, or
// the weight's natural logarithm (finite even where the weight leaves the
// double range).
struct EndValues {
  double phi;
  double weight;
};

// The node of the Bessel zero j = j_{a,k} of the scale's order a, with its
// weight or (log_weight) the weight's logarithm.
EndValues ExpansionNode(const ExpansionScale& scale, const bessel::BesselZero& zero, bool log_weight);

}  // namespace quorix::detail::jacobi

#endif  // QUORIX_JACOBI_EXPANSION_HPP
