// Library-internal: the nodes and weights of a Gauss rule from the
// three-term recurrence of its orthonormal polynomials
// (recurrence_coefficients.hpp), one node at a time, in O(n) work per node
// and O(n^2) for a rule: the reference rules of the Jacobi, Hermite and
// Laguerre families, and their rules until faster methods serve them.
//
// Node k (k = 1 the largest) is first isolated by bisection on the Sturm
// sequence of the Jacobi matrix (the count of its eigenvalues below a
// point, from the pivots of its LDL^T factorisation; Wilkinson, The
// Algebraic Eigenvalue Problem, 5.37-5.41), then refined by Newton's method
// on q_n within the isolating interval, falling back to bisection whenever
// a step would leave it. A last Newton step, with q_n in double-double,
// gives the node to well below an ulp, and the weight is the Christoffel
// sum at that node (the sum in double-double at the double node, moved by
// its derivative times the step). Each node is computed alone, from nothing but n, k
// and the matrix, so that any slice of a rule is those elements of the
// whole rule bit for bit. A symmetric rule computes its nodes x >= 0 and
// writes the others as their reflections -x, exactly, with x = 0 at the
// centre of an odd rule.
#ifndef QUORIX_RECURRENCE_RULE_HPP
#define QUORIX_RECURRENCE_RULE_HPP

#include <cstdint>

#include "families/recurrence/recurrence_coefficients.hpp"
#include "special/double_double.hpp"

namespace quorix::detail::recurrence {

// A node in double-double, its weight (+infinity beyond the double range,
// 0 below half the smallest subnormal), the natural logarithm of the
// weight (always finite), and the weight as fraction 2^exponent, the
// fraction in [1/2, 1) in double-double, the exponent exact whatever the
// range.
struct RecurrenceNode {
  DoubleDouble x;
  double weight;
  double log_weight;
  DoubleDouble fraction;
  int exponent;
};

// Node k of the rule of the matrix, 1 <= k <= c.n (unchecked).
RecurrenceNode NodeOf(const Coefficients& c, std::uint64_t k);

// The node polished from a start x near it: one Newton step on q_n in
// double-double, and the weight from the Christoffel sum there. A start
// within about 1e-10 relative of a zero gives it to well below an ulp
// (Newton's error squares); the caller answers for which zero is meant.
RecurrenceNode NodeAt(const Coefficients& c, double x);

// The number of nodes below 0: n/2 for a symmetric rule (the centre of an
// odd one, 0, is not below), the Sturm count at 0 otherwise.
std::uint64_t NodesBelowZero(const Coefficients& c);

}  // namespace quorix::detail::recurrence

#endif  // QUORIX_RECURRENCE_RULE_HPP
