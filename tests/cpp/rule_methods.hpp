// The two ways to a whole rule, side by side for the tests that hold for
// both: roots_legendre (node by node from GLPair) and roots_legendre_brute
// (Newton's method). Each method is a type with the same members, so that
// one typed suite (rule_methods_test.cpp) runs every shared test on both,
// each with its own worked values, orders and tolerance.
#ifndef QUORIX_TESTS_RULE_METHODS_HPP
#define QUORIX_TESTS_RULE_METHODS_HPP

#include <cstdint>
#include <string>
#include <vector>

#include "quorix/quorix.hpp"

namespace quorix::testing {

// A whole rule: nodes ascending, and their weights.
struct Rule {
  std::vector<double> x;
  std::vector<double> w;
};

// A rule given to the bit.
struct WorkedRule {
  std::uint64_t n;
  std::vector<double> x;
  std::vector<double> w;
};

struct DirectRule {
  static std::string Name() { return "roots_legendre"; }

  static Rule Make(std::uint64_t n) {
    const RulePair rule = roots_legendre(n);
    return {{rule.first.begin(), rule.first.end()}, {rule.second.begin(), rule.second.end()}};
  }

  // Tabulated angles and weights through a correctly rounded cosine. The
  // middle node of odd orders is cos of the double pi/2, not 0, and
  // mirrored nodes need not be exact negatives of each other.
  static std::vector<WorkedRule> WorkedRules() {
    return {{1, {6.123233995736766e-17}, {2.0}},
            {3,
             {-0.7745966692414833, 6.123233995736766e-17, 0.7745966692414834},
             {0.5555555555555556, 0.8888888888888888, 0.5555555555555556}},
            {5,
             {-0.9061798459386641, -0.5384693101056832, 6.123233995736766e-17, 0.5384693101056831,
              0.906179845938664},
             {0.23692688505618908, 0.47862867049936647, 0.5688888888888889, 0.47862867049936647,
              0.23692688505618908}}};
  }

  // Both sides of the table limit, and one large enough that every thread
  // gets a long block.
  static std::vector<std::uint64_t> ThreadCountOrders() { return {7, 100, 1001, 100003}; }

  static std::vector<std::uint64_t> MomentOrders() {
    return {1, 2, 3, 5, 10, 64, 99, 100, 101, 150, 1000, 4097, 100000, 1000001};
  }
  // Largest error seen: 0.93 (orders 1 to 5000 sampled, and 10^5 to 10^7).
  static constexpr double kMomentTolerance = 2.0;
};

struct NewtonRule {
  static std::string Name() { return "roots_legendre_brute"; }

  static Rule Make(std::uint64_t n) {
    const auto size = static_cast<std::size_t>(n);
    Rule rule{std::vector<double>(size), std::vector<double>(size)};
    roots_legendre_brute(static_cast<std::int32_t>(n), rule.x.data(), rule.w.data());
    return rule;
  }

  // The outer weights of n = 3 carry the derivative of the iterate before
  // the last update (0.5555555555555527, not 5/9 rounded), and the middle
  // node of odd orders is the final iterate with its own sign.
  static std::vector<WorkedRule> WorkedRules() {
    return {{1, {0.0}, {2.0}},
            {2, {-0.5773502691896257, 0.5773502691896257}, {1.0000000000000002, 1.0000000000000002}},
            {3,
             {-0.7745966692414834, 0.0, 0.7745966692414834},
             {0.5555555555555527, 0.8888888888888888, 0.5555555555555527}},
            {4,
             {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563, 0.8611363115940526},
             {0.34785484513745374, 0.6521451548625464, 0.6521451548625464, 0.34785484513745374}},
            {5,
             {-0.906179845938664, -0.5384693101056831, 0.0, 0.5384693101056831, 0.906179845938664},
             {0.236926885056189, 0.47862867049936647, 0.5688888888888889, 0.47862867049936647,
              0.236926885056189}}};
  }

  static std::vector<std::uint64_t> ThreadCountOrders() { return {7, 100, 1001}; }

  static std::vector<std::uint64_t> MomentOrders() {
    return {1, 2, 3, 5, 10, 64, 101, 150, 1000, 2001, 4000};
  }
  // The weights take the derivative at the iterate before the last update,
  // which costs them up to some tens of the rounding allowance (largest seen
  // over orders 1 to 5000 sampled: 44); a wrong recurrence, derivative or
  // weight formula misses by orders of magnitude more.
  static constexpr double kMomentTolerance = 64.0;
};

}  // namespace quorix::testing

#endif  // QUORIX_TESTS_RULE_METHODS_HPP
