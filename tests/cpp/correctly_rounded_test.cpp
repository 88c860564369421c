// Correctly rounded rules against the high-precision reference: every angle,
// mirrored angle, node x and weight must be the double nearest the exact
// value, at every node of the orders up to a few thousand and at samples
// (both ends, the centre, random nodes) of orders up to 2^53 - 1.
//
// Each order prints one line, "correctly rounded order N: ...", with the
// number of values checked, how many were not correctly rounded (0), and how
// many pairs the rounding test left to Newton's method; tools/check collects
// these lines into its log.
//
// The same source is built a second time against a library whose formula
// bounds are inflated by 2^60 (QUORIX_CR_BOUND_SCALE), so that every pair
// of the formula's orders goes through Newton's method: that target checks
// the fallback path by the same measure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "families/legendre/legendre_family.hpp"
#include "families/legendre_correctly_rounded/correctly_rounded.hpp"
#include "formula_path_name.hpp"
#include "quorix/quorix.hpp"
#include "reference.hpp"

namespace {

using quorix::reference::ExactPair;
using quorix::reference::ReferenceNode;
using quorix::reference::ReferencePair;

constexpr std::uint64_t kMaxOrder = quorix::kMaxOrder;

#ifdef QUORIX_CR_BOUND_SCALE
constexpr bool kEveryPairByNewton = true;
#else
constexpr bool kEveryPairByNewton = false;
#endif

struct Mismatches {
  std::uint64_t values = 0;
  std::uint64_t theta = 0;
  std::uint64_t weight = 0;
  std::uint64_t x = 0;
  std::string first;  // where the first mismatch is

  void Check(const char* what, std::uint64_t n, std::uint64_t k, double got, double nearest,
             std::uint64_t& counter) {
    ++values;
    // Compared as doubles: +0 and -0 are both the nearest double to 0.
    if (got == nearest) return;
    ++counter;
    if (first.empty()) {
      char text[200];
      std::snprintf(text, sizeof text, "%s of node %llu of order %llu: %.17g, nearest %.17g", what,
                    static_cast<unsigned long long>(k), static_cast<unsigned long long>(n), got, nearest);
      first = text;
    }
  }

  void CheckNode(std::uint64_t n, std::uint64_t k, double theta, double weight, double x,
                 const ReferenceNode& exact) {
    Check("theta", n, k, theta, exact.theta.nearest, this->theta);
    Check("weight", n, k, weight, exact.weight.nearest, this->weight);
    Check("x", n, k, x, exact.x.nearest, this->x);
  }

