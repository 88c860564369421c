// The floor kernel: see floor_kernel.hpp. Plain code on purpose; do not tune
// it, it is the yardstick. Its constants are the library's own, from the
// library's internal headers, so that the two cannot drift apart.
#include "floor_kernel.hpp"

#include "families/legendre/formula_coefficients.hpp"
#include "special/constants.hpp"
#include "special/horner.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace quorix_bench {
namespace {

using quorix::Horner;
using quorix::kPi;
using quorix::kTwoOverPiSquared;
using quorix::S;
using quorix::T1;
using quorix::T2;
using quorix::T3;
using quorix::W1;
using quorix::W2;
using quorix::W3;
using quorix::Z;

struct PlainNode {
  double theta;
  double weight;
};

// Node k of the first half (2k - 1 <= n) at v = 1/(n + 1/2).
inline PlainNode PlainFormula(double v, std::uint64_t k) {
  // McMahon's form: the k-th zero of J0 lies near pi (k - 1/4), so j is that value g plus a series
  // in 1/g^2 times 1/g. For k = 1, g is about 2.356 and the zero about 2.405.
  const double f = static_cast<double>(k) + -0.25;
  const double g = kPi * f;
  const double u = 1.0 / g;
  const double q = u * u;
  const double j = Horner(Z, q) * u + g;
  const double e = 1.0 / f;
  const double l = e * e;
  // The series for J1^2 at the zero, whose leading term is 2 / (pi^2 (k - 1/4)).
  const double c = (Horner(S, l) * (l * l) + kTwoOverPiSquared) * e;

  // First approximation of theta. With k in the first half it stays between 0 and about pi/2, so
  // the division by its sine below is harmless.
  const double alpha = v * j;
  const double d = alpha * alpha;
  const double s = std::sin(alpha);
  const double r = j / s;
  const double c1 = c * r;
  const double t = (v * v) * r;
  const double h = t * t;
  // Corrections in powers of h, with coefficients that are polynomials in alpha^2; without them
  // theta is alpha and the weight 2v / c1.
  const double theta = (((Horner(T3, d) * h + Horner(T2, d)) * h + Horner(T1, d)) * (alpha * t) + j) * v;
  const double weight = (v + v) / (((Horner(W3, d) * h + Horner(W2, d)) * h + Horner(W1, d)) * (c1 * h) + c1);
  return {theta, weight};
}

}  // namespace

void FloorKernel(std::uint64_t n, double* x, double* w) {
  const double v = 1.0 / (static_cast<double>(n) + 0.5);
#pragma omp parallel for schedule(static)
  for (std::uint64_t i = 0; i < n; ++i) {
    // Descending k makes x ascend. For n = 5, i = 0 gives k = 5, mirrored to 1, while i = 2 gives
    // the centre k = 3, evaluated directly.
    std::uint64_t k = n - i;
    const bool mirrored = 2 * k - 1 > n;
    if (mirrored) k = n + 1 - k;
    const PlainNode node = PlainFormula(v, k);
    x[i] = std::cos(mirrored ? kPi - node.theta : node.theta);
    w[i] = node.weight;
  }
}

void PairFloorKernel(std::uint64_t n, double* x, double* w) {
  const double v = 1.0 / (static_cast<double>(n) + 0.5);
  const std::uint64_t half = (n + 1) / 2;
#pragma omp parallel for schedule(static)
  // Different k write different elements, so the threads need no synchronisation.
  for (std::uint64_t k = 1; k <= half; ++k) {
    const PlainNode node = PlainFormula(v, k);
    x[n - k] = std::cos(node.theta);
    w[n - k] = node.weight;
    // Skips the centre of an odd rule, which is its own image: for n = 5, k = 3 both indices are
    // 2.
    if (2 * k - 1 < n) {
      x[k - 1] = std::cos(kPi - node.theta);
      w[k - 1] = node.weight;
    }
  }
}

FloorRule MakeFloorRule(std::uint64_t n) {
  FloorRule rule;
  rule.n = n;
  // Value-initialising here would write every page on the calling thread before the kernel's team
  // does.
  rule.x.reset(new double[n]);
  rule.w.reset(new double[n]);
  FloorKernel(n, rule.x.get(), rule.w.get());
  return rule;
}

FloorRule MakePairFloorRule(std::uint64_t n) {
  FloorRule rule;
  rule.n = n;
  rule.x.reset(new double[n]);
  rule.w.reset(new double[n]);
  PairFloorKernel(n, rule.x.get(), rule.w.get());
  return rule;
}

}  // namespace quorix_bench
