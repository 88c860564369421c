// Quorix: Gauss–Legendre quadrature on [-1, 1].
//
// The n-point rule has nodes x_k = cos(theta_k), k = 1..n, with the angles
// increasing in k (k = 1 is the node nearest x = +1), and positive weights
// w_k; it integrates every polynomial of degree up to 2n - 1 exactly.
#ifndef QUORIX_QUORIX_HPP
#define QUORIX_QUORIX_HPP

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// QUORIX_VERSION_MAJOR, QUORIX_VERSION_MINOR, QUORIX_VERSION_PATCH and
// QUORIX_VERSION (MAJOR * 10000 + MINOR * 100 + PATCH), the version of the
// library this header belongs to.
#include "quorix/version.hpp"

// The functions of the public interface. The library is built with hidden
// visibility, so that a shared build exports these and nothing else.
#if defined(__GNUC__) || defined(__clang__)
#define QUORIX_API __attribute__((visibility("default")))
#else
#define QUORIX_API
#endif

namespace quorix {

// The largest order served. Up to 2^53 - 1 the order and every node index
// convert to doubles exactly; no rule of a higher order fits in memory
// either.
constexpr std::uint64_t kMaxOrder = (std::uint64_t{1} << 53) - 1;

// One node of a rule: its angle theta in radians (the node is cos(theta))
// and its weight.
struct QuadPair {
  double theta;
  double weight;

  // Leaves both fields unassigned, like a plain aggregate.
  QuadPair() = default;
  QuadPair(double theta_, double weight_) : theta(theta_), weight(weight_) {}

  // The node in x-space.
  double x() const { return std::cos(theta); }
};

// Node k (1-based) of the n-point rule, in constant time and without
// iteration: from correctly rounded tables for n <= 100, from an asymptotic
// expansion about the zeros of J0 above. Throws std::domain_error unless
// 1 <= k <= n < 2^53.
QUORIX_API QuadPair GLPair(std::uint64_t n, std::uint64_t k);

// An allocator that default-initialises instead of value-initialising: a
// vector<double> created at length n with it leaves its elements unwritten
// (no zero fill). The whole-rule loop then writes each element exactly once,
// so every page of the result is first touched by the thread that fills it.
template <class T>
struct DefaultInitAllocator : std::allocator<T> {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };

  DefaultInitAllocator() noexcept = default;
  template <class U>
  DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible<U>::value) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using RuleVector = std::vector<double, DefaultInitAllocator<double>>;

// A whole rule: the nodes x ascending (first) and their weights (second).
using RulePair = std::pair<RuleVector, RuleVector>;

// The n-point rule, node by node in one parallel loop: element i is
// node k = n - i of GLPair, so the nodes ascend from near -1 to near +1.
// n = 0 gives two empty vectors. Throws std::length_error("vector") for
// n > 2^61 - 1 and std::bad_alloc when the vectors cannot be allocated.
QUORIX_API RulePair roots_legendre(std::uint64_t n);

// The n-point rule written into the caller's buffers x[0..n) and w[0..n),
// which must not overlap: the same doubles as roots_legendre(n), so a
// std::vector<double>, an arena or a memory-mapped file can hold the rule.
// Throws std::domain_error for n > kMaxOrder and std::invalid_argument for
// a null buffer with n > 0, before writing anything.
QUORIX_API void roots_legendre(std::uint64_t n, double* x, double* w);

// Elements [first, first + count) of the n-point rule, bit for bit the same
// as those elements of roots_legendre(n), written to x[0..count) and
// w[0..count) in one parallel loop; the cost is that of count nodes,
// whatever n is. Throws, before writing anything, std::domain_error for
// n > kMaxOrder, std::out_of_range unless first + count <= n (checked
// without overflow), std::invalid_argument for a null buffer with count > 0.
QUORIX_API void roots_legendre_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* x,
                                     double* w);

// The same elements in angle form: theta[i] is the angle of element
// first + i, GLPair(n, n - first - i).theta, so that the node x of
// roots_legendre is cos(theta[i]) bit for bit; the weights as above. An
// angle near 0 or pi keeps the distance of its node from the nearer end of
// [-1, 1] to full relative accuracy (1 - x = 2 sin^2(theta / 2)), which x
// itself cannot. Throws as roots_legendre_slice.
QUORIX_API void legendre_angles_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count,
                                      double* theta, double* w);