  std::uint64_t Total() const { return theta + weight + x; }
};

// How far the end gap r = 1 - cos(theta) of a node is from its exact value,
// in ulp of r: from the reference's correctly rounded angle and remainder,
// as 2 sin^2(theta/2) in long double (within about 1e-3 ulp of a double).
double EndGapErrorUlps(double r, const quorix::reference::RoundedReal& theta) {
  const long double angle = static_cast<long double>(theta.nearest) +
                            static_cast<long double>(theta.remainder_ulps) *
                                static_cast<long double>(quorix::reference::Ulp(theta.nearest));
  const long double s = std::sin(angle / 2.0L);
  const long double exact = 2.0L * s * s;
  return static_cast<double>(std::fabs(static_cast<long double>(r) - exact)) / quorix::reference::Ulp(r);
}

// The mirror pairs p = 1 .. (n + 1)/2 to check: all, or both ends (where the
// tabulated Bessel data give way to their series), the centre, and a fixed
// random sample.
std::vector<std::uint64_t> PairsToCheck(std::uint64_t n, bool every_pair) {
  const std::uint64_t pairs = (n + 1) / 2;
  std::vector<std::uint64_t> result;
  if (every_pair) {
    for (std::uint64_t p = 1; p <= pairs; ++p) result.push_back(p);
    return result;
  }
  constexpr std::uint64_t kEnd = 40;
  constexpr std::uint64_t kAroundTableEnd = 4;  // around the last tabulated zero, 256
  constexpr std::uint64_t kCentre = 6;
  constexpr int kRandom = 300;
  for (std::uint64_t p = 1; p <= kEnd && p <= pairs; ++p) result.push_back(p);
  for (std::uint64_t p = 256 - kAroundTableEnd; p <= 256 + kAroundTableEnd && p <= pairs; ++p) {
    result.push_back(p);
  }
  for (std::uint64_t p = pairs > kCentre ? pairs - kCentre : 1; p <= pairs; ++p) result.push_back(p);
  std::mt19937_64 random(n);
  for (int i = 0; i < kRandom; ++i) result.push_back(1 + random() % pairs);
  return result;
}

struct OrderCase {
  std::uint64_t first_order;
  std::uint64_t last_order;
  std::uint64_t order_step;
  bool every_pair;
};

std::string OrderCaseName(const ::testing::TestParamInfo<OrderCase>& info) {
  const OrderCase& c = info.param;
  std::string name = "n" + std::to_string(c.first_order);
  if (c.last_order != c.first_order) name += "_to_" + std::to_string(c.last_order);
  return name;
}

// Every order of a case, through the whole rule where every pair is
// checked (the rule's loop, its x and weights and its angles), and through
// the single-node entry for sampled pairs.
class CorrectlyRounded : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CorrectlyRounded, EveryValueIsTheNearestDouble) {
  const OrderCase& c = GetParam();
  for (std::uint64_t n = c.first_order; n <= c.last_order; n += c.order_step) {
    const quorix::detail::CorrectRoundingCounts before = quorix::detail::CorrectRoundingPathCounts();
    Mismatches mismatches;
    const std::vector<std::uint64_t> pairs = PairsToCheck(n, c.every_pair);
    if (c.every_pair) {
      const quorix::RulePair rule = quorix::roots_legendre_correctly_rounded(n);
      std::vector<double> theta(n);
      std::vector<double> w(n);
      quorix::legendre_angles_correctly_rounded_slice(n, 0, n, theta.data(), w.data());
      // The end gaps above the tables are rounded once from the exact
      // angle: within half an ulp and 1e-3 ulp, 0.51 with the reference's
      // long double. (The tables' orders form them from the rounded angle.)
      std::vector<double> gaps(n);
      std::vector<double> gap_weights(n);
      quorix::legendre_end_gaps_correctly_rounded_slice(n, 0, n, gaps.data(), gap_weights.data());
      double worst_gap = 0.0;
      for (const std::uint64_t p : pairs) {
        const ReferencePair exact = ExactPair(n, p);
        // Node k = p is element n - p, its mirror image element p - 1.
        const std::uint64_t i = n - p;
        const std::uint64_t j = p - 1;
        mismatches.CheckNode(n, p, theta[i], rule.second[i], rule.first[i], exact.node);
        EXPECT_EQ(w[i], rule.second[i]);
        if (j != i) mismatches.CheckNode(n, n + 1 - p, theta[j], rule.second[j], rule.first[j], exact.mirror);
        ASSERT_EQ(gap_weights[i], rule.second[i]);
        ASSERT_EQ(gaps[j], gaps[i]) << "order " << n << ", pair " << p;
        if (n > 100) worst_gap = std::max(worst_gap, EndGapErrorUlps(gaps[i], exact.node.theta));
      }
      EXPECT_LE(worst_gap, 0.51) << "order " << n;
    } else {
      for (const std::uint64_t p : pairs) {
        const ReferencePair exact = ExactPair(n, p);
        const quorix::CorrectlyRoundedNode node = quorix::GLNodeCorrectlyRounded(n, p);
        mismatches.CheckNode(n, p, node.theta, node.weight, node.x, exact.node);
        if (2 * p - 1 != n) {
          const quorix::CorrectlyRoundedNode mirror = quorix::GLNodeCorrectlyRounded(n, n + 1 - p);
          mismatches.CheckNode(n, n + 1 - p, mirror.theta, mirror.weight, mirror.x, exact.mirror);
        }
      }
    }
    const quorix::detail::CorrectRoundingCounts after = quorix::detail::CorrectRoundingPathCounts();
    const std::uint64_t newton = after.newton_pairs - before.newton_pairs;
    const std::uint64_t formula = after.formula_pairs - before.formula_pairs;
    const std::uint64_t unsettled = after.unsettled_values - before.unsettled_values;
    const std::uint64_t rechecked = after.rechecked_pairs - before.rechecked_pairs;
    std::printf(
        "correctly rounded order %llu%s: %llu values of %zu pairs (%s), not correctly rounded: theta %llu, "
        "w %llu, x %llu; pairs by Newton's method %llu of %llu, unsettled values %llu; angle-form pairs "
        "the quick estimate left to the double-double formula %llu\n",
        static_cast<unsigned long long>(n), kEveryPairByNewton ? " (forced fallback)" : "",
        static_cast<unsigned long long>(mismatches.values), pairs.size(), c.every_pair ? "all" : "sampled",
        static_cast<unsigned long long>(mismatches.theta), static_cast<unsigned long long>(mismatches.weight),
        static_cast<unsigned long long>(mismatches.x), static_cast<unsigned long long>(newton),
        static_cast<unsigned long long>(newton + formula), static_cast<unsigned long long>(unsettled),
        static_cast<unsigned long long>(rechecked));
    EXPECT_EQ(mismatches.Total(), 0u) << "first: " << mismatches.first;
    if (kEveryPairByNewton && n > 100) {
      EXPECT_EQ(formula, 0u) << "order " << n;
    }
  }
}

