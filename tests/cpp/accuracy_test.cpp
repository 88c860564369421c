// Accuracy of GLPair against the high-precision reference: the tables of
// orders up to 100 must hold the correctly rounded values, and the
// asymptotic formula above must stay within a few units in the last place.
//
// Each order prints its worst errors, in ulps of the correctly rounded exact
// value, and where they occur; the bounds asserted are those measured, with
// a small margin, so that a change in the arithmetic shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "quorix/quorix.hpp"
#include "reference.hpp"
#include "special/constants.hpp"

namespace {

using quorix::GLPair;
using quorix::kMaxOrder;
using quorix::kMaxTabulatedOrder;
using quorix::reference::ErrorInUlps;
using quorix::reference::ExactNode;
using quorix::reference::ReferenceMethod;
using quorix::reference::ReferenceNode;

// The error of largest magnitude seen so far, with its sign and its node
// (the first node where it occurs: a mirror image repeats its weight error).
struct WorstError {
  double ulps = 0.0;
  std::uint64_t n = 0;
  std::uint64_t k = 0;

  void Add(std::uint64_t order, std::uint64_t node, double error) {
    if (n == 0 || std::fabs(error) > std::fabs(ulps)) {
      ulps = error;
      n = order;
      k = node;
    }
  }
};

struct OrderErrors {
  std::size_t nodes = 0;
  WorstError theta;
  WorstError weight;
};

OrderErrors MeasureOrder(std::uint64_t n, const std::vector<std::uint64_t>& indices) {
  OrderErrors errors;
  for (const std::uint64_t k : indices) {
    const ReferenceNode exact = ExactNode(n, k);
    const quorix::QuadPair computed = GLPair(n, k);
    errors.theta.Add(n, k, ErrorInUlps(computed.theta, exact.theta));
    errors.weight.Add(n, k, ErrorInUlps(computed.weight, exact.weight));
    ++errors.nodes;
  }
  return errors;
}

std::vector<std::uint64_t> EveryNode(std::uint64_t n) {
  std::vector<std::uint64_t> indices;
  for (std::uint64_t k = 1; k <= n; ++k) indices.push_back(k);
  return indices;
}

// Both ends, where the tabulated Bessel zeros give way to their series
// (k = 20, 21, 22) and the series take over entirely (up to k ~ 60); the
// middle, where the formula's half meets its mirror image; and a fixed
// random sample over the whole rule.
std::vector<std::uint64_t> SampledNodes(std::uint64_t n) {
  constexpr std::uint64_t kFirstNodes = 64;
  constexpr std::uint64_t kLastNodes = 8;
  constexpr std::uint64_t kMiddleHalfWidth = 3;
  constexpr int kRandomNodes = 1024;
  std::vector<std::uint64_t> indices;
  for (std::uint64_t k = 1; k <= kFirstNodes; ++k) indices.push_back(k);
  for (std::uint64_t k = n - kLastNodes + 1; k <= n; ++k) indices.push_back(k);
  const std::uint64_t middle = (n + 1) / 2;
  for (std::uint64_t k = middle - kMiddleHalfWidth; k <= middle + kMiddleHalfWidth; ++k) {
    indices.push_back(k);
  }
  std::mt19937_64 random(n);
  for (int i = 0; i < kRandomNodes; ++i) indices.push_back(1 + random() % n);
  return indices;
}

// ---------------------------------------------------------------------------
// The formula, order by order.

struct FormulaCase {
  std::uint64_t n;
  bool every_node;  // else SampledNodes
  double max_theta_ulps;
  double max_weight_ulps;
};

class FormulaAccuracy : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaAccuracy, WithinMeasuredBounds) {
  const FormulaCase& c = GetParam();
  const OrderErrors errors = MeasureOrder(c.n, c.every_node ? EveryNode(c.n) : SampledNodes(c.n));
  std::printf(
      "order %llu, %zu nodes: worst theta error %+.3f ulp at k = %llu, "
      "worst weight error %+.3f ulp at k = %llu\n",
      static_cast<unsigned long long>(c.n), errors.nodes, errors.theta.ulps,
      static_cast<unsigned long long>(errors.theta.k), errors.weight.ulps,
      static_cast<unsigned long long>(errors.weight.k));
  EXPECT_LE(std::fabs(errors.theta.ulps), c.max_theta_ulps) << "at k = " << errors.theta.k;
  EXPECT_LE(std::fabs(errors.weight.ulps), c.max_weight_ulps) << "at k = " << errors.weight.k;
}

// Bounds: the worst error over the nodes checked here, plus 0.1 ulp and
// rounded up to a tenth. The accumulated roundings of the formula reach
// 3.3 ulp in the angle and 5 ulp in the weight; denser samples of order
// 10^6 find weight errors near 6 ulp. Orders far beyond 2^32, with the
// index taken as a 64-bit integer, are no less accurate than the smaller
// ones.
INSTANTIATE_TEST_SUITE_P(
    Orders, FormulaAccuracy,
    ::testing::Values(FormulaCase{101, true, 2.4, 2.8}, FormulaCase{102, true, 1.8, 2.1},
                      FormulaCase{103, true, 2.2, 3.2}, FormulaCase{137, true, 2.3, 2.7},
                      FormulaCase{500, true, 1.8, 3.0}, FormulaCase{1000, true, 2.1, 3.8},
                      FormulaCase{5000, true, 2.6, 3.4}, FormulaCase{20000, true, 3.4, 4.2},
                      FormulaCase{100000, false, 2.1, 3.9}, FormulaCase{1000000, false, 2.7, 5.2},
                      FormulaCase{4294967294, false, 1.6, 3.2}, FormulaCase{4294967295, false, 1.5, 4.3},
                      FormulaCase{10000000000, false, 2.7, 3.6}, FormulaCase{10000000000000, false, 1.6, 3.1},
                      FormulaCase{kMaxOrder, false, 1.5, 4.5}),
    [](const ::testing::TestParamInfo<FormulaCase>& case_info) {
      return "n" + std::to_string(case_info.param.n);
    });

