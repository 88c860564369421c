// Library-internal: the zeros of L_n^(alpha) of a small rule to some
// 1e-10 relative, in doubles, one after another from the bottom, as starts
// for a last Newton step in double-double (laguerre_family.cpp), with
// internal linkage.
//
// Laguerre's method for a polynomial p of degree m with real zeros,
//   G = p'/p, H = G^2 - p''/p, step = m / (G + sign(G) sqrt((m-1)(m H - G^2))),
// converges from a point below every zero monotonically to the smallest,
// cubically near it (Wilkinson, The Algebraic Eigenvalue Problem, 7.41;
// Ralston and Rabinowitz 8.9). Zero k + 1 is the smallest zero of the
// deflated p / prod_{j<=k} (x - x_j), of degree m = n - k, whose G and H are
// those of p less sum 1/(x - x_j) and sum 1/(x - x_j)^2 (Maehly's implicit
// deflation); its start is just above x_k. p, p', p'' at x come from the
// three-term recurrence (m+1) L_(m+1) = (2m + 1 + alpha - x) L_m - (m + alpha) L_(m-1)
// (Szegő 5.1.10), x L_n' = n L_n - (n + alpha) L_(n-1) (5.1.14) and the
// equation x L'' = (x - alpha - 1) L' - n L.
//
// The index of every zero: n distinct zeros of L_n, ascending, are all its
// zeros in order; a sequence that does not converge, repeats a zero or
// overflows is refused (an empty result), and the caller marches instead.
#ifndef QUORIX_LAGUERRE_ZERO_STARTS_HPP
#define QUORIX_LAGUERRE_ZERO_STARTS_HPP

#include <cmath>
#include <cstdint>
#include <vector>

namespace quorix::detail::laguerre {
namespace {

constexpr int kMaxLaguerreSteps = 60;
// A step below this, relative, leaves the start some 1e-20 from the zero
// after the double-double Newton step (the method's error cubes; Newton's
// squares what is left).
constexpr double kStartTolerance = 1e-11;
// The start of zero k + 1 above x_k, as a share of the gap below x_k (for
// the second zero, of x_1 less the lower bound the first started from): far enough for the deflation
// 1/(x - x_k), with x_k some 1e-11 off, not to swamp the rest of G (its
// error is 1e-11 x_k / (x - x_k)^2), and below the next zero, the gaps of a
// rule changing slowly from one to the next.
constexpr double kAboveZero = 0.01;

struct LogDerivatives {
  double g;  // p'/p
  double h;  // -(p'/p)' = G^2 - p''/p
  bool finite;
  bool at_zero;  // p(x) == 0: x is the zero, to the rounding of p
};

LogDerivatives LogDerivativesAt(double alpha, std::uint64_t n, double x) {
  double previous = 1.0;
  double current = 1.0 + alpha - x;  // L_1
  for (std::uint64_t m = 1; m < n; ++m) {
    const double md = static_cast<double>(m);
    const double next = ((2.0 * md + 1.0 + alpha - x) * current - (md + alpha) * previous) / (md + 1.0);
    previous = current;
    current = next;
  }
  const double nd = static_cast<double>(n);
  const double p = current;
  const double dp = (nd * p - (nd + alpha) * previous) / x;
  const double ddp = ((x - alpha - 1.0) * dp - nd * p) / x;
  if (p == 0.0) return {0.0, 0.0, true, true};
  const double g = dp / p;
  return {g, g * g - ddp / p, std::isfinite(g) && std::isfinite(ddp / p), false};
}

// The smallest zero above x of L_n with the zeros found deflated; NaN if
// the steps do not settle.
double NextZero(double alpha, std::uint64_t n, const std::vector<double>& found, double x) {
  const double m = static_cast<double>(n - found.size());
  for (int step = 0; step < kMaxLaguerreSteps; ++step) {
    LogDerivatives d = LogDerivativesAt(alpha, n, x);
    if (d.at_zero) return x;
    if (!d.finite) return std::nan("");
    for (const double z : found) {
      const double r = 1.0 / (x - z);
      d.g -= r;
      d.h -= r * r;
    }
    const double root = std::sqrt(std::fmax((m - 1.0) * (m * d.h - d.g * d.g), 0.0));
    const double denominator = d.g + std::copysign(root, d.g);
    const double change = denominator == 0.0 ? 0.0 : -m / denominator;
    x += change;
    if (std::fabs(change) <= kStartTolerance * std::fabs(x)) return x;
  }
  return std::nan("");
}

// The n zeros ascending, from a point below the first; empty if refused.
std::vector<double> ZeroStarts(double alpha, std::uint64_t n, double below_first) {
  std::vector<double> zeros;
  zeros.reserve(n);
  double x = below_first;
  for (std::uint64_t k = 0; k < n; ++k) {
    const double z = NextZero(alpha, n, zeros, x);
    if (!(z > x)) return {};
    x = z + kAboveZero * (z - (k == 0 ? below_first : zeros.back()));
    zeros.push_back(z);
  }
  return zeros;
}

}  // namespace
}  // namespace quorix::detail::laguerre

#endif  // QUORIX_LAGUERRE_ZERO_STARTS_HPP
