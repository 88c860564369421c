// The Gauss–Chebyshev rules of the four kinds against FLINT/Arb: every angle,
// weight and node x correctly rounded, for every order up to 1000 and for
// sampled nodes of large orders; the rules integrate the weight functions'
// moments; the symmetric kinds are exactly antisymmetric and the fourth kind
// is the third reflected; and Newton's method on the recurrence finds the
// same rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bits.hpp"
#include "moments.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.hpp"
#include "reference.hpp"

namespace {

using quorix::Accuracy;
using quorix::Family;
using quorix::Form;
using quorix::testing::Bits;

constexpr Family kKinds[] = {Family::kChebyshevFirst, Family::kChebyshevSecond, Family::kChebyshevThird,
                             Family::kChebyshevFourth};

std::string KindName(const ::testing::TestParamInfo<Family>& info) { return quorix::family_name(info.param); }

class ChebyshevKind : public ::testing::TestWithParam<Family> {};

// Node k of order n, each value against the reference; its end angle (the
// element's in the end-angle form) against the correctly rounded angle from
// the nearer end too, which for a node measured from -1 is pi - theta.
::testing::AssertionResult NodeIsCorrectlyRounded(Family family, std::uint64_t n, std::uint64_t k) {
  const quorix::reference::ReferenceNode exact = quorix::reference::ExactChebyshevNode(family, n, k);
  const quorix::CorrectlyRoundedNode node = quorix::family_node_correctly_rounded(family, n, k);
  const quorix::QuadPair fast = quorix::family_node(family, n, k);
  if (Bits(node.theta) != Bits(exact.theta.nearest) || Bits(node.weight) != Bits(exact.weight.nearest) ||
      Bits(node.x) != Bits(exact.x.nearest) || Bits(fast.theta) != Bits(node.theta) ||
      Bits(fast.weight) != Bits(node.weight)) {
    return ::testing::AssertionFailure()
           << quorix::family_name(family) << " n = " << n << ", k = " << k << ": (" << node.theta << ", "
           << node.weight << ", " << node.x << ") against (" << exact.theta.nearest << ", "
           << exact.weight.nearest << ", " << exact.x.nearest << ")";
  }
  return ::testing::AssertionSuccess();
}

TEST_P(ChebyshevKind, EveryValueOfOrdersUpTo1000IsCorrectlyRounded) {
  for (std::uint64_t n = 1; n <= 1000; ++n) {
    for (std::uint64_t k = 1; k <= n; ++k) ASSERT_TRUE(NodeIsCorrectlyRounded(GetParam(), n, k));
  }
}

// Both ends, the middle and a third of the way, up to the largest order,
// where 2n + 1 is no longer a double and the angles' ratios need all their
// bits.
TEST_P(ChebyshevKind, SampledNodesOfLargeOrdersAreCorrectlyRounded) {
  for (const std::uint64_t n :
       {std::uint64_t{1001}, std::uint64_t{65536}, std::uint64_t{1000001}, std::uint64_t{1} << 31,
        std::uint64_t{10000000000001}, quorix::kMaxOrder - 1, quorix::kMaxOrder}) {
    for (const std::uint64_t k : {std::uint64_t{1}, std::uint64_t{2}, n / 3, n / 2, n / 2 + 1, n - 1, n}) {
      EXPECT_TRUE(NodeIsCorrectlyRounded(GetParam(), n, k));
    }
  }
}

// The end-angle form: from +1 the angle itself, from -1 the correctly
// rounded pi - theta, which the reference gives as the angle of the
// reflected node of the reflected kind (T and U are their own reflections,
// W is V's and V is W's).
Family Reflected(Family family) {
  if (family == Family::kChebyshevThird) return Family::kChebyshevFourth;
  if (family == Family::kChebyshevFourth) return Family::kChebyshevThird;
  return family;
}

TEST_P(ChebyshevKind, EndAnglesAreCorrectlyRounded) {
  const Family family = GetParam();
  for (const std::uint64_t n : {1u, 2u, 3u, 10u, 101u, 1000u}) {
    std::vector<double> phi(n), w(n);
    quorix::family_slice(family, n, 0, n, Form::kEndAngle, Accuracy::kFast, phi.data(), w.data());
    const std::uint64_t split = quorix::family_split(family, n);
    for (std::uint64_t i = 0; i < n; ++i) {
      const std::uint64_t k = n - i;
      const double expected =
          i < split ? quorix::reference::ExactChebyshevNode(Reflected(family), n, i + 1).theta.nearest
                    : quorix::reference::ExactChebyshevNode(family, n, k).theta.nearest;
      ASSERT_EQ(Bits(phi[i]), Bits(expected)) << "n = " << n << ", element " << i;
      ASSERT_LE(phi[i], 1.5707963267948966) << "n = " << n << ", element " << i;
    }
  }
}

// The exact moments of the weight functions: with m_j = integral of x^j
// (1 - x^2)^(-1/2) = pi (j - 1)!!/j!! for even j, 0 for odd j,
//   U: m_j - m_{j+2},  V: m_j + m_{j+1},  W: m_j - m_{j+1},
// from (1 - x^2)^(1/2) = (1 - x^2)(1 - x^2)^(-1/2) and
// ((1 +- x)/(1 -+ x))^(1/2) = (1 +- x)(1 - x^2)^(-1/2).
long double FirstKindMoment(std::uint64_t j) {
  if (j % 2 == 1) return 0.0L;
  long double m = 3.14159265358979323846264338327950288L;
  for (std::uint64_t i = 2; i <= j; i += 2)
    m *= static_cast<long double>(i - 1) / static_cast<long double>(i);
  return m;
}

long double Moment(Family family, std::uint64_t j) {
  switch (family) {
    case Family::kChebyshevSecond:
      return FirstKindMoment(j) - FirstKindMoment(j + 2);
    case Family::kChebyshevThird:
      return FirstKindMoment(j) + FirstKindMoment(j + 1);
    case Family::kChebyshevFourth:
      return FirstKindMoment(j) - FirstKindMoment(j + 1);
    default:
      return FirstKindMoment(j);
  }
}

TEST_P(ChebyshevKind, RulesIntegrateTheMomentsUpToDegree2nMinus1) {
  const Family family = GetParam();
  for (const std::uint64_t n : {1u, 2u, 3u, 4u, 7u, 16u, 100u, 101u, 1000u, 4097u}) {
    const quorix::RulePair rule = quorix::family_rule(family, n);
    for (const std::uint64_t j :
         {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2}, 2 * n - 2, 2 * n - 1}) {
      if (j > 2 * n - 1) continue;
      const quorix::testing::Moment m{j, Moment(family, j)};
      EXPECT_LT(quorix::testing::MomentErrorInRoundingUnits(n, rule.first.data(), rule.second.data(), m), 2.0)
          << quorix::family_name(family) << " n = " << n << ", x^" << j;
    }
  }
}

