// Library-internal: the Bessel-type expansion of the Gauss–Jacobi nodes and
// weights seen from one end of [-1, 1] (jacobi_expansion.cpp derives it):
// the constants of one rule and one end, and the node of a Bessel zero.
#ifndef QUORIX_JACOBI_EXPANSION_HPP
#define QUORIX_JACOBI_EXPANSION_HPP

#include <cstddef>
#include <cstdint>

#include "isa/kernel_table.hpp"
#include "isa/paths.hpp"
#include "special/bessel_zeros.hpp"
#include "special/bessel_zeros_of_order.hpp"
#include "special/double_double.hpp"

namespace quorix::detail::jacobi {

// Terms of the power series in t = psi^2 (jacobi_expansion_tables.inc),
// and of the half-angle series in u = phi^2.
inline constexpr std::size_t kSeriesTerms = 41;
inline constexpr std::size_t kHalfAngleTerms = 32;

// A polynomial, constant term first, with the number of terms that matter
// for the rule (the others are below 2^-64 over the angles it takes).
template <std::size_t N>
struct TruncatedSeries {
  double c[N];
  std::size_t terms;
};

// A series sum_{m>=1} d_m u^m in the half-angle variable u: the
// coefficients as double-doubles, the terms that matter for the rule
// (terms), and how many of the first ones are summed in double-double
// (head): large parameters multiply the series, whose value must keep an
// absolute 2^-56 or so.
struct HalfAngleSeries {
  DoubleDouble d[kHalfAngleTerms];
  std::size_t terms;
  std::size_t head;
};

// What every node of one rule uses, seen from the end whose parameter is
// a (b the other end's): for the end x = +1 (a, b) = (alpha, beta), for
// x = -1 (beta, alpha).
struct ExpansionScale {
  double a;
  double b;
  DoubleDouble big_n;                    // N = n + (a + b + 1)/2, exactly
  TruncatedSeries<kSeriesTerms> angle;   // F(t)
  TruncatedSeries<kSeriesTerms> weight;  // G(t)
  // 2a log(sin(phi/2)/(phi/2)) + 2b log cos(phi/2) as a series in
  // u = phi^2, and log(sin(psi)/psi) = log(sin(psi/2)/(psi/2)) + log cos(psi/2)
  // (a = b = 1/2) in u = psi^2 for the factor sin(psi) of the weights.
  HalfAngleSeries half_angles;
  HalfAngleSeries sine;
  DoubleDouble log_constant;  // log of 2^(a+b+1) R zeta'(0)^(2a) / N
  DoubleDouble constant;      // its exponential
};

ExpansionScale ExpansionScaleOf(std::uint64_t n, double a, double b);

// A node seen from its end: its angle phi from that end and its weight, or
// the weight's natural logarithm (finite even where the weight leaves the
// double range).
struct EndValues {
  double phi;
  double weight;
};

// The nodes of the Bessel zeros j_{a,k} of the scale's order a for
// k = k_first, ..., k_first + count - 1 (`zeros` the coefficients of that
// order), each with its weight or (log_weight) the weight's logarithm.
using ExpansionNodesKernel = void(const ExpansionScale& scale, const bessel::OrderTerms& zeros,
                                  std::uint64_t k_first, std::uint64_t count, bool log_weight,
                                  EndValues* out);
using ExpansionNodesFn = ExpansionNodesKernel*;

// The copy of it that runs on `path` (every copy gives the same doubles,
// expansion_node.hpp): in vector lanes with fused multiply-adds where the
// processor has them, else one node at a time in the library's unit.
ExpansionNodesFn ExpansionNodesFor(FormulaPath path);

}  // namespace quorix::detail::jacobi

namespace quorix::detail {
// The copies compiled for the wide instruction sets with FMA
// (expansion_node_kernel.cpp); no two-lane copy, whose place the library's
// unit takes.
QUORIX_DECLARE_KERNEL_COPIES(jacobi::ExpansionNodesKernel, JacobiExpansionNodes)
}  // namespace quorix::detail

#endif  // QUORIX_JACOBI_EXPANSION_HPP
