// Library-internal: the three-term recurrences of the orthonormal
// polynomials of the Jacobi, Hermite and Laguerre weights, as the Jacobi
// matrix of order n that the recurrence engine (recurrence_rule.hpp) reads,
// with the integral of the weight function (its mass).
//
// Normalised to the probability measure w(x) dx / mass, the orthonormal
// polynomials q_j satisfy
//   x q_j(x) = b_{j+1} q_{j+1}(x) + a_j q_j(x) + b_j q_{j-1}(x),
//   q_{-1} = 0, q_0 = 1,
// with b_j = sqrt(beta_j), where a_j and beta_j are the coefficients of the
// monic recurrence p_{j+1} = (x - a_j) p_j - beta_j p_{j-1}, which follow
// from DLMF 18.9.1 and Table 18.9.1 by scaling out the leading
// coefficients (DLMF 18.3 gives the norms):
//   Jacobi, (1 - x)^alpha (1 + x)^beta, s = alpha + beta:
//     a_j = (beta^2 - alpha^2) / ((2j + s)(2j + s + 2)), a_0 = (beta - alpha)/(s + 2),
//     beta_j = 4j (j + alpha)(j + beta)(j + s) / ((2j + s)^2 (2j + s + 1)(2j + s - 1)),
//     mass 2^(s + 1) Gamma(alpha + 1) Gamma(beta + 1) / Gamma(s + 2);
//   Hermite, e^(-x^2): a_j = 0, beta_j = j/2, mass sqrt(pi);
//   Laguerre, x^alpha e^(-x): a_j = 2j + alpha + 1, beta_j = j (j + alpha),
//     mass Gamma(alpha + 1).
// The nodes of the n-point Gauss rule are the eigenvalues of the matrix
// with diagonal a_0..a_{n-1} and off-diagonal b_1..b_{n-1}, the zeros of
// q_n; the weights are mass / sum_{j<n} q_j(x_k)^2 (the Christoffel
// numbers).
//
// The coefficients are formed in double-double arithmetic from the
// parameters (exact doubles), to about 2^-104 relative: the last Newton
// step and the weights are evaluated in it (recurrence_rule.cpp), since a
// node rounded to a double moves its weight by the weight's sensitivity
// to x times half an ulp, which is thousands of ulp at the ends of a
// Jacobi rule of a few hundred nodes (the logarithmic derivative of the
// weight there grows as n^2) and at the largest Laguerre nodes.
#ifndef QUORIX_RECURRENCE_COEFFICIENTS_HPP
#define QUORIX_RECURRENCE_COEFFICIENTS_HPP

#include <cstdint>
#include <vector>

#include "quorix/family.hpp"
#include "special/double_double.hpp"

namespace quorix::detail::recurrence {

// log 2 in two parts, the first with the low 21 bits of its significand
// zero (as in fdlibm's log), so that e * kLn2High is exact for every binary
// exponent e of a weight or a mass: log 2^e then carries no error growing
// with |e| (the double nearest log 2 alone, 2.3e-17 off, gives 3e-14 at
// e = 1500).
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;

// The mass of the weight function: its natural logarithm, and the value as
// mantissa * 2^exponent, so that masses beyond the double range (Jacobi or
// Laguerre with large parameters) still give every weight that lies in it.
struct Mass {
  double log;
  double mantissa;
  int exponent;
};

// The Jacobi matrix of order n of a family with its parameters.
struct Coefficients {
  std::uint64_t n;
  // a_0 .. a_{n-1}, rounded to doubles and in double-double.
  std::vector<double> diagonal;
  std::vector<DoubleDouble> diagonal_dd;
  // b_0 = 0, b_1 .. b_n, and their squares beta_j (formed from the
  // parameters, not squared back), rounded; b_j in double-double.
  std::vector<double> off_diagonal;
  std::vector<double> off_squared;
  std::vector<DoubleDouble> off_diagonal_dd;
  // 1/b_j (j >= 1), rounded and in double-double: the recurrence's steps
  // multiply by them, off the chain of divisions a step would otherwise wait on.
  std::vector<double> inverse_off_diagonal;
  std::vector<DoubleDouble> inverse_off_diagonal_dd;
  Mass mass;
  // Whether a_j = 0 for every j (Hermite, Jacobi with alpha == beta): the
  // nodes are then x and -x in pairs, with 0 at the centre of an odd rule.
  bool symmetric;
};

// The matrix of order n >= 1 of the Jacobi, Hermite or Laguerre family;
// the parameters already checked.
Coefficients CoefficientsOf(Family family, const FamilyParameters& p, std::uint64_t n);

// Whether the rules of the family with these parameters are symmetric.
bool IsSymmetric(Family family, const FamilyParameters& p);

}  // namespace quorix::detail::recurrence

#endif  // QUORIX_RECURRENCE_COEFFICIENTS_HPP
