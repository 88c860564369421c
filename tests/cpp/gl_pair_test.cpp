// GLPair: worked values reproduced bit for bit, the shape of every rule up
// to a few hundred nodes, and the arguments it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bits.hpp"
#include "families/legendre/gl_pairs.hpp"
#include "formula_path_name.hpp"
#include "quorix/quorix.hpp"
#include "rules/fill_rule.hpp"
#include "special/constants.hpp"

namespace {

using quorix::GLPair;
using quorix::kMaxOrder;
using quorix::kPi;
using quorix::QuadPair;
using quorix::detail::FormulaPath;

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
// Batches of single nodes of any orders (detail::FillGLPairs, which the
// ufunc gl_pair computes with): on every path, each element is its GLPair,
// bit for bit, whatever its neighbours. The formula's nodes whose unit (the
// node or its mirror image in the first half) is above 21 are gathered and
// evaluated W at a time, one order per lane; tabulated orders and units up
// to 21 go one by one between them.

class BatchOnEveryPath : public ::testing::TestWithParam<FormulaPath> {
 protected:
  void SetUp() override {
    if (!quorix::detail::FormulaPathSupported(GetParam())) GTEST_SKIP() << "not on this processor";
  }

  // The first element of the batch that differs from GLPair, described; ""
  // if none.
  static std::string FirstMismatch(const std::vector<NodeIndex>& pairs) {
    std::vector<std::uint64_t> n;
    std::vector<std::uint64_t> k;
    for (const NodeIndex& pair : pairs) {
      n.push_back(pair.n);
      k.push_back(pair.k);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> theta(pairs.size(), nan);
    std::vector<double> w(pairs.size(), nan);
    quorix::detail::FillGLPairs(pairs.size(), n.data(), k.data(), theta.data(), w.data(), GetParam());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const QuadPair expected = GLPair(n[i], k[i]);
      if (!quorix::testing::SameBits(QuadPair(theta[i], w[i]), expected)) {
        std::ostringstream mismatch;
        mismatch.precision(17);
        mismatch << "element " << i << " of " << pairs.size() << ", (n, k) = (" << n[i] << ", " << k[i]
                 << "): (" << theta[i] << ", " << w[i] << "), GLPair gives (" << expected.theta << ", "
                 << expected.weight << ")";
        return mismatch.str();
      }
    }
    return "";
  }
};

// Orders on both sides of the table limit, odd and even, and up to the
// largest, in batches of one order each: all its nodes, or its ends (the
// one-by-one units up to 21, the first gathered ones, both halves) and its
// middle.
TEST_P(BatchOnEveryPath, NodesOfOneOrderAreGLPairs) {
  for (const std::uint64_t n :
       {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{3}, std::uint64_t{99}, std::uint64_t{100},
        std::uint64_t{101}, std::uint64_t{102}, std::uint64_t{1000}, std::uint64_t{1001},
        std::uint64_t{1000000}, std::uint64_t{1000001}, std::uint64_t{4294967295}, std::uint64_t{4294967296},
        kMaxOrder - 1, kMaxOrder}) {
    constexpr std::uint64_t kEnd = 70;
    constexpr std::uint64_t kAroundMiddle = 41;
    std::vector<NodeIndex> pairs;
    std::uint64_t untaken = 1;  // the lowest k not yet in the batch
    const auto take = [&](std::uint64_t from, std::uint64_t to) {
      const std::uint64_t last = std::min(to, n);
      for (std::uint64_t k = std::max(from, untaken); k <= last; ++k) pairs.push_back({n, k});
      untaken = std::max(untaken, last + 1);
    };
    take(1, kEnd);
    take(n / 2 > kAroundMiddle ? n / 2 - kAroundMiddle : 1, n / 2 + kAroundMiddle + 1);
    take(n > kEnd ? n - kEnd + 1 : 1, n);
    EXPECT_EQ(FirstMismatch(pairs), "") << "order " << n;
  }
}

// Random orders, tabulated and of the formula up to 2^53 - 1, in runs of
// gathered nodes of every length from 0 to 19 between nodes computed one by
// one. The batches of every size up to 20 gather every count of nodes from
// 0 to 15 (no vector, full ones, every tail after them); the larger ones
// cross the gathering's blocks of 256 elements.
TEST_P(BatchOnEveryPath, RandomMixesOfOrdersAreGLPairs) {
  std::uint64_t state = 20261218;
  const auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return state >> 11;
  };
  // A formula order, log-uniform up to 2^53 - 1, and node k of its unit u
  // in either half.
  const auto formula_order = [&] { return 101 + (next() >> (next() % 46)) % (kMaxOrder - 100); };
  const auto in_either_half = [&](std::uint64_t n, std::uint64_t u) {
    return NodeIndex{n, next() % 2 == 0 ? u : n + 1 - u};
  };
  std::vector<NodeIndex> pairs;
  for (std::uint64_t run = 0; pairs.size() < 2000; run = (run + 1) % 20) {
    for (std::uint64_t i = 0; i < run; ++i) {
      const std::uint64_t n = formula_order();
      pairs.push_back(in_either_half(n, 22 + next() % ((n + 1) / 2 - 21)));
    }
    if (next() % 2 == 0) {
      const std::uint64_t n = 1 + next() % 100;
      pairs.push_back({n, 1 + next() % n});
    } else {
      const std::uint64_t n = formula_order();
      pairs.push_back(in_either_half(n, 1 + next() % 21));
    }
  }
  const auto first = [&pairs](std::size_t size) {
    return std::vector<NodeIndex>(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(size));
  };
  for (std::size_t size = 0; size <= 20; ++size) EXPECT_EQ(FirstMismatch(first(size)), "");
  for (const std::size_t size : {std::size_t{255}, std::size_t{256}, std::size_t{257}, std::size_t{2000}}) {
    EXPECT_EQ(FirstMismatch(first(size)), "");
  }
}

INSTANTIATE_TEST_SUITE_P(InstructionSets, BatchOnEveryPath,
                         ::testing::ValuesIn(quorix::testing::BestAndNamedPaths()),
                         quorix::testing::FormulaPathName);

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
