// Library-internal: the k-th zero of J_nu and v = 1/(j J_{nu+1}(j)^2) from
// the coefficients of its order (bessel_zeros_of_order.hpp), McMahon's
// expansion and the modulus series (bessel_large_argument.cpp states both).
//
// Where McMahon's expansion serves in double-double (beta >= 5 |nu| + 40)
// its first term (mu - 1)/(8 beta) is below 1/50 of the zero, the second
// below 6 10^-5 of it and the third below 10^-7; so the first two are formed
// in double-double (P_2 from the generated pairs of bessel_zeros.inc) and the
// others in double, whose roundings stay below about 2^-66 of the zero
// (tests/cpp/bessel_zeros_test.cpp measures it either side of the switch).
// That is what the Gauss rules' expansions need: psi = j/N keeps its
// relative error, far below an ulp of the angle and of the weight.
//
// Internal linkage, for the units compiled per instruction set (the
// Jacobi expansion's copies with fused multiply-adds take several zeros at
// once in vector lanes; Fma is one exact rounding, and every lane rounds
// every operation as the scalar code does, so every copy gives the same
// doubles).
#ifndef QUORIX_BESSEL_ZERO_BY_INDEX_HPP
#define QUORIX_BESSEL_ZERO_BY_INDEX_HPP

#include <cmath>
#include <cstdint>

#include "isa/lane_calls.hpp"
#include "isa/lane_ops.hpp"
#include "isa/lanes.hpp"
#include "special/bessel_large_argument.hpp"
#include "special/bessel_zeros.hpp"
#include "special/bessel_zeros_of_order.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"

