// Library-internal: vectors of doubles that the processor adds, multiplies
// and divides lane by lane (the vector extension of GCC and Clang), shared
// by the loops that evaluate several nodes at once.
//
// Internal linkage throughout: the units that use these are compiled once
// per instruction set, and each must keep its own copy of every function
// (see node_formula.hpp).
#ifndef QUORIX_LANES_HPP
#define QUORIX_LANES_HPP

namespace quorix {
namespace {

// W doubles. (A template alias cannot carry the vector_size attribute in
// GCC, a member typedef can.)
template <unsigned W>
struct LanesOf {
  typedef double type __attribute__((vector_size(W * sizeof(double))));
};
template <unsigned W>
using Lanes = typename LanesOf<W>::type;

template <class V>
constexpr unsigned kLaneCount = sizeof(V) / sizeof(double);

// Lane l of v; a double is its own only lane.
inline double Lane(double v, unsigned) { return v; }
template <class V>
inline double Lane(const V& v, unsigned l) {
  return v[l];
}

// 0, 1, ..., W - 1.
template <class V>
inline V LaneIndices() {
  V index{};
  for (unsigned l = 0; l < kLaneCount<V>; ++l) index[l] = static_cast<double>(l);
  return index;
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_LANES_HPP
