// Library-internal: the kEdgeZeros largest zeros of the Gauss–Hermite rule,
// next to the turning point x = sqrt(nu), where the phase series of the bulk
// loses its accuracy (its k-th term grows like Phi^(1 - 2k) in the phase
// Phi left to the turning point).
//
// There phi_n is continued from the last bulk zero by Taylor series of the
// differential equation itself: about a point x0, with y = sum_j y_j s^j
// and x^2 - nu = (x0^2 - nu) + 2 x0 s + s^2,
//
//   (j + 2)(j + 1) y_(j+2) = (x0^2 - nu) y_j + 2 x0 y_(j-1) + y_(j-2),
//
// summed to degree kTaylorDegree<T> over kSubsteps<T> substeps per gap
// between zeros (below). Each zero is found by
// Newton's method from its Airy-type start: near the turning point
// lam (2 theta - sin 2 theta)/4 = (2/3) |a_k|^(3/2), a_k the k-th zero of Ai
// (Olver, Asymptotics and Special Functions, ch. 11; DLMF 9.9; the zeros
// from tools/expansions/derive_hermite.py). The march starts at the bulk
// zero kEdgeZeros + 1 with phi_n' = C sqrt(psi_x) known to the ulp
// (hermite_bulk.hpp), C^2 = 2/pi, so that the weights of the edge,
// w e^(x^2) = 2 / phi_n'^2, come out of the march without a normalisation.
//
// Precision: the rounding of each substep moves the phase by about an ulp,
// which is about an ulp of the nodes, and e^(-x^2) makes that 2 x^2 ulps of
// the plain weights. Where those weights can be normal doubles (the rules of
// up to some 400 points, x^2 < kWideLimit) the march from zero to zero runs
// in double-double (Wide, below), which leaves the nodes in two parts to
// far below an ulp; beyond, in doubles: the weights of the edge are then
// subnormal or 0, and the nodes within a few ulps either way.
//
// The work is fixed, whatever n: kEdgeNewtonSteps marches in doubles and
// one in T for each of the kEdgeZeros zeros. It is sequential, one zero after
// the other, so the rule's loop gives the whole march to the thread that
// holds any of its zeros (hermite.cpp).
#ifndef QUORIX_HERMITE_EDGE_HPP
#define QUORIX_HERMITE_EDGE_HPP

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "families/hermite/hermite_bulk.hpp"
#include "families/hermite/hermite_order.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"