namespace quorix::bessel {
namespace {

// A zero and its v in every lane of V (bessel::BesselZero for V = double).
template <class V>
struct BesselZeroLanes {
  V j_hi;
  V j_lo;
  V v;
};

// beta = (k + nu/2 - 1/4) pi for the index k[l] of each lane l, to about
// 2^-104 relative for every k (McMahonBetaDD is the case V = double).
template <class V>
inline DoubleWord<V> McMahonBetaLanes(double nu, const std::uint64_t* k) {
  // k = high + low, high a multiple of 2^11 (at most 53 significant bits)
  // and low below 2^11: both are exact doubles, and so is their sum as a
  // pair. nu/2 - 1/4 is exact as a pair too, and beta > 0.
  constexpr std::uint64_t kLowBits = 2047;
  V high = Splat<V>(0.0);
  V low = Splat<V>(0.0);
  for (unsigned l = 0; l < kLaneCount<V>; ++l) {
    SetLane(high, l, static_cast<double>(k[l] & ~kLowBits));
    SetLane(low, l, static_cast<double>(k[l] & kLowBits));
  }
  const DoubleDouble offset = TwoSum(0.5 * nu, -0.25);
  return Mul(Add(FastTwoSum(high, low), SplatWord<V>(offset.hi, offset.lo)), SplatWord<V>(kPi, kPiLow));
}

// McMahonBetaLanes for the consecutive indices k_first + l of the lanes of
// a vector V. Below 2^53 an index is an exact double and the pair of its
// split is (k, 0): so it is formed from the first index and the lane's
// number, with the same doubles.
template <class V>
inline DoubleWord<V> McMahonBetaOfRun(double nu, std::uint64_t k_first) {
  constexpr unsigned kW = kLaneCount<V>;
  if (k_first > (std::uint64_t{1} << 53) - kW) {
    std::uint64_t k[kW];
    for (unsigned l = 0; l < kW; ++l) k[l] = k_first + l;
    return McMahonBetaLanes<V>(nu, k);
  }
  const DoubleWord<V> index{static_cast<double>(k_first) + LaneIndices<V>(), Splat<V>(0.0)};
  const DoubleDouble offset = TwoSum(0.5 * nu, -0.25);
  return Mul(Add(index, SplatWord<V>(offset.hi, offset.lo)), SplatWord<V>(kPi, kPiLow));
}

// The zeros of `c`'s order with leading terms beta, each lane's where
// McMahon's expansion serves in double-double (McMahonServesDoubleDouble).
// Written once for every V: a lane takes its own number of McMahon terms
// and stops its modulus series at its own term, so that it gets the
// doubles of V = double. The terms a lane leaves out of the McMahon sum are
// zero coefficients above its first one, where the sum is still exactly 0;
// a lane whose modulus series has stopped adds exact zeros.
template <class V>
inline BesselZeroLanes<V> McMahonZeroLanes(const OrderTerms& c, DoubleWord<V> beta) {
  // The modulus series stops where its terms fall below this (it is added
  // to 1), or at its smallest term.
  constexpr double kNegligible = 0x1p-60;
  const DoubleWord<V> u = Div(SplatWord<V>(1.0, 0.0), MulPowerOfTwo(beta, 8.0));
  const DoubleWord<V> q = Mul(u, u);
  // The terms that matter at each lane's beta: those before the first one
  // that is negligible from there on. The bounds do not increase with the
  // term (each is the largest from its term on), so a lane's count is 3
  // plus the number of bounds from term 3 on above its beta, and the lane
  // of the smallest beta has the most.
  double smallest = Lane(beta.hi, 0);
  for (unsigned l = 1; l < kLaneCount<V>; ++l) smallest = std::fmin(smallest, Lane(beta.hi, l));
  int most = 3;
  while (most < kMcMahonTerms && smallest < c.negligible_from[most]) ++most;
  V terms = Splat<V>(3.0);
  for (int m = 3; m < most; ++m) {
    terms = terms + Select(beta.hi < c.negligible_from[m], Splat<V>(1.0), Splat<V>(0.0));
  }
  V rest = Splat<V>(0.0);
  for (int m = most; m >= 3; --m) {
    rest = rest * q.hi + Select(terms >= static_cast<double>(m), Splat<V>(c.mcmahon[m - 1]), Splat<V>(0.0));
  }
  const DoubleWord<V> series = Add(SplatWord<V>(c.first.hi, c.first.lo),
                                   Mul(Add(SplatWord<V>(c.second.hi, c.second.lo), rest * q.hi), q));
  const DoubleWord<V> j = Sub(beta, Mul(series, u));
  const V y = 1.0 / (j.hi * j.hi);
  V tail = Splat<V>(0.0);
  V power = Splat<V>(1.0);
  V previous = Splat<V>(1.0);
  Mask<V> going = Splat<V>(0.0) == Splat<V>(0.0);
  for (int m = 1; m <= OrderTerms::kModulusTerms; ++m) {
    power = power * y;
    const V term = c.modulus[m] * power;
    const V size = Magnitude(term);
    going = Both(going, Both(size < Magnitude(previous), size >= kNegligible));
    if (!SomeLane(going)) break;
    tail = tail + Select(going, term, Splat<V>(0.0));
    previous = Select(going, term, previous);
  }
  const DoubleWord<V> v = Mul(SplatWord<V>(kHalfPi, 0.5 * kPiLow), FastTwoSum(Splat<V>(1.0), tail));
  return {j.hi, j.lo, v.hi + v.lo};
}

// The zero of index k of the order of `c`, k >= 1.
inline BesselZero BesselZeroByIndex(const OrderTerms& c, std::uint64_t k) {
  const DoubleDouble beta = McMahonBetaDD(c.nu, k);
  if (!McMahonServesDoubleDouble(c.nu, beta.hi)) return RealOrderBesselZeroDD(c.nu, k);
  const BesselZeroLanes<double> zero = McMahonZeroLanes<double>(c, beta);
  return {zero.j_hi, zero.j_lo, zero.v};
}

}  // namespace
}  // namespace quorix::bessel

#endif  // QUORIX_BESSEL_ZERO_BY_INDEX_HPP
