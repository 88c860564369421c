// Whole Lobatto and Radau rules: they hold the single nodes, in every form
// and for any number of threads; they integrate the highest-degree
// monomials they must; they agree with the Newton reference rules; and bad
// arguments meet clear errors before anything is written.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "bits.hpp"
#include "default_team.hpp"
#include "moments.hpp"
#include "quorix/quorix.hpp"
#include "rules/fill_rule.hpp"
#include "special/constants.hpp"

namespace {

using quorix::testing::Bits;
using quorix::testing::DefaultTeam;
using quorix::testing::Moment;
using quorix::testing::MomentErrorInRoundingUnits;

enum class Family { kLobatto, kRadau };

const char* Name(Family f) { return f == Family::kLobatto ? "lobatto" : "radau"; }

struct Rule {
  std::vector<double> nodes;
  std::vector<double> w;
};

Rule Cosines(Family f, std::uint64_t n) {
  const quorix::RulePair r = f == Family::kLobatto ? quorix::roots_lobatto(n) : quorix::roots_radau(n);
  return {{r.first.begin(), r.first.end()}, {r.second.begin(), r.second.end()}};
}

Rule EndAngles(Family f, std::uint64_t n) {
  Rule r{std::vector<double>(n), std::vector<double>(n)};
  if (f == Family::kLobatto) {
    quorix::lobatto_end_angles(n, r.nodes.data(), r.w.data());
  } else {
    quorix::radau_end_angles(n, r.nodes.data(), r.w.data());
  }
  return r;
}

Rule Brute(Family f, std::int32_t n) {
  Rule r{std::vector<double>(static_cast<std::size_t>(n)), std::vector<double>(static_cast<std::size_t>(n))};
  if (f == Family::kLobatto) {
    quorix::roots_lobatto_brute(n, r.nodes.data(), r.w.data());
  } else {
    quorix::roots_radau_brute(n, r.nodes.data(), r.w.data());
  }
  return r;
}

quorix::QuadPair Pair(Family f, std::uint64_t n, std::uint64_t k) {
  return f == Family::kLobatto ? quorix::LobattoPair(n, k) : quorix::RadauPair(n, k);
}

// Elements before the split are measured from -1.
std::uint64_t Split(Family f, std::uint64_t n) { return f == Family::kLobatto ? n / 2 : (n + 1) / 2; }

double Ulp(double x) { return quorix::reference::Ulp(x); }

struct OrderCase {
  Family family;
  std::uint64_t n;
};

std::string CaseName(const ::testing::TestParamInfo<OrderCase>& info) {
  return std::string(Name(info.param.family)) + "_n" + std::to_string(info.param.n);
}

// Tabulated orders (the smallest, 100), the first formula order, and two
// larger ones, even and odd.
const auto kOrders = ::testing::Values(
    OrderCase{Family::kLobatto, 2}, OrderCase{Family::kLobatto, 3}, OrderCase{Family::kLobatto, 100},
    OrderCase{Family::kLobatto, 101}, OrderCase{Family::kLobatto, 1000}, OrderCase{Family::kLobatto, 4097},
    OrderCase{Family::kRadau, 1}, OrderCase{Family::kRadau, 2}, OrderCase{Family::kRadau, 100},
    OrderCase{Family::kRadau, 101}, OrderCase{Family::kRadau, 1000}, OrderCase{Family::kRadau, 4097});

// ---------------------------------------------------------------------------
// The whole rule and the single nodes.

class WholeRule : public ::testing::TestWithParam<OrderCase> {};

// Element i is node k = n - i: the weight bit for bit, the end angle the
// pair's angle (or pi minus it, one subtraction), the node +-cos of the end
// angle, within an ulp of the pair's x(); the ends are exactly -1 and +1
// where they are nodes, and the nodes ascend. The Lobatto rule is exactly
// antisymmetric, its centre (odd n) at x = +0.0 exactly and at the angle
// of the double pi/2, in the tables and in the expansion alike.
TEST_P(WholeRule, HoldsTheSingleNodes) {
  const auto [family, n] = GetParam();
  const Rule x = Cosines(family, n);
  const Rule phi = EndAngles(family, n);
  const std::uint64_t split = Split(family, n);
  const bool has_centre = family == Family::kLobatto && n % 2 == 1;
  for (std::uint64_t i = 0; i < n; ++i) {
    const quorix::QuadPair pair = Pair(family, n, n - i);
    const bool from_minus_one = i < split;
    ASSERT_EQ(x.w[i], pair.weight) << "i = " << i;
    ASSERT_EQ(phi.w[i], pair.weight) << "i = " << i;
    ASSERT_EQ(from_minus_one ? 3.141592653589793 - phi.nodes[i] : phi.nodes[i], pair.theta) << "i = " << i;
    if (!(has_centre && i == n / 2)) {
      ASSERT_EQ(x.nodes[i], from_minus_one ? -std::cos(phi.nodes[i]) : std::cos(phi.nodes[i])) << "i = " << i;
    }
    // cos(theta) carries the rounding of theta = pi - phi as well.
    ASSERT_LE(std::fabs(x.nodes[i] - pair.x()), Ulp(pair.theta) + Ulp(x.nodes[i])) << "i = " << i;
    if (i > 0) {
      ASSERT_LT(x.nodes[i - 1], x.nodes[i]) << "i = " << i;
    }
  }
  EXPECT_EQ(x.nodes[0], -1.0);
  if (family == Family::kLobatto) {
    EXPECT_EQ(x.nodes[n - 1], 1.0);
    for (std::uint64_t i = 0; i < n; ++i) {
      ASSERT_EQ(x.nodes[n - 1 - i], -x.nodes[i]) << "i = " << i;
      ASSERT_EQ(x.w[n - 1 - i], x.w[i]) << "i = " << i;
    }
  }
  if (has_centre) {
    EXPECT_EQ(Bits(x.nodes[n / 2]), Bits(0.0));
    EXPECT_EQ(phi.nodes[n / 2], 1.5707963267948966);
    EXPECT_EQ(Pair(family, n, n / 2 + 1).theta, 1.5707963267948966);
  }
}

Rule CosinesOnTeam(Family family, std::uint64_t n, int threads) {
  const DefaultTeam team(threads);
  return Cosines(family, n);
}

// The same doubles on one thread as on several, and from the caller's
// buffers as in the vectors; slices are the same elements.
TEST_P(WholeRule, SameForAnyThreadsBuffersAndSlices) {
  const auto [family, n] = GetParam();
  const int threads = omp_get_max_threads();
  const Rule single = CosinesOnTeam(family, n, 1);
  const Rule many = CosinesOnTeam(family, n, threads > 1 ? threads : 4);
  EXPECT_EQ(single.nodes, many.nodes);
  EXPECT_EQ(single.w, many.w);

  Rule buffers{std::vector<double>(n), std::vector<double>(n)};
  if (family == Family::kLobatto) {
    quorix::roots_lobatto(n, buffers.nodes.data(), buffers.w.data());
  } else {
    quorix::roots_radau(n, buffers.nodes.data(), buffers.w.data());
  }
  EXPECT_EQ(buffers.nodes, many.nodes);
  EXPECT_EQ(buffers.w, many.w);

  const Rule whole = EndAngles(family, n);
  const std::uint64_t first = n / 3;
  const std::uint64_t count = n - first - n / 4;
  std::vector<double> phi(count);
  std::vector<double> w(count);
  if (family == Family::kLobatto) {
    quorix::lobatto_end_angles_slice(n, first, count, phi.data(), w.data());
  } else {
    quorix::radau_end_angles_slice(n, first, count, phi.data(), w.data());
  }
  for (std::uint64_t i = 0; i < count; ++i) {
    ASSERT_EQ(phi[i], whole.nodes[first + i]) << "i = " << i;
    ASSERT_EQ(w[i], whole.w[first + i]) << "i = " << i;
  }
}

// The highest degrees the rule must integrate exactly, which weigh the
// outermost nodes most: Lobatto degree 2n - 3, Radau 2n - 2, and the one
// below, judged against the rounding of the rule's own doubles. Radau with
// -1 fixed is not symmetric, so both parities test it.
TEST_P(WholeRule, IntegratesTheHighestMonomials) {
  const auto [family, n] = GetParam();
  const Rule x = Cosines(family, n);
  const std::uint64_t degree = family == Family::kLobatto ? 2 * n - 3 : 2 * n - 2;
  std::vector<Moment> moments;
  for (const std::uint64_t p : {degree - 1, degree}) {
    if (p > degree) continue;  // degree 0 (Radau n = 1): only the constant
    moments.push_back({p, p % 2 == 0 ? 2.0L / static_cast<long double>(p + 1) : 0.0L});
  }
  for (const Moment& m : moments) {
    EXPECT_LT(MomentErrorInRoundingUnits(n, x.nodes.data(), x.w.data(), m), 1.0) << "x^" << m.power;
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, WholeRule, kOrders, CaseName);

// ---------------------------------------------------------------------------
// The Radau loop on each instruction set, in every form and over slices on
// both sides of the split and across the last tabulated Bessel zero: rows of
// family_rows_test.cpp, with the slices this file had.

// ---------------------------------------------------------------------------
// The Newton reference rules.

struct BruteCase {
  Family family;
  std::int32_t n;
};

class NewtonReference : public ::testing::TestWithParam<BruteCase> {};

// Agreement with the direct rule to the accuracy of the Newton rule itself:
// its nodes carry an absolute error of a few ulp of 1, and the recurrence's
// rounding, which grows like n, reaches its weights (some 2n ulp measured);
// near +1 the Radau weights also carry the absolute error of 1 - x.
TEST_P(NewtonReference, AgreesWithTheDirectRule) {
  const auto [family, n] = GetParam();
  const Rule direct = Cosines(family, static_cast<std::uint64_t>(n));
  const Rule brute = Brute(family, n);
  const double u = std::numeric_limits<double>::epsilon();
  const double order = static_cast<double>(n);
  for (std::size_t i = 0; i < direct.nodes.size(); ++i) {
    EXPECT_NEAR(brute.nodes[i], direct.nodes[i], 4 * u) << "i = " << i;
    const double gap = 1.0 - direct.nodes[i];
    const double weight_tolerance = (4 * order + 4 / (gap > 0 ? gap : 1.0)) * u;
    EXPECT_NEAR(brute.w[i] / direct.w[i], 1.0, weight_tolerance) << "i = " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, NewtonReference,
                         ::testing::Values(BruteCase{Family::kLobatto, 2}, BruteCase{Family::kLobatto, 3},
                                           BruteCase{Family::kLobatto, 10}, BruteCase{Family::kLobatto, 101},
                                           BruteCase{Family::kLobatto, 640}, BruteCase{Family::kRadau, 1},
                                           BruteCase{Family::kRadau, 2}, BruteCase{Family::kRadau, 10},
                                           BruteCase{Family::kRadau, 101}, BruteCase{Family::kRadau, 640}),
                         [](const ::testing::TestParamInfo<BruteCase>& info) {
                           return std::string(Name(info.param.family)) + "_n" + std::to_string(info.param.n);
                         });

// ---------------------------------------------------------------------------
// Bad arguments: an order below the family's minimum, an index out of range,
// an order past 2^53 - 1, a null buffer, a slice past the end; vectors too
// long or too large for memory. Nothing is written before the error.

constexpr std::uint64_t kTooLarge = quorix::kMaxOrder + 1;

TEST(EndRuleBadInput, SingleNodes) {
  for (const auto& [n, k] : std::vector<std::pair<std::uint64_t, std::uint64_t>>{
           {0, 1}, {1, 1}, {5, 0}, {5, 6}, {kTooLarge, 1}, {std::numeric_limits<std::uint64_t>::max(), 1}}) {
    EXPECT_THROW(quorix::LobattoPair(n, k), std::domain_error) << "n = " << n << ", k = " << k;
    if (n != 1) {
      EXPECT_THROW(quorix::RadauPair(n, k), std::domain_error) << "n = " << n << ", k = " << k;
    }
  }
  EXPECT_NO_THROW(quorix::RadauPair(1, 1));
  EXPECT_NO_THROW(quorix::LobattoPair(quorix::kMaxOrder, quorix::kMaxOrder));
  EXPECT_NO_THROW(quorix::RadauPair(quorix::kMaxOrder, 1));
  try {
    quorix::LobattoPair(1, 1);
  } catch (const std::domain_error& e) {
    EXPECT_STREQ(e.what(), "LobattoPair(n = 1, k = 1): the order n must be at least 2");
  }
  try {
    quorix::RadauPair(7, 8);
  } catch (const std::domain_error& e) {
    EXPECT_STREQ(e.what(), "RadauPair(n = 7, k = 8): the index k must lie in 1..n");
  }
}

TEST(EndRuleBadInput, WholeRules) {
  double x[4] = {7.0, 7.0, 7.0, 7.0};
  double w[4] = {7.0, 7.0, 7.0, 7.0};
  EXPECT_THROW(quorix::roots_lobatto(1), std::domain_error);
  EXPECT_THROW(quorix::roots_radau(0), std::domain_error);
  EXPECT_THROW(quorix::roots_lobatto(1, x, w), std::domain_error);
  EXPECT_THROW(quorix::roots_radau(0, x, w), std::domain_error);
  EXPECT_THROW(quorix::lobatto_end_angles(kTooLarge, x, w), std::domain_error);
  EXPECT_THROW(quorix::radau_end_angles(kTooLarge, x, w), std::domain_error);
  EXPECT_THROW(quorix::roots_lobatto(4, nullptr, w), std::invalid_argument);
  EXPECT_THROW(quorix::radau_end_angles(4, x, nullptr), std::invalid_argument);
  EXPECT_THROW(quorix::lobatto_end_angles_slice(4, 3, 2, x, w), std::out_of_range);
  EXPECT_THROW(quorix::radau_end_angles_slice(4, 5, 0, x, w), std::out_of_range);
  EXPECT_THROW(quorix::radau_end_angles_slice(4, 1, std::numeric_limits<std::uint64_t>::max(), x, w),
               std::out_of_range);
  EXPECT_THROW(quorix::roots_lobatto_brute(1, x, w), std::domain_error);
  EXPECT_THROW(quorix::roots_radau_brute(0, x, w), std::domain_error);
  EXPECT_THROW(quorix::roots_radau_brute(-5, x, w), std::domain_error);
  EXPECT_THROW(quorix::roots_lobatto_brute(4, x, nullptr), std::invalid_argument);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(x[i] == 7.0 && w[i] == 7.0) << "written at " << i;
  EXPECT_NO_THROW(quorix::lobatto_end_angles_slice(4, 4, 0, nullptr, nullptr));

  EXPECT_THROW(quorix::roots_lobatto(std::uint64_t{1} << 61), std::length_error);
  EXPECT_THROW(quorix::roots_radau(std::numeric_limits<std::uint64_t>::max()), std::length_error);
  EXPECT_THROW(quorix::roots_radau((std::uint64_t{1} << 61) - 1), std::bad_alloc);
  EXPECT_THROW(quorix::roots_lobatto(kTooLarge), std::bad_alloc);
}

}  // namespace
