// Library-internal: the Gauss–Jacobi nodes of Bessel zeros from the
// constants of their rule and end (jacobi_expansion.hpp), the per-node half
// of the expansion that jacobi_expansion.cpp derives.
//
// Written once over the lane type V (double, or a vector of lanes.hpp) and
// with internal linkage throughout: besides the library's own unit (one
// node at a time, V = double), the build compiles it once more for each
// wide instruction set with fused multiply-adds
// (expansion_node_kernel.cpp, through quorix_add_kernel_copies), where it
// takes 4 or 8 nodes at once. Every lane rounds every operation as the
// scalar code does, Fma is one exact rounding with or without the
// instruction, and the C library's functions are called lane by lane: every
// copy gives the same doubles, the single nodes those of the rules, and a
// processor without FMA runs the library's unit, more slowly.
#ifndef QUORIX_JACOBI_EXPANSION_NODE_HPP
#define QUORIX_JACOBI_EXPANSION_NODE_HPP

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "families/jacobi/jacobi_expansion.hpp"
#include "isa/lane_calls.hpp"
#include "isa/lane_ops.hpp"
#include "isa/lanes.hpp"
#include "special/bessel_large_argument.hpp"
#include "special/bessel_zero_by_index.hpp"
#include "special/bessel_zeros.hpp"
#include "special/bessel_zeros_of_order.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"
#include "special/double_double_functions.hpp"

