// The Christoffel number at a zero from the recurrence of the orthonormal
// polynomials.
//
// The polynomials p_j orthonormal for x^alpha e^(-x) on [0, inf), leading
// coefficients positive, satisfy (Szegő 5.1.10)
//
//     sqrt((j+1)(j+1+alpha)) p_(j+1) = (x - (2j + alpha + 1)) p_j - sqrt(j(j+alpha)) p_(j-1),
//
// p_0 = 1/sqrt(Gamma(alpha + 1)), and the Christoffel number at a zero is
// w = 1 / sum_(j<n) p_j(x)^2 (Szegő 3.4.8): a sum of squares, which cancels
// nothing, unlike Newton's method on p_n near the smallest zeros. The values
// grow like e^(x/2), so they are carried with a power-of-two scale.
#include "families/laguerre/laguerre_recurrence.hpp"

#include <cmath>
#include <cstdint>

namespace quorix::detail::laguerre {
namespace {

constexpr double kRescaleAbove = 0x1p500;
constexpr double kLn2 = 0.6931471805599453;

}  // namespace

double RecurrenceLogWeight(double alpha, std::uint64_t n, double x) {
  double scale = -0.5 * std::lgamma(alpha + 1.0);  // p_j = P_j e^scale
  double previous = 0.0;
  double current = 1.0;
  double sum = 0.0;
  double beta = 0.0;  // sqrt(j (j + alpha))
  for (std::uint64_t j = 0; j + 1 < n; ++j) {
    sum += current * current;
    const double jd = static_cast<double>(j);
    const double next_beta = std::sqrt((jd + 1.0) * (jd + 1.0 + alpha));
    const double next = ((x - (2.0 * jd + alpha + 1.0)) * current - beta * previous) / next_beta;
    previous = current;
    current = next;
    beta = next_beta;
    if (std::fabs(current) > kRescaleAbove) {
      previous *= 0x1p-500;
      current *= 0x1p-500;
      sum *= 0x1p-1000;
      scale += 500.0 * kLn2;
    }
  }
  sum += current * current;
  return -(std::log(sum) + 2.0 * scale);
}

}  // namespace quorix::detail::laguerre