// ---------------------------------------------------------------------------
// The tables.

// Every stored angle and weight (the nodes k <= n/2 and, for the weights,
// their mirror images) is the double nearest to the exact value. The values
// formed at run time, pi - theta for the mirrored angles and 2 / Cl[n]^2 for
// the centre weight of an odd order, are near it.
TEST(TableAccuracy, StoredValuesCorrectlyRoundedAndRunTimeValuesClose) {
  constexpr double kMaxMirroredThetaUlps = 1.15;
  constexpr double kMaxCentreWeightUlps = 1.25;
  std::size_t stored_values = 0;
  WorstError mirrored_theta;
  WorstError centre_weight;
  for (std::uint64_t n = 1; n <= kMaxTabulatedOrder; ++n) {
    for (std::uint64_t k = 1; 2 * k - 1 <= n; ++k) {
      const ReferenceNode exact = ExactNode(n, k);
      const quorix::QuadPair computed = GLPair(n, k);
      if (2 * k - 1 == n) {
        EXPECT_EQ(computed.theta, exact.theta.nearest) << "centre of order " << n;
        centre_weight.Add(n, k, ErrorInUlps(computed.weight, exact.weight));
        continue;
      }
      EXPECT_EQ(computed.theta, exact.theta.nearest) << "angle of node " << k << " of order " << n;
      EXPECT_EQ(computed.weight, exact.weight.nearest) << "weight of node " << k << " of order " << n;
      stored_values += 2;
      const std::uint64_t mirror_k = n + 1 - k;
      const ReferenceNode mirror_exact = ExactNode(n, mirror_k);
      const quorix::QuadPair mirror = GLPair(n, mirror_k);
      EXPECT_EQ(mirror.weight, mirror_exact.weight.nearest)
          << "weight of node " << mirror_k << " of order " << n;
      mirrored_theta.Add(n, mirror_k, ErrorInUlps(mirror.theta, mirror_exact.theta));
    }
  }
  std::printf(
      "tables, orders 1..%llu: %zu stored values checked against the correctly rounded ones; "
      "worst mirrored angle error %+.3f ulp (order %llu, k = %llu); worst centre weight "
      "error %+.3f ulp (order %llu)\n",
      static_cast<unsigned long long>(kMaxTabulatedOrder), stored_values, mirrored_theta.ulps,
      static_cast<unsigned long long>(mirrored_theta.n), static_cast<unsigned long long>(mirrored_theta.k),
      centre_weight.ulps, static_cast<unsigned long long>(centre_weight.n));
  EXPECT_LE(std::fabs(mirrored_theta.ulps), kMaxMirroredThetaUlps);
  EXPECT_LE(std::fabs(centre_weight.ulps), kMaxCentreWeightUlps);
}

// ---------------------------------------------------------------------------
// The reference itself: its two ways to a zero agree where both apply.

struct NodeIndex {
  std::uint64_t n;
  std::uint64_t k;
};

class ReferenceMethods : public ::testing::TestWithParam<NodeIndex> {};

TEST_P(ReferenceMethods, ArbRootAndSeriesAtOneAgree) {
  const auto [n, k] = GetParam();
  const ReferenceNode root = ExactNode(n, k, ReferenceMethod::kArbRoot);
  const ReferenceNode series = ExactNode(n, k, ReferenceMethod::kSeriesAtOne);
  constexpr double kRemainderTolerance = 1e-9;
  EXPECT_EQ(root.theta.nearest, series.theta.nearest);
  EXPECT_EQ(root.weight.nearest, series.weight.nearest);
  EXPECT_EQ(root.x.nearest, series.x.nearest);
  EXPECT_NEAR(root.theta.remainder_ulps, series.theta.remainder_ulps, kRemainderTolerance);
  EXPECT_NEAR(root.weight.remainder_ulps, series.weight.remainder_ulps, kRemainderTolerance);
  EXPECT_NEAR(root.x.remainder_ulps, series.x.remainder_ulps, kRemainderTolerance);
}

INSTANTIATE_TEST_SUITE_P(NodesNearTheEnds, ReferenceMethods,
                         ::testing::Values(NodeIndex{2, 1}, NodeIndex{137, 1}, NodeIndex{137, 30},
                                           NodeIndex{5000, 21}, NodeIndex{30000, 1}, NodeIndex{30000, 22},
                                           NodeIndex{30000, 64}, NodeIndex{30000, 29999}),
                         [](const ::testing::TestParamInfo<NodeIndex>& case_info) {
                           return "n" + std::to_string(case_info.param.n) + "_k" +
                                  std::to_string(case_info.param.k);
                         });

}  // namespace
