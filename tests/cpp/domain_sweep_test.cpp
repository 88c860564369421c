// The whole argument range of every family's single node (GLPair,
// LobattoPair, RadauPair and family_node for each family): inside
// 1 <= k <= n <= 2^53 - 1 (and the family's least order) every call yields
// a finite angle inside (0, pi), the ends included for the families whose
// rules include them, and a positive finite weight; outside it every call
// throws std::domain_error naming both arguments. Built under the sanitizers
// as well, where any read outside a table or any undefined operation on the
// way aborts the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "quorix/family.hpp"
#include "quorix/quorix.hpp"
#include "special/constants.hpp"

namespace {

using quorix::kMaxOrder;
using quorix::kPi;

constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();

// A single-node function under test: its name, its least order, and
// whether its angles may reach the ends of [0, pi]: those of the rules that
// hold the ends of [-1, 1] (Lobatto, Radau), and the correctly rounded
// angles of the Chebyshev kinds, which are pi for a node within half an ulp
// of it (orders near 2^53).
struct NodeFunction {
  std::string name;
  std::uint64_t min_order;
  bool holds_ends;
  std::function<quorix::QuadPair(std::uint64_t, std::uint64_t)> node;
};

NodeFunction OfFamily(quorix::Family family) {
  return {std::string("family_node(") + quorix::family_name(family) + ")",
          std::max<std::uint64_t>(quorix::family_min_order(family), 1), family != quorix::Family::kLegendre,
          [family](std::uint64_t n, std::uint64_t k) { return quorix::family_node(family, n, k); }};
}

std::vector<NodeFunction> NodeFunctions() {
  std::vector<NodeFunction> functions = {{"GLPair", 1, false, quorix::GLPair},
                                         {"LobattoPair", 2, true, quorix::LobattoPair},
                                         {"RadauPair", 1, true, quorix::RadauPair}};
  // The families with angles that serve every order up to 2^53 - 1 (those
  // computed from their recurrence have their orders checked in
  // family_rows_test.cpp).
  for (const quorix::Family family : quorix::kFamilies) {
    if (quorix::family_has_angles(family) && quorix::family_max_order(family) == kMaxOrder) {
      functions.push_back(OfFamily(family));
    }
  }
  return functions;
}

// Checks one call against the domain rule; returns the pair when in domain.
// Failures are reported with the arguments, and counted so that a broken
// build stops after a screenful instead of millions of lines.
struct Checker {
  const NodeFunction& f;
  int failures = 0;
  static constexpr int kMaxFailures = 20;

  bool InDomain(std::uint64_t n, std::uint64_t k) const {
    return k >= 1 && k <= n && n >= f.min_order && n <= kMaxOrder;
  }
  std::string Args(std::uint64_t n, std::uint64_t k) const {
    return f.name + "(" + std::to_string(n) + ", " + std::to_string(k) + ")";
  }
  bool AngleInRange(double theta) const {
    return std::isfinite(theta) && (f.holds_ends ? theta >= 0.0 && theta <= kPi : theta > 0.0 && theta < kPi);
  }

