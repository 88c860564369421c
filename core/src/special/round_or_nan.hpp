// Library-internal: the rounding test of the correctly rounded values (Ziv's
// strategy): an estimate in double-double with a bound on its error gives
// the correctly rounded double when every real number within the bound
// rounds to the same one. A template over the lane type V, like
// double_double.hpp, with internal linkage for the same reason.
#ifndef QUORIX_ROUND_OR_NAN_HPP
#define QUORIX_ROUND_OR_NAN_HPP

#include <cstdint>
#include <limits>

#include "isa/lane_ops.hpp"
#include "special/double_double.hpp"

namespace quorix {
namespace {

// The double that every real number within `bound` of `estimate` rounds to,
// or NaN if the interval holds a rounding boundary. `estimate` is
// normalised (|lo| <= ulp(hi) / 2), hi is a normal double, and bound >= 0.
template <class V>
inline V RoundOrNaN(DoubleWord<V> estimate, V bound) {
  const V a = Magnitude(estimate.hi);
  const V l = Select<V>(estimate.hi < 0.0, -estimate.lo, estimate.lo);
  // The boundaries around a are the midpoints to its neighbours, half an
  // ulp away: 2^(e - 53) for a in [2^e, 2^(e+1)), taken from a's exponent
  // bits; below a power of two (a zero significand) the spacing halves.
  constexpr std::int64_t kSignificandMask = (std::int64_t{1} << 52) - 1;
  const IntegerLanes<V> bits = Bits(a);
  const V half_up = FromBits<V>((bits & ~kSignificandMask) - (std::int64_t{53} << 52));
  const V half_down = Select<V>((bits & kSignificandMask) == 0, half_up * 0.5, half_up);
  // Distances from the estimate a + l to both boundaries, each formed with
  // one rounding of relative size 2^-53 at most, which the factor below
  // more than covers.
  const V to_up = half_up - l;
  const V to_down = half_down + l;
  constexpr double kSafety = 1.0 - 0x1p-50;
  const auto decided = Both(bound < to_up * kSafety, bound < to_down * kSafety);
  return Select<V>(decided, estimate.hi, V{} + std::numeric_limits<double>::quiet_NaN());
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_ROUND_OR_NAN_HPP
