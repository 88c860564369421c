// One zero of L_n^(alpha) by Newton's method on the recurrence of the
// orthonormal polynomials, bracketed by Sturm's count.
//
// The polynomials p_j orthonormal for x^alpha e^(-x) on [0, inf), leading
// coefficients positive, satisfy (Szegő 5.1.10)
//
//     sqrt((j+1)(j+1+alpha)) p_(j+1) = (x - (2j + alpha + 1)) p_j - sqrt(j(j+alpha)) p_(j-1),
//
// p_0 = 1/sqrt(Gamma(alpha + 1)); the Christoffel number at a zero is
// w = 1 / sum_(j<n) p_j(x)^2, and the number of sign changes of
// p_0(x), ..., p_n(x) is the number of zeros of p_n above x (Sturm's
// sequence of a three-term recurrence with positive off-diagonal). The values
// grow like e^(x/2), so they are carried with a power-of-two scale.
#include "families/laguerre/laguerre_recurrence.hpp"

#include <cmath>
#include <cstdint>

namespace quorix::detail::laguerre {
namespace {

constexpr int kMaxSteps = 200;  // bisection from the widest bracket takes about 60
constexpr double kRescaleAbove = 0x1p500;
constexpr double kLn2 = 0.6931471805599453;

struct RecurrenceAt {
  double value;       // p_n e^(-scale)
  double derivative;  // p_n' e^(-scale)
  double log_sum;     // log sum_(j<n) p_j^2
  std::uint64_t zeros_below;
};

RecurrenceAt Evaluate(double alpha, std::uint64_t n, double x) {
  double scale = -0.5 * std::lgamma(alpha + 1.0);  // p_j = P_j e^scale
  double previous = 0.0;
  double current = 1.0;
  double previous_d = 0.0;
  double current_d = 0.0;
  double sum = 0.0;
  std::uint64_t changes = 0;
  bool positive = true;
  double beta = 0.0;  // sqrt(j (j + alpha))
  for (std::uint64_t j = 0; j < n; ++j) {
    sum += current * current;
    const double jd = static_cast<double>(j);
    const double next_beta = std::sqrt((jd + 1.0) * (jd + 1.0 + alpha));
    const double centre = x - (2.0 * jd + alpha + 1.0);
    const double next = (centre * current - beta * previous) / next_beta;
    const double next_d = (centre * current_d + current - beta * previous_d) / next_beta;
    previous = current;
    current = next;
    previous_d = current_d;
    current_d = next_d;
    beta = next_beta;
    if (current != 0.0 && (current > 0.0) != positive) {
      ++changes;
      positive = current > 0.0;
    }
    if (std::fabs(current) > kRescaleAbove || std::fabs(current_d) > kRescaleAbove) {
      previous *= 0x1p-500;
      current *= 0x1p-500;
      previous_d *= 0x1p-500;
      current_d *= 0x1p-500;
      sum *= 0x1p-1000;
      scale += 500.0 * kLn2;
    }
  }
  return {current, current_d, std::log(sum) + 2.0 * scale, n - changes};
}

}  // namespace

RecurrenceNode RecurrenceZero(double alpha, std::uint64_t n, std::uint64_t j, double start) {
  // Gershgorin's bound on the Jacobi matrix: every zero lies below.
  const double nd = static_cast<double>(n);
  double lo = 0.0;
  double hi = 4.0 * nd + 2.0 * std::fabs(alpha) + 2.0;
  double x = start > lo && start < hi ? start : 0.5 * (lo + hi);
  for (int step = 0; step < kMaxSteps; ++step) {
    const RecurrenceAt at = Evaluate(alpha, n, x);
    if (at.zeros_below >= j) {
      hi = x;
    } else {
      lo = x;
    }
    // Newton where x is next to the zero by the count, bisection elsewhere.
    const bool adjacent = at.zeros_below + 1 == j || at.zeros_below == j;
    double next = x - at.value / at.derivative;
    if (!adjacent || !(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::fabs(next - x) <= 0x1p-52 * x) {
      // Converged: x is the zero j if the count steps from j - 1 to j here.
      const double above = x * (1.0 + 0x1p-40);
      const double below = x * (1.0 - 0x1p-40);
      if (Evaluate(alpha, n, above).zeros_below < j) {
        lo = above;
      } else if (Evaluate(alpha, n, below).zeros_below >= j) {
        hi = below;
      } else {
        x = next;
        return {x, -Evaluate(alpha, n, x).log_sum};
      }
      next = 0.5 * (lo + hi);
    }
    x = next;
  }
  return {x, -Evaluate(alpha, n, x).log_sum};
}

}  // namespace quorix::detail::laguerre
