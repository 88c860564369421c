// The Gauss–Legendre rule the classical way: Newton's method on P_n, with
// P_n evaluated by its three-term recurrence. O(n) work per evaluation and
// O(n^2) for the rule; it serves as an independent reference for the
// direct rule of roots_legendre.
//
// Every floating-point expression is evaluated exactly in the grouping
// written, one rounding per operation.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "families/legendre/legendre_recurrence.hpp"
#include "parallel/parallel_for.hpp"
#include "parallel/team_size.hpp"
#include "quorix/quorix.hpp"
#include "special/constants.hpp"

namespace quorix {
namespace {

// Newton stops once an update moves the iterate by no more than this.
constexpr double kTolerance = 1e-15;

// Roots first .. last - 1 of the n-point rule, in one loop shared by
// `team` threads. Root i is the (i + 1)-th largest zero z_i of P_n; it and
// its mirror -z_i are stored at i and n - 1 - i, so iterations write
// disjoint elements (the middle element of odd n belongs to its own
// iteration alone). Every root stands alone: any split of 0 .. m - 1 into
// such calls gives the same bits.
void NewtonRoots(std::int32_t n, std::int32_t first, std::int32_t last, int team, double* x, double* w) {
  const double order = static_cast<double>(n);
  const double order_half = order + 0.5;
  const auto roots = static_cast<std::uint64_t>(last - first);
  detail::ParallelFor(roots, team, [&](std::uint64_t begin, std::uint64_t end) {
    const std::int32_t stop = first + static_cast<std::int32_t>(end);
    for (std::int32_t i = first + static_cast<std::int32_t>(begin); i < stop; ++i) {
      // The k-th largest zero of P_n lies close to cos(pi (k - 1/4)/(n + 1/2)).
      double z = std::cos(((static_cast<double>(i) + 0.75) * kPi) / order_half);
      double d;
      double delta;
      do {
        const detail::LegendreValues p = detail::Legendre(n, z);
        // (z^2 - 1) P_n'(z) = n (z P_n(z) - P_{n-1}(z)).
        d = ((z * p.pm - p.pm1) * order) / (z * z - 1.0);
        const double next = z - p.pm / d;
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
  });
}

// The number of non-negative roots, ceil(n/2); zero or negative for n <= 0.
// Formed in 64 bits, where n + 1 cannot overflow.
std::int32_t RootCount(std::int32_t n) { return static_cast<std::int32_t>((std::int64_t{n} + 1) / 2); }

// A root costs about n steps of the recurrence per Newton iteration, so the
// loop's work is counted in roots times n (see team_size.hpp).
int NewtonTeam(std::int32_t n, std::int32_t m) {
  const auto work = static_cast<std::uint64_t>(m) * static_cast<std::uint64_t>(n);
  return detail::TeamSize(work, detail::kNewtonRootStepsPerThread);
}

// The interruptible rule checks between blocks that give each thread of
// the team about this much work, in nanoseconds of one thread: a tenth of
// a second, so that a request to stop is seen within that time for any
// order whose single root takes less (n up to some 10^7).
constexpr std::uint64_t kBlockNs = 100'000'000;

std::int32_t RootsPerBlock(std::int32_t n, std::int32_t m, int team) {
  const std::uint64_t per_thread = kBlockNs / detail::kNewtonRootStepNs / static_cast<std::uint64_t>(n);
  const std::uint64_t roots = (per_thread > 0 ? per_thread : 1) * static_cast<std::uint64_t>(team);
  return roots < static_cast<std::uint64_t>(m) ? static_cast<std::int32_t>(roots) : m;
}

}  // namespace

void roots_legendre_brute(std::int32_t n, double* x, double* w) {
  const std::int32_t m = RootCount(n);
  if (m <= 0) return;
  NewtonRoots(n, 0, m, NewtonTeam(n, m), x, w);
}

bool roots_legendre_brute(std::int32_t n, double* x, double* w, const std::function<bool()>& keep_going) {
  const std::int32_t m = RootCount(n);
  if (m <= 0) return true;
  const int team = NewtonTeam(n, m);
  const std::int32_t block = RootsPerBlock(n, m, team);
  // first + block <= 2m - 1 <= 2^31 - 1: no overflow.
  for (std::int32_t first = 0; first < m; first += block) {
    if (keep_going && !keep_going()) return false;
    NewtonRoots(n, first, first + std::min(block, m - first), team, x, w);
  }
  return true;
}

}  // namespace quorix
