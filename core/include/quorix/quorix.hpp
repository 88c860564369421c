// Quorix: Gauss–Legendre quadrature on [-1, 1].
//
// The n-point rule has nodes x_k = cos(theta_k), k = 1..n, with the angles
// increasing in k (k = 1 is the node nearest x = +1), and positive weights
// w_k; it integrates every polynomial of degree up to 2n - 1 exactly.
#ifndef QUORIX_QUORIX_HPP
#define QUORIX_QUORIX_HPP

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorix {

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
QuadPair GLPair(std::uint64_t n, std::uint64_t k);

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

// The n-point rule, node by node in one OpenMP parallel loop: element i is
// node k = n - i of GLPair, so the nodes ascend from near -1 to near +1.
// n = 0 gives two empty vectors. Throws std::length_error("vector") for
// n > 2^61 - 1 and std::bad_alloc when the vectors cannot be allocated.
RulePair roots_legendre(std::uint64_t n);

// The n-point rule by Newton's method on the Legendre three-term recurrence,
// O(n^2) work, as an independent reference. Writes nodes (ascending) to
// x[0..n-1] and weights to w[0..n-1]; the arrays must not overlap. Writes
// nothing for n <= 0, where x and w may be null.
void roots_legendre_brute(std::int32_t n, double* x, double* w);

}  // namespace quorix

#endif  // QUORIX_QUORIX_HPP