  bool Check(std::uint64_t n, std::uint64_t k, quorix::QuadPair* out = nullptr) {
    if (failures >= kMaxFailures) return false;
    const int before = failures;
    if (InDomain(n, k)) {
      try {
        const quorix::QuadPair p = f.node(n, k);
        if (!AngleInRange(p.theta)) {
          ADD_FAILURE() << Args(n, k) << ": theta " << p.theta << " outside (0, pi)";
          ++failures;
        }
        if (!(std::isfinite(p.weight) && p.weight > 0.0)) {
          ADD_FAILURE() << Args(n, k) << ": weight " << p.weight << " not positive and finite";
          ++failures;
        }
        if (out != nullptr) *out = p;
      } catch (const std::exception& e) {
        ADD_FAILURE() << Args(n, k) << " is in the domain but threw: " << e.what();
        ++failures;
      }
    } else {
      try {
        const quorix::QuadPair p = f.node(n, k);
        ADD_FAILURE() << Args(n, k) << " is outside the domain but returned (" << p.theta << ", " << p.weight
                      << ")";
        ++failures;
      } catch (const std::domain_error& e) {
        const std::string what = e.what();
        if (what.find(std::to_string(n)) == std::string::npos ||
            what.find(std::to_string(k)) == std::string::npos) {
          ADD_FAILURE() << Args(n, k) << ": message does not name n and k: " << what;
          ++failures;
        }
      } catch (const std::exception& e) {
        ADD_FAILURE() << Args(n, k) << " threw something other than std::domain_error: " << e.what();
        ++failures;
      }
    }
    return failures == before;
  }
};

// Every order up to 300, across the tabulated orders, the switch to the
// formula at 101 and well beyond; every index from 0 to n + 2. Inside the
// domain the angles must also increase strictly with k: a wrong table row,
// a misplaced mirror or a bad index offset shows up as a step backwards.
class DomainSweep : public ::testing::TestWithParam<NodeFunction> {};

TEST_P(DomainSweep, EveryPairUpToOrder300) {
  Checker checker{GetParam()};
  for (std::uint64_t n = 0; n <= 300; ++n) {
    double previous = -1.0;
    for (std::uint64_t k = 0; k <= n + 2; ++k) {
      quorix::QuadPair p{};
      if (!checker.Check(n, k, &p) || !checker.InDomain(n, k)) continue;
      if (!(p.theta > previous)) {
        ADD_FAILURE() << checker.Args(n, k) << ": theta " << p.theta << " does not lie above node k - 1 ("
                      << previous << ")";
        ++checker.failures;
      }
      previous = p.theta;
    }
  }
}

// The boundaries of the integer types the arguments pass through on the
// way: 32-bit signed and unsigned, the exact range of a double, 64 bits.
// Every combination of them as n and k, and each next to its neighbours.
TEST_P(DomainSweep, IntegerBoundaries) {
  const std::vector<std::uint64_t> edges = {
      0,
      1,
      2,
      100,
      101,
      (std::uint64_t{1} << 31) - 1,
      std::uint64_t{1} << 31,
      (std::uint64_t{1} << 31) + 1,
      (std::uint64_t{1} << 32) - 2,
      (std::uint64_t{1} << 32) - 1,
      std::uint64_t{1} << 32,
      (std::uint64_t{1} << 32) + 1,
      kMaxOrder - 1,
      kMaxOrder,
      kMaxOrder + 1,
      kMaxOrder + 2,
      std::uint64_t{1} << 63,
      kU64Max - 1,
      kU64Max,
  };
  Checker checker{GetParam()};
  for (const std::uint64_t n : edges) {
    for (const std::uint64_t k : edges) checker.Check(n, k);
    // The nodes around the middle of such orders, where the formula is
    // evaluated for the largest indices and the mirror takes over.
    if (n >= 2 && n <= kMaxOrder) {
      const std::uint64_t mid = n / 2 + 1;
      for (const std::uint64_t k : {mid - 1, mid, mid + 1, n - 1, n, n + 1}) checker.Check(n, k);
    }
  }
}

// Random arguments from a fixed seed. Uniform 64-bit values would nearly all
// have n beyond 2^53, so each value is drawn at a random bit length, and
// half of the indices are drawn inside 1..n; the rest fall anywhere.
TEST_P(DomainSweep, RandomArguments) {
  std::mt19937_64 rng(0x5eed'cafe'f00d'0001ULL);
  auto at_random_length = [&rng] {
    const std::uint64_t bits = rng() % 65;  // 0 to 64 significant bits
    return bits == 0 ? 0 : rng() >> (64 - bits);
  };
  Checker checker{GetParam()};
  int in_domain = 0;
  constexpr int kDraws = 200000;
  for (int draw = 0; draw < kDraws; ++draw) {
    const std::uint64_t n = at_random_length();
    std::uint64_t k = at_random_length();
    if ((draw & 1) != 0 && n >= 1 && n <= kMaxOrder) k = 1 + rng() % n;
    in_domain += checker.InDomain(n, k) ? 1 : 0;
    checker.Check(n, k);
  }
  // Both sides of the domain were really exercised.
  EXPECT_GT(in_domain, kDraws / 4);
  EXPECT_LT(in_domain, kDraws * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, DomainSweep, ::testing::ValuesIn(NodeFunctions()),
                         [](const ::testing::TestParamInfo<NodeFunction>& info) {
                           std::string name;
                           for (const char c : info.param.name) {
                             if (std::isalnum(static_cast<unsigned char>(c)) != 0) name += c;
                           }
                           return name;
                         });

}  // namespace
