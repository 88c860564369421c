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
// whose nodes and weights have closed forms (docs/families.md). Then the
// families with parameters (FamilyParameters):
//   Jacobi    (1 - x)^alpha (1 + x)^beta on [-1, 1], alpha, beta > -1
//             (Gegenbauer: alpha = beta = lambda - 1/2);
//   Hermite   e^(-x^2) on the real line, no parameters;
//   Laguerre  x^alpha e^(-x) on [0, inf), alpha > -1.
enum class Family {
  kLegendre,
  kLobatto,
  kRadau,
  kChebyshevFirst,
  kChebyshevSecond,
  kChebyshevThird,
  kChebyshevFourth,
  kJacobi,
  kHermite,
  kLaguerre,
};

// Every family, in the order of the enum: for loops over the families.
inline constexpr Family kFamilies[] = {
    Family::kLegendre,        Family::kLobatto,        Family::kRadau,           Family::kChebyshevFirst,
    Family::kChebyshevSecond, Family::kChebyshevThird, Family::kChebyshevFourth, Family::kJacobi,
    Family::kHermite,         Family::kLaguerre};

// The parameters of a family's weight function: alpha and beta for Jacobi,
// alpha for Laguerre (beta 0), none for the others (both 0). Each must be
// finite and greater than -1 where the family takes it (and at most
// family_max_parameter), and 0 where it does not; anything else is refused
// with std::domain_error, whose message names the function, the family and
// the value.
struct FamilyParameters {
  double alpha = 0.0;
  double beta = 0.0;
};

// A family with its parameters, what every function below takes: a Family
// alone converts to it (no parameters), so that family_rule(Family::kRadau,
// n) reads as before, and RuleFamily(Family::kJacobi, alpha, beta) names a
// rule with parameters.
struct RuleFamily {
  Family family;
  FamilyParameters parameters;

  // Implicit on purpose: a Family is a RuleFamily without parameters.
  constexpr RuleFamily(Family f) : family(f), parameters{} {}
  constexpr RuleFamily(Family f, double alpha, double beta = 0.0) : family(f), parameters{alpha, beta} {}
};

// How the weights are written: kPlain, the weights w; kLog, their natural
// logarithms log w, finite for every node. A plain weight whose exact value
// exceeds the double range is +infinity, and one below it is 0 only where
// its exact value is below half the smallest subnormal (Laguerre rules of
// 196 nodes and more, Hermite rules of 389 and more, Jacobi rules with
// large parameters): family_weight_range says which are neither. A
// family that does not compute log weights of its own (those whose weights
// never leave the range) gives log of its plain weights.
enum class WeightForm { kPlain, kLog };

// Elements [first, first + count) of a rule.
struct ElementRange {
  std::uint64_t first;
  std::uint64_t count;
};

// Node k of a family as x and weight (or log weight).
struct FamilyElement {
  double x;
  double weight;
};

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
QUORIX_API const char* family_name(const RuleFamily& family);

// The fewest nodes of a rule of the family (0 for Gauss–Legendre, whose
// empty rule of order 0 exists; 2 for Lobatto; 1 for the others).
QUORIX_API std::uint64_t family_min_order(const RuleFamily& family);

// The most nodes of a rule of the family: 2^53 - 1 (kMaxOrder), except for
// the families whose rules are computed in O(n^2) work from their
// three-term recurrence (Jacobi, Hermite, Laguerre, for now: 20000).
QUORIX_API std::uint64_t family_max_order(const RuleFamily& family);

// The largest alpha and beta served: infinity where only finiteness bounds
// them; for the families computed from their recurrence, for now, 10^6.
QUORIX_API double family_max_parameter(const RuleFamily& family);

// Whether Accuracy::kCorrectlyRounded is served.
QUORIX_API bool family_has_correctly_rounded(const RuleFamily& family);

// Whether the nodes are cosines of angles, so that the forms kAngle,
// kEndAngle and kMapped and family_node are served: every family on
// [-1, 1], not Hermite and Laguerre.
QUORIX_API bool family_has_angles(const RuleFamily& family);

// The elements [0, split) of the n-point rule are measured from -1 in the
// end-angle form, the others from +1: the family's one convention (n/2 for
// a symmetric rule; for Radau the fixed node and the free nodes k > n/2;
// for Chebyshev of the third and fourth kinds and Jacobi with alpha != beta
// the nodes with theta > pi/2). Throws std::domain_error for an order out
// of range or bad parameters, std::invalid_argument for a family without
// angles.
QUORIX_API std::uint64_t family_split(const RuleFamily& family, std::uint64_t n);

