// The Gauss–Lobatto rule the classical way, as an independent reference for
// roots_lobatto: Newton's method on P'_{n-1}, with P_{n-1} evaluated by its
// three-term recurrence, O(n) per step and O(n^2) for the rule.
//
// With m = n - 1, the Legendre equation gives the derivatives from P_m and
// P_{m-1}:  (x^2 - 1) P_m' = m (x P_m - P_{m-1}),
//           (1 - x^2) P_m'' = 2 x P_m' - m (m + 1) P_m.
// Every expression is evaluated in the grouping written.
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "families/legendre/legendre_recurrence.hpp"
#include "families/lobatto_radau/lobatto_radau_fill.hpp"
#include "parallel/parallel_for.hpp"
#include "parallel/team_size.hpp"
#include "quorix/quorix.hpp"
#include "rules/argument_checks.hpp"
#include "special/constants.hpp"

namespace quorix {
namespace {

// Newton stops once an update moves the iterate by no more than this, or
// after kMaxSteps steps.
constexpr double kTolerance = 1e-15;
constexpr int kMaxSteps = 100;

}  // namespace

void roots_lobatto_brute(std::int32_t n, double* x, double* w) {
  // n is signed: a negative order is named as given.
  if (n < static_cast<std::int32_t>(detail::kLobattoMinOrder)) {
    throw std::domain_error("roots_lobatto_brute(n = " + std::to_string(n) +
                            "): the order n must be at least " + std::to_string(detail::kLobattoMinOrder));
  }
  detail::CheckRuleBuffers("roots_lobatto_brute", static_cast<std::uint64_t>(n), detail::kLobattoMinOrder, x,
                           w);
  const std::int64_t m = std::int64_t{n} - 1;
  const double order = static_cast<double>(n);
  const double end_weight = 2.0 / (order * (order - 1.0));
  x[0] = -1.0;
  x[n - 1] = 1.0;
  w[0] = end_weight;
  w[n - 1] = end_weight;

  // Interior node k = i + 2 with theta <= pi/2 and its mirror image are
  // stored at i + 1 and n - 2 - i (the same element for the middle node of
  // odd n, which belongs to its own iteration alone).
  const std::int64_t roots = (std::int64_t{n} - 1) / 2;
  const double half_spacing = order - 0.5;
  // The loop's work in roots times n, as team_size.hpp counts it.
  const auto work = static_cast<std::uint64_t>(roots) * static_cast<std::uint64_t>(n);
  detail::ParallelFor(
      static_cast<std::uint64_t>(roots), detail::TeamSize(work, detail::kNewtonRootStepsPerThread),
      [&](std::uint64_t begin, std::uint64_t end) {
        for (auto i = static_cast<std::int64_t>(begin); i < static_cast<std::int64_t>(end); ++i) {
          // Zero i + 1 of P_{n-2}^(1,1) lies near j_{1,i+1}/(n - 1/2), with
          // j_{1,i+1} ~ (i + 5/4) pi.
          double z = std::cos(((static_cast<double>(i) + 1.25) * kPi) / half_spacing);
          double pm = 0.0;
          for (int step = 0; step < kMaxSteps; ++step) {
            const detail::LegendreValues p = detail::Legendre(m, z);
            const double d1 = ((z * p.pm - p.pm1) * static_cast<double>(m)) / (z * z - 1.0);
            const double d2 = ((2.0 * z) * d1 - static_cast<double>(m * (m + 1)) * p.pm) / (1.0 - z * z);
            const double next = z - d1 / d2;
            const double delta = std::fabs(next - z);
            pm = p.pm;
            z = next;
            if (!(delta > kTolerance)) break;
          }
          // P_{n-1} is stationary at the node, so its value at the iterate before
          // the last update is as good as at the last.
          const double weight = 2.0 / ((order * (order - 1.0)) * (pm * pm));
          w[i + 1] = weight;
          w[n - 2 - i] = weight;
          x[i + 1] = -z;
          x[n - 2 - i] = z;
        }
      });
}

}  // namespace quorix
