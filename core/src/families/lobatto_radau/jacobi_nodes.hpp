// Library-internal: nodes of the Gauss–Lobatto and Gauss–Radau rules of
// large order from their large-degree expansion, and the Bessel zeros it
// starts from. Shared by lobatto_pair.cpp and radau_pair.cpp.
//
// The interior Lobatto nodes of order n are the zeros of P'_{n-1}, that is
// of the Jacobi polynomial P_{n-2}^(1,1); the free Radau nodes (fixed node
// -1) are the zeros of (P_{n-1} + P_n)/(1 + x), that is of P_{n-1}^(0,1),
// which seen from x = -1 (angle phi = pi - theta) is P_{n-1}^(1,0). For a
// Jacobi polynomial P_m^(a,b) with N = m + (a + b + 1)/2 the function
//
//   u(theta) = sin(theta/2)^(a + 1/2) cos(theta/2)^(b + 1/2) P_m^(a,b)(cos theta)
//
// solves u'' + (N^2 + q(theta)) u = 0, q = (1/4 - a^2)/(4 sin^2(theta/2)) +
// (1/4 - b^2)/(4 cos^2(theta/2)) (Szego, Orthogonal Polynomials, (4.24.2)).
// A Liouville transformation u = zeta'^(-1/2) sqrt(zeta) J_a(N zeta) maps it
// onto Bessel's equation (Olver, Asymptotics and Special Functions, ch. 12;
// Frenzen and Wong 1985 for Jacobi polynomials), with zeta(theta) = theta +
// sum_i zeta_i(theta) / N^(2i). The k-th zero from theta = 0 is therefore
// where zeta(theta) = psi = j_{a,k}/N, the k-th zero of J_a over N, and the
// inverted series and the Christoffel numbers give, with eps = 1/N^2,
//
//   theta_k = psi (1 + eps (F1 + eps (F2 + eps (F3 + eps F4)))),
//   w_k     = c_n sin(psi) / (j_{a,k} J_{a+1}(j_{a,k})^2)
//             (1 + eps (H1 + eps (H2 + eps (H3 + eps H4)))),
//
// where F_i and H_i are even functions of psi, analytic for |psi| < pi, and
// c_n a constant of the order: 2N/(n(n - 1)) for Lobatto, 2/n for Radau.
// tools/jacobi_series.py derives the series of F_i and H_i from the
// transformation order by order; tools/gen_lobatto_radau.py fits each by a
// polynomial in d = psi^2 on 0 <= psi <= 1.6, accurate enough that no term
// is off by more than a fiftieth of an ulp from N = 100 on. The expansion
// is used only up to psi ~ pi/2, each node from the nearer end of its side,
// so that the angle from that end keeps full relative accuracy. The first
// omitted term, eps^5, is below 10^-19 relative from N = 100 on.
#ifndef QUORIX_JACOBI_NODES_HPP
#define QUORIX_JACOBI_NODES_HPP

#include <cmath>
#include <cstdint>

#include "special/bessel_zeros.hpp"
#include "special/constants.hpp"
#include "special/horner.hpp"