// The same elements with each angle measured from the nearer end of
// [-1, 1]: phi[i] is the angle of node min(k, n + 1 - k) for element
// first + i, k = n - first - i, which is theta itself from the middle of the
// rule on (elements j >= n / 2, x = cos(phi)) and the unmirrored angle of
// its mirror image before it (j < n / 2, x = -cos(phi)). There 1 + x =
// 2 sin^2(phi / 2) keeps full relative accuracy, which pi - theta, formed in
// doubles, does not. Throws as roots_legendre_slice.
QUORIX_API void legendre_end_angles_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count,
                                          double* phi, double* w);

// Elements [first, first + count) of the n-point rule mapped to [a, b]:
// nodes t = a + (b - a)(1 + x)/2 formed from the end angles, so that each
// node's distance from the nearer end of [a, b] keeps the relative accuracy
// of its angle, and weights scaled by (b - a)/2 (see map_end_angles). For
// a > b the nodes descend and the weights are negative, as the linear map
// gives them. The centre of an odd order is the midpoint (a + b)/2 rounded
// once. Throws as roots_legendre_slice, and std::invalid_argument for
// a bound that is not finite, before writing anything.
QUORIX_API void gauss_legendre_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double a,
                                     double b, double* t, double* w);

// Nodes and weights on [a, b] of `count` nodes of a rule on [-1, 1] given
// in end-angle form: element i < split is measured from -1, x = -cos(phi[i]),
// the others from +1, x = cos(phi[i]). With h = b/2 - a/2 (which cannot
// overflow) and r = 1 - cos(phi[i]), the node is a + h r before split and
// b - h r from there on, and the weight w[i] h. r is formed as
// 2 sin^2(phi/2) for phi < pi/3, where the subtraction would cancel, and as
// 1 - cos(phi) above, where it is accurate. A node at phi = the double
// nearest pi/2, the centre of an odd symmetric rule, is the midpoint
// (a + b)/2 correctly rounded (0 on [-c, c]). One parallel
// loop; t and tw may be phi and w themselves (each element is read before it
// is written), but must not overlap them otherwise. Throws
// std::invalid_argument for split > count, a bound that is not finite, or a
// null buffer with count > 0, before writing anything.
QUORIX_API void map_end_angles(std::uint64_t count, std::uint64_t split, const double* phi, const double* w,
                               double a, double b, double* t, double* tw);

// The same map from the distances r[i] = 1 - cos(phi[i]) of the nodes from
// the nearer end of [-1, 1] instead of their angles (as
// legendre_end_gaps_correctly_rounded_slice gives them): node a + h r[i]
// before split, b - h r[i] from there on, the node at r = 1 (the centre of
// an odd symmetric rule) the midpoint (a + b)/2 correctly rounded, weights
// w[i] h; no trigonometry. The same aliasing and the same exceptions.
QUORIX_API void map_end_gaps(std::uint64_t count, std::uint64_t split, const double* r, const double* w,
                             double a, double b, double* t, double* tw);

// ---------------------------------------------------------------------------
// Correctly rounded rules: every angle, node and weight is the double
// nearest to the exact value (docs/correct-rounding.md), at a few times the
// cost of the functions above. Their values can differ from those of
// GLPair and roots_legendre in the last bits, which are the nearer ones.
// Every value is certified by a rounding test, up to n = 2^24 always; above
// it a value the test cannot decide (about one in 10^13) is the nearest
// double to an estimate within 2.5e-30 relative of the exact value, not
// certified, and counted by detail::CorrectRoundingPathCounts.

// One node with its three values correctly rounded: the angle theta, the
// weight, and the node x = cos(theta_exact), which is the double nearest the
// exact zero of P_n (not the cosine of the rounded angle; x = 0 exactly at
// the centre of an odd order).
struct CorrectlyRoundedNode {
  double theta;
  double weight;
  double x;
};

// Node k (1-based) of the n-point rule, correctly rounded. Throws
// std::domain_error unless 1 <= k <= n < 2^53.
QUORIX_API CorrectlyRoundedNode GLNodeCorrectlyRounded(std::uint64_t n, std::uint64_t k);

// The n-point rule with correctly rounded nodes x (ascending) and weights,
// in one parallel loop that evaluates each mirror pair once; shaped and
// failing like roots_legendre(n).
QUORIX_API RulePair roots_legendre_correctly_rounded(std::uint64_t n);

// The same, into the caller's buffers; throws like roots_legendre(n, x, w).
QUORIX_API void roots_legendre_correctly_rounded(std::uint64_t n, double* x, double* w);