#ifndef QUORIX_CR_BOUND_SCALE
// Every order from the tables' last through 101 .. 2000 and a few larger
// ones, whole, in cases of about equal cost so that ctest runs them side by
// side; beyond, samples of orders up to the largest.
INSTANTIATE_TEST_SUITE_P(EveryNode, CorrectlyRounded,
                         ::testing::Values(OrderCase{1, 100, 1, true}, OrderCase{101, 250, 1, true},
                                           OrderCase{251, 350, 1, true}, OrderCase{351, 450, 1, true},
                                           OrderCase{451, 520, 1, true}, OrderCase{521, 590, 1, true},
                                           OrderCase{591, 650, 1, true}, OrderCase{651, 710, 1, true},
                                           OrderCase{711, 760, 1, true}, OrderCase{761, 810, 1, true},
                                           OrderCase{811, 860, 1, true}, OrderCase{861, 910, 1, true},
                                           OrderCase{911, 955, 1, true}, OrderCase{956, 1000, 1, true},
                                           OrderCase{1001, 1250, 7, true}, OrderCase{1251, 1500, 7, true},
                                           OrderCase{1501, 1750, 11, true}, OrderCase{1751, 2000, 11, true},
                                           OrderCase{2048, 2048, 1, true}, OrderCase{3001, 3001, 1, true},
                                           OrderCase{4096, 4096, 1, true}),
                         OrderCaseName);

INSTANTIATE_TEST_SUITE_P(Sampled, CorrectlyRounded,
                         ::testing::Values(OrderCase{10000, 10000, 1, false},
                                           OrderCase{100001, 100001, 1, false},
                                           OrderCase{1000000, 1000000, 1, false},
                                           OrderCase{16777217, 16777217, 1, false},
                                           OrderCase{4294967295, 4294967295, 1, false},
                                           OrderCase{10000000000000, 10000000000000, 1, false},
                                           OrderCase{kMaxOrder - 1, kMaxOrder - 1, 1, false},
                                           OrderCase{kMaxOrder, kMaxOrder, 1, false}),
                         OrderCaseName);
#else
// Newton's method for every pair: every node of the first formula orders,
// and samples of larger ones (its cost grows like n per pair).
INSTANTIATE_TEST_SUITE_P(EveryNodeByNewton, CorrectlyRounded,
                         ::testing::Values(OrderCase{101, 140, 1, true}, OrderCase{141, 180, 1, true},
                                           OrderCase{181, 220, 1, true}, OrderCase{1000, 1000, 1, true}),
                         OrderCaseName);
INSTANTIATE_TEST_SUITE_P(SampledByNewton, CorrectlyRounded,
                         ::testing::Values(OrderCase{10000, 10000, 1, false},
                                           OrderCase{30001, 30001, 1, false}),
                         OrderCaseName);
#endif

// ---------------------------------------------------------------------------
// The shapes of the interface: slices and the forms of a rule are the very
// doubles of the whole rule and of the single nodes.

