// Rules on [a, b]: gauss_legendre_slice, gauss_legendre_correctly_rounded_slice,
// map_end_angles and map_end_gaps. Every node is
// formed from its angle to the nearer end, so its distance from that end of
// the interval stays accurate to a few ulp relative, however close to the
// end it is; slices agree with the whole rule; bad arguments are refused
// before anything is written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bits.hpp"
#include "quorix/quorix.hpp"
#include "reference.hpp"

namespace {

using quorix::gauss_legendre_slice;
using quorix::testing::Bits;

struct Rule {
  std::vector<double> t;
  std::vector<double> w;
};

// The fast rule (gauss_legendre_slice) or the correctly rounded one
// (gauss_legendre_correctly_rounded_slice).
Rule OnInterval(std::uint64_t n, std::uint64_t first, std::uint64_t count, double a, double b,
                bool correctly_rounded = false) {
  Rule rule{std::vector<double>(count), std::vector<double>(count)};
  (correctly_rounded ? quorix::gauss_legendre_correctly_rounded_slice : gauss_legendre_slice)(
      n, first, count, a, b, rule.t.data(), rule.w.data());
  return rule;
}

// The exact distance of element j of the n-point rule from the nearer end of
// an interval of length 1: (1 -+ x)/2 = sin^2(phi/2), phi the exact angle of node min(k,
// n + 1 - k), from the reference's correctly rounded angle and its remainder
// in long double.
long double ExactDistance(std::uint64_t n, std::uint64_t j) {
  const std::uint64_t k = n - j;
  const std::uint64_t end_k = 2 * k - 1 > n ? n + 1 - k : k;
  const quorix::reference::RoundedReal phi = quorix::reference::ExactNode(n, end_k).theta;
  const long double angle = static_cast<long double>(phi.nearest) +
                            static_cast<long double>(phi.remainder_ulps) *
                                static_cast<long double>(quorix::reference::Ulp(phi.nearest));
  const long double s = std::sin(angle / 2.0L);
  return s * s;
}

struct DistanceCase {
  std::uint64_t n;
  std::vector<std::uint64_t> elements;  // empty: every element
  double max_ulps;
  bool correctly_rounded;
};

void PrintTo(const DistanceCase& c, std::ostream* out) {
  *out << "n = " << c.n << (c.correctly_rounded ? ", correctly rounded" : "");
}

std::vector<std::uint64_t> Ends(std::uint64_t n, std::uint64_t width) {
  std::vector<std::uint64_t> elements;
  for (std::uint64_t j = 0; j < width; ++j) {
    elements.push_back(j);
    elements.push_back(n - 1 - j);
  }
  elements.push_back(n / 2 - 1);
  elements.push_back(n / 2);
  return elements;
}

class DistanceFromNearerEnd : public ::testing::TestWithParam<DistanceCase> {};

// A double near 1 holds its distance from 1 only to ulp(1), so the distance
// is read where the nearer end is 0: on [0, 1] for the elements measured
// from the left end, on [-1, 0] for those measured from the right, where
// it is the node itself (up to its sign).
TEST_P(DistanceFromNearerEnd, FewUlpRelative) {
  const DistanceCase& c = GetParam();
  std::vector<std::uint64_t> elements = c.elements;
  if (elements.empty()) {
    for (std::uint64_t j = 0; j < c.n; ++j) elements.push_back(j);
  }
  double worst = 0.0;
  std::uint64_t worst_j = 0;
  for (const std::uint64_t j : elements) {
    const bool from_left = j < c.n / 2;
    const double distance = std::fabs(
        OnInterval(c.n, j, 1, from_left ? 0.0 : -1.0, from_left ? 1.0 : 0.0, c.correctly_rounded).t[0]);
    const long double exact = ExactDistance(c.n, j);
    const double ulp = quorix::reference::Ulp(static_cast<double>(exact));
    const double error = static_cast<double>((static_cast<long double>(distance) - exact) / ulp);
    if (std::fabs(error) > std::fabs(worst)) {
      worst = error;
      worst_j = j;
    }
  }
  std::printf("interval order %llu%s, %zu nodes: worst distance error %+.3f ulp at element %llu\n",
              static_cast<unsigned long long>(c.n), c.correctly_rounded ? " (correctly rounded)" : "",
              elements.size(), worst, static_cast<unsigned long long>(worst_j));
  EXPECT_LE(std::fabs(worst), c.max_ulps) << "element " << worst_j;
}

// Bounds: the worst error seen, plus half an ulp, rounded up to a tenth. The
// fast angle's own error (up to 3.3 ulp) doubles in sin^2(phi/2), and the
// sine, the square and the map add their roundings. The correctly rounded
// rule's tabulated orders map their correctly rounded angles the same way;
// above, its distance r = 1 - cos(phi) is rounded once from the exact angle
// and halved exactly on these intervals, so the distance is within half an
// ulp (and 1e-3 ulp): 0.51 allows for the reference's long double.
INSTANTIATE_TEST_SUITE_P(
    Orders, DistanceFromNearerEnd,
    ::testing::Values(DistanceCase{5, {}, 2.8, false}, DistanceCase{100, {}, 2.4, false},
                      DistanceCase{101, {}, 4.3, false}, DistanceCase{1000, {}, 6.4, false},
                      DistanceCase{1000000, Ends(1000000, 24), 6.3, false},
                      DistanceCase{1000000000001, Ends(1000000000001, 8), 2.6, false},
                      DistanceCase{5, {}, 2.8, true}, DistanceCase{100, {}, 2.4, true},
                      DistanceCase{101, {}, 0.51, true}, DistanceCase{1000, {}, 0.51, true},
                      DistanceCase{1000000, Ends(1000000, 24), 0.51, true},
                      DistanceCase{1000000000001, Ends(1000000000001, 8), 0.51, true}),
    [](const ::testing::TestParamInfo<DistanceCase>& info) {
      return "n" + std::to_string(info.param.n) + (info.param.correctly_rounded ? "_correctly_rounded" : "");
    });

// A slice holds the same doubles as the same elements of the whole rule, on
// both sides of the middle, where the end the nodes are measured from
// changes; a > b reverses the map.
TEST(GaussLegendreSlice, SlicesAgreeWithTheWholeRule) {
  for (const bool correctly_rounded : {false, true}) {
    for (const std::uint64_t n : {1u, 2u, 7u, 100u, 101u, 1000u, 1001u}) {
      for (const auto& [a, b] : {std::pair{0.0, 1.0}, std::pair{-3.0, 5.0}, std::pair{2.0, -1.0}}) {
        const Rule whole = OnInterval(n, 0, n, a, b, correctly_rounded);
        for (std::uint64_t first = 0; first < n; first += (n + 4) / 5) {
          const std::uint64_t count = std::min<std::uint64_t>(n - first, n / 2 + 1);
          const Rule part = OnInterval(n, first, count, a, b, correctly_rounded);
          for (std::uint64_t i = 0; i < count; ++i) {
            ASSERT_EQ(Bits(part.t[i]), Bits(whole.t[first + i])) << "n = " << n << ", element " << first + i;
            ASSERT_EQ(Bits(part.w[i]), Bits(whole.w[first + i])) << "n = " << n << ", element " << first + i;
          }
        }
        for (std::uint64_t i = 0; i + 1 < n; ++i) {
          EXPECT_TRUE(a < b ? whole.t[i] < whole.t[i + 1] : whole.t[i] > whole.t[i + 1]) << "n = " << n;
        }
        EXPECT_TRUE(a < b ? whole.w[0] > 0.0 : whole.w[0] < 0.0);
      }
    }
  }
}

// The symmetric rules on [a, b] in each form that maps end angles or their
// distances from the ends: the fast Gauss rule, the correctly rounded one
// (gauss_legendre_correctly_rounded_slice, which maps distances), its end
// angles mapped by map_end_angles, and Lobatto.
enum class SymmetricRule { kGauss, kGaussCorrectlyRounded, kGaussCorrectlyRoundedAngles, kLobatto };

Rule Mapped(SymmetricRule rule, std::uint64_t n, double a, double b) {
  if (rule == SymmetricRule::kGauss) return OnInterval(n, 0, n, a, b);
  if (rule == SymmetricRule::kGaussCorrectlyRounded) return OnInterval(n, 0, n, a, b, true);
  Rule r{std::vector<double>(n), std::vector<double>(n)};
  if (rule == SymmetricRule::kGaussCorrectlyRoundedAngles) {
    quorix::legendre_end_angles_correctly_rounded_slice(n, 0, n, r.t.data(), r.w.data());
  } else {
    quorix::lobatto_end_angles(n, r.t.data(), r.w.data());
  }
  quorix::map_end_angles(n, n / 2, r.t.data(), r.w.data(), a, b, r.t.data(), r.w.data());
  return r;
}

struct MidpointCase {
  double a;
  double b;
  double midpoint;  // (a + b)/2 rounded once
};

// Bounds of either sign and order, huge (a + b overflows), tiny (a/2 and b/2
// round on their own: 2^-1074 and 2^-1073 have the midpoint 1.5 * 2^-1074,
// a tie that rounds to 2^-1073, where a/2 + b/2 gives 2^-1074) and of very
// different sizes.
const MidpointCase kMidpoints[] = {
    {-1.0, 1.0, 0.0},
    {0.0, 1.0, 0.5},
    {3.0, -2.0, 0.5},
    {-2.0, 3.0, 0.5},
    {-0x1p1000, 0x1.8p1001, 0x1p1000},
    {-0x1.fffffffffffffp1023, 0x1.fffffffffffffp1023, 0.0},
    {0x1p1023, 0x1.8p1023, 0x1.4p1023},
    {-0x1p1023, -0x1.8p1023, -0x1.4p1023},
    {0x1p-1074, 0x1p-1073, 0x1p-1073},
    {0x1p-1022, 0x1p-1074, 0x1p-1023},
    {-0x1.8p-996, 0x1p-997, -0x1p-997},
    {1.0 + 0x1p-52, 0.0, 0.5 + 0x1p-53},
    {1.0, 0x1p-60, 0.5},
    {1e6, 1e6 + 3.0, 1e6 + 1.5},
};

// The centre node of an odd symmetric rule, stored at the double nearest
// pi/2, is the correctly rounded midpoint of the interval in every form: 1 -
// cos of that double is not 1, and b - h (1 - cos) misses it. (At order 103
// the fast formula's centre angle is an ulp above that double.)
TEST(MapEndAngles, CentreOfAnOddRuleIsTheMidpoint) {
  const std::pair<SymmetricRule, std::uint64_t> rules[] = {
      {SymmetricRule::kGauss, 1},
      {SymmetricRule::kGauss, 3},
      {SymmetricRule::kGauss, 101},
      {SymmetricRule::kGauss, 103},
      {SymmetricRule::kGauss, 45917},
      {SymmetricRule::kGaussCorrectlyRounded, 1},
      {SymmetricRule::kGaussCorrectlyRounded, 99},
      {SymmetricRule::kGaussCorrectlyRounded, 101},
      {SymmetricRule::kGaussCorrectlyRounded, 45917},
      {SymmetricRule::kGaussCorrectlyRounded, 1000001},
      {SymmetricRule::kGaussCorrectlyRoundedAngles, 99},
      {SymmetricRule::kGaussCorrectlyRoundedAngles, 45917},
      {SymmetricRule::kLobatto, 3},
      {SymmetricRule::kLobatto, 99},
      {SymmetricRule::kLobatto, 101},
      {SymmetricRule::kLobatto, 1499}};
  for (const auto& [rule, n] : rules) {
    for (const MidpointCase& c : kMidpoints) {
      const Rule r = Mapped(rule, n, c.a, c.b);
      EXPECT_EQ(Bits(r.t[n / 2]), Bits(c.midpoint)) << "rule " << static_cast<int>(rule) << ", n = " << n
                                                    << " on [" << c.a << ", " << c.b << "]: " << r.t[n / 2];
    }
  }
}

// On [-c, c] every symmetric rule is exactly antisymmetric: node i is the
// negative of node n - 1 - i (the centre 0 equals its negative, -0), and the
// weights are equal bit for bit.
TEST(MapEndAngles, SymmetricIntervalsGiveAntisymmetricRules) {
  for (const SymmetricRule rule : {SymmetricRule::kGauss, SymmetricRule::kGaussCorrectlyRounded,
                                   SymmetricRule::kGaussCorrectlyRoundedAngles, SymmetricRule::kLobatto}) {
    for (const std::uint64_t n : {2u, 5u, 100u, 101u, 1000u, 1001u}) {
      for (const double c : {1.0, 3.0, 1e-300, 0x1.fffffffffffffp1023}) {
        const Rule r = Mapped(rule, n, -c, c);
        for (std::uint64_t i = 0; i < n; ++i) {
          ASSERT_EQ(r.t[i], -r.t[n - 1 - i])
              << "rule " << static_cast<int>(rule) << ", n = " << n << ", c = " << c << ", element " << i;
          ASSERT_EQ(Bits(r.w[i]), Bits(r.w[n - 1 - i]))
              << "rule " << static_cast<int>(rule) << ", n = " << n << ", c = " << c << ", element " << i;
        }
      }
    }
  }
}

TEST(GaussLegendreSlice, RefusesBadArgumentsBeforeWriting) {
  const double kUnwritten = -7.0;
  std::vector<double> t(4, kUnwritten);
  std::vector<double> w(4, kUnwritten);
  const double inf = INFINITY;
  EXPECT_THROW(gauss_legendre_slice(10, 0, 4, 0.0, inf, t.data(), w.data()), std::invalid_argument);
  EXPECT_THROW(gauss_legendre_slice(10, 0, 4, NAN, 1.0, t.data(), w.data()), std::invalid_argument);
  EXPECT_THROW(gauss_legendre_slice(10, 8, 4, 0.0, 1.0, t.data(), w.data()), std::out_of_range);
  EXPECT_THROW(quorix::map_end_angles(4, 5, t.data(), w.data(), 0.0, 1.0, t.data(), w.data()),
               std::invalid_argument);
  EXPECT_THROW(quorix::map_end_angles(4, 2, t.data(), w.data(), -inf, 1.0, t.data(), w.data()),
               std::invalid_argument);
  EXPECT_THROW(quorix::gauss_legendre_correctly_rounded_slice(101, 0, 4, 0.0, inf, t.data(), w.data()),
               std::invalid_argument);
  EXPECT_THROW(quorix::gauss_legendre_correctly_rounded_slice(101, 99, 4, 0.0, 1.0, t.data(), w.data()),
               std::out_of_range);
  EXPECT_THROW(quorix::map_end_gaps(4, 5, t.data(), w.data(), 0.0, 1.0, t.data(), w.data()),
               std::invalid_argument);
  EXPECT_THROW(quorix::map_end_gaps(4, 2, t.data(), w.data(), 0.0, NAN, t.data(), w.data()),
               std::invalid_argument);
  for (std::size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i], kUnwritten);
    EXPECT_EQ(w[i], kUnwritten);
  }
}

}  // namespace
