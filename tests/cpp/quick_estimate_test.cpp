// The quick first estimate of the correctly rounded rules' angle forms
// (correctly_rounded_quick_estimate.hpp) against the high-precision
// reference: theta, pi - theta and w each within the bound it carries, for
// every kind of pair (Bessel data from the table and from the series, alpha
// below pi/4 and beyond it, by the complement) and each choice of higher
// terms that the orders make. A bound too small would go unseen by the
// correctly rounded tests wherever no exact value fell into the gap; here it
// shows as an error above its bound. Each order prints its largest error as
// a fraction of the bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "families/legendre_correctly_rounded/correctly_rounded_quick_estimate.hpp"
#include "reference.hpp"

namespace {

using quorix::DoubleDouble;
using quorix::detail::PairEstimate;
using quorix::detail::PairForm;
using quorix::reference::RoundedReal;

// The quick estimate of pair p of order n, in the angle form, with the
// higher terms the order keeps.
PairEstimate QuickEstimateOf(std::uint64_t n, std::uint64_t p) {
  const quorix::detail::CorrectlyRoundedScale scale = quorix::CorrectlyRoundedScaleOf(n);
  const DoubleDouble f = quorix::TwoSum(static_cast<double>(p), -0.25);
  const bool tabulated = p <= quorix::correctly_rounded_tables::kBesselTableSize;
  const quorix::QuickBesselOf<double> bessel =
      tabulated ? quorix::QuickTabulatedBessel<double>(f, static_cast<std::int64_t>(p - 1))
                : quorix::QuickSeriesBessel<double>(f.hi);
  const bool complement = 4 * p > n + 1;
  const double m = static_cast<double>(n + 1 - 2 * p);
  return quorix::QuickAngleEstimateOf<double, PairForm::kAngle>(scale, quorix::QuickTermsOf(scale), f, bessel,
                                                                tabulated, complement, m);
}

// |estimate - exact| / bound, the exact value nearest + remainder ulps.
double FractionOfBound(DoubleDouble estimate, double bound, const RoundedReal& exact) {
  const double ulp = quorix::reference::Ulp(exact.nearest);
  const double error_ulps = (estimate.hi - exact.nearest) / ulp + (estimate.lo / ulp - exact.remainder_ulps);
  return std::fabs(error_ulps) / (bound / ulp);
}

// The pairs of order n to check: both ends, around the last tabulated
// Bessel zero, around alpha = pi/4 (where the complement takes over), next
// to the centre, and a fixed random sample.
std::vector<std::uint64_t> PairsOf(std::uint64_t n) {
  const std::uint64_t last = n / 2;  // the centre of an odd order is not a pair of the loop
  std::vector<std::uint64_t> pairs;
  const auto around = [&](std::uint64_t at, std::uint64_t reach) {
    for (std::uint64_t p = at > reach ? at - reach : 1; p <= at + reach && p <= last; ++p) pairs.push_back(p);
  };
  around(1, 12);
  around(quorix::correctly_rounded_tables::kBesselTableSize, 3);
  around((n + 1) / 4, 3);
  around(last, 6);
  std::mt19937_64 random(n);
  for (int i = 0; i < 100; ++i) pairs.push_back(1 + random() % last);
  return pairs;
}

class QuickEstimate : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(QuickEstimate, EveryValueWithinItsBound) {
  const std::uint64_t n = GetParam();
  double worst_theta = 0.0;
  double worst_mirrored = 0.0;
  double worst_weight = 0.0;
  for (const std::uint64_t p : PairsOf(n)) {
    const PairEstimate e = QuickEstimateOf(n, p);
    const quorix::reference::ReferencePair exact = quorix::reference::ExactPair(n, p);
    const double theta = FractionOfBound(e.theta, e.theta_bound, exact.node.theta);
    const double mirrored = FractionOfBound(e.mirrored_theta, e.mirrored_theta_bound, exact.mirror.theta);
    const double weight = FractionOfBound(e.weight, e.weight_bound, exact.node.weight);
    EXPECT_LE(theta, 1.0) << "theta of pair " << p;
    EXPECT_LE(mirrored, 1.0) << "pi - theta of pair " << p;
    EXPECT_LE(weight, 1.0) << "w of pair " << p;
    worst_theta = std::max(worst_theta, theta);
    worst_mirrored = std::max(worst_mirrored, mirrored);
    worst_weight = std::max(worst_weight, weight);
  }
  std::printf(
      "quick estimate order %llu: largest error as a fraction of its bound: theta %.3g, pi - theta %.3g, "
      "w %.3g\n",
      static_cast<unsigned long long>(n), worst_theta, worst_mirrored, worst_weight);
}

std::string OrderName(const ::testing::TestParamInfo<std::uint64_t>& info) {
  return "n" + std::to_string(info.param);
}

// The first order above the tables, orders on both sides of the choices of
// higher terms (about 3000 and 2e5), and orders up to the largest.
INSTANTIATE_TEST_SUITE_P(Orders, QuickEstimate,
                         ::testing::Values(101, 137, 1000, 2500, 4001, 100001, 300001, 1000000, 16777217,
                                           10000000000000, 9007199254740991),
                         OrderName);

}  // namespace
