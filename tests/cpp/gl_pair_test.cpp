// GLPair: worked values reproduced bit for bit, the shape of every rule up
// to a few hundred nodes, and the arguments it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include "constants.hpp"
#include "quorix/quorix.hpp"

namespace {

using quorix::GLPair;
using quorix::kMaxOrder;
using quorix::kPi;
using quorix::QuadPair;

constexpr std::uint64_t kMaxUint64 = std::numeric_limits<std::uint64_t>::max();

struct NodeIndex {
  std::uint64_t n;
  std::uint64_t k;
};

std::string NodeName(std::uint64_t n, std::uint64_t k) {
  return "n" + std::to_string(n) + "_k" + std::to_string(k);
}

// ---------------------------------------------------------------------------
// Worked values. The results are defined operation by operation, so they
// must come out as exactly these doubles: compared with ==, never within a
// tolerance.

struct WorkedPair {
  std::uint64_t n;
  std::uint64_t k;
  double theta;
  double weight;
};

class WorkedPairs : public ::testing::TestWithParam<WorkedPair> {};

TEST_P(WorkedPairs, ReproducedBitForBit) {
  const WorkedPair& c = GetParam();
  const QuadPair p = GLPair(c.n, c.k);
  EXPECT_EQ(p.theta, c.theta);
  EXPECT_EQ(p.weight, c.weight);
}

std::string WorkedPairName(const ::testing::TestParamInfo<WorkedPair>& case_info) {
  return NodeName(case_info.param.n, case_info.param.k);
}

// Every node of the smallest tabulated rules, in order of k: the stored
// half, the mirrored half and the centre node computed from Cl.
INSTANTIATE_TEST_SUITE_P(SmallTabulatedRules, WorkedPairs,
                         ::testing::Values(WorkedPair{1, 1, 1.5707963267948966, 2.0},
                                           WorkedPair{2, 1, 0.9553166181245093, 1.0},
                                           WorkedPair{2, 2, 2.186276035465284, 1.0},
                                           WorkedPair{3, 1, 0.684719203002283, 0.5555555555555556},
                                           WorkedPair{3, 2, 1.5707963267948966, 0.8888888888888888},
                                           WorkedPair{3, 3, 2.4568734505875103, 0.5555555555555556},
                                           WorkedPair{4, 1, 0.533295680249127, 0.34785484513745385},
                                           WorkedPair{4, 2, 1.2238995864703726, 0.6521451548625461},
                                           WorkedPair{4, 3, 1.9176930671194206, 0.6521451548625461},
                                           WorkedPair{4, 4, 2.608296973340666, 0.34785484513745385},
                                           WorkedPair{5, 1, 0.43663494922552215, 0.23692688505618908},
                                           WorkedPair{5, 2, 1.0021768036431216, 0.47862867049936647},
                                           WorkedPair{5, 3, 1.5707963267948966, 0.5688888888888889},
                                           WorkedPair{5, 4, 2.1394158499466718, 0.47862867049936647},
                                           WorkedPair{5, 5, 2.704957704364271, 0.23692688505618908}),
                         WorkedPairName);

// The ends and the centre of the largest tabulated rules.
INSTANTIATE_TEST_SUITE_P(LargestTabulatedRules, WorkedPairs,
                         ::testing::Values(WorkedPair{99, 1, 0.02416899936118312, 0.0007494736467374053},
                                           WorkedPair{99, 49, 1.5392229300352103, 0.03155766036791123},
                                           WorkedPair{99, 50, 1.5707963267948966, 0.031573396892175656},
                                           WorkedPair{99, 51, 1.6023697235545828, 0.03155766036791123},
                                           WorkedPair{99, 99, 3.11742365422861, 0.0007494736467374053},
                                           WorkedPair{100, 1, 0.023928513799576872, 0.0007346344905056717},
                                           WorkedPair{100, 50, 1.5551667060340237, 0.031255423453863354},
                                           WorkedPair{100, 51, 1.5864259475557694, 0.031255423453863354},
                                           WorkedPair{100, 100, 3.1176641397902163, 0.0007346344905056717}),
                         WorkedPairName);

// The formula: the last tabulated Bessel zero (k = 20), the zero from its
// series with the last tabulated J1^2 (k = 21), both from series (k = 22),
// the middle of even and odd orders, the reflection of the second half, and
// the largest index of the 32-bit range.
INSTANTIATE_TEST_SUITE_P(
    Formula, WorkedPairs,
    ::testing::Values(WorkedPair{101, 1, 0.02369276681165102, 0.0007202317064018636},
                      WorkedPair{101, 20, 0.6113124311515366, 0.017763820455611815},
                      WorkedPair{101, 21, 0.6422629911544193, 0.018539692682293357},
                      WorkedPair{101, 22, 0.6732136378974871, 0.019297805217917633},
                      WorkedPair{101, 51, 1.5707963267948966, 0.03095127623975655},
                      WorkedPair{1000, 1, 0.002403623645771929, 7.41333841643207e-06},
                      WorkedPair{1000, 20, 0.062017457877856785, 0.0001946050908073345},
                      WorkedPair{1000, 21, 0.06515738339420765, 0.0002044449021678837},
                      WorkedPair{1000, 22, 0.06829731782576004, 0.0002142826978022177},
                      WorkedPair{1000, 500, 1.5692263156698176, 0.003140018380182868},
                      WorkedPair{1000, 501, 1.5723663379199755, 0.003140018380182868},
                      WorkedPair{1000, 1000, 3.139189029944021, 7.41333841643207e-06},
                      WorkedPair{100000, 1, 2.4048135336180848e-05, 7.420687163584719e-10},
                      WorkedPair{100000, 50000, 1.5707806189101683, 3.1415769452782235e-05},
                      WorkedPair{4294967294, 2147483647, 1.5707963264291671, 7.314590398890389e-10}),
    WorkedPairName);

struct WorkedAngle {
  std::uint64_t n;
  std::uint64_t k;
  double theta;
};

class WorkedAngles : public ::testing::TestWithParam<WorkedAngle> {};

TEST_P(WorkedAngles, ReproducedBitForBit) {
  const WorkedAngle& c = GetParam();
  EXPECT_EQ(GLPair(c.n, c.k).theta, c.theta);
}

// The middle node of an odd order above 100 is computed by the formula, not
// set to pi/2, and lands within an ulp of it either way. The two tabulated
// angles lie nearest to a rounding boundary, about 1.2e-4 ulp from it: a
// generator working with too few digits rounds them the wrong way.
INSTANTIATE_TEST_SUITE_P(MiddleNodesAndHardestRoundings, WorkedAngles,
                         ::testing::Values(WorkedAngle{101, 51, 1.5707963267948966},
                                           WorkedAngle{103, 52, 1.5707963267948963},
                                           WorkedAngle{105, 53, 1.5707963267948968},
                                           WorkedAngle{91, 27, 0.9184551580529615},
                                           WorkedAngle{32, 6, 0.5560103418005303}),
                         [](const ::testing::TestParamInfo<WorkedAngle>& case_info) {
                           return NodeName(case_info.param.n, case_info.param.k);
                         });

// cos of the double pi/2 is not zero, and x() does not pretend it is.
TEST(QuadPairX, IsTheCosineOfTheStoredAngle) {
  EXPECT_EQ(QuadPair(1.5707963267948966, 1.0).x(), 6.123233995736766e-17);
  EXPECT_EQ(GLPair(101, 51).x(), 6.123233995736766e-17);
}

// ---------------------------------------------------------------------------
// The shape of every rule of up to a few hundred nodes, across the switch
// from the tables (n <= 100) to the formula: angles strictly ascending in
// (0, pi), positive weights, and the second half the exact mirror image of
// the first. Returns the first defect found, or "".

std::string FirstDefect(std::uint64_t n) {
  std::ostringstream defect;
  double previous_theta = 0.0;
  for (std::uint64_t k = 1; k <= n; ++k) {
    const QuadPair p = GLPair(n, k);
    if (!(p.theta > previous_theta && p.theta < kPi)) {
      defect << "node " << k << ": theta " << p.theta << " after " << previous_theta;
      return defect.str();
    }
    if (!(p.weight > 0.0) || !std::isfinite(p.weight)) {
      defect << "node " << k << ": weight " << p.weight;
      return defect.str();
    }
    if (2 * k - 1 < n) {
      const QuadPair mirror = GLPair(n, n + 1 - k);
      if (mirror.weight != p.weight || mirror.theta != kPi - p.theta) {
        defect << "node " << n + 1 - k << " (" << mirror.theta << ", " << mirror.weight
               << ") is not the mirror image of node " << k << " (" << p.theta << ", " << p.weight << ")";
        return defect.str();
      }
    }
    previous_theta = p.theta;
  }
  return "";
}

TEST(RuleShape, AscendingPositiveAndMirroredUpToOrder400) {
  constexpr std::uint64_t kLargestOrder = 400;
  for (std::uint64_t n = 1; n <= kLargestOrder; ++n) {
    EXPECT_EQ(FirstDefect(n), "") << "order " << n;
  }
}

// ---------------------------------------------------------------------------
// The domain: 1 <= k <= n <= 2^53 - 1, where the order and every index
// convert to doubles exactly.

class OutOfDomain : public ::testing::TestWithParam<NodeIndex> {};

TEST_P(OutOfDomain, ThrowsDomainErrorNamingNAndK) {
  const auto [n, k] = GetParam();
  try {
    GLPair(n, k);
    FAIL() << "GLPair(" << n << ", " << k << ") returned";
  } catch (const std::domain_error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("n = " + std::to_string(n)), std::string::npos) << message;
    EXPECT_NE(message.find("k = " + std::to_string(k)), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Arguments, OutOfDomain,
                         ::testing::Values(NodeIndex{0, 0}, NodeIndex{0, 1}, NodeIndex{5, 0},
                                           NodeIndex{101, 0}, NodeIndex{5, 6}, NodeIndex{100, 101},
                                           NodeIndex{101, 102}, NodeIndex{1000, kMaxUint64},
                                           NodeIndex{kMaxOrder, kMaxOrder + 1}, NodeIndex{kMaxOrder + 1, 1},
                                           NodeIndex{kMaxUint64, 1}, NodeIndex{kMaxUint64, kMaxUint64}),
                         [](const ::testing::TestParamInfo<NodeIndex>& case_info) {
                           return NodeName(case_info.param.n, case_info.param.k);
                         });

class LargestOrder : public ::testing::TestWithParam<NodeIndex> {};

TEST_P(LargestOrder, GivesAProperNode) {
  const auto [n, k] = GetParam();
  const QuadPair p = GLPair(n, k);
  EXPECT_GT(p.theta, 0.0);
  EXPECT_LT(p.theta, kPi);
  EXPECT_GT(p.weight, 0.0);
  EXPECT_TRUE(std::isfinite(p.weight));
}

INSTANTIATE_TEST_SUITE_P(Ends, LargestOrder,
                         ::testing::Values(NodeIndex{kMaxOrder, 1}, NodeIndex{kMaxOrder, kMaxOrder}),
                         [](const ::testing::TestParamInfo<NodeIndex>& case_info) {
                           return case_info.param.k == 1 ? std::string("first") : std::string("last");
                         });

}  // namespace