TEST_P(ChebyshevKind, NewtonsMethodOnTheRecurrenceFindsTheSameRule) {
  const Family family = GetParam();
  for (const std::int32_t n : {1, 2, 5, 64, 301}) {
    const auto size = static_cast<std::size_t>(n);
    std::vector<double> x(size), w(size);
    quorix::family_reference_rule(family, n, x.data(), w.data());
    const quorix::RulePair rule = quorix::family_rule(family, static_cast<std::uint64_t>(n));
    for (std::size_t i = 0; i < size; ++i) {
      EXPECT_NEAR(x[i], rule.first[i], 4e-16) << "n = " << n << ", element " << i;
      // The recurrence's values near the ends, p_n' up to n^2, carry
      // rounding errors that grow like n^2 relative to them (6e-10 seen at
      // n = 301); a wrong closed form misses by far more.
      EXPECT_NEAR(w[i], rule.second[i], 1e-14 * n * n * rule.second[i]) << "n = " << n << ", element " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChebyshevKind, ::testing::ValuesIn(kKinds), KindName);

// The first two kinds' rules are exactly antisymmetric with the centre of
// an odd rule at 0; the fourth kind's is the third's reflected, x -> -x,
// bit for bit, weights included.
TEST(ChebyshevSymmetry, MirrorImagesAreExact) {
  for (const std::uint64_t n : {1u, 2u, 3u, 8u, 101u, 1000u, 100001u}) {
    for (const Family family : {Family::kChebyshevFirst, Family::kChebyshevSecond}) {
      const quorix::RulePair rule = quorix::family_rule(family, n);
      for (std::uint64_t i = 0; i < n / 2; ++i) {
        ASSERT_EQ(Bits(rule.first[i]), Bits(-rule.first[n - 1 - i]))
            << quorix::family_name(family) << " " << n;
        ASSERT_EQ(Bits(rule.second[i]), Bits(rule.second[n - 1 - i]))
            << quorix::family_name(family) << " " << n;
      }
      if (n % 2 == 1) {
        EXPECT_EQ(Bits(rule.first[n / 2]), Bits(0.0));
      }
    }
    const quorix::RulePair third = quorix::family_rule(Family::kChebyshevThird, n);
    const quorix::RulePair fourth = quorix::family_rule(Family::kChebyshevFourth, n);
    for (std::uint64_t i = 0; i < n; ++i) {
      ASSERT_EQ(Bits(fourth.first[i]), Bits(-third.first[n - 1 - i])) << n;
      ASSERT_EQ(Bits(fourth.second[i]), Bits(third.second[n - 1 - i])) << n;
    }
  }
}

}  // namespace
