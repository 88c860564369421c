// The Newton reference rule, what is its own: the sign of its middle node,
// what it writes, and agreement with the direct rule. Worked values, the
// thread count and the monomials are tested alike for both methods
// (rule_methods_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "bits.hpp"
#include "quorix/quorix.hpp"
#include "rule_methods.hpp"

namespace {

using quorix::roots_legendre_brute;
using quorix::testing::Bits;
using quorix::testing::Rule;

Rule Brute(std::int32_t n) { return quorix::testing::NewtonRule::Make(static_cast<std::uint64_t>(n)); }

struct MiddleNode {
  std::int32_t n;
  double x;
};

void PrintTo(const MiddleNode& c, std::ostream* out) { *out << "n = " << c.n; }

class MiddleNodes : public ::testing::TestWithParam<MiddleNode> {};

TEST_P(MiddleNodes, IsTheFinalIterateWithItsSign) {
  const MiddleNode& expected = GetParam();
  const Rule rule = Brute(expected.n);
  const double middle = rule.x[static_cast<std::size_t>(expected.n / 2)];
  EXPECT_EQ(Bits(middle), Bits(expected.x)) << "middle node " << middle;
  EXPECT_EQ(std::signbit(middle), std::signbit(expected.x));
}

INSTANTIATE_TEST_SUITE_P(OddOrders, MiddleNodes,
                         ::testing::Values(MiddleNode{1, 0.0}, MiddleNode{3, 0.0}, MiddleNode{5, 0.0},
                                           MiddleNode{13, 1.232595164407831e-32},
                                           MiddleNode{51, -1.232595164407831e-32}),
                         [](const ::testing::TestParamInfo<MiddleNode>& info) {
                           return "n" + std::to_string(info.param.n);
                         });

// ---------------------------------------------------------------------------
// What is written.

TEST(RootsLegendreBrute, WritesNothingForNonPositiveOrders) {
  for (std::int32_t n : {0, -1, -2, -7, std::numeric_limits<std::int32_t>::min()}) {
    roots_legendre_brute(n, nullptr, nullptr);
    std::vector<double> x(8, 42.0);
    std::vector<double> w(8, 42.0);
    roots_legendre_brute(n, x.data(), w.data());
    EXPECT_EQ(x, std::vector<double>(8, 42.0)) << "n = " << n;
    EXPECT_EQ(w, std::vector<double>(8, 42.0)) << "n = " << n;
  }
}

// Every element 0..n-1 is written and nothing beyond: nodes strictly
// ascending and exactly antisymmetric, weights positive and exactly
// symmetric.
TEST(RootsLegendreBrute, FillsExactlyTheRuleMirrored) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (std::int32_t n = 1; n <= 200; ++n) {
    const auto size = static_cast<std::size_t>(n);
    std::vector<double> x(size + 1, nan);
    std::vector<double> w(size + 1, nan);
    roots_legendre_brute(n, x.data(), w.data());
    EXPECT_TRUE(std::isnan(x[size]) && std::isnan(w[size])) << "written past the end, n = " << n;
    for (std::size_t i = 0; i < size; ++i) {
      const std::size_t mirror = size - 1 - i;
      ASSERT_GT(w[i], 0.0) << "n = " << n << ", i = " << i;
      if (i + 1 < size) {
        ASSERT_LT(x[i], x[i + 1]) << "n = " << n << ", i = " << i;
      }
      if (mirror != i) {
        ASSERT_EQ(Bits(x[mirror]), Bits(-x[i])) << "n = " << n << ", i = " << i;
      }
      ASSERT_EQ(Bits(w[mirror]), Bits(w[i])) << "n = " << n << ", i = " << i;
    }
  }
}

// ---------------------------------------------------------------------------
// Against the direct rule: two independent computations of the same rule.
// The nodes agree to a few ulps of 1 (largest difference seen up to
// n = 10^4: 5.6e-16). The Newton weights take P_n' at the iterate before the
// last update, a step d <= 1e-15; near the ends of [-1, 1], where
// P_n''/P_n' grows like n^2, that costs a relative error of order n^2 d
// (largest seen over orders 1 to 5000 sampled: 6.6e-16 n^2, about 1e-9 at
// n = 4000).

TEST(RootsLegendreBrute, AgreesWithTheDirectRule) {
  constexpr double kNodeTolerance = 1e-15;
  for (std::int32_t n : {1, 2, 3, 10, 99, 100, 101, 500, 1000, 2001, 4000}) {
    const Rule newton = Brute(n);
    const quorix::RulePair direct = quorix::roots_legendre(static_cast<std::uint64_t>(n));
    double node = 0.0;
    double weight = 0.0;
    for (std::size_t i = 0; i < newton.x.size(); ++i) {
      node = std::max(node, std::fabs(newton.x[i] - direct.first[i]));
      weight = std::max(weight, std::fabs(newton.w[i] - direct.second[i]) / direct.second[i]);
    }
    EXPECT_LE(node, kNodeTolerance) << "n = " << n;
    EXPECT_LE(weight, 2e-15 * n * n) << "n = " << n;
  }
}

}  // namespace
