// The whole argument range of the public GLPair: inside 1 <= k <= n <= 2^53 - 1
// every call yields a finite angle strictly inside (0, pi) and a positive
// finite weight; outside it every call throws std::domain_error naming both
// arguments. Built under the sanitizers as well, where any read outside a
// table or any undefined operation on the way aborts the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "quorix/quorix.hpp"
#include "special/constants.hpp"

namespace {

using quorix::kMaxOrder;
using quorix::kPi;

constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();

bool InDomain(std::uint64_t n, std::uint64_t k) { return k >= 1 && k <= n && n <= kMaxOrder; }

std::string Args(std::uint64_t n, std::uint64_t k) {
  return "GLPair(" + std::to_string(n) + ", " + std::to_string(k) + ")";
}

// Checks one call against the domain rule; returns the pair when in domain.
// Failures are reported with the arguments, and counted so that a broken
// build stops after a screenful instead of millions of lines.
struct Checker {
  int failures = 0;
  static constexpr int kMaxFailures = 20;

  bool Check(std::uint64_t n, std::uint64_t k, quorix::QuadPair* out = nullptr) {
    if (failures >= kMaxFailures) return false;
    const int before = failures;
    if (InDomain(n, k)) {
      try {
        const quorix::QuadPair p = quorix::GLPair(n, k);
        if (!(std::isfinite(p.theta) && p.theta > 0.0 && p.theta < kPi)) {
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
        const quorix::QuadPair p = quorix::GLPair(n, k);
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
TEST(DomainSweep, EveryPairUpToOrder300) {
  Checker checker;
  for (std::uint64_t n = 0; n <= 300; ++n) {
    double previous = 0.0;
    for (std::uint64_t k = 0; k <= n + 2; ++k) {
      quorix::QuadPair p{};
      if (!checker.Check(n, k, &p) || !InDomain(n, k)) continue;
      if (!(p.theta > previous)) {
        ADD_FAILURE() << Args(n, k) << ": theta " << p.theta << " does not lie above node k - 1 (" << previous
                      << ")";
        ++checker.failures;
      }
      previous = p.theta;
    }
  }
}

// The boundaries of the integer types the arguments pass through on the
// way: 32-bit signed and unsigned, the exact range of a double, 64 bits.
// Every combination of them as n and k, and each next to its neighbours.
TEST(DomainSweep, IntegerBoundaries) {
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
  Checker checker;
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
TEST(DomainSweep, RandomArguments) {
  std::mt19937_64 rng(0x5eed'cafe'f00d'0001ULL);
  auto at_random_length = [&rng] {
    const std::uint64_t bits = rng() % 65;  // 0 to 64 significant bits
    return bits == 0 ? 0 : rng() >> (64 - bits);
  };
  Checker checker;
  int in_domain = 0;
  constexpr int kDraws = 200000;
  for (int draw = 0; draw < kDraws; ++draw) {
    const std::uint64_t n = at_random_length();
    std::uint64_t k = at_random_length();
    if ((draw & 1) != 0 && n >= 1 && n <= kMaxOrder) k = 1 + rng() % n;
    in_domain += InDomain(n, k) ? 1 : 0;
    checker.Check(n, k);
  }
  // Both sides of the domain were really exercised.
  EXPECT_GT(in_domain, kDraws / 4);
  EXPECT_LT(in_domain, kDraws * 3 / 4);
}

}  // namespace
