// The generalised Gauss–Laguerre rules through the public interface: every
// slice, whatever its cut, and every single element are the elements of the
// whole rule bit for bit, in both weight forms, for parameters and orders
// that put the cuts on the boundaries between the regions (the rules marched
// whole, the edges marched from the origin, from the bulk and towards the
// top, the phase expansion between). Accuracy is measured against the
// high-precision reference in tests/python/test_laguerre.py.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bits.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.hpp"

namespace {

using quorix::Accuracy;
using quorix::Family;
using quorix::Form;
using quorix::RuleFamily;
using quorix::WeightForm;
using quorix::testing::Bits;

struct Case {
  double alpha;
  std::uint64_t n;
};

// Orders around the largest rule from Laguerre's method (50; 62 from
// alpha 100) and the largest computed whole (62), the first with a bulk,
// and large ones; alphas from near -1 to where the bottom is marched down
// from the bulk (above 50), the weights leave the double range, and the
// turning points are so close that the rule is marched whole (10^4, 100);
// small rules at large alpha, every zero near the turning points.
const Case kCases[] = {{0.0, 1},       {-0.9, 2},   {-0.5, 50},  {0.0, 51},    {0.5, 61},
                       {3.0, 62},      {100.0, 62}, {1000.0, 5}, {1e4, 20},    {0.0, 63},
                       {-0.5, 64},     {30.0, 65},  {49.0, 200}, {51.0, 200},  {300.0, 97},
                       {1000.0, 1000}, {1e4, 100},  {0.0, 4097}, {-0.9, 20000}};

TEST(LaguerreRule, SlicesAndElementsAreTheWholeRule) {
  for (const Case& c : kCases) {
    const RuleFamily family(Family::kLaguerre, c.alpha);
    const std::uint64_t n = c.n;
    for (const WeightForm weights : {WeightForm::kPlain, WeightForm::kLog}) {
      const quorix::RulePair rule = quorix::family_rule(family, n, Accuracy::kFast, weights);
      // Cuts at both ends, across the edge regions (30 zeros) and the middle.
      const std::uint64_t cuts[][2] = {{0, 1}, {n - 1, 1}, {0, n}, {n / 3, n - n / 3}, {n / 2, n / 4 + 1}};
      for (const auto& [first, count] : cuts) {
        if (count == 0 || first + count > n) continue;
        std::vector<double> x(count), w(count);
        quorix::family_slice(family, n, first, count, Form::kX, Accuracy::kFast, weights, x.data(), w.data());
        for (std::uint64_t j = 0; j < count; ++j) {
          ASSERT_EQ(Bits(x[j]), Bits(rule.first[first + j]))
              << "alpha " << c.alpha << " n " << n << " i " << first + j;
          ASSERT_EQ(Bits(w[j]), Bits(rule.second[first + j]))
              << "alpha " << c.alpha << " n " << n << " i " << first + j;
        }
      }
      for (const std::uint64_t i : {std::uint64_t{0}, n / 2, n - 1, std::uint64_t{29} % n,
                                    std::uint64_t{30} % n, std::uint64_t{31} % n, (2 * n - 31) % n}) {
        const quorix::FamilyElement e = quorix::family_element(family, n, n - i, weights);
        ASSERT_EQ(Bits(e.x), Bits(rule.first[i])) << "alpha " << c.alpha << " n " << n << " i " << i;
        ASSERT_EQ(Bits(e.weight), Bits(rule.second[i])) << "alpha " << c.alpha << " n " << n << " i " << i;
      }
      for (std::uint64_t i = 1; i < n; ++i) {
        ASSERT_LT(rule.first[i - 1], rule.first[i]) << "alpha " << c.alpha << " n " << n << " i " << i;
      }
    }
  }
}

// Log weights are finite everywhere, and the plain weights are their
// exponentials: finite and positive exactly on family_weight_range, which
// finds that range without the rule.
TEST(LaguerreRule, PlainWeightsAreFiniteAndPositiveOnTheirRange) {
  for (const Case& c : kCases) {
    const RuleFamily family(Family::kLaguerre, c.alpha);
    const quorix::RulePair log_rule = quorix::family_rule(family, c.n, Accuracy::kFast, WeightForm::kLog);
    const quorix::RulePair rule = quorix::family_rule(family, c.n);
    const quorix::ElementRange range = quorix::family_weight_range(family, c.n);
    for (std::uint64_t i = 0; i < c.n; ++i) {
      ASSERT_TRUE(std::isfinite(log_rule.second[i])) << "alpha " << c.alpha << " n " << c.n << " i " << i;
      const bool inside = i >= range.first && i < range.first + range.count;
      const bool usable = rule.second[i] > 0.0 && std::isfinite(rule.second[i]);
      ASSERT_EQ(inside, usable) << "alpha " << c.alpha << " n " << c.n << " i " << i;
      ASSERT_FALSE(std::isnan(rule.second[i]));
    }
  }
}

// The large rules: the sum of the weights is Gamma(alpha + 1) to 1e-13
// relatively at 10^6 nodes (summed in long double, so that the sum's own
// rounding does not count); the zeros of L_(n-1) lie strictly between those
// of L_n, which fails if a zero is given its neighbour's index; every log
// weight is finite, and a plain weight is 0 or infinite only where its log
// weight puts the exact value beyond the doubles (below half the smallest
// subnormal, above the largest double).
TEST(LaguerreLargeRules, SumInterlaceAndStayFinite) {
  constexpr double kLogHalfSmallestSubnormal = -744.44007192138126;  // log(2^-1075)
  constexpr double kLogLargest = 709.78271289338397;
  for (const Case c : {Case{-0.9, 100001}, Case{0.0, 1000000}, Case{30.0, 1000000}}) {
    const RuleFamily family(Family::kLaguerre, c.alpha);
    const quorix::RulePair rule = quorix::family_rule(family, c.n);
    const quorix::RulePair logs = quorix::family_rule(family, c.n, Accuracy::kFast, WeightForm::kLog);
    const quorix::RulePair below = quorix::family_rule(family, c.n - 1);
    long double sum = 0.0L;
    for (const double w : rule.second) sum += w;
    const double error = std::fabs(static_cast<double>(sum / std::tgamma(1.0L + c.alpha) - 1.0L));
    std::printf("laguerre alpha = %g, n = %llu: |sum of weights / Gamma(alpha + 1) - 1| = %.2g\n", c.alpha,
                static_cast<unsigned long long>(c.n), error);
    EXPECT_LE(error, 1e-13) << "alpha " << c.alpha << " n " << c.n;
    for (std::uint64_t i = 0; i + 1 < c.n; ++i) {
      ASSERT_LT(rule.first[i], below.first[i]) << "alpha " << c.alpha << " n " << c.n << " i " << i;
      ASSERT_LT(below.first[i], rule.first[i + 1]) << "alpha " << c.alpha << " n " << c.n << " i " << i;
    }
    for (std::uint64_t i = 0; i < c.n; ++i) {
      const double log_w = logs.second[i];
      ASSERT_TRUE(std::isfinite(log_w)) << "alpha " << c.alpha << " n " << c.n << " i " << i;
      ASSERT_TRUE(rule.second[i] > 0.0 || log_w < kLogHalfSmallestSubnormal + 1e-9)
          << "alpha " << c.alpha << " n " << c.n << " i " << i << " log weight " << log_w;
      ASSERT_TRUE(std::isfinite(rule.second[i]) || log_w > kLogLargest - 1e-9)
          << "alpha " << c.alpha << " n " << c.n << " i " << i << " log weight " << log_w;
    }
  }
}

// The largest order: its ends are finite and ascending, and a node of the
// next order is refused. The largest zero, near 4n, is where the doubles are
// spaced by one; a march there that cannot move x would never end (found at
// n = 2^52 - 1, where that zero is beyond 2^53).
TEST(LaguerreRule, TheLargestOrderHasFiniteEnds) {
  for (const double alpha : {-0.9, -0.5, 0.0, 30.0, 1e4}) {
    SCOPED_TRACE(alpha);
    const RuleFamily family(Family::kLaguerre, alpha);
    const std::uint64_t n = quorix::family_max_order(family);
    std::vector<double> x(3), w(3);
    for (const std::uint64_t first : {std::uint64_t{0}, n / 2, n - 3}) {
      quorix::family_slice(family, n, first, 3, Form::kX, Accuracy::kFast, WeightForm::kLog, x.data(),
                           w.data());
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(x[i]) && x[i] > 0.0 && std::isfinite(w[i])) << first + i;
        if (i > 0) {
          EXPECT_LT(x[i - 1], x[i]) << first + i;
        }
      }
    }
    EXPECT_THROW(quorix::family_element(family, n + 1, 1), std::domain_error);
  }
}

// Nodes other than x and the correctly rounded accuracy are refused.
TEST(LaguerreRule, RefusesWhatItDoesNotServe) {
  const RuleFamily family(Family::kLaguerre, 0.5);
  std::vector<double> x(4), w(4);
  for (const Form form : {Form::kAngle, Form::kEndAngle, Form::kMapped}) {
    EXPECT_THROW(quorix::family_slice(family, 4, 0, 4, form, Accuracy::kFast, x.data(), w.data()),
                 std::invalid_argument);
  }
  EXPECT_THROW(quorix::family_rule(family, 4, Accuracy::kCorrectlyRounded), std::invalid_argument);
  EXPECT_THROW(quorix::family_rule(RuleFamily(Family::kLaguerre, -1.0), 4), std::domain_error);
}

}  // namespace