// Node k (1-based) of the n-point rule, its angle and weight, in constant
// time (for the recurrence families in O(n)): for the families of
// quorix.hpp the same doubles as GLPair, LobattoPair, RadauPair. Throws
// std::domain_error unless 1 <= k <= n and family_min_order <= n <=
// family_max_order, or for bad parameters; std::invalid_argument for a
// family without angles.
QUORIX_API QuadPair family_node(const RuleFamily& family, std::uint64_t n, std::uint64_t k);

// Node k of the n-point rule of any family as its x and weight (or log
// weight), bit for bit element n - k of the whole rule (family_rule).
// Throws as family_node, angles aside.
QUORIX_API FamilyElement family_element(const RuleFamily& family, std::uint64_t n, std::uint64_t k,
                                        WeightForm weights = WeightForm::kPlain);

// The elements of the n-point rule (nodes ascending) whose plain weights are
// nonzero and finite, a contiguous range: {0, n} for the families whose
// weights never leave the double range. Throws std::domain_error for an
// order out of range or bad parameters.
QUORIX_API ElementRange family_weight_range(const RuleFamily& family, std::uint64_t n);

// The same node with its angle, weight and node x each correctly rounded
// (x the nearest double to the exact node, 0 exactly at the centre of a
// symmetric odd rule). Throws as family_node, and std::invalid_argument for
// a family without correctly rounded rules.
QUORIX_API CorrectlyRoundedNode family_node_correctly_rounded(const RuleFamily& family, std::uint64_t n,
                                                              std::uint64_t k);

// Elements [first, first + count) of the n-point rule into nodes[0..count)
// and w[0..count), in the given form and accuracy, bit for bit those
// elements of the whole rule, at the cost of count nodes; [a, b] is used by
// Form::kMapped only, where a Jacobi rule's weights are scaled by
// h |h|^(alpha + beta), h = (b - a)/2, the weight function becoming
// (b - t)^alpha (t - a)^beta (in log form log|h| (alpha + beta + 1) is
// added). The weights in the given form (the overload without one: plain).
// Throws, before writing anything: std::domain_error for an order out of
// range or bad parameters, std::out_of_range unless first + count <= n,
// std::invalid_argument for a null buffer with count > 0, a bound that is
// not finite (kMapped), log weights on an interval with b <= a (whose
// weights are not positive), a form other than kX for a family without
// angles, or an accuracy the family lacks.
QUORIX_API void family_slice(const RuleFamily& family, std::uint64_t n, std::uint64_t first,
                             std::uint64_t count, Form form, Accuracy accuracy, double* nodes, double* w,
                             double a = -1.0, double b = 1.0);
QUORIX_API void family_slice(const RuleFamily& family, std::uint64_t n, std::uint64_t first,
                             std::uint64_t count, Form form, Accuracy accuracy, WeightForm weights,
                             double* nodes, double* w, double a = -1.0, double b = 1.0);

// The whole n-point rule, nodes x ascending, into new vectors, the weights
// in the given form (plain by default). Throws std::domain_error below the
// family's least order, above a most order below 2^53 (family_max_order)
// or for bad parameters, std::invalid_argument for an accuracy it lacks,
// std::length_error("vector") for n > 2^61 - 1 and std::bad_alloc when the
// vectors cannot be had.
QUORIX_API RulePair family_rule(const RuleFamily& family, std::uint64_t n,
                                Accuracy accuracy = Accuracy::kFast);
QUORIX_API RulePair family_rule(const RuleFamily& family, std::uint64_t n, Accuracy accuracy,
                                WeightForm weights);

// The n-point rule by Newton's method on the family's three-term
// recurrence, O(n^2) work, an independent reference: nodes ascending into
// x[0..n), weights into w[0..n). Throws std::domain_error below the
// family's least order (writing nothing for n <= 0 for Gauss–Legendre, as
// roots_legendre_brute), above the most order of the recurrence families
// or for bad parameters, and std::invalid_argument for a null buffer.
QUORIX_API void family_reference_rule(const RuleFamily& family, std::int32_t n, double* x, double* w);

}  // namespace quorix

#endif  // QUORIX_FAMILY_HPP