// Elements [first, first + count) of roots_legendre_correctly_rounded(n),
// bit for bit, at the cost of the pairs they touch; throws like
// roots_legendre_slice.
QUORIX_API void roots_legendre_correctly_rounded_slice(std::uint64_t n, std::uint64_t first,
                                                       std::uint64_t count, double* x, double* w);

// The same elements in angle form: theta[i] is the correctly rounded angle
// of element first + i (node k = n - first - i). Throws like
// roots_legendre_slice.
QUORIX_API void legendre_angles_correctly_rounded_slice(std::uint64_t n, std::uint64_t first,
                                                        std::uint64_t count, double* theta, double* w);

// The same elements with each angle measured from the nearer end of
// [-1, 1], as legendre_end_angles_slice, correctly rounded. Throws like
// roots_legendre_slice.
QUORIX_API void legendre_end_angles_correctly_rounded_slice(std::uint64_t n, std::uint64_t first,
                                                            std::uint64_t count, double* phi, double* w);

// The same elements as the distances r = 1 - cos(phi) of their nodes from
// the nearer end of [-1, 1], phi the end angle: what the rules on [a, b]
// are mapped from. Above n = 100 the correctly rounded loop forms r in
// double-double from the exact angle and rounds it once (within half an
// ulp and 1e-3 ulp of the exact distance, not certified); up to 100, r is
// formed from the correctly rounded angle as map_end_angles forms it. The
// centre of an odd order has r = 1 exactly. Throws like roots_legendre_slice.
QUORIX_API void legendre_end_gaps_correctly_rounded_slice(std::uint64_t n, std::uint64_t first,
                                                          std::uint64_t count, double* r, double* w);

// Elements [first, first + count) of the n-point rule on [a, b] from the
// distances above and the correctly rounded weights: node a + h r before
// element n / 2, b - h r from there on (h = b/2 - a/2), the centre of an
// odd order the midpoint (a + b)/2 rounded once, the weights times h. The
// nodes are within an ulp or so (not correctly rounded), their distances
// from the nearer end of [a, b] too. Throws as gauss_legendre_slice.
QUORIX_API void gauss_legendre_correctly_rounded_slice(std::uint64_t n, std::uint64_t first,
                                                       std::uint64_t count, double a, double b, double* t,
                                                       double* w);

// The n-point rule by Newton's method on the Legendre three-term recurrence,
// as an independent reference. Writes nodes (ascending) to x[0..n-1] and
// weights to w[0..n-1]; the arrays must not overlap. Writes nothing for
// n <= 0, where x and w may be null.
//
// Each root costs one to four passes of the recurrence, n steps each, so
// the rule costs O(n^2) work, four times as much for each doubling of n: on
// 15 threads of the shared development machine (load about 20), 33 s for
// n = 10^5 and about 53 minutes for n = 10^6.
QUORIX_API void roots_legendre_brute(std::int32_t n, double* x, double* w);

// The same rule, bit for bit, computed in blocks of roots with a check on
// the calling thread before each block: when keep_going returns false, the
// computation stops there and the function returns false, with the roots of
// the blocks already done written and the other elements untouched;
// otherwise it returns true once the rule is complete. A block gives each
// thread about a tenth of a second of work (at least one root, which for
// n above some 10^7 takes longer). An empty keep_going never stops; an
// exception from it propagates, the arrays as when it returns false.
QUORIX_API bool roots_legendre_brute(std::int32_t n, double* x, double* w,
                                     const std::function<bool()>& keep_going);

// ---------------------------------------------------------------------------
// Gauss–Lobatto rules: n >= 2 nodes, x = +-1 and the n - 2 zeros of
// P'_{n-1}, with weights 2/(n (n - 1) P_{n-1}(x)^2) (2/(n (n - 1)) at the
// ends); exact for polynomials of degree up to 2n - 3. Node k = 1 is x = +1
// (theta = 0), node n is x = -1 (theta = pi); nodes k and n + 1 - k are
// mirror images (angle pi - theta, one rounded subtraction, same weight),
// and for odd n the centre node k = (n + 1)/2 is x = 0, theta = pi/2 (the
// double nearest to it).

// Node k (1-based) of the n-point Lobatto rule in constant time: from
// correctly rounded tables for n <= 100, from a large-degree expansion
// above. Throws std::domain_error unless 1 <= k <= n and 2 <= n < 2^53.
QUORIX_API QuadPair LobattoPair(std::uint64_t n, std::uint64_t k);

