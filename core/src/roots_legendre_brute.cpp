// The Gauss–Legendre rule the classical way: Newton's method on P_n, with
// P_n evaluated by its three-term recurrence. O(n) work per evaluation and
// O(n^2) for the rule; it serves as an independent reference for the
// direct rule of roots_legendre.
//
// Every floating-point expression is evaluated exactly in the grouping
// written, one rounding per operation.
#include <cmath>
#include <cstdint>

#include "constants.hpp"
#include "quorix/quorix.hpp"

namespace quorix {
namespace {

// Newton stops once an update moves the iterate by no more than this.
constexpr double kTolerance = 1e-15;

struct LegendreValues {
  double pn;   // P_n(z)
  double pn1;  // P_{n-1}(z)
};

// (j + 1) P_{j+1} = (2j + 1) z P_j - j P_{j-1}, from P_{-1} = 0 and P_0 = 1,
// written for the step to P_j. The integer coefficients are exact doubles.
// j runs in 64 bits so that the last step of n = 2^31 - 1 does not overflow.
LegendreValues Legendre(std::int32_t n, double z) {
  double previous = 0.0;
  double current = 1.0;
  for (std::int64_t j = 1; j <= n; ++j) {
    const double a = static_cast<double>(2 * j - 1);
    const double b = static_cast<double>(j - 1);
    const double c = static_cast<double>(j);
    const double next = ((a * z) * current - b * previous) / c;
    previous = current;
    current = next;
  }
  return {current, previous};
}

}  // namespace

void roots_legendre_brute(std::int32_t n, double* x, double* w) {
  // The number of non-negative roots, ceil(n/2); zero or negative for
  // n <= 0. Formed in 64 bits, where n + 1 cannot overflow.
  const auto m = static_cast<std::int32_t>((std::int64_t{n} + 1) / 2);
  const double order = static_cast<double>(n);
  const double order_half = order + 0.5;

  // Root i is the (i + 1)-th largest zero z_i of P_n; it and its mirror -z_i
  // are stored at i and n - 1 - i, so iterations write disjoint elements
  // (the middle element of odd n belongs to its own iteration alone).
#pragma omp parallel for schedule(static)
  for (std::int32_t i = 0; i < m; ++i) {
    // The k-th largest zero of P_n lies close to cos(pi (k - 1/4)/(n + 1/2)).
    double z = std::cos(((static_cast<double>(i) + 0.75) * kPi) / order_half);
    double d;
    double delta;
    do {
      const LegendreValues p = Legendre(n, z);
      // (z^2 - 1) P_n'(z) = n (z P_n(z) - P_{n-1}(z)).
      d = ((z * p.pn - p.pn1) * order) / (z * z - 1.0);
      const double next = z - p.pn / d;
      // A NaN change fails the comparison and ends the iteration as well.
      delta = std::fabs(next - z);
      z = next;
    } while (delta > kTolerance);
    // w = 2 / ((1 - z^2) P_n'(z)^2), with the derivative of the last pass,
    // taken at the iterate before the final update.
    const double weight = 2.0 / (((1.0 - z * z) * d) * d);
    w[i] = weight;
    w[n - 1 - i] = weight;
    x[i] = -z;
    x[n - 1 - i] = z;
  }
}

}  // namespace quorix
