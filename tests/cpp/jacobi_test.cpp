// The Gauss–Jacobi family: the sum of the weights against the mass of the
// weight function (FLINT/Arb), in each region and for large parameters in
// log form; slices and single nodes equal the whole rule bit for bit in
// every form; the Chebyshev parameters give the Chebyshev rows' bits; the
// Gegenbauer rules (alpha == beta) are exactly antisymmetric; the log
// weights are the logarithms of the plain ones where those are normal and
// finite everywhere; the march of large parameters gives the same bits on
// any number of threads. The angles and weights against the high-precision
// reference, per region: tests/python/test_jacobi.py.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <ostream>
#include <vector>

#include "bits.hpp"
#include "default_team.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.hpp"
#include "reference.hpp"

namespace {

using quorix::Family;
using quorix::Form;
using quorix::RuleFamily;
using quorix::WeightForm;
using quorix::testing::Bits;
using quorix::testing::SameBits;

struct Case {
  std::uint64_t n;
  double alpha;
  double beta;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << "n = " << c.n << ", (alpha, beta) = (" << c.alpha << ", " << c.beta << ")";
}

RuleFamily JacobiOf(const Case& c) { return {Family::kJacobi, c.alpha, c.beta}; }

struct Rule {
  std::vector<double> nodes;
  std::vector<double> w;
};

// The mapped form on [0, 3], whose weights carry (3/2)^(alpha + beta + 1).
Rule Slice(const Case& c, std::uint64_t first, std::uint64_t count, Form form,
           WeightForm weights = WeightForm::kPlain) {
  Rule r{std::vector<double>(count), std::vector<double>(count)};
  quorix::family_slice(JacobiOf(c), c.n, first, count, form, quorix::Accuracy::kFast, weights, r.nodes.data(),
                       r.w.data(), 0.0, 3.0);
  return r;
}

Rule Whole(const Case& c, Form form, WeightForm weights = WeightForm::kPlain) {
  return Slice(c, 0, c.n, form, weights);
}

// log(sum of exp(l)) of log weights, in long double from the largest.
long double LogSum(const std::vector<double>& log_w) {
  long double top = -std::numeric_limits<long double>::infinity();
  for (const double l : log_w) top = std::fmax(top, static_cast<long double>(l));
  long double sum = 0.0L;
  for (const double l : log_w) sum += std::exp(static_cast<long double>(l) - top);
  return top + std::log(sum);
}

// Each region (the recurrence of small orders, the march of large
// parameters, the expansion from both ends), Legendre, Gegenbauer,
// parameters near -1, large parameters whose mass or weights leave the
// double range, and the largest orders, among them the largest orders the
// march serves for parameters 10^4 (100000 and 105250 nodes).
const Case kSumCases[] = {
    {1, 0.9, -0.1},       {2, -0.99, 3.0},        {7, 0.9, -0.1},     {40, 5.0, -0.9},
    {57, 2.0, 2.0},       {100, 0.9, -0.1},       {1000, 3.0, 7.0},   {1001, 0.0, 0.0},
    {10000, -0.5, 0.0},   {100000, 0.9, -0.1},    {300, 100.0, -0.5}, {40, 1000.0, 0.5},
    {200, 249.0, 169.0},  {24, 99999.0, 10000.0}, {100, 1e5, 1e5},    {12, -0.999999, -0.999999},
    {1000000, -0.5, 0.0}, {5000, 1000.0, 1000.0}, {20001, 1e4, 0.5},  {100000, 1e4, 1e4},
    {105250, 1e4, -0.5},
};

// The weights sum to the mass 2^(alpha+beta+1) B(alpha+1, beta+1) (every
// rule integrates the constant exactly); in log form, so that masses beyond
// the double range are compared too: to 1e-13 relative, or where the log
// weights are large, to the few ulp of them that their doubles hold.
TEST(JacobiSumOfWeights, IsTheMassOfTheWeight) {
  double worst = 0.0;
  for (const Case& c : kSumCases) {
    const Rule r = Whole(c, Form::kX, WeightForm::kLog);
    const double exact = quorix::reference::JacobiLogMass(c.alpha, c.beta).nearest;
    const double error = static_cast<double>(LogSum(r.w) - static_cast<long double>(exact));
    worst = std::fmax(worst, std::fabs(error));
    EXPECT_LT(std::fabs(error), std::fmax(1e-13, 4.0 * quorix::reference::Ulp(exact))) << c;
  }
  std::printf("worst |log(sum of weights) - log(mass)|: %.3g\n", worst);
}

// Where the mass is a normal double, the plain weights sum to it as well.
TEST(JacobiSumOfWeights, PlainWeightsSumToTheMassWhereItIsRepresentable) {
  for (const Case& c : kSumCases) {
    const double log_mass = quorix::reference::JacobiLogMass(c.alpha, c.beta).nearest;
    if (std::fabs(log_mass) > 700.0) continue;
    const Rule r = Whole(c, Form::kX);
    long double sum = 0.0L;
    for (const double w : r.w) sum += w;
    EXPECT_NEAR(static_cast<double>(std::log(sum)), log_mass, 1e-13) << c;
  }
}

// Orders of each region, symmetric and not, odd and even; the march's
// rules over more than one segment of restarts at each end.
const Case kSliceCases[] = {
    {1, 0.9, -0.1},   {5, 0.9, -0.1},     {30, 2.0, 2.0},       {31, 2.0, 2.0},  {101, 0.9, -0.1},
    {200, -0.9, 5.0}, {257, 0.0, 0.0},    {1000, 1.5, 1.5},     {999, 3.0, 7.0}, {400, 30.0, 0.2},
    {260, 30.0, 0.2}, {2600, 300.0, 7.0}, {2101, 250.0, 250.0},
};
// And for the single nodes: a rule of the expansion's region whose first
// zeros lie below McMahon's and whose end weights lie below the double
// range, nodes that the vector lanes of the rules leave to the one-node
// code; and a symmetric one whose runs of lanes cross the centre.
const Case kNodeCases[] = {{2300, 200.0, 0.5}, {1001, 3.0, 3.0}};

// A rule of the march whose end at -1 (parameter 3 there) has 4749 nodes,
// more than one segment: its restarts at nodes 1 and 4097 of that end.
const Case kMarchAcrossRestarts{9000, 1000.0, 3.0};

constexpr Form kForms[] = {Form::kX, Form::kAngle, Form::kEndAngle, Form::kMapped};
constexpr WeightForm kWeightForms[] = {WeightForm::kPlain, WeightForm::kLog};

// Every slice [first, first + count) of a few starts and lengths is that
// stretch of the whole rule, in every form, plain and log weights.
TEST(JacobiSlices, EqualTheWholeRuleBitForBit) {
  for (const Case& c : kSliceCases) {
    for (const Form form : kForms) {
      for (const WeightForm weights : kWeightForms) {
        const Rule whole = Whole(c, form, weights);
        for (const std::uint64_t first : {std::uint64_t{0}, std::uint64_t{1}, c.n / 3, c.n / 2, c.n - 1}) {
          for (const std::uint64_t count : {std::uint64_t{1}, std::uint64_t{2}, c.n / 2 + 1, c.n}) {
            if (first >= c.n) continue;
            const std::uint64_t size = std::min(count, c.n - first);
            const Rule slice = Slice(c, first, size, form, weights);
            const std::vector<double> nodes(whole.nodes.begin() + static_cast<std::ptrdiff_t>(first),
                                            whole.nodes.begin() + static_cast<std::ptrdiff_t>(first + size));
            const std::vector<double> w(whole.w.begin() + static_cast<std::ptrdiff_t>(first),
                                        whole.w.begin() + static_cast<std::ptrdiff_t>(first + size));
            ASSERT_TRUE(SameBits(slice.nodes, nodes) && SameBits(slice.w, w))
                << c << ", form " << static_cast<int>(form) << ", first " << first << ", count " << size;
          }
        }
      }
    }
  }
}

// Node k (counted from +1) is element n - k of the angle form, and with
// its x and log weight of the x form.
TEST(JacobiNodes, EqualTheElementsOfTheRule) {
  std::vector<Case> cases(std::begin(kSliceCases), std::end(kSliceCases));
  cases.insert(cases.end(), std::begin(kNodeCases), std::end(kNodeCases));
  for (const Case& c : cases) {
    const Rule angles = Whole(c, Form::kAngle);
    const Rule logs = Whole(c, Form::kX, WeightForm::kLog);
    for (std::uint64_t k = 1; k <= c.n; k += 1 + c.n / 40) {
      const std::uint64_t i = c.n - k;
      const quorix::QuadPair node = quorix::family_node(JacobiOf(c), c.n, k);
      ASSERT_TRUE(SameBits(node, quorix::QuadPair(angles.nodes[i], angles.w[i]))) << c << ", k " << k;
      const quorix::FamilyElement element = quorix::family_element(JacobiOf(c), c.n, k, WeightForm::kLog);
      ASSERT_EQ(Bits(element.x), Bits(logs.nodes[i])) << c << ", k " << k;
      ASSERT_EQ(Bits(element.weight), Bits(logs.w[i])) << c << ", k " << k;
    }
  }
}

// The march's restarts lie at fixed indices, so a rule's bits do not depend
// on how many threads share it, nor where their stretches begin.
TEST(JacobiMarch, RulesDoNotDependOnTheThreadCount) {
  for (const Case& c : {kMarchAcrossRestarts, Case{2101, 250.0, 250.0}, Case{20001, 1e4, 0.5}}) {
    const Rule shared = Whole(c, Form::kAngle);
    for (const int threads : {1, 3}) {
      const quorix::testing::DefaultTeam team(threads);
      const Rule alone = Whole(c, Form::kAngle);
      EXPECT_TRUE(SameBits(alone.nodes, shared.nodes) && SameBits(alone.w, shared.w)) << c << ", " << threads;
    }
  }
}

// Slices and single nodes that begin or end beside a restart, where the
// march of a stretch starts in the middle of a segment or crosses into the
// next: the whole rule's bits.
TEST(JacobiMarch, SlicesAcrossARestartEqualTheWholeRule) {
  const Case& c = kMarchAcrossRestarts;
  const Rule whole = Whole(c, Form::kAngle);
  // Element i is node n - i from +1, node i + 1 from -1.
  for (const std::uint64_t first : {std::uint64_t{0}, std::uint64_t{4094}, std::uint64_t{4095},
                                    std::uint64_t{4096}, std::uint64_t{4200}}) {
    for (const std::uint64_t count : {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{3000}}) {
      const Rule slice = Slice(c, first, count, Form::kAngle);
      const auto begin = static_cast<std::ptrdiff_t>(first);
      const auto end = static_cast<std::ptrdiff_t>(first + count);
      EXPECT_TRUE(SameBits(slice.nodes,
                           std::vector<double>(whole.nodes.begin() + begin, whole.nodes.begin() + end)) &&
                  SameBits(slice.w, std::vector<double>(whole.w.begin() + begin, whole.w.begin() + end)))
          << c << ", first " << first << ", count " << count;
    }
  }
  for (const std::uint64_t k : {c.n - 4095, c.n - 4096, c.n - 4097, c.n - 1, c.n}) {
    const quorix::QuadPair node = quorix::family_node(JacobiOf(c), c.n, k);
    EXPECT_TRUE(SameBits(node, quorix::QuadPair(whole.nodes[c.n - k], whole.w[c.n - k]))) << c << ", k " << k;
  }
}

struct ChebyshevCase {
  Family family;
  double alpha;
  double beta;
};

// The Chebyshev kinds are the Jacobi parameters -+1/2: the Jacobi rule for
// them is the Chebyshev row's, correctly rounded, in every form and split.
TEST(JacobiChebyshevParameters, GiveTheChebyshevRowsBits) {
  const ChebyshevCase kinds[] = {{Family::kChebyshevFirst, -0.5, -0.5},
                                 {Family::kChebyshevSecond, 0.5, 0.5},
                                 {Family::kChebyshevThird, -0.5, 0.5},
                                 {Family::kChebyshevFourth, 0.5, -0.5}};
  for (const ChebyshevCase& kind : kinds) {
    for (const std::uint64_t n :
         {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{17}, std::uint64_t{1000}}) {
      const Case c{n, kind.alpha, kind.beta};
      for (const Form form : {Form::kX, Form::kAngle, Form::kEndAngle}) {
        Rule chebyshev{std::vector<double>(n), std::vector<double>(n)};
        quorix::family_slice(kind.family, n, 0, n, form, quorix::Accuracy::kFast, chebyshev.nodes.data(),
                             chebyshev.w.data());
        const Rule jacobi = Whole(c, form);
        EXPECT_TRUE(SameBits(jacobi.nodes, chebyshev.nodes) && SameBits(jacobi.w, chebyshev.w))
            << c << ", form " << static_cast<int>(form);
      }
      EXPECT_EQ(quorix::family_split(JacobiOf(c), n), quorix::family_split(kind.family, n));
      for (std::uint64_t k = 1; k <= n; k += 1 + n / 7) {
        EXPECT_TRUE(SameBits(quorix::family_node(JacobiOf(c), n, k), quorix::family_node(kind.family, n, k)))
            << c << ", k " << k;
      }
    }
  }
}

// alpha == beta: x_i = -x_(n-1-i) and equal weights, x = 0 at the centre of
// an odd rule, in each region.
TEST(JacobiGegenbauer, RulesAreExactlyAntisymmetric) {
  const Case cases[] = {{1, 3.0, 3.0},        {6, -0.9, -0.9},   {25, 0.7, 0.7},    {64, 2.5, 2.5},
                        {1001, 4.0, 4.0},     {10000, 0.0, 0.0}, {333, 50.0, 50.0}, {20, 1e4, 1e4},
                        {2101, 250.0, 250.0}, {20000, 1e4, 1e4}};
  for (const Case& c : cases) {
    const Rule r = Whole(c, Form::kX);
    for (std::uint64_t i = 0; i < c.n / 2; ++i) {
      ASSERT_EQ(Bits(r.nodes[i]), Bits(-r.nodes[c.n - 1 - i])) << c << ", element " << i;
      ASSERT_EQ(Bits(r.w[i]), Bits(r.w[c.n - 1 - i])) << c << ", element " << i;
    }
    if (c.n % 2 == 1) {
      EXPECT_EQ(Bits(r.nodes[c.n / 2]), Bits(0.0)) << c;
    }
  }
}

// Where a plain weight is a normal double its log weight is its logarithm;
// every log weight is finite, and a plain weight is 0 or infinite only
// where its logarithm says the exact one is beyond the double range.
TEST(JacobiLogWeights, AreTheLogarithmsOfThePlainWeightsAndAlwaysFinite) {
  const Case cases[] = {{50, 0.9, -0.1}, {500, -0.9, 5.0}, {40, 1000.0, 0.5}, {24, 99999.0, 10000.0},
                        {100, 1e5, 1e5}, {3, 1e5, -0.99},  {3000, 1e4, 0.5},  {20001, 1e4, 1e4}};
  // Half the smallest subnormal, which itself rounds to 0 as a double.
  const double smallest_log = std::log(std::numeric_limits<double>::denorm_min()) - std::log(2.0);
  const double largest_log = std::log(std::numeric_limits<double>::max());
  for (const Case& c : cases) {
    const Rule plain = Whole(c, Form::kX);
    const Rule logs = Whole(c, Form::kX, WeightForm::kLog);
    for (std::uint64_t i = 0; i < c.n; ++i) {
      ASSERT_TRUE(std::isfinite(logs.w[i])) << c << ", element " << i;
      const double w = plain.w[i];
      if (w >= std::numeric_limits<double>::min() && std::isfinite(w)) {
        ASSERT_EQ(Bits(logs.w[i]), Bits(std::log(w))) << c << ", element " << i;
      } else if (w == 0.0) {
        ASSERT_LT(logs.w[i], smallest_log + 1e-9) << c << ", element " << i;
      } else if (std::isinf(w)) {
        ASSERT_GT(logs.w[i], largest_log - 1e-9) << c << ", element " << i;
      }
    }
  }
}

// family_weight_range, from a few single nodes, is the stretch from the
// first to the last element whose plain weight is nonzero and finite in the
// whole rule: every weight usable, weights underflowing at one end or both,
// overflowing near the peak, and all of them infinite.
TEST(JacobiWeightRange, IsTheStretchOfUsableWeightsOfTheWholeRule) {
  const Case cases[] = {{1, 0.9, -0.1},  {100, 0.9, -0.1},  {40, 1000.0, 0.5},      {200, 249.0, 169.0},
                        {100, 1e5, 1e5}, {3, 1e5, -0.99},   {24, 99999.0, 10000.0}, {60, 3000.0, 0.0},
                        {25, -0.5, 2e4}, {30000, 10.0, 2.0}};
  for (const Case& c : cases) {
    const Rule r = Whole(c, Form::kX);
    std::uint64_t first = 0;
    while (first < c.n && !(r.w[first] > 0.0 && std::isfinite(r.w[first]))) ++first;
    std::uint64_t end = c.n;
    while (end > first && !(r.w[end - 1] > 0.0 && std::isfinite(r.w[end - 1]))) --end;
    const quorix::ElementRange range = quorix::family_weight_range(JacobiOf(c), c.n);
    EXPECT_EQ(range.first, end > first ? first : 0) << c;
    EXPECT_EQ(range.count, end - first) << c;
  }
}

}  // namespace