class CorrectlyRoundedShapes : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(CorrectlyRoundedShapes, SlicesFormsAndSingleNodesAgree) {
  const std::uint64_t n = GetParam();
  const quorix::RulePair rule = quorix::roots_legendre_correctly_rounded(n);
  std::vector<double> x(n), w(n), theta(n), phi(n), w2(n), w3(n);
  quorix::roots_legendre_correctly_rounded(n, x.data(), w.data());
  quorix::legendre_angles_correctly_rounded_slice(n, 0, n, theta.data(), w2.data());
  quorix::legendre_end_angles_correctly_rounded_slice(n, 0, n, phi.data(), w3.data());
  for (std::uint64_t i = 0; i < n; ++i) {
    const quorix::CorrectlyRoundedNode node = quorix::GLNodeCorrectlyRounded(n, n - i);
    ASSERT_EQ(rule.first[i], node.x) << "element " << i;
    ASSERT_EQ(rule.second[i], node.weight) << "element " << i;
    ASSERT_EQ(x[i], node.x);
    ASSERT_EQ(w[i], node.weight);
    ASSERT_EQ(w2[i], node.weight);
    ASSERT_EQ(w3[i], node.weight);
    ASSERT_EQ(theta[i], node.theta);
    // The end angle is that of the node of the pair with theta <= pi/2.
    const std::uint64_t k = n - i;
    ASSERT_EQ(phi[i], quorix::GLNodeCorrectlyRounded(n, 2 * k - 1 > n ? n + 1 - k : k).theta);
    // Mirror images: the same weight, x negated exactly.
    const quorix::CorrectlyRoundedNode mirror = quorix::GLNodeCorrectlyRounded(n, i + 1);
    ASSERT_EQ(mirror.weight, node.weight);
    ASSERT_EQ(mirror.x, -node.x);
  }
  // Slices across the middle, at the ends and of one element.
  const std::uint64_t cuts[][2] = {{0, 1}, {n - 1, 1}, {n / 2 - 1, 3}, {n / 3, n / 3}, {1, n - 2}};
  for (const auto& cut : cuts) {
    std::vector<double> xs(cut[1]), ws(cut[1]), thetas(cut[1]), ws2(cut[1]);
    quorix::roots_legendre_correctly_rounded_slice(n, cut[0], cut[1], xs.data(), ws.data());
    quorix::legendre_angles_correctly_rounded_slice(n, cut[0], cut[1], thetas.data(), ws2.data());
    for (std::uint64_t i = 0; i < cut[1]; ++i) {
      ASSERT_EQ(xs[i], rule.first[cut[0] + i]) << "slice at " << cut[0];
      ASSERT_EQ(ws[i], rule.second[cut[0] + i]);
      ASSERT_EQ(thetas[i], theta[cut[0] + i]);
    }
  }
}

// Every form of the rule loop: x, the angles, the end angles, the end gaps.
const std::pair<const char*, quorix::detail::NodeForm> kForms[] = {
    {"x", quorix::detail::NodeForm::kCosine},
    {"angles", quorix::detail::NodeForm::kAngle},
    {"end angles", quorix::detail::NodeForm::kEndAngle},
    {"end gaps", quorix::detail::NodeForm::kEndGap}};

// The vector units that the processor has and the scalar loop give the
// same doubles in every form, whole and in slices that start and end
// inside a vector.
TEST_P(CorrectlyRoundedShapes, EveryPathGivesTheSameDoubles) {
  using quorix::detail::FormulaPath;
  const std::uint64_t n = GetParam();
  const quorix::RulePair rule = quorix::roots_legendre_correctly_rounded(n);
  for (const FormulaPath path : quorix::testing::NamedPaths()) {
    if (!quorix::detail::CorrectlyRoundedPathSupported(path)) continue;
    for (const auto& [name, form] : kForms) {
      std::vector<double> expected(n);
      std::vector<double> w(n);
      quorix::detail::legendre::FillCorrectlyRounded(n, 0, n, form, expected.data(), w.data(),
                                                     FormulaPath::kBest);
      for (const std::uint64_t first : {std::uint64_t{0}, n / 3 + 1}) {
        const std::uint64_t count = n - first - (first == 0 ? 0 : n / 5);
        std::vector<double> nodes(count), weights(count);
        quorix::detail::legendre::FillCorrectlyRounded(n, first, count, form, nodes.data(), weights.data(),
                                                       path);
        for (std::uint64_t i = 0; i < count; ++i) {
          ASSERT_EQ(nodes[i], expected[first + i]) << "path " << quorix::detail::FormulaPathName(path) << ", "
                                                   << name << ", element " << first + i;
          ASSERT_EQ(weights[i], rule.second[first + i]) << "path " << quorix::detail::FormulaPathName(path);
        }
      }
    }
  }
}

// Tabulated and formula orders, both parities, and the order where the
// formula's first and second Bessel regimes meet inside one rule; 100001
// not where every pair goes to Newton's method, whose single nodes there
// cost O(n) each.
#ifndef QUORIX_CR_BOUND_SCALE
INSTANTIATE_TEST_SUITE_P(Orders, CorrectlyRoundedShapes,
                         ::testing::Values(3, 4, 99, 100, 101, 102, 600, 1001, 100001));
#else
INSTANTIATE_TEST_SUITE_P(Orders, CorrectlyRoundedShapes,
                         ::testing::Values(3, 4, 99, 100, 101, 102, 600, 1001));