namespace quorix::detail::jacobi {
namespace {

constexpr DoubleDouble kLog2{0.6931471805599453, 2.3190468138462996e-17};

// Horner's rule for a series stored constant term first, each step one
// fused multiply-add (one rounding, and half the latency of a product and
// a sum where the processor has the instruction).
template <std::size_t N, class V>
inline V Series(const TruncatedSeries<N>& s, V t) {
  V acc = Splat<V>(0.0);
  for (std::size_t i = s.terms; i-- > 0;) acc = Fma(acc, t, Splat<V>(s.c[i]));
  return acc;
}

// The series at u: the tail in double, the head in double-double.
// The tail sum_{m > head} d_m u^(m - head - 1) in double, by Horner's rule
// in u^4 on four chains at once (term m on chain (m - head - 1) mod 4),
// joined by Horner's rule in u: a quarter of the length of one chain,
// whose latency the series' cost is.
template <class V>
inline V HalfAngleTail(const HalfAngleSeries& s, V u) {
  constexpr std::size_t kChains = 4;
  const std::size_t first = s.head + 1;
  const V u2 = u * u;
  const V u4 = u2 * u2;
  V chain[kChains] = {Splat<V>(0.0), Splat<V>(0.0), Splat<V>(0.0), Splat<V>(0.0)};
  std::size_t m = s.terms;
  // The top terms beyond a whole number of rounds start their chains.
  while ((m - first) % kChains != 0) {
    --m;
    chain[(m - first) % kChains] = Splat<V>(s.d[m].hi);
  }
  while (m > first) {
    m -= kChains;
    for (std::size_t r = 0; r < kChains; ++r) chain[r] = Fma(chain[r], u4, Splat<V>(s.d[m + r].hi));
  }
  return Fma(Fma(Fma(chain[3], u, chain[2]), u, chain[1]), u, chain[0]);
}

template <class V>
inline DoubleWord<V> HalfAngleSum(const HalfAngleSeries& s, DoubleWord<V> u) {
  const V tail = s.terms > s.head + 1 ? HalfAngleTail(s, u.hi) : Splat<V>(0.0);
  DoubleWord<V> acc{tail, Splat<V>(0.0)};
  for (std::size_t m = s.head; m >= 1; --m) acc = Add(Mul(acc, u), SplatWord<V>(s.d[m].hi, s.d[m].lo));
  return Mul(acc, u);
}

// 2^e exp(r) for a double-double logarithm L = e log 2 + r, |r| <= log(2)/2:
// rounded about once, 0 or infinity only beyond the double range.
inline double ExponentialOf(DoubleDouble log) {
  const double e = std::nearbyint(log.hi / kLog2.hi);
  const DoubleDouble r = Sub(log, Mul(kLog2, e));
  return std::ldexp(std::exp(r.hi) * (1.0 + r.lo),
                    static_cast<int>(std::fmax(-2000.0, std::fmin(2000.0, e))));
}

// psi = j/N as a double-double: the high part rounded, the low part the
// remainder j - high N (its main part exact, TwoProd) over N.
template <class V>
inline DoubleWord<V> Quotient(const bessel::BesselZeroLanes<V>& zero, DoubleDouble big_n) {
  const V high = zero.j_hi / big_n.hi;
  const DoubleWord<V> p = TwoProd(high, Splat<V>(big_n.hi));
  return {high, (((zero.j_hi - p.hi) - p.lo) + (zero.j_lo - high * big_n.lo)) / big_n.hi};
}

template <class V>
inline Mask<V> IsNormal(V w) {
  return Both(w >= std::numeric_limits<double>::min(), w <= std::numeric_limits<double>::max());
}

// log1p(x) for the small x of large orders by its series, exact to
// 2^-64 relatively for |x| < 2^-16; the library's call elsewhere.
template <class V>
inline V LogOnePlus(V x) {
  const V series = x * (1.0 + x * (-0.5 + x * (1.0 / 3.0 - 0.25 * x)));
  const Mask<V> small = Magnitude(x) < 0x1p-16;
  if (EveryLane(small)) return series;
  V r = series;
  for (unsigned l = 0; l < kLaneCount<V>; ++l) {
    if (!LaneHolds(small, l)) SetLane(r, l, std::log1p(Lane(x, l)));
  }
  return r;
}

// The nodes of the zeros in each lane where their weights (or the
// weights' logarithms) come from the product of the factors: phi and w of
// each lane, and where that holds (the others need the sum of logarithms
// of ExpansionNodeOf, beyond the double range).
template <class V>
struct NodeLanes {
  V phi;
  V w;
  Mask<V> done;
  DoubleWord<V> psi;
  V g;
  DoubleWord<V> small;
};

// Near the end w goes as psi^(2a+1): a relative error d in psi, in N or in
// a rounded sine becomes (2a + 1) d in the weight. So the factors
// sin(phi/2)^(2a) cos(phi/2)^(2b) are formed as (psi/2)^(2a) of the high
// part of psi (the halving exact, pow rounding once) times the exponential
// of small terms: 2a log1p of phi/psi - 1 (with psi's low part), and
// 2a log(sin(phi/2)/(phi/2)) + 2b log cos(phi/2) from their series in phi^2,
//   log(sin(x)/x) = sum_k (-1)^k 2^(2k-1) B_2k x^(2k) / (k (2k)!),
//   log cos x = sum_k (-1)^k 2^(2k-1) (2^(2k) - 1) B_2k x^(2k) / (k (2k)!)
// (the logarithms of the product formulas, DLMF 4.22.1-2, 25.6.2; they
// converge for phi < pi); sin psi is psi exp(log(sin(psi)/psi)), the same
// series at a = b = 1/2 (log(sin x/x) = log(sin(x/2)/(x/2)) + log cos(x/2))
// summed at psi^2 as a double-double, with psi's low part, into the same
// exponential: no call of sin, and no rounding of it. The exponential's
// argument reaches 2b log cos ~ -3.5 at the middle of rules with b near 5,
// where an ulp of it is two ulp of the weight; so it is formed in
// double-double from phi as a double-double, as is the product of the
// factors, rounded once: what is left is the rounding of pow, exp and V,
// an ulp or so each at worst.
//
// The log weight is the logarithm of the weight where that is a normal
// double (within d ulp of w is within d 2^-53 of log w), and elsewhere the
// sum of the factors' logarithms, which never leaves the double range;
// there the weight is its exponential (0 or infinity where the exact
// weight is).
template <class V>
inline NodeLanes<V> ProductNodeLanes(const ExpansionScale& s, const bessel::BesselZeroLanes<V>& zero,
                                     bool log_weight) {
  const DoubleWord<V> psi = Quotient(zero, s.big_n);
  const V t = psi.hi * psi.hi;
  const V f = Series(s.angle, t);
  const DoubleWord<V> phi = Add(psi, Mul(psi, f));
  const V g = Series(s.weight, t);
  const DoubleWord<V> u = Mul(phi, phi);
  const V stretch = LogOnePlus(f + psi.lo / psi.hi * (1.0 + f));  // log(phi / psi), psi exact
  const DoubleWord<V> half_angles = HalfAngleSum(s.half_angles, u);
  const DoubleWord<V> sine = HalfAngleSum(s.sine, Mul(psi, psi));  // log(sin(psi) / psi)
  const DoubleWord<V> small = Add(Add(half_angles, 2.0 * s.a * stretch), sine);
  // pow and exp in one pass over the lanes: each call of the C library
  // saves and restores the vectors around it.
  const double exponent = 2.0 * s.a;
  const V half_psi = psi.hi / 2.0;
  V power = half_psi;
  V exponential = small.hi;
  for (unsigned l = 0; l < kLaneCount<V>; ++l) {
    SetLane(power, l, std::pow(Lane(half_psi, l), exponent));
    SetLane(exponential, l, std::exp(Lane(small.hi, l)));
  }
  // The product as a tree of depth three, not a chain of five: its
  // latency is the node's, and each exact or double-double product is as
  // accurate either way.
  const DoubleWord<V> scale = Mul(SplatWord<V>(s.constant.hi, s.constant.lo), TwoSum(Splat<V>(1.0), g));
  const DoubleWord<V> powers = TwoProd(power, exponential);
  const DoubleWord<V> bessel_factors = Mul(psi, zero.v);
  const DoubleWord<V> product = Mul(Mul(scale, powers), bessel_factors);
  const DoubleWord<V> rounded = Add(product, product.hi * small.lo);
  V w = rounded.hi + rounded.lo;
  const Mask<V> done = Both(Both(IsNormal(w), IsNormal(power)), IsNormal(Splat<V>(s.constant.hi)));
  if (log_weight) {
    for (unsigned l = 0; l < kLaneCount<V>; ++l) {
      if (LaneHolds(done, l)) SetLane(w, l, std::log(Lane(w, l)));
    }
  }
  return {phi.hi, w, done, psi, g, small};
}

// One node, V = double: the product of the factors, or beyond the double
// range (large parameters) the sum of the factors' logarithms in
// double-double (log sin(psi) = log(psi/2) + log 2 + psi_lo/psi_hi + the
// series already in `small`): each term is of size a log(psi/2) or less,
// and its exponential is scaled by a power of two, so the weights in the
// double range keep their accuracy there too.
inline EndValues ExpansionNodeOf(const ExpansionScale& s, const bessel::BesselZero& zero, bool log_weight) {
  const bessel::BesselZeroLanes<double> lanes{zero.j_hi, zero.j_lo, zero.v};
  const NodeLanes<double> node = ProductNodeLanes(s, lanes, log_weight);
  if (node.done) return {node.phi, node.w};
  const DoubleDouble psi = node.psi;
  const DoubleDouble log_half_psi = LogDD(DoubleDouble{psi.hi / 2.0, 0.0});
  const DoubleDouble log_psi = Add(Add(log_half_psi, kLog2), psi.lo / psi.hi);
  DoubleDouble log_w = Add(Add(s.log_constant, Mul(log_half_psi, 2.0 * s.a)), Add(node.small, log_psi));
  log_w = Add(log_w, std::log1p(node.g) + std::log(zero.v));
  return {node.phi, log_weight ? Nearest(log_w) : ExponentialOf(log_w)};
}

// The node of the zero of index k of `zeros`' order, one at a time.
inline EndValues ExpansionNodeOfIndex(const ExpansionScale& s, const bessel::OrderTerms& zeros,
                                      std::uint64_t k, bool log_weight) {
  return ExpansionNodeOf(s, bessel::BesselZeroByIndex(zeros, k), log_weight);
}

// The nodes of indices k_first, k_first + 1, ... (count of them), W at a
// time in the lanes of V = Lanes<W>; a group that has a zero below
// McMahon's double-double region or a weight beyond the double range takes
// those lanes' nodes one at a time, and so does the last incomplete group.
template <class V>
inline void ExpansionNodesOfIndices(const ExpansionScale& s, const bessel::OrderTerms& zeros,
                                    std::uint64_t k_first, std::uint64_t count, bool log_weight,
                                    EndValues* out) {
  constexpr unsigned kW = kLaneCount<V>;
  std::uint64_t i = 0;
  for (; i + kW <= count; i += kW) {
    const DoubleWord<V> beta = bessel::McMahonBetaOfRun<V>(zeros.nu, k_first + i);
    bool serves = true;
    for (unsigned l = 0; l < kW; ++l)
      serves = serves && bessel::McMahonServesDoubleDouble(zeros.nu, beta.hi[l]);
    if (!serves) {
      for (unsigned l = 0; l < kW; ++l)
        out[i + l] = ExpansionNodeOfIndex(s, zeros, k_first + i + l, log_weight);
      continue;
    }
    const NodeLanes<V> node = ProductNodeLanes(s, bessel::McMahonZeroLanes<V>(zeros, beta), log_weight);
    for (unsigned l = 0; l < kW; ++l) {
      out[i + l] = LaneHolds(node.done, l) ? EndValues{node.phi[l], node.w[l]}
                                           : ExpansionNodeOfIndex(s, zeros, k_first + i + l, log_weight);
    }
  }
  for (; i < count; ++i) out[i] = ExpansionNodeOfIndex(s, zeros, k_first + i, log_weight);
}

}  // namespace
}  // namespace quorix::detail::jacobi

#endif  // QUORIX_JACOBI_EXPANSION_NODE_HPP
