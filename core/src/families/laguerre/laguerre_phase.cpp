// The plans of the Laguerre phase expansion (laguerre_phase_node.hpp has
// the mathematics and the evaluation of one zero): the parameters in
// doubles and double-double, the coefficients of the corrections with a^2
// put in, where the weights can be normal, and the table that starts each
// zero's Newton step.
#include "families/laguerre/laguerre_phase.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "families/laguerre/laguerre_phase_node.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"
#include "special/double_double_functions.hpp"

namespace quorix::detail::laguerre {
namespace {

// Rules of this many nodes or more start each zero from the plan's table of
// min(n, kMaxTableCells) cells (clustered like Chebyshev points): its cubic
// Hermite inverse interpolation errs by below 1e-10 in t, within reach of
// the one Newton step of Finish, for about one evaluation of the phase per
// node at most.
constexpr std::uint64_t kTableMinOrder = 200;
constexpr std::uint64_t kMaxTableCells = 2048;
std::size_t TableCells(std::uint64_t n) { return static_cast<std::size_t>(std::min(n, kMaxTableCells)); }

// The table: at t_i = t_first + (t_last - t_first)(1 - cos(pi i/G))/2, the
// bottom phase over pi and its derivative, t_first and t_last the angles of
// the zeros first and last (from the bottom).
void FillTable(PhasePlan& plan, std::uint64_t first, std::uint64_t last) {
  const double t_first = SolveAngle(plan, Side::kLow, PhaseMultiple(plan, first), kPhaseOrders);
  const double t_last = kPi - SolveAngle(plan, Side::kHigh, PhaseMultiple(plan, last), kPhaseOrders);
  const std::size_t cells = TableCells(plan.n);
  plan.table_t.resize(cells + 1);
  plan.table_m.resize(cells + 1);
  plan.table_dm.resize(cells + 1);
  for (std::size_t i = 0; i <= cells; ++i) {
    const double c = std::cos(kPi * static_cast<double>(i) / static_cast<double>(cells));
    const double t = t_first + (t_last - t_first) * (0.5 - 0.5 * c);
    const PhaseAt at = Evaluate(plan, Side::kLow, t, 0.0, 0.0, kPhaseOrders);
    plan.table_t[i] = t;
    plan.table_m[i] = at.residual / kPi;
    plan.table_dm[i] = at.slope / kPi;
  }
}
// Where x^alpha e^(-x) > e^(-760), an interval [from, to] (from = 0 for
// alpha <= 0): outside it every weight is below the doubles' range (the
// scaled weight pi/psi_x is far from e^(50)), inside it the weight can be
// a normal double, or above the range for large alpha. Bisections on
// f = alpha log x - x, which rises to x = alpha and falls beyond.
struct NormalWeightRange {
  double from;
  double to;
};

constexpr double kSmallestLogWeight = -760.0;

double ExponentOf(double alpha, double x) { return alpha * std::log(x) - x; }

NormalWeightRange NormalWeightsOf(double alpha) {
  const double peak = std::max(alpha, 1.0);
  double lo = peak;
  double hi = 2.0 * peak - kSmallestLogWeight;
  while (ExponentOf(alpha, hi) > kSmallestLogWeight) hi *= 2.0;
  for (int i = 0; i < 64; ++i) {
    const double mid = 0.5 * (lo + hi);
    (ExponentOf(alpha, mid) > kSmallestLogWeight ? lo : hi) = mid;
  }
  NormalWeightRange range{0.0, hi};
  if (alpha <= 0.0) return range;
  // Below the peak in log x, from 2^-1000 (a zero is never that small).
  double log_lo = -1000.0 * std::log(2.0);
  double log_hi = std::log(alpha);
  for (int i = 0; i < 64; ++i) {
    const double mid = 0.5 * (log_lo + log_hi);
    (alpha * mid - std::exp(mid) > kSmallestLogWeight ? log_hi : log_lo) = mid;
  }
  range.from = std::exp(log_lo);
  return range;
}

}  // namespace

PhasePlan MakePhasePlan(double alpha, std::uint64_t n, std::uint64_t first, std::uint64_t last) {
  PhasePlan plan{};
  plan.alpha = alpha;
  plan.n = n;
  plan.kappa = static_cast<double>(n) + 0.5 * (alpha + 1.0);
  plan.a = std::fabs(alpha) / plan.kappa;
  plan.r = std::sqrt((2.0 - plan.a) * (2.0 + plan.a));
  plan.y_low = plan.a * plan.a / (2.0 + plan.r);
  plan.y_high = 2.0 + plan.r;
  plan.low_shift = std::min(alpha, 0.0);
  plan.kappa_dd = Add(TwoSum(static_cast<double>(n), 0.5 * alpha), 0.5);
  plan.a_dd = Div(DoubleDouble{std::fabs(alpha), 0.0}, plan.kappa_dd);
  plan.r_dd = SqrtDD(Mul(Add(Negate(plan.a_dd), 2.0), Add(plan.a_dd, 2.0)));
  plan.y_high_dd = Add(plan.r_dd, 2.0);
  plan.y_low_dd = Div(Mul(plan.a_dd, plan.a_dd), plan.y_high_dd);
  const NormalWeightRange normal = NormalWeightsOf(alpha);
  plan.precise_from = normal.from;
  plan.precise_to = normal.to;
  const double a2 = plan.a * plan.a;
  const double base = a2 - 4.0;
  double denominator = base;  // (a^2 - 4)^(2k - 1)
  for (int k = 0; k < kPhaseOrders; ++k) {
    for (int i = 0; i < kPhaseDegrees; ++i)
      plan.phase[k][i] = Polynomial(kPhaseTerms[k][i], a2) / denominator;
    for (int i = 0; i < kDensityDegrees; ++i) plan.density[k][i] = Polynomial(kDensityTerms[k][i], a2);
    plan.phase_length[k] = LengthOf(plan.phase[k]);
    plan.density_length[k] = LengthOf(plan.density[k]);
    denominator *= base * base;
  }
  if (n >= kTableMinOrder && first < last) FillTable(plan, first, last);
  return plan;
}
ScaledNode PhaseNode(const PhasePlan& plan, std::uint64_t j, std::size_t& hint, bool tiny_logs) {
  return PhaseNodeOf(plan, j, hint, tiny_logs);
}

}  // namespace quorix::detail::laguerre
