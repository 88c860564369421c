// Quorix: every rule family through one interface, the family a parameter.
//
// A family's n-point rule has nodes x_k = cos(theta_k), k = 1..n, the
// angles increasing in k (node 1 nearest x = +1), and positive weights; a
// rule or a slice of it lists its elements with the nodes ascending:
// element i is node k = n - i. The functions of quorix.hpp for a single
// family (GLPair, roots_legendre, roots_lobatto, ...) give the same doubles
// as these for that family.
#ifndef QUORIX_FAMILY_HPP
#define QUORIX_FAMILY_HPP

#include <cstdint>

#include "quorix/quorix.hpp"

namespace quorix {

// The families. Gauss–Legendre (weight 1 on [-1, 1]); Gauss–Lobatto
// (nodes +-1 included, n >= 2); Gauss–Radau (node -1 included); and
// Gauss–Chebyshev of the four kinds, with the weights
//   first kind   (1 - x^2)^(-1/2)
//   second kind  (1 - x^2)^(1/2)
//   third kind   ((1 + x)/(1 - x))^(1/2)
//   fourth kind  ((1 - x)/(1 + x))^(1/2)
// whose nodes and weights have closed forms (docs/families.md).
enum class Family {
  kLegendre,
  kLobatto,
  kRadau,
  kChebyshevFirst,
  kChebyshevSecond,
  kChebyshevThird,
  kChebyshevFourth,
};

// Every family, in the order of the enum: for loops over the families.
inline constexpr Family kFamilies[] = {
    Family::kLegendre,        Family::kLobatto,        Family::kRadau,          Family::kChebyshevFirst,
    Family::kChebyshevSecond, Family::kChebyshevThird, Family::kChebyshevFourth};

// How the nodes of a slice are written:
//   kX         the node x;
//   kAngle     its angle theta, x = cos(theta);
//   kEndAngle  its angle from the end of [-1, 1] it is measured from (see
//              family_split): x = -cos(phi) for the elements before the
//              split, x = cos(phi) from there on; 1 -+ x = 2 sin^2(phi/2)
//              keeps its distance from that end to full relative accuracy;
//   kMapped    the node mapped to [a, b], t = a + (b - a)(1 + x)/2, formed
//              from the end angle (map_end_angles), with the weights scaled
//              by (b - a)/2; the correctly rounded Gauss–Legendre rule from
//              the distances 1 - cos(phi) that its loop forms in
//              double-double (map_end_gaps), as
//              gauss_legendre_correctly_rounded_slice.
enum class Form { kX, kAngle, kEndAngle, kMapped };

// kFast: the family's constant-time formula, a few ulp at most from the
// exact values; kCorrectlyRounded: every value the double nearest to the
// exact one, for the families that have it (family_has_correctly_rounded).
enum class Accuracy { kFast, kCorrectlyRounded };

// The family's name ("legendre", "chebyshev_first", ...), for messages.
QUORIX_API const char* family_name(Family family);

// The fewest nodes of a rule of the family (0 for Gauss–Legendre, whose
// empty rule of order 0 exists; 2 for Lobatto; 1 for the others).
QUORIX_API std::uint64_t family_min_order(Family family);

// Whether Accuracy::kCorrectlyRounded is served.
QUORIX_API bool family_has_correctly_rounded(Family family);

// The elements [0, split) of the n-point rule are measured from -1 in the
// end-angle form, the others from +1: the family's one convention (n/2 for
// a symmetric rule; for Radau the fixed node and the free nodes k > n/2;
// for Chebyshev of the third and fourth kinds the nodes with theta > pi/2).
// Throws std::domain_error for an order out of range.
QUORIX_API std::uint64_t family_split(Family family, std::uint64_t n);

// Node k (1-based) of the n-point rule, in constant time: for the families
// of quorix.hpp the same doubles as GLPair, LobattoPair, RadauPair. Throws
// std::domain_error unless 1 <= k <= n, family_min_order <= n < 2^53.
QUORIX_API QuadPair family_node(Family family, std::uint64_t n, std::uint64_t k);

// The same node with its angle, weight and node x each correctly rounded
// (x the nearest double to the exact node, 0 exactly at the centre of a
// symmetric odd rule). Throws as family_node, and std::invalid_argument for
// a family without correctly rounded rules.
QUORIX_API CorrectlyRoundedNode family_node_correctly_rounded(Family family, std::uint64_t n,
                                                              std::uint64_t k);

// Elements [first, first + count) of the n-point rule into nodes[0..count)
// and w[0..count), in the given form and accuracy, bit for bit those
// elements of the whole rule, at the cost of count nodes; [a, b] is used by
// Form::kMapped only. Throws, before writing anything: std::domain_error
// for an order out of range, std::out_of_range unless first + count <= n,
// std::invalid_argument for a null buffer with count > 0, a bound that is
// not finite (kMapped), or an accuracy the family lacks.
QUORIX_API void family_slice(Family family, std::uint64_t n, std::uint64_t first, std::uint64_t count,
                             Form form, Accuracy accuracy, double* nodes, double* w, double a = -1.0,
                             double b = 1.0);

// The whole n-point rule, nodes x ascending, into new vectors. Throws
// std::domain_error below the family's least order, std::invalid_argument
// for an accuracy it lacks, std::length_error("vector") for n > 2^61 - 1 and
// std::bad_alloc when the vectors cannot be had.
QUORIX_API RulePair family_rule(Family family, std::uint64_t n, Accuracy accuracy = Accuracy::kFast);

// The n-point rule by Newton's method on the family's three-term
// recurrence, O(n^2) work, an independent reference: nodes ascending into
// x[0..n), weights into w[0..n). Throws std::domain_error below the
// family's least order (writing nothing for n <= 0 for Gauss–Legendre, as
// roots_legendre_brute) and std::invalid_argument for a null buffer.
QUORIX_API void family_reference_rule(Family family, std::int32_t n, double* x, double* w);

}  // namespace quorix

#endif  // QUORIX_FAMILY_HPP
