// Library-internal: the zeros of the Laguerre polynomials L_n^(alpha) away
// from the ends of the spectrum, from the Liouville–Green phase of the
// Laguerre functions (laguerre_phase.cpp has the mathematics).
#ifndef QUORIX_LAGUERRE_PHASE_HPP
#define QUORIX_LAGUERRE_PHASE_HPP

#include <cstddef>
#include <cstdint>
#include <vector>

#include "special/double_double.hpp"

namespace quorix::detail::laguerre {

#include "families/laguerre/laguerre_phase_table.inc"

// What the phase expansion of one rule depends on: alpha, n and the
// coefficients of its terms as polynomials in y = x / kappa (lowest power
// first), with the parameter a = |alpha| / kappa already put in.
struct PhasePlan {
  double alpha;
  std::uint64_t n;
  double kappa;   // n + (alpha + 1)/2
  double a;       // |alpha| / kappa
  double r;       // sqrt(4 - a^2): the turning points are y = 2 -+ r
  double y_low;   // 2 - r, as a^2 / (2 + r)
  double y_high;  // 2 + r
  // The zero j from the bottom is where the phase from y_low is
  // (j - 1/4 + low_shift) pi: low_shift = min(alpha, 0) (Bessel's
  // J_alpha(2 sqrt(kappa x)) has its zeros at (j + alpha/2 - 1/4) pi, the
  // phase from y_low starts at |alpha| pi/2 there).
  double low_shift;
  // kappa, a, r and the turning points in double-double, for the last
  // step of the zeros whose weights can be normal doubles: x in
  // [precise_from, precise_to], where alpha log x - x > -760.
  DoubleDouble kappa_dd;
  DoubleDouble a_dd;
  DoubleDouble r_dd;
  DoubleDouble y_low_dd;
  DoubleDouble y_high_dd;
  double precise_from;
  double precise_to;
  double phase[kPhaseOrders][kPhaseDegrees];
  double density[kPhaseOrders][kDensityDegrees];
  // The coefficients up to the last nonzero one of each row (the table's
  // rows are padded with zeros to the longest, order kPhaseOrders).
  int phase_length[kPhaseOrders];
  int density_length[kPhaseOrders];
  // For large n, the start of every zero's Newton step: the phase from the
  // bottom (in multiples of pi) and its derivative at angles that cluster
  // towards both ends of the zeros served, for inverse interpolation.
  std::vector<double> table_t;
  std::vector<double> table_m;
  std::vector<double> table_dm;
};

// The plan of the n-point rule whose zeros first..last (from the bottom) the
// expansion serves.
PhasePlan MakePhasePlan(double alpha, std::uint64_t n, std::uint64_t first, std::uint64_t last);

// A zero x + x_lo of L_n^(alpha) with the logarithm of its Christoffel
// number in scaled form, log(w x^(-alpha) e^x) = log(pi / psi'(x)): in two
// parts where the weight can be a normal double (precise), else with
// x_lo = 0 and the logarithm a double (the weight is below e^(-745)).
struct ScaledNode {
  double x;
  double x_lo;
  DoubleDouble log_scaled_weight;
  bool precise;
};

// The zero with index j from the bottom, first <= j <= last: from the
// bottom turning point for j <= n/2, from the top one otherwise. hint is the
// table cell of the previous zero a caller computed (kNoHint for none); it
// saves a search and changes no bit of the result. Where the weight is
// below the doubles' range the logarithm is -inf unless tiny_logs (a plain
// weight there is 0 whatever it is).
inline constexpr std::size_t kNoHint = ~std::size_t{0};
ScaledNode PhaseNode(const PhasePlan& plan, std::uint64_t j, std::size_t& hint, bool tiny_logs);

}  // namespace quorix::detail::laguerre

#endif  // QUORIX_LAGUERRE_PHASE_HPP
