// Library-internal: the zeros of the Laguerre polynomials L_n^(alpha) away
// from the ends of the spectrum, from the Liouville–Green phase of the
// Laguerre functions (laguerre_phase.cpp has the mathematics).
#ifndef QUORIX_LAGUERRE_PHASE_HPP
#define QUORIX_LAGUERRE_PHASE_HPP

#include <cstdint>

namespace quorix::detail::laguerre {

#include "families/laguerre/laguerre_phase_table.inc"

// What the phase expansion of one rule depends on: alpha, n and the
// coefficients of its terms as polynomials in y = x / kappa (lowest power
// first), with the parameter a = |alpha| / kappa already put in.
struct PhasePlan {
  double alpha;
  std::uint64_t n;
  double kappa;  // n + (alpha + 1)/2
  double a;      // |alpha| / kappa
  double r;      // sqrt(4 - a^2): the turning points are y = 2 -+ r
  double y_low;  // 2 - r, as a^2 / (2 + r)
  double y_high; // 2 + r
  // The zero j from the bottom is where the phase from y_low is
  // (j - 1/4 + low_shift) pi: low_shift = min(alpha, 0) (Bessel's
  // J_alpha(2 sqrt(kappa x)) has its zeros at (j + alpha/2 - 1/4) pi, the
  // phase from y_low starts at |alpha| pi/2 there).
  double low_shift;
  double phase[kPhaseOrders][kPhaseDegrees];
  double density[kPhaseOrders][kDensityDegrees];
};

PhasePlan MakePhasePlan(double alpha, std::uint64_t n);

// A zero of L_n^(alpha) with its Christoffel number in scaled log form:
// log(w x^(-alpha) e^x) = log(pi / psi'(x)).
struct ScaledNode {
  double x;
  double log_scaled_weight;
};

// The zero with index j from the bottom (1 <= j <= n), for indices where the
// expansion holds (laguerre_family.cpp says where): from the bottom turning
// point for j <= n/2, from the top one otherwise.
ScaledNode PhaseNode(const PhasePlan& plan, std::uint64_t j);

// The same to the first order of the expansion alone, a start for Newton's
// method on the recurrence where the full expansion does not hold.
double PhaseStart(const PhasePlan& plan, std::uint64_t j);

}  // namespace quorix::detail::laguerre

#endif  // QUORIX_LAGUERRE_PHASE_HPP
