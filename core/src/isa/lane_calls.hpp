// Library-internal: what a computation written once for V = double and for
// the vectors of lanes.hpp needs besides lane_ops.hpp: a double in every
// lane, one lane set, whether a mask holds in some lane, and the C
// library's functions called lane by lane (there are no vector versions of
// them of the same accuracy, so each lane gets the scalar call's double).
//
// Internal linkage throughout, as in lanes.hpp.
#ifndef QUORIX_LANE_CALLS_HPP
#define QUORIX_LANE_CALLS_HPP

#include <type_traits>

#include "isa/lane_ops.hpp"
#include "isa/lanes.hpp"

namespace quorix {
namespace {

// x in every lane, its sign of zero kept.
template <class V>
inline V Splat(double x) {
  if constexpr (std::is_same_v<V, double>) {
    return x;
  } else {
    V v;
    for (unsigned l = 0; l < kLaneCount<V>; ++l) v[l] = x;
    return v;
  }
}

// Sets lane l of v to x.
inline void SetLane(double& v, unsigned, double x) { v = x; }
template <class V>
inline void SetLane(V& v, unsigned l, double x) {
  v[l] = x;
}

// Whether the mask holds in some lane.
inline bool SomeLane(bool mask) { return mask; }
template <class M>
inline bool SomeLane(M mask) {
  bool some = false;
  for (unsigned l = 0; l < sizeof(M) / sizeof(std::int64_t); ++l) some = some || mask[l] != 0;
  return some;
}

// f of each lane of x.
template <class V, class F>
inline V EachLane(V x, F f) {
  if constexpr (std::is_same_v<V, double>) {
    return f(x);
  } else {
    V r;
    for (unsigned l = 0; l < kLaneCount<V>; ++l) r[l] = f(x[l]);
    return r;
  }
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_LANE_CALLS_HPP
