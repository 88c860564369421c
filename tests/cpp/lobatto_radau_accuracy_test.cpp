// Accuracy of LobattoPair and RadauPair against the high-precision
// reference: the tables of orders up to 100 hold the correctly rounded
// values, and the large-degree expansion above stays within a few units in
// the last place, in the angle theta from +1, in the angle phi from the end
// each node is measured from (what the end-angle rules store), and in the
// weight.
//
// Each order prints its worst errors, in ulps of the correctly rounded
// exact value, and where they occur (lines "lobatto order ..." and "radau
// order ..."); the bounds asserted are those measured, with a small margin.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "quorix/quorix.hpp"
#include "reference.hpp"

namespace {

using quorix::reference::EndRule;
using quorix::reference::EndRuleNode;
using quorix::reference::ErrorInUlps;
using quorix::reference::ExactEndRuleNode;

struct WorstError {
  double ulps = 0.0;
  std::uint64_t k = 0;

  void Add(std::uint64_t node, double error) {
    if (k == 0 || std::fabs(error) > std::fabs(ulps)) {
      ulps = error;
      k = node;
    }
  }
};

struct OrderErrors {
  std::size_t nodes = 0;
  WorstError theta;
  WorstError phi;
  WorstError weight;
};

const char* Name(EndRule rule) { return rule == EndRule::kLobatto ? "lobatto" : "radau"; }

quorix::QuadPair Pair(EndRule rule, std::uint64_t n, std::uint64_t k) {
  return rule == EndRule::kLobatto ? quorix::LobattoPair(n, k) : quorix::RadauPair(n, k);
}

// The angle from the end node k is measured from, as the end-angle rules
// store it: from -1 for the Lobatto nodes 2k - 1 > n and the Radau nodes
// 2k > n.
bool FromMinusOne(EndRule rule, std::uint64_t n, std::uint64_t k) {
  return rule == EndRule::kLobatto ? 2 * k - 1 > n : 2 * k > n;
}

// The end angle of node k, element n - k of the end-angle rule.
double EndAngle(EndRule rule, std::uint64_t n, std::uint64_t k) {
  double phi = 0.0;
  double w = 0.0;
  if (rule == EndRule::kLobatto) {
    quorix::lobatto_end_angles_slice(n, n - k, 1, &phi, &w);
  } else {
    quorix::radau_end_angles_slice(n, n - k, 1, &phi, &w);
  }
  return phi;
}

// An angle that is exactly 0 (an end) must come out exactly 0.
double AngleError(double computed, const quorix::reference::RoundedReal& exact) {
  if (exact.nearest == 0.0 && exact.remainder_ulps == 0.0) return computed == 0.0 ? 0.0 : INFINITY;
  return ErrorInUlps(computed, exact);
}

OrderErrors MeasureOrder(EndRule rule, std::uint64_t n, const std::vector<std::uint64_t>& indices) {
  OrderErrors errors;
  for (const std::uint64_t k : indices) {
    const EndRuleNode exact = ExactEndRuleNode(rule, n, k);
    const quorix::QuadPair computed = Pair(rule, n, k);
    errors.theta.Add(k, AngleError(computed.theta, exact.theta));
    const double phi = EndAngle(rule, n, k);
    errors.phi.Add(k, AngleError(phi, exact.phi));
    errors.weight.Add(k, ErrorInUlps(computed.weight, exact.weight));
    // The pair and the end-angle rule hold the same node.
    const double theta = FromMinusOne(rule, n, k) ? 3.141592653589793 - phi : phi;
    EXPECT_EQ(computed.theta, theta) << Name(rule) << " n = " << n << ", k = " << k;
    ++errors.nodes;
  }
  return errors;
}

std::vector<std::uint64_t> EveryNode(std::uint64_t n) {
  std::vector<std::uint64_t> indices;
  for (std::uint64_t k = 1; k <= n; ++k) indices.push_back(k);
  return indices;
}

// The first end_nodes nodes from either end; the middle, where the two
// sides meet; and a fixed random sample over the whole rule.
std::vector<std::uint64_t> SampledNodes(std::uint64_t n, std::uint64_t end_nodes) {
  constexpr std::uint64_t kMiddleHalfWidth = 3;
  constexpr int kRandomNodes = 256;
  std::vector<std::uint64_t> indices;
  for (std::uint64_t k = 1; k <= end_nodes; ++k) {
    indices.push_back(k);
    indices.push_back(n + 1 - k);
  }
  const std::uint64_t middle = (n + 1) / 2;
  for (std::uint64_t k = middle - kMiddleHalfWidth; k <= middle + kMiddleHalfWidth; ++k) indices.push_back(k);
  std::mt19937_64 random(n);
  for (int i = 0; i < kRandomNodes; ++i) indices.push_back(1 + random() % n);
  return indices;
}

struct OrderCase {
  EndRule rule;
  std::uint64_t n;
  std::uint64_t end_nodes;  // 0: every node, else SampledNodes(n, end_nodes)
  double max_theta_ulps;
  double max_phi_ulps;
  double max_weight_ulps;
};

class EndRuleAccuracy : public ::testing::TestWithParam<OrderCase> {};

TEST_P(EndRuleAccuracy, WithinMeasuredBounds) {
  const OrderCase& c = GetParam();
  const OrderErrors errors =
      MeasureOrder(c.rule, c.n, c.end_nodes == 0 ? EveryNode(c.n) : SampledNodes(c.n, c.end_nodes));
  std::printf(
      "%s order %llu, %zu nodes: worst theta error %+.3f ulp at k = %llu, worst end-angle error %+.3f ulp at "
      "k = %llu, worst weight error %+.3f ulp at k = %llu\n",
      Name(c.rule), static_cast<unsigned long long>(c.n), errors.nodes, errors.theta.ulps,
      static_cast<unsigned long long>(errors.theta.k), errors.phi.ulps,
      static_cast<unsigned long long>(errors.phi.k), errors.weight.ulps,
      static_cast<unsigned long long>(errors.weight.k));
  EXPECT_LE(std::fabs(errors.theta.ulps), c.max_theta_ulps) << "at k = " << errors.theta.k;
  EXPECT_LE(std::fabs(errors.phi.ulps), c.max_phi_ulps) << "at k = " << errors.phi.k;
  EXPECT_LE(std::fabs(errors.weight.ulps), c.max_weight_ulps) << "at k = " << errors.weight.k;
}

constexpr EndRule kL = EndRule::kLobatto;
constexpr EndRule kR = EndRule::kRadau;

// Bounds: the worst error over the nodes checked here, plus 0.1 ulp and
// rounded up to a tenth. Every node up to order 1000; beyond, both ends past the switch from the
// tabulated Bessel zeros to their series (k = 100, 101); at 10^9, where the
// reference is slow from k ~ 64 to some thousands, the first 64 from
// either end, and beyond the first 8.
INSTANTIATE_TEST_SUITE_P(
    Orders, EndRuleAccuracy,
    ::testing::Values(
        OrderCase{kL, 101, 0, 1.4, 1.4, 2.1}, OrderCase{kL, 102, 0, 1.7, 1.7, 2.4},
        OrderCase{kL, 103, 0, 1.7, 1.4, 1.9}, OrderCase{kL, 137, 0, 1.6, 1.3, 2.9},
        OrderCase{kL, 250, 0, 2.1, 1.5, 2.3}, OrderCase{kL, 500, 0, 1.8, 1.8, 2.5},
        OrderCase{kL, 999, 0, 2.0, 1.8, 4.1}, OrderCase{kL, 1000, 0, 2.4, 1.9, 3.0},
        OrderCase{kL, 10000, 104, 2.0, 2.0, 3.0}, OrderCase{kL, 100000, 104, 1.7, 1.8, 3.6},
        OrderCase{kL, 1000000, 104, 2.0, 1.8, 3.4}, OrderCase{kL, 1000000000000, 8, 1.4, 1.4, 3.0},
        OrderCase{kL, quorix::kMaxOrder, 8, 1.3, 1.3, 2.0}, OrderCase{kL, 1000000000, 64, 1.3, 1.4, 2.6},
        OrderCase{kR, 101, 0, 2.2, 1.7, 2.4}, OrderCase{kR, 102, 0, 1.6, 1.4, 2.2},
        OrderCase{kR, 103, 0, 2.0, 1.4, 2.9}, OrderCase{kR, 137, 0, 1.5, 1.3, 2.4},
        OrderCase{kR, 250, 0, 1.9, 1.5, 2.9}, OrderCase{kR, 500, 0, 2.1, 1.7, 2.3},
        OrderCase{kR, 999, 0, 2.0, 2.0, 3.1}, OrderCase{kR, 1000, 0, 2.2, 1.9, 3.5},
        OrderCase{kR, 10000, 104, 2.3, 2.3, 2.8}, OrderCase{kR, 100000, 104, 1.8, 1.8, 3.4},
        OrderCase{kR, 1000000, 104, 2.1, 1.8, 3.7}, OrderCase{kR, 1000000000000, 8, 1.4, 1.5, 2.7},
        OrderCase{kR, quorix::kMaxOrder, 8, 1.3, 1.5, 2.4}, OrderCase{kR, 1000000000, 64, 1.3, 1.4, 3.1}),
    [](const ::testing::TestParamInfo<OrderCase>& info) {
      return std::string(Name(info.param.rule)) + "_n" + std::to_string(info.param.n);
    });

// ---------------------------------------------------------------------------
// The tables.

// Every stored angle (from the end each node is measured from) and every
// weight of orders up to 100 is the double nearest to the exact value; the
// ends are exact (angle 0 or pi) and their weights, 2/(n (n - 1)) and 2/n^2,
// one correctly rounded division. The angles formed at run time, pi - phi
// for the nodes measured from -1, are near the exact theta.
class TableAccuracy : public ::testing::TestWithParam<EndRule> {};

TEST_P(TableAccuracy, StoredValuesCorrectlyRounded) {
  const EndRule rule = GetParam();
  constexpr std::uint64_t kMaxTabulatedOrder = 100;
  constexpr double kMaxMirroredThetaUlps = 1.1;
  const std::uint64_t min_order = rule == EndRule::kLobatto ? 2 : 1;
  std::size_t values = 0;
  WorstError mirrored_theta;
  for (std::uint64_t n = min_order; n <= kMaxTabulatedOrder; ++n) {
    for (std::uint64_t k = 1; k <= n; ++k) {
      const EndRuleNode exact = ExactEndRuleNode(rule, n, k);
      const quorix::QuadPair computed = Pair(rule, n, k);
      EXPECT_EQ(EndAngle(rule, n, k), exact.phi.nearest) << Name(rule) << " n = " << n << ", k = " << k;
      EXPECT_EQ(computed.weight, exact.weight.nearest) << Name(rule) << " n = " << n << ", k = " << k;
      if (FromMinusOne(rule, n, k)) {
        mirrored_theta.Add(k, AngleError(computed.theta, exact.theta));
      } else {
        EXPECT_EQ(computed.theta, exact.theta.nearest) << Name(rule) << " n = " << n << ", k = " << k;
      }
      values += 2;
    }
  }
  std::printf(
      "%s tables, orders %llu..%llu: %zu angles and weights checked against the correctly rounded ones; "
      "worst theta error pi - phi %+.3f ulp (k = %llu)\n",
      Name(rule), static_cast<unsigned long long>(min_order),
      static_cast<unsigned long long>(kMaxTabulatedOrder), values, mirrored_theta.ulps,
      static_cast<unsigned long long>(mirrored_theta.k));
  EXPECT_LE(std::fabs(mirrored_theta.ulps), kMaxMirroredThetaUlps);
}

INSTANTIATE_TEST_SUITE_P(Rules, TableAccuracy, ::testing::Values(EndRule::kLobatto, EndRule::kRadau),
                         [](const ::testing::TestParamInfo<EndRule>& info) { return Name(info.param); });

}  // namespace
