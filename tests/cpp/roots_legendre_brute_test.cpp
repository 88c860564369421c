// The Newton reference rule: worked values, the sign of its middle node,
// what it writes, independence of the thread count, agreement with the
// direct rule, and exact integration of the highest-degree monomials.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "moments.hpp"
#include "quorix/quorix.hpp"

namespace {

using quorix::testing::HighestMoments;
using quorix::testing::Moment;
using quorix::testing::MomentErrorInRoundingUnits;

using quorix::roots_legendre_brute;

std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

struct Rule {
  std::vector<double> x;
  std::vector<double> w;
};

Rule Brute(std::int32_t n) {
  Rule r{std::vector<double>(static_cast<std::size_t>(n)), std::vector<double>(static_cast<std::size_t>(n))};
  roots_legendre_brute(n, r.x.data(), r.w.data());
  return r;
}

bool SameBits(const Rule& a, const Rule& b) {
  const std::size_t bytes = a.x.size() * sizeof(double);
  return a.x.size() == b.x.size() && std::memcmp(a.x.data(), b.x.data(), bytes) == 0 &&
         std::memcmp(a.w.data(), b.w.data(), bytes) == 0;
}

// ---------------------------------------------------------------------------
// Worked values. The outer weights of n = 3 carry the derivative of the
// iterate before the last update (0.5555555555555527, not 5/9 rounded), and
// the middle node of odd orders is the final iterate with its own sign.

struct WorkedRule {
  std::int32_t n;
  std::vector<double> x;
  std::vector<double> w;
};

void PrintTo(const WorkedRule& c, std::ostream* out) { *out << "n = " << c.n; }

class WorkedValues : public ::testing::TestWithParam<WorkedRule> {};

TEST_P(WorkedValues, BitForBit) {
  const WorkedRule& expected = GetParam();
  const Rule rule = Brute(expected.n);
  for (std::size_t i = 0; i < rule.x.size(); ++i) {
    EXPECT_EQ(Bits(rule.x[i]), Bits(expected.x[i])) << "x[" << i << "] = " << rule.x[i];
    EXPECT_EQ(Bits(rule.w[i]), Bits(expected.w[i])) << "w[" << i << "] = " << rule.w[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    SmallOrders, WorkedValues,
    ::testing::Values(
        WorkedRule{1, {0.0}, {2.0}},
        WorkedRule{2, {-0.5773502691896257, 0.5773502691896257}, {1.0000000000000002, 1.0000000000000002}},
        WorkedRule{3,
                   {-0.7745966692414834, 0.0, 0.7745966692414834},
                   {0.5555555555555527, 0.8888888888888888, 0.5555555555555527}},
        WorkedRule{4,
                   {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563, 0.8611363115940526},
                   {0.34785484513745374, 0.6521451548625464, 0.6521451548625464, 0.34785484513745374}},
        WorkedRule{5,
                   {-0.906179845938664, -0.5384693101056831, 0.0, 0.5384693101056831, 0.906179845938664},
                   {0.236926885056189, 0.47862867049936647, 0.5688888888888889, 0.47862867049936647,
                    0.236926885056189}}),
    [](const ::testing::TestParamInfo<WorkedRule>& info) { return "n" + std::to_string(info.param.n); });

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
      if (i + 1 < size) ASSERT_LT(x[i], x[i + 1]) << "n = " << n << ", i = " << i;
      if (mirror != i) ASSERT_EQ(Bits(x[mirror]), Bits(-x[i])) << "n = " << n << ", i = " << i;
      ASSERT_EQ(Bits(w[mirror]), Bits(w[i])) << "n = " << n << ", i = " << i;
    }
  }
}

class ThreadCount : public ::testing::Test {
 protected:
  void TearDown() override { omp_set_num_threads(saved_); }

  static Rule WithThreads(int threads, std::int32_t n) {
    omp_set_num_threads(threads);
    return Brute(n);
  }

 private:
  int saved_ = omp_get_max_threads();
};

TEST_F(ThreadCount, SameResultForAnyNumberOfThreads) {
  const int procs = omp_get_num_procs();
  for (std::int32_t n : {7, 100, 1001}) {
    const Rule serial = WithThreads(1, n);
    for (int threads : {2, 3, procs, 2 * procs + 1}) {
      EXPECT_TRUE(SameBits(WithThreads(threads, n), serial)) << "n = " << n << ", " << threads << " threads";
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

// ---------------------------------------------------------------------------
// A real quadrature check, as for the direct rule.

TEST(RootsLegendreBrute, IntegratesHighestDegreeMonomialsExactly) {
  // The weights take the derivative at the iterate before the last update,
  // which costs them up to some tens of the rounding allowance (largest seen
  // over orders 1 to 5000 sampled: 44); a wrong recurrence, derivative or
  // weight formula misses by orders of magnitude more.
  constexpr double kTolerance = 64.0;
  for (std::int32_t n : {1, 2, 3, 5, 10, 64, 101, 150, 1000, 2001, 4000}) {
    const Rule rule = Brute(n);
    const auto order = static_cast<std::uint64_t>(n);
    for (const Moment& m : HighestMoments(order)) {
      EXPECT_LE(MomentErrorInRoundingUnits(order, rule.x.data(), rule.w.data(), m), kTolerance)
          << "x^" << m.power << ", n = " << n;
    }
  }
}

}  // namespace
