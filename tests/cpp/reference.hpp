// High-precision reference values of Gauss–Legendre rules, computed with
// FLINT/Arb ball arithmetic and rounded once to double.
//
// Node k (1-based) of order n is the k-th zero of P_n counted from x = +1,
// so that theta_k = arccos x_k ascends with k, and its weight is
// w_k = 2 / ((1 - x_k^2) P_n'(x_k)^2). Every value is enclosed in a ball
// narrow enough to decide its correctly rounded double and to give its
// distance from that double to a small fraction of a unit in the last place.
#ifndef QUORIX_TESTS_REFERENCE_HPP
#define QUORIX_TESTS_REFERENCE_HPP

#include <cstdint>

#include "quorix/family.hpp"

namespace quorix::reference {

// A real number as the double nearest to it, together with what rounding
// left over: exact = nearest + remainder_ulps * Ulp(nearest), where
// |remainder_ulps| <= 1/2.
struct RoundedReal {
  double nearest;
  double remainder_ulps;
};

// The exact node k of order n, in angle and in x-space, with its weight.
struct ReferenceNode {
  RoundedReal theta;
  RoundedReal weight;
  RoundedReal x;
};

// How the zero of P_n is found.
enum class ReferenceMethod {
  // The series about x = 1 for the nodes nearest the ends of high orders,
  // where Arb's root finder costs time proportional to n; Arb's root finder
  // everywhere else.
  kAuto,
  // Arb's certified root finder, arb_hypgeom_legendre_p_ui_root.
  kArbRoot,
  // Newton's method on P_n(cos theta) = 2F1(-n, n+1; 1; sin^2(theta/2)),
  // certified by a sign change inside the interval that Bruns' inequality
  // gives for the k-th zero. For nodes near the ends only (k up to ~60).
  kSeriesAtOne,
};

// Node k of order n, 1 <= k <= n. Throws std::invalid_argument outside that
// range and std::runtime_error if no precision up to a few thousand bits
// settles the rounding.
ReferenceNode ExactNode(std::uint64_t n, std::uint64_t k, ReferenceMethod method = ReferenceMethod::kAuto);

// The exact node k (1-based, counted from x = +1 as in LobattoPair and
// RadauPair) of the n-point Gauss–Lobatto rule or of the Gauss–Radau rule
// with the fixed node -1: its angle theta from +1, its angle phi from the
// end it is measured from (from -1 for the Lobatto nodes 2k - 1 > n and the
// Radau nodes 2k > n, from +1 for the others), and its weight.
struct EndRuleNode {
  RoundedReal theta;
  RoundedReal phi;
  RoundedReal weight;
};

enum class EndRule { kLobatto, kRadau };

// Throws std::invalid_argument outside 1 <= k <= n (and n >= 2 for
// Lobatto), std::runtime_error if no precision up to a few thousand bits
// settles the rounding.
EndRuleNode ExactEndRuleNode(EndRule rule, std::uint64_t n, std::uint64_t k);

// Node p <= (n + 1) / 2 of order n and its mirror image n + 1 - p (for the
// centre of an odd order, the node itself twice) from one computation of the
// zero: half the cost of two ExactNode calls.
struct ReferencePair {
  ReferenceNode node;
  ReferenceNode mirror;
};
ReferencePair ExactPair(std::uint64_t n, std::uint64_t p);

// The exact node k (1-based, counted from x = +1) of the n-point
// Gauss–Chebyshev rule of the family's kind, from the closed forms evaluated
// in ball arithmetic: theta_k = (2k - 1) pi/(2n), k pi/(n + 1),
// (2k - 1) pi/(2n + 1), 2k pi/(2n + 1) and the weights pi/n,
// pi/(n + 1) sin^2(theta), 4 pi/(2n + 1) cos^2(theta/2) and
// 4 pi/(2n + 1) sin^2(theta/2) for the first to fourth kinds; x = 0 exactly
// at the centre of an odd rule of the first two. Throws
// std::invalid_argument outside 1 <= k <= n or for another family.
ReferenceNode ExactChebyshevNode(Family family, std::uint64_t n, std::uint64_t k);

// The k-th positive zero j of the Bessel function J_nu, nu > -1,
// J_{nu+1}(j)^2 and 1/(j J_{nu+1}(j)^2). The zero's index is certified by counting the sign
// changes of J_nu on a grid finer than the spacing of its zeros, from 0 (or
// from nu, below which J_nu has no zero, DLMF 10.21.3) up to the zero; for
// zeros further out (700 beyond that start), Newton's method starts from
// the first four terms of McMahon's expansion (DLMF 10.21.19) where
// beta = (k + nu/2 - 1/4) pi >= 6 nu or nu < 1, which there are within 0.3
// of the zero, and otherwise from the leading term of Olver's uniform
// expansion (DLMF 10.21.43, the Airy zero from Arb), within O(1/nu) of it,
// and must end within 1 of its start, closer than any other zero (they are
// more than 2.7 apart). Throws
// std::invalid_argument outside nu > -1, k >= 1, std::runtime_error if no
// precision up to a few thousand bits settles the rounding.
struct BesselZeroReference {
  RoundedReal zero;
  RoundedReal derivative_squared;
  RoundedReal inverse_jj_squared;
};
BesselZeroReference ExactBesselZero(double nu, std::uint64_t k);

// The logarithm of the mass 2^(alpha+beta+1) B(alpha+1, beta+1) of the
// Jacobi weight (1 - x)^alpha (1 + x)^beta on [-1, 1], alpha, beta > -1
// (DLMF 5.12.1): the sum of the weights of every Gauss–Jacobi rule. Throws
// std::invalid_argument outside alpha, beta > -1.
RoundedReal JacobiLogMass(double alpha, double beta);

// The spacing of the doubles in the binade of |d|: 2^(e - 52) for
// 2^e <= |d| < 2^(e + 1). For d = 0 the smallest subnormal, so that an
// error at an exact zero shows as enormous rather than as nothing.
double Ulp(double d);

// (computed - exact) / Ulp(exact.nearest), from the exact value rather than
// from its rounded double, so that a correctly rounded result shows as a
// fraction of an ulp of at most 1/2 and a faithfully rounded one as less
// than 1.
double ErrorInUlps(double computed, const RoundedReal& exact);

}  // namespace quorix::reference

#endif  // QUORIX_TESTS_REFERENCE_HPP
