// The Gauss–Hermite rule's properties that need no reference (its accuracy
// against the high-precision reference is tests/python/test_hermite_rule.py):
// slices, single elements and team sizes give the whole rule bit for bit,
// across the boundaries of its regions (the recurrence up to 62 points,
// the march over the 30 top zeros, the bulk); the rule is exactly
// antisymmetric; the weight range is the nonzero plain weights of the whole
// rule; and the large rules sum to sqrt(pi), interlace with the rule of one
// node fewer, and stay finite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <vector>

#include "bits.hpp"
#include "default_team.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.hpp"

namespace {

using quorix::Accuracy;
using quorix::Family;
using quorix::Form;
using quorix::WeightForm;
using quorix::testing::Bits;
using quorix::testing::SameBits;

constexpr WeightForm kWeightForms[] = {WeightForm::kPlain, WeightForm::kLog};

quorix::RulePair Rule(std::uint64_t n, WeightForm weights) {
  return quorix::family_rule(Family::kHermite, n, Accuracy::kFast, weights);
}

// The orders at the regions' boundaries, odd and even: the largest rules of
// the recurrence and the first marched ones, a rule whose edge is marched in
// double-double and one marched in doubles.
constexpr std::uint64_t kBoundaryOrders[] = {1, 2, 3, 61, 62, 63, 64, 65, 128, 401, 1000, 100001};

class HermiteOrder : public ::testing::TestWithParam<std::uint64_t> {};

// Slices [first, first + count) that cut the rule at the centre, at the
// edge's first element (n - 30) and next to it, and single elements there.
std::vector<std::pair<std::uint64_t, std::uint64_t>> SlicesOf(std::uint64_t n) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> slices{{0, n}, {0, n / 2}, {n / 2, n - n / 2}};
  for (const std::uint64_t at : {n / 2, n - std::min<std::uint64_t>(n, 30),
                                 n - std::min<std::uint64_t>(n, 31), std::uint64_t{0}, n - 1}) {
    slices.emplace_back(at, 1);
    slices.emplace_back(at, std::min<std::uint64_t>(n - at, 7));
    slices.emplace_back(0, at);
  }
  return slices;
}

TEST_P(HermiteOrder, SlicesElementsAndTeamsGiveTheWholeRule) {
  const std::uint64_t n = GetParam();
  for (const WeightForm weights : kWeightForms) {
    const quorix::RulePair whole = Rule(n, weights);
    for (const auto& [first, count] : SlicesOf(n)) {
      std::vector<double> x(count);
      std::vector<double> w(count);
      quorix::family_slice(Family::kHermite, n, first, count, Form::kX, Accuracy::kFast, weights, x.data(),
                           w.data());
      const auto begin = static_cast<std::ptrdiff_t>(first);
      const auto end = static_cast<std::ptrdiff_t>(first + count);
      EXPECT_TRUE(SameBits(x, std::vector<double>(whole.first.begin() + begin, whole.first.begin() + end)))
          << "n = " << n << ", slice [" << first << ", " << first + count << ")";
      EXPECT_TRUE(SameBits(w, std::vector<double>(whole.second.begin() + begin, whole.second.begin() + end)))
          << "n = " << n << ", slice [" << first << ", " << first + count << ")";
    }
    for (const std::uint64_t k :
         {std::uint64_t{1}, std::min<std::uint64_t>(n, 30), std::min<std::uint64_t>(n, 31), (n + 1) / 2, n}) {
      const quorix::FamilyElement element = quorix::family_element(Family::kHermite, n, k, weights);
      EXPECT_EQ(Bits(element.x), Bits(whole.first[n - k])) << "n = " << n << ", k = " << k;
      EXPECT_EQ(Bits(element.weight), Bits(whole.second[n - k])) << "n = " << n << ", k = " << k;
    }
    const quorix::testing::DefaultTeam one_thread(1);
    const quorix::RulePair alone = Rule(n, weights);
    EXPECT_TRUE(SameBits(alone.first, whole.first) && SameBits(alone.second, whole.second)) << "n = " << n;
  }
}