namespace quorix::detail {

#include "families/lobatto_radau/lobatto_radau_tables.inc"

// The zeros j = j_{a,k} of the Bessel function J_a, a = 0 or 1, with
// 1/(j J_{a+1}(j)^2): tabulated for k <= 100 (bessel_zeros.hpp); beyond, McMahon's expansion
//   j = beta + c1/beta + c3/beta^3 + c5/beta^5 + c7/beta^7,
//   beta = (k + a/2 - 1/4) pi
// (DLMF 10.21.19), with beta's product by pi corrected by kPiLow, and the
// modulus M_a^2 = J_a^2 + Y_a^2, which at a zero of J_a gives
//   1/(j J_{a+1}(j)^2) = (pi/2) (pi j/2) M_a(j)^2
//                      = (pi/2) (1 + s1/j^2 + s2/j^4 + s3/j^6 + s4/j^8)
// (DLMF 10.18.17; J_{a+1} = -J_a' there, and the Wronskian gives
// J_a'(j) Y_a(j) = -2/(pi j)). Beyond k = 100 the omitted terms are below
// 10^-20 relative.
// V is double for one zero, or a vector of doubles (lanes.hpp) for several
// zeros at once, on whose every lane the same operations run in the same
// order.
template <class V>
struct BesselZeroOf {
  V j;
  V inverse_j_j1_squared;  // 1 / (j J_{a+1}(j)^2)
};
using BesselZero = BesselZeroOf<double>;

constexpr std::uint64_t kTabulatedBesselZeros = bessel::kDoubleZeros;

// The functions have internal linkage: the units that evaluate several
// nodes at once are compiled for wider instruction sets, and each must keep
// its own copy of them (see node_formula.hpp).
namespace {

// Zero k > kTabulatedBesselZeros of J_a from the series, given f = k - 1/4
// (a = 0) or k + 1/4 (a = 1), one rounded addition to k as a double.
template <int a, class V>
inline BesselZeroOf<V> SeriesBesselZero(V f) {
  static_assert(a == 0 || a == 1);
  const V beta = kPi * f;
  const V u = 1.0 / beta;
  const V zero_series = a == 0 ? Horner(kJ0ZeroSeries, u * u) : Horner(kJ1ZeroSeries, u * u);
  const V j = (zero_series * u + kPiLow * f) + beta;
  const V y = 1.0 / (j * j);
  const V modulus = a == 0 ? Horner(kJ0ModulusSeries, y) : Horner(kJ1ModulusSeries, y);
  return {j, kHalfPi * modulus};
}

// The series' f of zero k of J_a.
template <int a>
inline double SeriesArgument(double k) {
  return k + (a == 0 ? -0.25 : 0.25);
}

template <int a>
inline BesselZero BesselZeroOfIndex(std::uint64_t k) {
  static_assert(a == 0 || a == 1);
  if constexpr (a == 0) {
    if (k <= kTabulatedBesselZeros)
      return {bessel::kJ0Zeros[k - 1], bessel::kJ0ZerosInverseJJ1Squared[k - 1]};
  } else {
    if (k <= kTabulatedBesselZeros)
      return {bessel::kJ1Zeros[k - 1], bessel::kJ1ZerosInverseJJ2Squared[k - 1]};
  }
  return SeriesBesselZero<a>(SeriesArgument<a>(static_cast<double>(k)));
}

}  // namespace

// The constants of an order that every node uses: N, eps = 1/N^2 and the
// weight's c_n.
struct ExpansionScale {
  double big_n;
  double eps;
  double weight_scale;
};

// A node as its angle from the end it is measured from, with its weight;
// V as above.
template <class V>
struct EndNodeOf {
  V phi;
  V weight;
};
using EndNode = EndNodeOf<double>;

namespace {

// The C library's sine, one call per lane: it defines the last bits.
inline double SineOf(double a) { return std::sin(a); }
template <class V>
inline V SineOf(const V& a) {
  V s;
  for (unsigned l = 0; l < sizeof(V) / sizeof(double); ++l) s[l] = std::sin(a[l]);
  return s;
}

// The polynomial fits of one expansion, F1..F4 and H1..H4 (in the unnamed
// namespace too: their members are references to this unit's tables).
struct LobattoTerms {
  static constexpr const auto& kAngle1 = kLobattoAngle1;
  static constexpr const auto& kAngle2 = kLobattoAngle2;
  static constexpr const auto& kAngle3 = kLobattoAngle3;
  static constexpr const auto& kAngle4 = kLobattoAngle4;
  static constexpr const auto& kWeight1 = kLobattoWeight1;
  static constexpr const auto& kWeight2 = kLobattoWeight2;
  static constexpr const auto& kWeight3 = kLobattoWeight3;
  static constexpr const auto& kWeight4 = kLobattoWeight4;
};

struct RadauFromPlusOneTerms {
  static constexpr const auto& kAngle1 = kRadauFromPlusOneAngle1;
  static constexpr const auto& kAngle2 = kRadauFromPlusOneAngle2;
  static constexpr const auto& kAngle3 = kRadauFromPlusOneAngle3;
  static constexpr const auto& kAngle4 = kRadauFromPlusOneAngle4;
  static constexpr const auto& kWeight1 = kRadauFromPlusOneWeight1;
  static constexpr const auto& kWeight2 = kRadauFromPlusOneWeight2;
  static constexpr const auto& kWeight3 = kRadauFromPlusOneWeight3;
  static constexpr const auto& kWeight4 = kRadauFromPlusOneWeight4;
};

struct RadauFromMinusOneTerms {
  static constexpr const auto& kAngle1 = kRadauFromMinusOneAngle1;
  static constexpr const auto& kAngle2 = kRadauFromMinusOneAngle2;
  static constexpr const auto& kAngle3 = kRadauFromMinusOneAngle3;
  static constexpr const auto& kAngle4 = kRadauFromMinusOneAngle4;
  static constexpr const auto& kWeight1 = kRadauFromMinusOneWeight1;
  static constexpr const auto& kWeight2 = kRadauFromMinusOneWeight2;
  static constexpr const auto& kWeight3 = kRadauFromMinusOneWeight3;
  static constexpr const auto& kWeight4 = kRadauFromMinusOneWeight4;
};

// The node of Bessel zero `zero` under the expansion `Terms`. psi = j/N is
// one division, so that the angle carries the rounding of j and of that
// quotient, and the corrections, some 10^-5 of psi at most, add to it last.
template <class Terms, class V>
inline EndNodeOf<V> ExpandedNode(const ExpansionScale& scale, const BesselZeroOf<V>& zero) {
  const V psi = zero.j / scale.big_n;
  const V d = psi * psi;
  const double eps = scale.eps;
  const V angle_terms =
      ((Horner(Terms::kAngle4, d) * eps + Horner(Terms::kAngle3, d)) * eps + Horner(Terms::kAngle2, d)) *
          eps +
      Horner(Terms::kAngle1, d);
  const V weight_terms =
      ((Horner(Terms::kWeight4, d) * eps + Horner(Terms::kWeight3, d)) * eps + Horner(Terms::kWeight2, d)) *
          eps +
      Horner(Terms::kWeight1, d);
  const V phi = psi * (angle_terms * eps) + psi;
  const V base = (scale.weight_scale * SineOf(psi)) * zero.inverse_j_j1_squared;
  const V weight = base * (weight_terms * eps) + base;
  return {phi, weight};
}

}  // namespace
}  // namespace quorix::detail

#endif  // QUORIX_JACOBI_NODES_HPP
