// Library-internal: the lane-wise operations beyond + - * / that the
// double-double arithmetic and the correctly rounded formula need, for
// V = double (one value) and for the vectors of lanes.hpp (several): fused
// multiply-add, comparisons' masks and selection, the bits of a double, and
// table lookups. Each is exact (or one correct rounding, for Fma), so every
// lane of a vector gets the same double as the scalar code.
//
// Internal linkage throughout, as in lanes.hpp: the vector versions are
// compiled in units of their own instruction sets.
#ifndef QUORIX_LANE_OPS_HPP
#define QUORIX_LANE_OPS_HPP

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "isa/lanes.hpp"

#if defined(__x86_64__) && (defined(__AVX2__) || defined(__AVX512F__) || defined(__FMA__))
#include <immintrin.h>
#endif

namespace quorix {
namespace {

// a * b + c with one rounding: the C library's fma for a double (an
// instruction where the unit is compiled for FMA), the vector instruction
// for the lanes of the units that have one, and lane by lane otherwise.
inline double Fma(double a, double b, double c) { return std::fma(a, b, c); }
template <class V>
inline V Fma(V a, V b, V c) {
  V r;
  for (unsigned l = 0; l < kLaneCount<V>; ++l) r[l] = std::fma(a[l], b[l], c[l]);
  return r;
}
#if defined(__x86_64__) && defined(__FMA__)
inline Lanes<2> Fma(Lanes<2> a, Lanes<2> b, Lanes<2> c) { return _mm_fmadd_pd(a, b, c); }
inline Lanes<4> Fma(Lanes<4> a, Lanes<4> b, Lanes<4> c) { return _mm256_fmadd_pd(a, b, c); }
#endif
#if defined(__x86_64__) && defined(__AVX512F__)
inline Lanes<8> Fma(Lanes<8> a, Lanes<8> b, Lanes<8> c) { return _mm512_fmadd_pd(a, b, c); }
#endif

// The signed 64-bit integers of each lane: what a comparison of two V
// gives for vectors (all bits set where it holds), and the type the bits
// of a double are read into.
template <class V>
struct IntegerLanesOf {
  using type = decltype(V{} < V{});
};
template <>
struct IntegerLanesOf<double> {
  using type = std::int64_t;
};
template <class V>
using IntegerLanes = typename IntegerLanesOf<V>::type;

// The truth of a comparison in every lane: bool for a double, the integer
// lanes for a vector.
template <class V>
using Mask = decltype(V{} < V{});

// mask ? a : b, lane by lane.
inline double Select(bool mask, double a, double b) { return mask ? a : b; }
template <class V>
inline V Select(Mask<V> mask, V a, V b) {
  return mask ? a : b;
}

// Both masks, lane by lane.
inline bool Both(bool a, bool b) { return a && b; }
template <class M>
inline M Both(M a, M b) {
  return a & b;
}

// Whether the mask holds in every lane.
inline bool EveryLane(bool mask) { return mask; }
template <class M>
inline bool EveryLane(M mask) {
  bool every = true;
  for (unsigned l = 0; l < sizeof(M) / sizeof(std::int64_t); ++l) every = every && mask[l] != 0;
  return every;
}

// Whether lane l of the mask holds.
inline bool LaneHolds(bool mask, unsigned) { return mask; }
template <class M>
inline bool LaneHolds(const M& mask, unsigned l) {
  return mask[l] != 0;
}

// |x|, lane by lane.
inline double Magnitude(double x) { return std::fabs(x); }
template <class V>
inline V Magnitude(V x) {
  return Select<V>(x < 0.0, -x, x);
}

// The bits of each lane as a signed integer, and back.
template <class V>
inline IntegerLanes<V> Bits(V x) {
  IntegerLanes<V> bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}
template <class V>
inline V FromBits(IntegerLanes<V> bits) {
  V x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// table[index] in every lane.
inline double Gather(const double* table, std::int64_t index) {
  return table[static_cast<std::size_t>(index)];
}
template <class I>
inline auto Gather(const double* table, I index) {
  Lanes<sizeof(I) / sizeof(std::int64_t)> values;
  for (unsigned l = 0; l < kLaneCount<decltype(values)>; ++l) {
    values[l] = table[static_cast<std::size_t>(index[l])];
  }
  return values;
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_LANE_OPS_HPP