// The n-point Lobatto rule in one parallel loop, nodes ascending: element i
// is node k = n - i. The node is formed from the angle measured from the
// nearer end, x = -cos(phi) for the elements i < n/2 and cos(phi) for the
// others, so that the ends are exactly -1 and +1 and the rule is exactly
// antisymmetric, and the centre of an odd order is 0 exactly; it agrees with
// LobattoPair(n, n - i).x() to within about an ulp (the centre, where x()
// is the cosine of the double pi/2, to within 6.2e-17). Throws std::domain_error for n < 2,
// std::length_error("vector") for n > 2^61 - 1 and std::bad_alloc when the vectors cannot be had.
QUORIX_API RulePair roots_lobatto(std::uint64_t n);

// The same rule into the caller's buffers x[0..n) and w[0..n), which must
// not overlap. Throws, before writing anything, std::domain_error unless
// 2 <= n <= kMaxOrder and std::invalid_argument for a null buffer.
QUORIX_API void roots_lobatto(std::uint64_t n, double* x, double* w);

// The same rule with each node as its angle from the nearer end of [-1, 1]
// (x = -cos(phi[i]) for i < n/2, x = cos(phi[i]) from there on): 1 -+ x =
// 2 sin^2(phi/2) keeps full relative accuracy. Throws as the function above.
QUORIX_API void lobatto_end_angles(std::uint64_t n, double* phi, double* w);

// Elements [first, first + count) of lobatto_end_angles(n), bit for bit,
// into phi[0..count) and w[0..count), at the cost of count nodes. Throws as
// the function above, and std::out_of_range unless first + count <= n.
QUORIX_API void lobatto_end_angles_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count,
                                         double* phi, double* w);

// The n-point Lobatto rule by Newton's method on P'_{n-1} with the
// three-term recurrence, O(n^2) work, as an independent reference; nodes
// ascending into x[0..n), weights into w[0..n). Throws std::domain_error
// for n < 2 and std::invalid_argument for a null buffer.
QUORIX_API void roots_lobatto_brute(std::int32_t n, double* x, double* w);

// ---------------------------------------------------------------------------
// Gauss–Radau rules with the fixed node x = -1: n >= 1 nodes, -1 with weight
// 2/n^2 and the n - 1 zeros of (P_{n-1} + P_n)/(1 + x) with weights
// (1 - x)/(n^2 P_{n-1}(x)^2); exact for polynomials of degree up to 2n - 2.
// Node k = 1 is nearest +1, node n is the fixed node (theta = pi). The rule
// with the fixed node +1 is the mirror image: its node i is -x[n - 1 - i].

// Node k (1-based) of the n-point Radau rule in constant time: from
// correctly rounded tables for n <= 100, from a large-degree expansion
// above, each node from the end it is nearer to. Throws std::domain_error
// unless 1 <= k <= n < 2^53.
QUORIX_API QuadPair RadauPair(std::uint64_t n, std::uint64_t k);

// The n-point Radau rule in one parallel loop, nodes ascending from the
// fixed node -1: element i is node k = n - i. As for Lobatto the node is
// formed from its angle phi from the end it is measured from: x = -cos(phi)
// for the elements i < (n + 1)/2 (the fixed node and the free nodes k > n/2),
// cos(phi) for the others. Throws std::domain_error for n = 0, otherwise as
// roots_lobatto(n).
QUORIX_API RulePair roots_radau(std::uint64_t n);

// The same rule into the caller's buffers. Throws, before writing anything,
// std::domain_error unless 1 <= n <= kMaxOrder and std::invalid_argument
// for a null buffer.
QUORIX_API void roots_radau(std::uint64_t n, double* x, double* w);

// The same rule with each node as its angle from the end it is measured
// from: phi[i] from -1 for i < (n + 1)/2 (phi[0] = 0 is the fixed node), from
// +1 for the others. Throws as the function above.
QUORIX_API void radau_end_angles(std::uint64_t n, double* phi, double* w);

// Elements [first, first + count) of radau_end_angles(n), bit for bit, into
// phi[0..count) and w[0..count), at the cost of count nodes. Throws as the
// function above, and std::out_of_range unless first + count <= n.
QUORIX_API void radau_end_angles_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* phi,
                                       double* w);

// The n-point Radau rule by Newton's method on P_{n-1} + P_n with the
// three-term recurrence, O(n^2) work, as an independent reference. Throws
// std::domain_error for n < 1 and std::invalid_argument for a null buffer.
QUORIX_API void roots_radau_brute(std::int32_t n, double* x, double* w);

}  // namespace quorix

// The same rules and more families with the family as a parameter.
#include "quorix/family.hpp"

#endif  // QUORIX_QUORIX_HPP