namespace quorix::detail::hermite {

constexpr int kEdgeNewtonSteps = 3;

// A double-double number with the operators the march needs.
struct Wide {
  DoubleDouble v;
};
inline Wide operator+(Wide a, Wide b) { return {Add(a.v, b.v)}; }
inline Wide operator+(Wide a, double b) { return {Add(a.v, b)}; }
inline Wide operator-(Wide a, Wide b) { return {Sub(a.v, b.v)}; }
inline Wide operator*(Wide a, Wide b) { return {Mul(a.v, b.v)}; }
inline Wide operator*(double a, Wide b) { return {Mul(b.v, a)}; }
inline Wide operator/(Wide a, Wide b) { return {Div(a.v, b.v)}; }
inline Wide operator/(Wide a, double b) { return {Div(a.v, DoubleDouble{b, 0.0})}; }

// The substeps and the degree of the series: over a gap between zeros,
// about pi/sqrt(nu - x^2), the terms fall off about like pi^j / j!, and
// over half a gap like (pi/2)^j / j!: in doubles two substeps of degree 24
// (the last term near 10^-19 of the sum), in double-double one of degree
// 46 (10^-37; its largest terms, near pi^3/3!, cost it 3 of its 106 bits).
// Over n <= 600 and the samples of measure_hermite.py these give the
// nodes and weights of four substeps of degree 30 in both, with 2.6 times
// fewer terms in double-double.
template <class T>
constexpr int kTaylorDegree = std::is_same_v<T, double> ? 24 : 46;
template <class T>
constexpr int kSubsteps = std::is_same_v<T, double> ? 2 : 1;

// x0^2 - nu. In doubles from x0^2 = hi + lo exactly: hi - nu is exact
// (Sterbenz) near the turning point, where a rounded x0^2 would move nu by
// an ulp at each substep.
inline double SquareMinus(double x0, double nu) {
  const DoubleDouble square = TwoProd(x0, x0);
  return (square.hi - nu) + square.lo;
}
inline Wide SquareMinus(Wide x0, double nu) { return {Add(Mul(x0.v, x0.v), -nu)}; }

// phi_n and phi_n' at a point of the march.
template <class T>
struct Solution {
  T y;
  T dy;
};

// phi_n and phi_n' at x0 + h from their values at x0, one Taylor series in
// the scaled coefficients c_j = y_j h^j.
template <class T>
inline Solution<T> TaylorStep(T x0, Solution<T> at, T h, double nu) {
  const T a = SquareMinus(x0, nu);
  const T h2 = h * h;
  T c[kTaylorDegree<T> + 1];
  c[0] = at.y;
  c[1] = at.dy * h;
  c[2] = a * h2 * at.y / 2.0;
  for (int j = 1; j + 2 <= kTaylorDegree<T>; ++j) {
    const T before = j >= 2 ? h * c[j - 2] : T{};
    c[j + 2] = h2 * (a * c[j] + h * (2.0 * x0 * c[j - 1] + before)) / static_cast<double>((j + 2) * (j + 1));
  }
  T value = c[0];
  T slope = c[1];
  for (int j = 1; j <= kTaylorDegree<T>; ++j) {
    if (j > 1) slope = slope + static_cast<double>(j) * c[j];
    value = value + c[j];
  }
  return {value, slope / h};
}

// phi_n and phi_n' at x1 from x0, in kSubsteps Taylor steps.
template <class T>
inline Solution<T> March(T x0, Solution<T> at, T x1, double nu) {
  const T h = (x1 - x0) / static_cast<double>(kSubsteps<T>);
  for (int i = 0; i < kSubsteps<T>; ++i) at = TaylorStep(x0 + static_cast<double>(i) * h, at, h, nu);
  return at;
}

// The k-th zero from the top at leading Airy order: Newton's method on
// lam (2 theta - sin 2 theta)/4 = (2/3) |a_k|^(3/2) from its cubic term.
inline double AiryStart(const Order& order, std::uint64_t k) {
  const double lam = order.nu;
  const double target = 2.0 / 3.0 * std::pow(-kAiryZeros[k - 1], 1.5);
  double theta = std::cbrt(6.0 * 4.0 * target / lam) / 2.0;
  for (int step = 0; step < 6; ++step) {
    const double s = std::sin(theta);
    theta -= (lam * ZMinusSin(2.0 * theta) / 4.0 - target) / (lam * (s * s));
  }
  return order.root_hi * std::cos(theta);
}

inline double Hi(double x) { return x; }
inline double Hi(Wide x) { return x.v.hi; }
inline Wide WideOf(Wide x) { return x; }
inline Wide WideOf(double x) { return {{x, 0.0}}; }
template <class T>
inline T As(double x) {
  if constexpr (std::is_same_v<T, double>) {
    return x;
  } else {
    return WideOf(x);
  }
}

// The march from the bulk zero kEdgeZeros + 1 (at0: phi_n and phi_n' at its
// double x0), the zeros marched in T (double or Wide). Newton's steps for
// each zero march in doubles, from the state at the last zero rounded; one
// more march in T to the zero x they leave gives phi_n and phi_n' there,
// and with them the node's correction x_lo = -phi_n/phi_n' (the next step)
// and the scaled weight 2 / phi_n'^2 (phi_n' is stationary at the zero,
// phi_n'' = 0 there, so the weight does not see the node's error). The
// next zero's march starts from that state at x, where phi_n is not quite 0:
// restarting from 0 would move the phase by up to half an ulp per zero,
// which adds up over the march (5 ulps at the top zero of n = 650).
template <class T>
inline void MarchOverEdge(const Order& order, double x0, Solution<T> at0, Zero (&edge)[kEdgeZeros]) {
  for (std::uint64_t k = kEdgeZeros; k >= 1; --k) {
    double x = AiryStart(order, k);
    const Solution<double> rounded{Hi(at0.y), Hi(at0.dy)};
    for (int step = 0; step < kEdgeNewtonSteps; ++step) {
      const Solution<double> at = March(x0, rounded, x, order.nu);
      x -= at.y / at.dy;
    }
    const Solution<T> at = March(As<T>(x0), at0, As<T>(x), order.nu);
    const double dy = Hi(at.dy);
    const DoubleDouble node = FastTwoSum(x, -Hi(at.y) / dy);
    edge[k - 1] = {node.hi, node.lo, 2.0 / (dy * dy)};
    x0 = x;
    at0 = at;
  }
}

// The zeros k = 1 .. kEdgeZeros from the top (edge[k - 1]), marched from
// the bulk zero kEdgeZeros + 1, where phi_n(x0) = -x0_lo phi_n' to first
// order; the order has n > kMaxRecurrenceOrder.
inline void EdgeZeros(const Order& order, Zero (&edge)[kEdgeZeros]) {
  const BulkZero start = BulkZeroFromTop(order, kEdgeZeros + 1);
  const double slope = std::sqrt(2.0 / kPi * order.root_hi * start.sqrt_q * (1.0 + start.density));
  if (start.x * start.x < kWideLimit) {
    MarchOverEdge<Wide>(order, start.x, {{TwoProd(-start.x_lo, slope)}, WideOf(slope)}, edge);
  } else {
    MarchOverEdge<double>(order, start.x, {-start.x_lo * slope, slope}, edge);
  }
}

}  // namespace quorix::detail::hermite

#endif  // QUORIX_HERMITE_EDGE_HPP