#endif

// The rule loop at orders too large for whole rules: slices at both ends,
// across alpha = pi/4 (where the complement takes over), around the last
// tabulated Bessel zero and across the centre, in each form, against the
// single nodes (which the scalar code evaluates, and the sampled cases check
// against the reference). From p = 2^51 on, p - 1/4 is no double: a loop
// that rounded it would show here.
TEST(CorrectlyRoundedShapes, SlicesOfTheLargestOrdersAreTheSingleNodes) {
  constexpr std::uint64_t kCount = 40;
  for (const std::uint64_t n : {std::uint64_t{10000000000001}, kMaxOrder - 1, kMaxOrder}) {
    const std::uint64_t firsts[] = {
        0, 240, n / 4 - kCount / 2, n / 2 - kCount / 2, 3 * n / 4 - kCount / 2, n - kCount};
    for (const std::uint64_t first : firsts) {
      std::vector<double> x(kCount), theta(kCount), phi(kCount), w(kCount), w2(kCount), w3(kCount);
      quorix::roots_legendre_correctly_rounded_slice(n, first, kCount, x.data(), w.data());
      quorix::legendre_angles_correctly_rounded_slice(n, first, kCount, theta.data(), w2.data());
      quorix::legendre_end_angles_correctly_rounded_slice(n, first, kCount, phi.data(), w3.data());
      for (std::uint64_t i = 0; i < kCount; ++i) {
        const std::uint64_t k = n - (first + i);
        const quorix::CorrectlyRoundedNode node = quorix::GLNodeCorrectlyRounded(n, k);
        const std::uint64_t nearer = 2 * k - 1 > n ? n + 1 - k : k;
        ASSERT_EQ(x[i], node.x) << "order " << n << ", element " << first + i;
        ASSERT_EQ(theta[i], node.theta) << "order " << n << ", element " << first + i;
        ASSERT_EQ(phi[i], quorix::GLNodeCorrectlyRounded(n, nearer).theta) << "order " << n;
        ASSERT_EQ(w[i], node.weight) << "order " << n << ", element " << first + i;
        ASSERT_EQ(w2[i], node.weight) << "order " << n << ", element " << first + i;
        ASSERT_EQ(w3[i], node.weight) << "order " << n << ", element " << first + i;
      }
    }
  }
}

TEST(CorrectlyRoundedShapes, CentreOfOddOrdersIsExactlyZero) {
  for (const std::uint64_t n : {std::uint64_t{1}, std::uint64_t{3}, std::uint64_t{99}, std::uint64_t{101},
                                std::uint64_t{100001}, kMaxOrder}) {
    const quorix::CorrectlyRoundedNode centre = quorix::GLNodeCorrectlyRounded(n, (n + 1) / 2);
    EXPECT_EQ(centre.x, 0.0) << "order " << n;
    EXPECT_FALSE(std::signbit(centre.x)) << "order " << n;
    EXPECT_EQ(centre.theta, 1.5707963267948966) << "order " << n;
  }
}

// ---------------------------------------------------------------------------
// Arguments outside the domain, refused before anything is written.

TEST(CorrectlyRoundedDomain, RefusesWhatTheFastFunctionsRefuse) {
  EXPECT_THROW(quorix::GLNodeCorrectlyRounded(0, 1), std::domain_error);
  EXPECT_THROW(quorix::GLNodeCorrectlyRounded(5, 0), std::domain_error);
  EXPECT_THROW(quorix::GLNodeCorrectlyRounded(5, 6), std::domain_error);
  EXPECT_THROW(quorix::GLNodeCorrectlyRounded(kMaxOrder + 1, 1), std::domain_error);
  double x[4] = {7, 7, 7, 7};
  double w[4] = {7, 7, 7, 7};
  EXPECT_THROW(quorix::roots_legendre_correctly_rounded_slice(4, 3, 2, x, w), std::out_of_range);
  EXPECT_THROW(quorix::legendre_angles_correctly_rounded_slice(kMaxOrder + 1, 0, 1, x, w), std::domain_error);
  EXPECT_THROW(quorix::legendre_end_angles_correctly_rounded_slice(4, 0, 4, nullptr, w),
               std::invalid_argument);
  EXPECT_THROW(quorix::roots_legendre_correctly_rounded(std::uint64_t{1} << 61), std::length_error);
  for (const double value : x) EXPECT_EQ(value, 7.0);
  EXPECT_TRUE(quorix::roots_legendre_correctly_rounded(0).first.empty());
}

}  // namespace
