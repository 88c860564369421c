// The errors of one node of LobattoPair and RadauPair against the
// high-precision reference, in ulps of the correctly rounded exact value:
// the angle theta from +1, the angle phi from the end the node is measured
// from (what the end-angle rules store) and the weight. Shared by the
// accuracy test and the every-order sweep (lobatto_radau_sweep.cpp).
#ifndef QUORIX_TESTS_END_RULE_ERRORS_HPP
#define QUORIX_TESTS_END_RULE_ERRORS_HPP

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "quorix/quorix.hpp"
#include "reference.hpp"

namespace quorix::end_rule_errors {

using reference::EndRule;

// The largest error seen and where: order n and node k (k = 0: none yet).
struct WorstError {
  double ulps = 0.0;
  std::uint64_t n = 0;
  std::uint64_t k = 0;

  void Add(std::uint64_t order, std::uint64_t node, double error) {
    if (k == 0 || std::fabs(error) > std::fabs(ulps)) {
      ulps = error;
      n = order;
      k = node;
    }
  }
  void Add(const WorstError& other) {
    if (other.k != 0) Add(other.n, other.k, other.ulps);
  }
};

inline const char* Name(EndRule rule) { return rule == EndRule::kLobatto ? "lobatto" : "radau"; }

inline QuadPair Pair(EndRule rule, std::uint64_t n, std::uint64_t k) {
  return rule == EndRule::kLobatto ? LobattoPair(n, k) : RadauPair(n, k);
}

// The angle from the end node k is measured from, as the end-angle rules
// store it: from -1 for the Lobatto nodes 2k - 1 > n and the Radau nodes
// 2k > n.
inline bool FromMinusOne(EndRule rule, std::uint64_t n, std::uint64_t k) {
  return rule == EndRule::kLobatto ? 2 * k - 1 > n : 2 * k > n;
}

// The end angle of node k, element n - k of the end-angle rule.
inline double EndAngle(EndRule rule, std::uint64_t n, std::uint64_t k) {
  double phi = 0.0;
  double w = 0.0;
  if (rule == EndRule::kLobatto) {
    lobatto_end_angles_slice(n, n - k, 1, &phi, &w);
  } else {
    radau_end_angles_slice(n, n - k, 1, &phi, &w);
  }
  return phi;
}

// An angle that is exactly 0 (an end) must come out exactly 0.
inline double AngleError(double computed, const reference::RoundedReal& exact) {
  if (exact.nearest == 0.0 && exact.remainder_ulps == 0.0) return computed == 0.0 ? 0.0 : INFINITY;
  return reference::ErrorInUlps(computed, exact);
}

// One node's three errors, and whether the pair and the end-angle rule hold
// the same node (theta = phi, or pi - phi for a node measured from -1).
struct NodeErrors {
  double theta;
  double phi;
  double weight;
  bool forms_agree;
};

inline NodeErrors MeasureNode(EndRule rule, std::uint64_t n, std::uint64_t k) {
  const reference::EndRuleNode exact = reference::ExactEndRuleNode(rule, n, k);
  const QuadPair computed = Pair(rule, n, k);
  const double phi = EndAngle(rule, n, k);
  const double theta = FromMinusOne(rule, n, k) ? 3.141592653589793 - phi : phi;
  return {AngleError(computed.theta, exact.theta), AngleError(phi, exact.phi),
          reference::ErrorInUlps(computed.weight, exact.weight), computed.theta == theta};
}

// The worst errors over a set of nodes.
struct Errors {
  std::uint64_t nodes = 0;
  WorstError theta;
  WorstError phi;
  WorstError weight;

  void Add(std::uint64_t n, std::uint64_t k, const NodeErrors& e) {
    theta.Add(n, k, e.theta);
    phi.Add(n, k, e.phi);
    weight.Add(n, k, e.weight);
    ++nodes;
  }
  void Add(const Errors& other) {
    theta.Add(other.theta);
    phi.Add(other.phi);
    weight.Add(other.weight);
    nodes += other.nodes;
  }
};

// The first end_nodes nodes from either end; the middle, where the two
// sides meet; and a fixed random sample over the whole rule.
inline std::vector<std::uint64_t> SampledNodes(std::uint64_t n, std::uint64_t end_nodes) {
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

}  // namespace quorix::end_rule_errors

#endif  // QUORIX_TESTS_END_RULE_ERRORS_HPP
