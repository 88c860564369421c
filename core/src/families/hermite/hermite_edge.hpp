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
// summed to degree kTaylorDegree over kSubsteps substeps per gap between
// zeros, short enough that the series does not cancel. Each zero is found by
// Newton's method from its Airy-type start: near the turning point
// lam (2 theta - sin 2 theta)/4 = (2/3) |a_k|^(3/2), a_k the k-th zero of Ai
// (Olver, Asymptotics and Special Functions, ch. 11; DLMF 9.9; the zeros
// from tools/expansions/derive_hermite.py). The march starts at the bulk
// zero kEdgeZeros + 1 with phi_n' = C sqrt(psi_x) known to the ulp
// (hermite_bulk.hpp), C^2 = 2/pi, so that the weights of the edge,
// w e^(x^2) = 2 / phi_n'^2, come out of the march without a normalisation.
//
// The work is fixed, whatever n: kEdgeNewtonSteps + 1 marches of kSubsteps
// series for each of the kEdgeZeros zeros. It is sequential, one zero after
// the other, so the rule's loop gives the whole march to the thread that
// holds any of its zeros (hermite.cpp).
#ifndef QUORIX_HERMITE_EDGE_HPP
#define QUORIX_HERMITE_EDGE_HPP

#include <cmath>
#include <cstdint>

#include "families/hermite/hermite_bulk.hpp"
#include "families/hermite/hermite_order.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"

namespace quorix::detail::hermite {

constexpr int kTaylorDegree = 30;
constexpr int kSubsteps = 4;
constexpr int kEdgeNewtonSteps = 5;

// phi_n and phi_n' at a point of the march.
struct Solution {
  double y;
  double dy;
};

// phi_n and phi_n' at x0 + h from their values at x0, one Taylor series in
// the scaled coefficients c_j = y_j h^j. x0^2 - nu comes from x0^2 = hi + lo
// exactly: hi - nu is exact (Sterbenz) near the turning point, where a
// rounded x0^2 would move nu by an ulp at each substep.
inline Solution TaylorStep(double x0, Solution at, double h, double nu) {
  const DoubleDouble square = TwoProd(x0, x0);
  const double a = (square.hi - nu) + square.lo;
  const double h2 = h * h;
  double c[kTaylorDegree + 1];
  c[0] = at.y;
  c[1] = at.dy * h;
  c[2] = a * h2 * at.y / 2.0;
  for (int j = 1; j + 2 <= kTaylorDegree; ++j) {
    const double before = j >= 2 ? h * c[j - 2] : 0.0;
    c[j + 2] = h2 * (a * c[j] + h * (2.0 * x0 * c[j - 1] + before)) / static_cast<double>((j + 2) * (j + 1));
  }
  double value = 0.0;
  double slope = 0.0;
  for (int j = 0; j <= kTaylorDegree; ++j) {
    value += c[j];
    slope += static_cast<double>(j) * c[j];
  }
  return {value, slope / h};
}

// phi_n and phi_n' at x1 from x0, in kSubsteps Taylor steps.
inline Solution March(double x0, Solution at, double x1, double nu) {
  const double h = (x1 - x0) / kSubsteps;
  for (int i = 0; i < kSubsteps; ++i) at = TaylorStep(x0 + i * h, at, h, nu);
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

// The zeros k = 1 .. kEdgeZeros from the top (edge[k - 1]), marched down
// from the bulk zero kEdgeZeros + 1; the order has n > kMaxRecurrenceOrder.
// Each march starts from phi_n and phi_n' at the last zero as rounded to a
// double, where phi_n is not quite 0: restarting from 0 would move the
// phase by up to half an ulp per zero, which adds up over the march (5 ulps
// at the top zero of n = 650).
inline void EdgeZeros(const Order& order, Zero (&edge)[kEdgeZeros]) {
  const BulkZero start = BulkZeroFromTop(order, kEdgeZeros + 1);
  double x0 = start.x;
  Solution at0{0.0, std::sqrt(2.0 / kPi * order.root_hi * start.sqrt_q * (1.0 + start.density))};
  for (std::uint64_t k = kEdgeZeros; k >= 1; --k) {
    double x = AiryStart(order, k);
    for (int step = 0; step < kEdgeNewtonSteps; ++step) {
      const Solution at = March(x0, at0, x, order.nu);
      x -= at.y / at.dy;
    }
    const Solution at = March(x0, at0, x, order.nu);
    edge[k - 1] = {x, 0.0, 2.0 / (at.dy * at.dy)};
    x0 = x;
    at0 = at;
  }
}

}  // namespace quorix::detail::hermite

#endif  // QUORIX_HERMITE_EDGE_HPP
