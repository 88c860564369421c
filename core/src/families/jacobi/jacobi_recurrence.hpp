// Library-internal: the Gauss–Jacobi nodes of small orders, where the
// expansion in 1/N^2 has not converged to a double, from the three-term
// recurrence (jacobi_recurrence.cpp): O(n) work per node.
#ifndef QUORIX_JACOBI_RECURRENCE_HPP
#define QUORIX_JACOBI_RECURRENCE_HPP

#include <cstdint>
#include <vector>

#include "families/jacobi/jacobi_expansion.hpp"
#include "families/recurrence/recurrence_coefficients.hpp"
#include "special/double_double.hpp"

namespace quorix::detail::jacobi {

// The largest order served by the recurrence for these parameters: the
// expansion reaches double precision from N = 22 on for small parameters
// and from N = 11 max(|alpha|, |beta|) on for larger ones, its terms being
// of size (max(|alpha|, |beta|)/N)^(2i) (measured: docs/dev/jacobi-method.md).
std::uint64_t RecurrenceMaxOrder(double alpha, double beta);

// The mass 2^(a+b+1) B(a+1, b+1) of the weight as scaled 2^exponent, and
// its logarithm.
struct Mass {
  double scaled;
  int exponent;
  double log;
};
Mass MassOf(double a, double b);

// The orthonormal recurrence of P_n^(a,b) in y = 1 - x, seen from x = +1:
// the Jacobi matrix I - J (J the matrix in x) in the recurrence engine's
// form, with the family's mass.
using RecurrenceSide = recurrence::Coefficients;

RecurrenceSide RecurrenceSideOf(std::uint64_t n, double a, double b);

// Node k (1 <= k <= n) counted from x = +1 of the side's polynomial as
// y = 1 - x in double-double, and its weight as fraction 2^exponent (the
// exponent exact), so that a weight beyond the double range keeps its
// digits.
struct RecurrenceZero {
  DoubleDouble y;
  DoubleDouble fraction;
  int exponent;
};
RecurrenceZero RecurrenceZeroOf(const RecurrenceSide& side, std::uint64_t k);

// The angle from +1 of y = 1 - x, theta = 2 asin(sqrt(y/2)).
double AngleOf(DoubleDouble y);

// A weight mantissa 2^exponent (mantissa a normal double) as a double (0
// or infinity beyond the double range), or (log_weight) its logarithm,
// always finite.
double WeightOf(double mantissa, int exponent, bool log_weight);

// Node k (1 <= k <= n) counted from x = +1 of the side's polynomial: its
// angle from +1 and its weight, or (log_weight) the weight's logarithm.
EndValues RecurrenceNode(const RecurrenceSide& side, std::uint64_t k, bool log_weight);

}  // namespace quorix::detail::jacobi

#endif  // QUORIX_JACOBI_RECURRENCE_HPP
