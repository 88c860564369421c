// The Gauss–Jacobi nodes from the three-term recurrence: per node for the
// small orders, and the restarts of the march (jacobi_march.hpp).
//
// Near x = 1 a node is y = 1 - x = 2 sin^2(theta/2) ~ j^2/(2 N^2), and its
// angle is only as good as y relatively. A recurrence in x, (x - a_j) p_j
// - ..., holds each diagonal term to an absolute 10^-16, which moves the
// eigenvalues of the Jacobi matrix, and so y, by as much: 10^-12 in the
// angle of the first node of order 100. So the recurrence runs in y, with
// x - a_j = (1 - a_j) - y, the coefficients in double-double
// (recurrence_coefficients.hpp). The nodes with x < 0 are those of
// (beta, alpha) seen from their own end, P_n^(a,b)(-x) = (-1)^n P_n^(b,a)(x)
// (DLMF 18.6.1), so each is computed from its nearer end (the caller picks
// the side).
//
// In y the recurrence is that of the matrix I - J, whose diagonal is
// 1 - a_j (formed as 1 - a_j in double-double: |a_j| <= 1, so to 10^-32)
// and whose off-diagonal is J's: with q_j = (-1)^j p_j it reads
// s_{j+1} q_{j+1} = (y - (1 - a_j)) q_j - s_j q_{j-1}, the form the
// recurrence engine (families/recurrence/recurrence_rule.hpp) reads. The
// engine isolates the node by the Sturm count, refines it by Newton's
// method and polishes it with one step in double-double, where the weight
// is the Christoffel number mass / sum_{j<n} q_j^2 (Szego, 3.4); the
// mass is the Jacobi family's own (MassOf, below).
#include "families/jacobi/jacobi_recurrence.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "families/recurrence/recurrence_coefficients.hpp"
#include "families/recurrence/recurrence_rule.hpp"
#include "quorix/family.hpp"
#include "special/double_double.hpp"
#include "special/double_double_functions.hpp"

namespace quorix::detail::jacobi {
namespace {

constexpr double kSmallestRecurrenceN = 22.0;
constexpr double kParameterRatio = 11.0;
constexpr DoubleDouble kLog2{0.6931471805599453, 2.3190468138462996e-17};

}  // namespace

std::uint64_t RecurrenceMaxOrder(double alpha, double beta) {
  const double big_n =
      std::max(kSmallestRecurrenceN, kParameterRatio * std::max(std::fabs(alpha), std::fabs(beta)));
  return static_cast<std::uint64_t>(std::ceil(big_n - (alpha + beta + 1.0) / 2.0));
}

// log(mass) = (a + b + 1) log 2 + log Gamma(a + 1) + log Gamma(b + 1)
// - log Gamma(a + b + 2) in double-double (special/double_double_functions.hpp), each
// argument exact: in double the terms of size a log a would leave an
// absolute error of some ulp of a log a (10^-12 at a = 1000) in every
// weight, and a rounded argument x its rounding times x psi(x). The mass is
// 2^e exp(r), |r| <= log(2)/2, so that a weight in the double range keeps
// its accuracy where the mass is beyond it.
Mass MassOf(double a, double b) {
  const DoubleDouble exponent = Add(TwoSum(a, b), 1.0);
  const DoubleDouble log =
      Sub(Add(Add(Mul(kLog2, exponent), LogGammaDD(TwoSum(a, 1.0))), LogGammaDD(TwoSum(b, 1.0))),
          LogGammaDD(Add(exponent, 1.0)));
  const double e = std::nearbyint(log.hi / kLog2.hi);
  const DoubleDouble r = Sub(log, Mul(kLog2, e));
  return {std::exp(r.hi) * (1.0 + r.lo), static_cast<int>(e), Nearest(log)};
}

RecurrenceSide RecurrenceSideOf(std::uint64_t n, double a, double b) {
  recurrence::Coefficients c = recurrence::CoefficientsOf(Family::kJacobi, {a, b}, n);
  for (std::uint64_t j = 0; j < n; ++j) {
    c.diagonal_dd[j] = Sub(DoubleDouble{1.0, 0.0}, c.diagonal_dd[j]);
    c.diagonal[j] = c.diagonal_dd[j].hi;
  }
  c.symmetric = false;
  const Mass mass = MassOf(a, b);
  c.mass = {mass.log, mass.scaled, mass.exponent};
  return c;
}

// theta = 2 asin(sqrt(y/2)) from a double-double y, with the low part's
// first-order term.
double AngleOf(DoubleDouble y) {
  const double half_hi = y.hi / 2.0;
  const double half_lo = y.lo / 2.0;
  const double r = std::sqrt(half_hi);
  const DoubleDouble square = TwoProd(r, r);
  const double r_low = ((half_hi - square.hi) - square.lo + half_lo) / (2.0 * r);
  return 2.0 * std::asin(r) + 2.0 * r_low / std::sqrt(1.0 - r * r);
}

// Node k from +1 is the k-th smallest eigenvalue of I - J, the engine's
// node n + 1 - k (its node 1 the largest).
RecurrenceZero RecurrenceZeroOf(const RecurrenceSide& side, std::uint64_t k) {
  const recurrence::RecurrenceNode node = recurrence::NodeOf(side, side.n + 1 - k);
  return {node.x, node.fraction, node.exponent};
}

// The logarithm of a weight within d ulp is within d 2^-53 of log w; the
// sum of logarithms serves where the weight leaves the double range, log 2
// in two parts (recurrence_coefficients.hpp) so that e log 2 is exact.
double WeightOf(double mantissa, int exponent, bool log_weight) {
  int binary = 0;
  const double fraction = std::frexp(mantissa, &binary);
  const int e = exponent + binary;
  const double w = std::ldexp(fraction, e);
  if (!log_weight) return w;
  if (w >= std::numeric_limits<double>::min() && std::isfinite(w)) return std::log(w);
  const double ed = static_cast<double>(e);
  return (ed * recurrence::kLn2High + std::log(fraction)) + ed * recurrence::kLn2Low;
}

EndValues RecurrenceNode(const RecurrenceSide& side, std::uint64_t k, bool log_weight) {
  const RecurrenceZero z = RecurrenceZeroOf(side, k);
  return {AngleOf(z.y), WeightOf(Nearest(z.fraction), z.exponent, log_weight)};
}

}  // namespace quorix::detail::jacobi
