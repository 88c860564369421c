// The Newton reference rule, what is its own: the sign of its middle node,
// what it writes, agreement with the direct rule, and the interruptible
// form (checks between blocks of roots). Worked values, the
// thread count and the monomials are tested alike for both methods
// (rule_methods_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bits.hpp"
#include "default_team.hpp"
#include "quorix/quorix.hpp"
#include "rule_methods.hpp"

namespace {

using quorix::roots_legendre_brute;
using quorix::testing::Bits;
using quorix::testing::Rule;

bool SameBits(const Rule& a, const Rule& b) {
  return quorix::testing::SameBits(a.x, b.x) && quorix::testing::SameBits(a.w, b.w);
}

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

// ---------------------------------------------------------------------------
// The interruptible rule: the same bits, and a stop between blocks of roots.

// A check that counts its calls and answers true for the first `allowed`.
struct CountingCheck {
  int allowed;
  int calls = 0;
  std::function<bool()> Function() {
    return [this] { return calls++ < allowed; };
  }
};

Rule Sentinels(std::int32_t n) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {std::vector<double>(static_cast<std::size_t>(n), nan),
          std::vector<double>(static_cast<std::size_t>(n), nan)};
}

// On one thread, order 4001 (2001 roots of some 4000 recurrence steps each
// per Newton pass) spans more than one block.
constexpr std::int32_t kSeveralBlocks = 4001;

class Interruptible : public ::testing::Test {
 private:
  const quorix::testing::DefaultTeam one_thread_{1};
};

TEST_F(Interruptible, GivesTheSameBitsAsTheUninterruptedRule) {
  for (std::int32_t n : {1, 2, 3, 5, 51, 1000, kSeveralBlocks}) {
    CountingCheck check{std::numeric_limits<int>::max()};
    Rule rule = Sentinels(n);
    EXPECT_TRUE(roots_legendre_brute(n, rule.x.data(), rule.w.data(), check.Function())) << "n = " << n;
    EXPECT_TRUE(SameBits(rule, Brute(n))) << "n = " << n;
    EXPECT_GE(check.calls, 1) << "n = " << n;
    if (n == kSeveralBlocks) {
      EXPECT_GE(check.calls, 2) << "one block for all roots: choose a larger order";
    }
  }
}

TEST_F(Interruptible, AnEmptyCheckNeverStops) {
  Rule rule = Sentinels(kSeveralBlocks);
  EXPECT_TRUE(roots_legendre_brute(kSeveralBlocks, rule.x.data(), rule.w.data(), std::function<bool()>{}));
  EXPECT_TRUE(SameBits(rule, Brute(kSeveralBlocks)));
}

TEST_F(Interruptible, NonPositiveOrdersCompleteWithoutAsking) {
  for (std::int32_t n : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
    CountingCheck check{0};
    EXPECT_TRUE(roots_legendre_brute(n, nullptr, nullptr, check.Function())) << "n = " << n;
    EXPECT_EQ(check.calls, 0) << "n = " << n;
  }
}

// Stopped at the first check, nothing is written; stopped at the second,
// the roots of the first block and their mirror images are, exactly as in
// the full rule, and every other element is untouched.
TEST_F(Interruptible, StopsAtACheckWithTheFinishedBlocksWritten) {
  const Rule full = Brute(kSeveralBlocks);
  for (int allowed : {0, 1}) {
    CountingCheck check{allowed};
    Rule rule = Sentinels(kSeveralBlocks);
    EXPECT_FALSE(roots_legendre_brute(kSeveralBlocks, rule.x.data(), rule.w.data(), check.Function()));
    EXPECT_EQ(check.calls, allowed + 1);
    std::size_t written = 0;
    for (std::size_t i = 0; i < rule.x.size(); ++i) {
      const std::size_t mirror = rule.x.size() - 1 - i;
      ASSERT_EQ(std::isnan(rule.x[i]), std::isnan(rule.x[mirror])) << "i = " << i;
      ASSERT_EQ(std::isnan(rule.x[i]), std::isnan(rule.w[i])) << "i = " << i;
      if (std::isnan(rule.x[i])) continue;
      ++written;
      ASSERT_EQ(Bits(rule.x[i]), Bits(full.x[i])) << "i = " << i;
      ASSERT_EQ(Bits(rule.w[i]), Bits(full.w[i])) << "i = " << i;
    }
    if (allowed == 0) {
      EXPECT_EQ(written, 0u);
    } else {
      EXPECT_GT(written, 0u);
      EXPECT_LT(written, rule.x.size());
      EXPECT_FALSE(std::isnan(rule.x[0])) << "the first block holds the roots nearest the ends";
    }
  }
}

TEST_F(Interruptible, AnExceptionFromTheCheckPropagates) {
  Rule rule = Sentinels(kSeveralBlocks);
  const auto refuse = []() -> bool { throw std::runtime_error("stop"); };
  EXPECT_THROW(roots_legendre_brute(kSeveralBlocks, rule.x.data(), rule.w.data(), refuse),
               std::runtime_error);
}

}  // namespace