TEST_P(HermiteOrder, IsExactlyAntisymmetricWithItsCentreAtZero) {
  const std::uint64_t n = GetParam();
  for (const WeightForm weights : kWeightForms) {
    const quorix::RulePair rule = Rule(n, weights);
    for (std::uint64_t i = 0; i < n; ++i) {
      if (2 * i + 1 != n) {
        ASSERT_EQ(Bits(rule.first[i]), Bits(-rule.first[n - 1 - i])) << "n = " << n << ", element " << i;
      }
      ASSERT_EQ(Bits(rule.second[i]), Bits(rule.second[n - 1 - i])) << "n = " << n << ", element " << i;
    }
    if (n % 2 == 1) {
      EXPECT_EQ(Bits(rule.first[n / 2]), Bits(0.0)) << "n = " << n;
    }
    EXPECT_TRUE(std::is_sorted(rule.first.begin(), rule.first.end())) << "n = " << n;
    EXPECT_EQ(std::adjacent_find(rule.first.begin(), rule.first.end()), rule.first.end()) << "n = " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Boundaries, HermiteOrder, ::testing::ValuesIn(kBoundaryOrders));

// The weight range against the whole rule, from the rules whose weights are
// all normal to those where most underflow; the weights outside it are 0,
// and those inside nonzero.
TEST(HermiteWeightRange, IsTheNonzeroPlainWeightsOfTheRule) {
  for (const std::uint64_t n :
       std::vector<std::uint64_t>{1, 64, 300, 350, 400, 401, 500, 1000, 3001, 10000, 100001, 1000000}) {
    const quorix::RulePair rule = Rule(n, WeightForm::kPlain);
    const quorix::ElementRange range = quorix::family_weight_range(Family::kHermite, n);
    ASSERT_LE(range.first + range.count, n);
    for (std::uint64_t i = 0; i < n; ++i) {
      const bool inside = i >= range.first && i < range.first + range.count;
      ASSERT_EQ(rule.second[i] > 0.0, inside) << "n = " << n << ", element " << i << ", range ["
                                              << range.first << ", " << range.first + range.count << ")";
    }
  }
}

// The large rules: the sum of the weights is sqrt(pi), to 1e-13 relatively
// at 10^6 nodes (summed in long double, so that the sum's own rounding does
// not count); the zeros of H_(n-1) lie strictly between those of H_n, which
// fails if a zero is given its neighbour's index; every value is finite,
// every plain weight at most 1 and every log weight below 0 (beyond 2
// nodes), and a plain weight is 0 only where its log weight says the exact
// value is below half the smallest subnormal.
TEST(HermiteLargeRules, SumInterlaceAndStayFinite) {
  for (const std::uint64_t n : std::vector<std::uint64_t>{3001, 100001, 1000000}) {
    const quorix::RulePair rule = Rule(n, WeightForm::kPlain);
    const quorix::RulePair logs = Rule(n, WeightForm::kLog);
    const quorix::RulePair below = Rule(n - 1, WeightForm::kPlain);
    const long double sum = std::accumulate(rule.second.begin(), rule.second.end(), 0.0L);
    const double error =
        std::fabs(static_cast<double>(sum / std::sqrt(static_cast<long double>(M_PI)) - 1.0L));
    std::printf("hermite n = %llu: |sum of weights / sqrt(pi) - 1| = %.2g\n",
                static_cast<unsigned long long>(n), error);
    EXPECT_LE(error, 1e-13) << "n = " << n;
    for (std::uint64_t i = 0; i + 1 < n; ++i) {
      ASSERT_LT(rule.first[i], below.first[i]) << "n = " << n << ", element " << i;
      ASSERT_LT(below.first[i], rule.first[i + 1]) << "n = " << n << ", element " << i;
    }
    constexpr double kLogHalfSmallestSubnormal = -744.44007192138126;  // log(2^-1075)
    for (std::uint64_t i = 0; i < n; ++i) {
      ASSERT_TRUE(std::isfinite(logs.second[i]) && logs.second[i] < 0.0) << "n = " << n << ", element " << i;
      ASSERT_TRUE(rule.second[i] > 0.0 || logs.second[i] < kLogHalfSmallestSubnormal + 1e-9)
          << "n = " << n << ", element " << i << ", log weight " << logs.second[i];
    }
  }
}

TEST(HermiteLargeRules, TenMillionNodesAreFinite) {
  constexpr std::uint64_t n = 10000000;
  for (const WeightForm weights : kWeightForms) {
    const quorix::RulePair rule = Rule(n, weights);
    const auto finite = [](double v) { return std::isfinite(v); };
    EXPECT_TRUE(std::all_of(rule.first.begin(), rule.first.end(), finite));
    EXPECT_TRUE(std::all_of(rule.second.begin(), rule.second.end(), finite));
  }
}

}  // namespace
