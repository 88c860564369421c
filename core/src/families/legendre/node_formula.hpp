// Library-internal: the asymptotic formula for node k of a rule of order
// n > 100, the one definition of its arithmetic that GLPair and the loops of
// whole rules share.
//
// With v = 1/(n + 1/2) and j = j_{0,k} the k-th positive zero of the Bessel
// function J0, node k of the n-point rule has, as n grows,
//
//   theta = alpha + v alpha t (T1 + h T2 + h^2 T3),
//   w     = 2v / (J1(j)^2 (j / sin alpha) (1 + h (W1 + h W2 + h^2 W3))),
//
// where alpha = v j, t = v^2 j / sin alpha and h = t^2. The expansion
// coefficients are smooth functions of alpha; T1..T3 and W1..W3
// (formula_coefficients.hpp) are fixed polynomial fits to them in
// d = alpha^2, which leaves one sine as the only transcendental function
// per node.
//
// The functions are templates over the lane type V: double for one node, or
// a vector of doubles (Lanes<W> of lanes.hpp) for
// W nodes at once. Every lane of a vector goes through exactly the operations
// of the scalar code, in the same order, each rounded by itself: the vector
// units add, multiply and divide with IEEE rounding to nearest like the
// scalar ones, the build forbids contraction into fused multiply-adds, and
// the sine is the C library's own, called lane by lane. So node k has the
// same bits whichever instantiation computes it.
//
// Everything here has internal linkage. The loops that evaluate several
// nodes at once are compiled once per instruction set (SSE2, AVX2,
// AVX-512F), and each of those units must keep its own copy of every
// function it uses: a shared inline copy could be the AVX-512 one, reached
// on a processor without AVX-512.
#ifndef QUORIX_NODE_FORMULA_HPP
#define QUORIX_NODE_FORMULA_HPP

#include <cmath>
#include <cstdint>

#include "families/legendre/formula_coefficients.hpp"
#include "isa/lanes.hpp"
#include "special/bessel_zeros.hpp"
#include "special/constants.hpp"
#include "special/horner.hpp"

namespace quorix {
namespace detail {

// The expansion variable of order n, v = 1/(n + 1/2), with the two values
// derived from it that every node of the order uses. A whole rule forms it
// once, not once per node; the values are the same doubles either way.
// Nodes of different orders evaluated together on lanes carry one scale per
// lane: V is double for one order, a vector of doubles for one per lane.
template <class V>
struct ScaleOf {
  V v;
  V v_squared;  // v * v
  V two_v;      // v + v
};
using Scale = ScaleOf<double>;

}  // namespace detail

namespace {

// The scale of the order n, given as the double n (exact: n <= 2^53 - 1),
// in every lane of V the same three operations.
template <class V>
inline detail::ScaleOf<V> ScaleOfOrderValue(V n) {
  const V v = 1.0 / (n + 0.5);
  return {v, v * v, v + v};
}

inline detail::Scale ScaleOfOrder(std::uint64_t n) { return ScaleOfOrderValue(static_cast<double>(n)); }

// The C library's sine, which defines the last bits of every node: one call
// per lane.
inline double Sine(double a) { return std::sin(a); }
template <class V>
inline V Sine(const V& a) {
  V s;
  for (unsigned l = 0; l < kLaneCount<V>; ++l) s[l] = std::sin(a[l]);
  return s;
}

// j_{0,k} from McMahon's series, for k >= 21, given f = k - 1/4: one rounded
// addition of the constant -1/4 to k as a double (the same operation as
// subtracting 0.25; exact for every k up to 2^51).
template <class V>
inline V ZeroOfJ0(V f) {
  const V g = kPi * f;
  const V u = 1.0 / g;
  const V q = u * u;
  return Horner(Z, q) * u + g;
}

// J1(j_{0,k})^2 from its series, for k >= 22, given f = k - 1/4.
template <class V>
inline V J1SquaredAtZero(V f) {
  const V e = 1.0 / f;
  const V l = e * e;
  return (Horner(S, l) * (l * l) + kTwoOverPiSquared) * e;
}

// j_{0,k} and J1(j_{0,k})^2: from the tables of bessel_zeros.hpp for the
// first zeros, where the series are asymptotic and far off,
// and from the large-k series Z and S beyond (formula_coefficients.hpp says
// what each holds and how it is checked).
struct BesselZero {
  double j;
  double c;
};

// The first index whose zero comes from the series; its J1^2 is still the
// last table entry, and the next index is the first that uses both series.
constexpr std::uint64_t kFirstSeriesZero = 21;

inline BesselZero BesselZeroAndJ1Squared(std::uint64_t k) {
  if (k < kFirstSeriesZero) return {bessel::kJ0Zeros[k - 1], bessel::kJ1SquaredAtJ0Zeros[k - 1]};
  const double f = static_cast<double>(k) + -0.25;
  const double j = ZeroOfJ0(f);
  if (k == kFirstSeriesZero) return {j, bessel::kJ1SquaredAtJ0Zeros[kFirstSeriesZero - 1]};
  return {j, J1SquaredAtZero(f)};
}

template <class V>
struct Node {
  V theta;
  V weight;
};

// The node (angle and weight) of order scale at the Bessel zero j with
// c = J1(j)^2. The scale is one order's (S = double) or one per lane
// (S = V); an operation of a double with a vector applies it in every lane.
template <class S, class V>
inline Node<V> NodeAtBesselZero(const detail::ScaleOf<S>& scale, V j, V c) {
  const V alpha = scale.v * j;
  const V s = Sine(alpha);
  const V d = alpha * alpha;
  const V t1 = Horner(T1, d);
  const V t2 = Horner(T2, d);
  const V t3 = Horner(T3, d);
  const V w1 = Horner(W1, d);
  const V w2 = Horner(W2, d);
  const V w3 = Horner(W3, d);
  const V r = j / s;
  const V c1 = c * r;
  const V t = scale.v_squared * r;
  const V h = t * t;
  const V theta = (((t3 * h + t2) * h + t1) * (alpha * t) + j) * scale.v;
  const V weight = scale.two_v / (((w3 * h + w2) * h + w1) * (c1 * h) + c1);
  return {theta, weight};
}

// Node k <= (n + 1)/2 of a rule of order n > 100, given the scale of n.
inline Node<double> FormulaNode(const detail::Scale& scale, std::uint64_t k) {
  const BesselZero z = BesselZeroAndJ1Squared(k);
  return NodeAtBesselZero(scale, z.j, z.c);
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_NODE_FORMULA_HPP
