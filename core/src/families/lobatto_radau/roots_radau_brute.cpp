// The Gauss–Radau rule (fixed node -1) the classical way, as an independent
// reference for roots_radau: Newton's method on g = P_{n-1} + P_n, both by
// the three-term recurrence, O(n) per step and O(n^2) for the rule.
//
// From (1 - x^2) P_{n-1}' = n (x P_{n-1} - P_n) and
// (1 - x^2) P_n' = n (P_{n-1} - x P_n), g' = n (P_{n-1} - P_n)/(1 - x).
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

constexpr double kTolerance = 1e-15;
constexpr int kMaxSteps = 100;

}  // namespace

void roots_radau_brute(std::int32_t n, double* x, double* w) {
  // n is signed: a negative order is named as given.
  if (n < static_cast<std::int32_t>(detail::kRadauMinOrder)) {
    throw std::domain_error("roots_radau_brute(n = " + std::to_string(n) +
                            "): the order n must be at least " + std::to_string(detail::kRadauMinOrder));
  }
  detail::CheckRuleBuffers("roots_radau_brute", static_cast<std::uint64_t>(n), detail::kRadauMinOrder, x, w);
  const double order = static_cast<double>(n);
  x[0] = -1.0;
  w[0] = 2.0 / (order * order);

  // Free node k = 1 .. n - 1 is stored at element n - k.
  // The loop's work in roots times n, as team_size.hpp counts it.
  const auto work = static_cast<std::uint64_t>(n - 1) * static_cast<std::uint64_t>(n);
  detail::ParallelFor(
      static_cast<std::uint64_t>(n - 1), detail::TeamSize(work, detail::kNewtonRootStepsPerThread),
      [&](std::uint64_t begin, std::uint64_t end) {
        for (auto k = static_cast<std::int32_t>(begin) + 1; k < static_cast<std::int32_t>(end) + 1; ++k) {
          // Zero k of P_{n-1}^(0,1) from +1 lies near j_{0,k}/n ~ (k - 1/4) pi/n;
          // zero n - k from -1 near j_{1,n-k}/n ~ (n - k + 1/4) pi/n.
          double z = 2 * k <= n ? std::cos(((static_cast<double>(k) - 0.25) * kPi) / order)
                                : -std::cos(((static_cast<double>(n - k) + 0.25) * kPi) / order);
          for (int step = 0; step < kMaxSteps; ++step) {
            const detail::LegendreValues p = detail::Legendre(n, z);
            const double g = p.pm + p.pm1;
            const double slope = (order * (p.pm1 - p.pm)) / (1.0 - z);
            const double next = z - g / slope;
            const double delta = std::fabs(next - z);
            z = next;
            if (!(delta > kTolerance)) break;
          }
          // The weight (1 - x)/(n^2 P_{n-1}(x)^2) at the final iterate, with
          // P_{n-1} written as (P_{n-1} - P_n)/2, equal at the node (P_n =
          // -P_{n-1} there). Near +1 the node lies close to a zero of P_{n-1},
          // whose value at the rounded node is off by many parts in 10^9 at order
          // 640; the half difference is nearly stationary there, and off by parts
          // in 10^12.
          const detail::LegendreValues p = detail::Legendre(n, z);
          const double half_difference = (p.pm1 - p.pm) * 0.5;
          w[n - k] = (1.0 - z) / ((order * order) * (half_difference * half_difference));
          x[n - k] = z;
        }
      });
}

}  // namespace quorix
