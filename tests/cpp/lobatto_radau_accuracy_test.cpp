// Accuracy of LobattoPair and RadauPair against the high-precision
// reference: the tables of orders up to 100 hold the correctly rounded
// values, and the large-degree expansion above stays within a few units in
// the last place, in the angle theta from +1, in the angle phi from the end
// each node is measured from (what the end-angle rules store), and in the
// weight.
//
// Each order prints its worst errors, in ulps of the correctly rounded
// exact value, and where they occur (lines "lobatto order ..." and "radau
// order ..."). The bounds asserted are those of the range the order lies in,
// measured over every order to 2000 and samples to 10^9 by
// lobatto_radau_sweep (lobatto_radau_bounds.hpp); the orders listed here
// include those where the sweep found the worst errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "end_rule_errors.hpp"
#include "lobatto_radau_bounds.hpp"
#include "quorix/quorix.hpp"
#include "reference.hpp"

namespace {

using quorix::end_rule_errors::AngleError;
using quorix::end_rule_errors::EndAngle;
using quorix::end_rule_errors::Errors;
using quorix::end_rule_errors::FromMinusOne;
using quorix::end_rule_errors::Name;
using quorix::end_rule_errors::Pair;
using quorix::end_rule_errors::SampledNodes;
using quorix::end_rule_errors::WorstError;
using quorix::reference::EndRule;
using quorix::reference::EndRuleNode;
using quorix::reference::ExactEndRuleNode;

Errors MeasureOrder(EndRule rule, std::uint64_t n, const std::vector<std::uint64_t>& indices) {
  Errors errors;
  for (const std::uint64_t k : indices) {
    const auto e = quorix::end_rule_errors::MeasureNode(rule, n, k);
    errors.Add(n, k, e);
    EXPECT_TRUE(e.forms_agree) << "the pair and the end-angle rule hold different nodes: " << Name(rule)
                               << " n = " << n << ", k = " << k;
  }
  return errors;
}

std::vector<std::uint64_t> EveryNode(std::uint64_t n) {
  std::vector<std::uint64_t> indices;
  for (std::uint64_t k = 1; k <= n; ++k) indices.push_back(k);
  return indices;
}

struct OrderCase {
  EndRule rule;
  std::uint64_t n;
  std::uint64_t end_nodes;  // 0: every node, else SampledNodes(n, end_nodes)
};

// The bound of the range the order lies in: the worst error of every order
// to 2000, or of the samples above, as lobatto_radau_sweep measured them
// (lobatto_radau_bounds.hpp).
quorix::lobatto_radau_bounds::Bounds RangeBounds(EndRule rule, std::uint64_t n) {
  constexpr std::uint64_t kLastEveryOrder = 2000;
  return n <= kLastEveryOrder ? quorix::lobatto_radau_bounds::EveryOrder(rule)
                              : quorix::lobatto_radau_bounds::Sampled(rule);
}

class EndRuleAccuracy : public ::testing::TestWithParam<OrderCase> {};

TEST_P(EndRuleAccuracy, WithinMeasuredBounds) {
  const OrderCase& c = GetParam();
  const Errors errors =
      MeasureOrder(c.rule, c.n, c.end_nodes == 0 ? EveryNode(c.n) : SampledNodes(c.n, c.end_nodes));
  std::printf(
      "%s order %llu, %llu nodes: worst theta error %+.3f ulp at k = %llu, worst end-angle error %+.3f ulp "
      "at "
      "k = %llu, worst weight error %+.3f ulp at k = %llu\n",
      Name(c.rule), static_cast<unsigned long long>(c.n), static_cast<unsigned long long>(errors.nodes),
      errors.theta.ulps, static_cast<unsigned long long>(errors.theta.k), errors.phi.ulps,
      static_cast<unsigned long long>(errors.phi.k), errors.weight.ulps,
      static_cast<unsigned long long>(errors.weight.k));
  const auto bound = RangeBounds(c.rule, c.n);
  EXPECT_LE(std::fabs(errors.theta.ulps), bound.theta) << "at k = " << errors.theta.k;
  EXPECT_LE(std::fabs(errors.phi.ulps), bound.phi) << "at k = " << errors.phi.k;
  EXPECT_LE(std::fabs(errors.weight.ulps), bound.weight) << "at k = " << errors.weight.k;
}

constexpr EndRule kL = EndRule::kLobatto;
constexpr EndRule kR = EndRule::kRadau;

// Every node of the orders up to 2000 listed, among them the worst of the
// every-order sweep; beyond, both ends past the switch from the tabulated
// Bessel zeros to their series (k = 100, 101); at 10^9, where the reference
// is slow from k ~ 64 to some thousands, the first 64 from either end, and
// beyond the first 8. The sweep (lobatto_radau_sweep) covers every order.
INSTANTIATE_TEST_SUITE_P(
    Orders, EndRuleAccuracy,
    ::testing::Values(
        OrderCase{kL, 101, 0}, OrderCase{kL, 102, 0}, OrderCase{kL, 103, 0}, OrderCase{kL, 137, 0},
        OrderCase{kL, 250, 0}, OrderCase{kL, 354, 0}, OrderCase{kL, 500, 0}, OrderCase{kL, 988, 0},
        OrderCase{kL, 1071, 0}, OrderCase{kL, 999, 0}, OrderCase{kL, 1000, 0}, OrderCase{kL, 10000, 104},
        OrderCase{kL, 100000, 104}, OrderCase{kL, 1000000, 104}, OrderCase{kL, 1000000000000, 8},
        OrderCase{kL, quorix::kMaxOrder, 8}, OrderCase{kL, 1000000000, 64}, OrderCase{kR, 101, 0},
        OrderCase{kR, 102, 0}, OrderCase{kR, 103, 0}, OrderCase{kR, 137, 0}, OrderCase{kR, 250, 0},
        OrderCase{kR, 374, 0}, OrderCase{kR, 500, 0}, OrderCase{kR, 999, 0}, OrderCase{kR, 1000, 0},
        OrderCase{kR, 550, 0}, OrderCase{kR, 1102, 0}, OrderCase{kR, 1790, 0}, OrderCase{kR, 10000, 104},
        OrderCase{kR, 100000, 104}, OrderCase{kR, 1000000, 104}, OrderCase{kR, 1000000000000, 8},
        OrderCase{kR, quorix::kMaxOrder, 8}, OrderCase{kR, 1000000000, 64}),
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
  const double max_mirrored_theta_ulps = quorix::lobatto_radau_bounds::Tables(rule).theta;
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
        mirrored_theta.Add(n, k, AngleError(computed.theta, exact.theta));
      } else {
        EXPECT_EQ(computed.theta, exact.theta.nearest) << Name(rule) << " n = " << n << ", k = " << k;
      }
      values += 2;
    }
  }
  std::printf(
      "%s tables, orders %llu..%llu: %zu angles and weights checked against the correctly rounded ones; "
      "worst theta error pi - phi %+.3f ulp (n = %llu, k = %llu)\n",
      Name(rule), static_cast<unsigned long long>(min_order),
      static_cast<unsigned long long>(kMaxTabulatedOrder), values, mirrored_theta.ulps,
      static_cast<unsigned long long>(mirrored_theta.n), static_cast<unsigned long long>(mirrored_theta.k));
  EXPECT_LE(std::fabs(mirrored_theta.ulps), max_mirrored_theta_ulps);
}

INSTANTIATE_TEST_SUITE_P(Rules, TableAccuracy, ::testing::Values(EndRule::kLobatto, EndRule::kRadau),
                         [](const ::testing::TestParamInfo<EndRule>& info) { return Name(info.param); });

}  // namespace
