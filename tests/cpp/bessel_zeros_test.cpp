// The zeros of J_nu for real orders and J_{nu+1}^2 at them
// (special/bessel_zeros.hpp) against the FLINT/Arb reference, and the
// integer-order tables that the rules use against the same reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "reference.hpp"
#include "special/bessel_zeros.hpp"
#include "special/bessel_zeros_of_order.hpp"

namespace quorix {
namespace {

using reference::ErrorInUlps;
using reference::ExactBesselZero;

// A region of (nu, k) with the most the zero and J_{nu+1}^2 may be off, in
// ulp of the exact values.
struct Region {
  std::string name;
  std::vector<double> orders;
  std::vector<std::uint64_t> indices;
  double zero_ulps;
  double square_ulps;
};

void PrintTo(const Region& region, std::ostream* os) { *os << region.name; }

class RealOrderZeros : public testing::TestWithParam<Region> {};

TEST_P(RealOrderZeros, MatchTheReference) {
  const Region& region = GetParam();
  double worst_zero = 0.0;
  double worst_square = 0.0;
  for (const double nu : region.orders) {
    for (const std::uint64_t k : region.indices) {
      const bessel::ZeroAndDerivativeSquared got = bessel::RealOrderBesselZero(nu, k);
      const reference::BesselZeroReference exact = ExactBesselZero(nu, k);
      const double zero = ErrorInUlps(got.zero, exact.zero);
      const double square = ErrorInUlps(got.derivative_squared, exact.derivative_squared);
      EXPECT_LE(std::fabs(zero), region.zero_ulps) << "nu = " << nu << ", k = " << k;
      EXPECT_LE(std::fabs(square), region.square_ulps) << "nu = " << nu << ", k = " << k;
      worst_zero = std::fmax(worst_zero, std::fabs(zero));
      worst_square = std::fmax(worst_square, std::fabs(square));
    }
  }
  std::printf("bessel zeros %s: zero within %.2f ulp, J_{nu+1}^2 within %.2f ulp\n", region.name.c_str(),
              worst_zero, worst_square);
}

// Orders across (-1, 1000]: the half-integers whose zeros are multiples of
// pi ((k - 1/2) pi for -1/2, k pi for 1/2), integers, and orders between.
const std::vector<double> kSmallOrders = {-0.999, -0.9, -0.5, -0.25,  0.0, 0.25, 0.5, 0.75,
                                          1.0,    1.45, 1.5,  1.9999, 2.0, 2.5,  3.7};
const std::vector<double> kLargeOrders = {5.0, 10.0, 17.3, 50.0, 100.0, 256.5, 500.0, 999.5, 1000.0};

INSTANTIATE_TEST_SUITE_P(
    Regions, RealOrderZeros,
    testing::Values(
        // The first zeros of every order: Newton's method on the recurrence.
        Region{"first zeros, small orders", kSmallOrders, {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 15}, 2.0, 4.0},
        Region{"first zeros, large orders", kLargeOrders, {1, 2, 3, 5, 8, 13}, 2.0, 16.0},
        // The first zero as the order tends to -1 and the zero to 0.
        Region{"first zero, nu -> -1", {-1.0 + 1e-12, -1.0 + 1e-8, -0.99999, -0.9995, -0.3}, {1}, 2.0, 2.0},
        // Further up towards the switch, where the recurrence is longer.
        Region{"middle zeros, nu = 256.5", {256.5}, {40, 100, 150}, 2.0, 4.0},
        Region{"middle zeros, nu = 500, 1000", {500.0, 1000.0}, {40, 70, 100}, 2.0, 4.0},
        // Either side of the switch to McMahon's expansion, near k = 0.61 nu + 8.
        Region{"switch, nu = 0", {0.0}, {7, 8, 9, 10}, 2.0, 4.0},
        Region{"switch, nu = 10", {10.0}, {13, 14, 15, 16}, 2.0, 4.0},
        Region{"switch, nu = 100", {100.0}, {68, 69, 70, 71}, 2.0, 4.0},
        Region{"switch, nu = 999.5", {999.5}, {620, 621, 622, 623}, 2.0, 4.0},
        // McMahon's expansion far out, up to 2^52.
        Region{"large k",
               {-0.9, 0.0, 0.3, 1.0, 7.5, 100.0, 1000.0},
               {2000, 10000, 1000000, 1000000000, 1000000000000, std::uint64_t{1} << 52},
               2.0,
               4.0}));

// The double-double zeros and v = 1/(j J_{nu+1}(j)^2) over a region of
// (nu, k): the most the zero may be off relative to it, as a power of two,
// and v in ulp of the exact value.
struct DoubleDoubleRegion {
  std::string name;
  std::vector<double> orders;
  std::vector<std::uint64_t> indices;
  double zero_log2;
  double v_ulps;
};

void PrintTo(const DoubleDoubleRegion& region, std::ostream* os) { *os << region.name; }

// log2 of |j_hi + j_lo - j| / j, from the exact j as its nearest double and
// the remainder in its ulps (to 2^-60 ulp): the three parts are summed in
// long double, whose 64 bits resolve 2^-64 ulp. An exact zero gives -200.
double ZeroErrorLog2(const bessel::BesselZero& got, const reference::RoundedReal& exact) {
  const long double ulp = reference::Ulp(exact.nearest);
  const long double ulps = (static_cast<long double>(got.j_hi) - exact.nearest) / ulp +
                           static_cast<long double>(got.j_lo) / ulp - exact.remainder_ulps;
  const long double relative = std::fabs(ulps) * ulp / exact.nearest;
  return relative == 0 ? -200.0 : static_cast<double>(std::log2(relative));
}

// The worst errors over a region of zeros from zero_of(nu) (a function of
// k), each checked against the region's bounds; printed under `what`.
template <class ZerosOf>
void CheckRegion(const DoubleDoubleRegion& region, const char* what, const ZerosOf& zeros_of) {
  double worst_zero = -200.0;
  double worst_v = 0.0;
  for (const double nu : region.orders) {
    const auto zero_of = zeros_of(nu);
    for (const std::uint64_t k : region.indices) {
      const bessel::BesselZero got = zero_of(k);
      const reference::BesselZeroReference exact = ExactBesselZero(nu, k);
      const double zero = ZeroErrorLog2(got, exact.zero);
      const double v = std::fabs(ErrorInUlps(got.v, exact.inverse_jj_squared));
      EXPECT_LE(zero, region.zero_log2) << "nu = " << nu << ", k = " << k;
      EXPECT_LE(v, region.v_ulps) << "nu = " << nu << ", k = " << k;
      // The pair is normalised: j_hi is the nearest double to it.
      EXPECT_EQ(got.j_hi, got.j_hi + got.j_lo) << "nu = " << nu << ", k = " << k;
      worst_zero = std::fmax(worst_zero, zero);
      worst_v = std::fmax(worst_v, v);
    }
  }
  std::printf("bessel zeros %s %s: zero within 2^%.1f relative, v within %.2f ulp\n", what,
              region.name.c_str(), worst_zero, worst_v);
}

class DoubleDoubleZeros : public testing::TestWithParam<DoubleDoubleRegion> {};

TEST_P(DoubleDoubleZeros, MatchTheReference) {
  CheckRegion(GetParam(), "double-double", [](double nu) {
    return [nu](std::uint64_t k) { return bessel::RealOrderBesselZeroDD(nu, k); };
  });
}

// Indices from first to last.
std::vector<std::uint64_t> IndexRange(std::uint64_t first, std::uint64_t last) {
  std::vector<std::uint64_t> indices;
  for (std::uint64_t k = first; k <= last; ++k) indices.push_back(k);
  return indices;
}

// The regions switch at beta = (k + nu/2 - 1/4) pi = 3.5 |nu| + 25 (from
// the zero in double by Newton's method to McMahon's; v from the
// recurrence to the modulus series) and 5 |nu| + 40 (to McMahon's expansion
// in double-double): for nu <= 7.5 both lie below k = 23, for nu = 30, 300
// and 1000 at k = 27 and 46, 193 and 341, 623 and 1105; each order's
// indices take the first zeros, one between the switches and both sides of
// each switch.
std::vector<std::uint64_t> Indices(std::initializer_list<std::uint64_t> singles,
                                   std::initializer_list<std::uint64_t> switches) {
  std::vector<std::uint64_t> indices(singles);
  for (const std::uint64_t k : switches) {
    for (const std::uint64_t near : IndexRange(k - 2, k + 2)) indices.push_back(near);
  }
  return indices;
}

// The orders the Jacobi and Laguerre expansions meet, from near -1 to 7.5,
// with the half-integers (whose zeros are multiples of pi) among them.
const std::vector<double> kOrdersUpTo7 = {-0.999, -0.9, -0.5, -0.1, 0.0, 0.5, 0.9, 3.0, 7.5};

INSTANTIATE_TEST_SUITE_P(
    Regions, DoubleDoubleZeros,
    testing::Values(
        DoubleDoubleRegion{"nu <= 7.5, k <= 40", kOrdersUpTo7, IndexRange(1, 40), -100.0, 1.0},
        // The first zeros of orders towards -1, where the zero tends to 0:
        // v from the power series below nu = -1/4, the fraction from there.
        DoubleDoubleRegion{"first zeros, nu -> -1",
                           {-1.0 + 1e-12, -1.0 + 0x1p-20, -0.99999, -0.99, -0.7, -0.3, -0.2500001, -0.25},
                           {1, 2},
                           -100.0,
                           1.0},
        // v from the recurrence normalised by Neumann's sum at the order mu
        // = nu - floor(nu + 1/2): mu at both ends of [-1/2, 1/2), below
        // -1/2 (nu < -1/2, where 1/Gamma(mu + 1) is taken at mu + 1), and
        // the orders either side of the switch to the Hankel fraction at
        // the first zeros (near nu = 170 at k = 1, lower as k grows).
        DoubleDoubleRegion{"Neumann's normalisation, ends of mu",
                           {-0.75, -0.5000001, 0.4999999, 2.4999999, 2.5, 12.25},
                           IndexRange(1, 12),
                           -100.0,
                           1.0},
        // Orders in (1, 2), where nu + 1 has a coarser ulp than nu: the
        // reference must take J_{nu+1} at the order nu + 1 itself.
        DoubleDoubleRegion{"orders in (1, 2)",
                           {1.0001, 1.25, 1.45, 1.4999, 1.4999999, 1.5, 1.75, 1.9999},
                           IndexRange(1, 12),
                           -100.0,
                           1.0},
        DoubleDoubleRegion{"Neumann's normalisation, switch to the fraction",
                           {120.0, 160.5, 171.0, 185.0, 230.0},
                           {1, 2, 3, 5, 8, 13, 21},
                           -100.0,
                           1.0},
        DoubleDoubleRegion{"nu = 30", {30.0}, Indices({1, 2, 3, 5, 10, 20, 35}, {27, 46}), -100.0, 1.0},
        DoubleDoubleRegion{"nu = 300", {300.0}, Indices({1, 2, 5, 20, 100, 250}, {193, 341}), -100.0, 1.0},
        DoubleDoubleRegion{
            "nu = 1000", {1000.0}, Indices({1, 2, 5, 20, 100, 300, 800}, {623, 1105}), -100.0, 1.0},
        // McMahon's expansion in double-double, out to the largest indices
        // (beta keeps every bit of a 64-bit k).
        DoubleDoubleRegion{"large k",
                           {-0.999, -0.9, -0.5, -0.1, 0.0, 0.5, 0.9, 3.0, 7.5, 30.0, 300.0, 1000.0},
                           {3000, 100000, 1000000000, std::uint64_t{1} << 40, std::uint64_t{1} << 53,
                            (std::uint64_t{1} << 60) + 12345, ~std::uint64_t{0}},
                           -100.0,
                           1.0}));

// The reference itself against v = 1/(j J_{nu+1}(j)^2) from mpmath at 60
// digits (besseljzero and besselj at the order nu + 1 taken exactly), as its
// nearest double and the remainder in ulps, at orders where nu + 1.0 in
// double would round away nu's last bit; that rounding put the reference's
// v 0.8 to 2 ulp off at these points.
struct IndependentV {
  double nu;
  std::uint64_t k;
  double nearest;
  double remainder_ulps;
};

TEST(BesselZeroReference, AgreesWithMpmathWhereNuPlusOneWouldRound) {
  const IndependentV cases[] = {
      {0.9, 1, 0x1.99d9b43e3d85bp+0, 0.06076022},
      {1.45, 1, 0x1.a5066848bd33bp+0, -0.094893398},
      {1.4999999, 2, 0x1.98dca662d47d6p+0, -0.095196622},
      {1.9999, 2, 0x1.9cf5145d629e6p+0, -0.46229057},
  };
  for (const IndependentV& c : cases) {
    const reference::BesselZeroReference exact = ExactBesselZero(c.nu, c.k);
    // (nearest - v) in ulps of v is minus mpmath's remainder.
    EXPECT_NEAR(ErrorInUlps(c.nearest, exact.inverse_jj_squared), -c.remainder_ulps, 1e-6)
        << "nu = " << c.nu << ", k = " << c.k;
  }
}

// Beyond the orders the reference reaches, McMahon's expansion in
// double-double (which gathers its terms so that mu^30 cannot overflow)
// agrees with the zeros in double, its twenty terms summed as written, to
// their accuracy: within 2 ulp, and v within 4 ulp of 1/(j J_{nu+1}^2) of
// theirs.
TEST(DoubleDoubleZeros, AgreeWithTheDoublesForOrdersUpTo1e6) {
  for (const double nu : {3e4, 1e5, bessel::kMaxRealOrder}) {
    for (const std::uint64_t k : {static_cast<std::uint64_t>(6.0 * nu),
                                  static_cast<std::uint64_t>(100.0 * nu), std::uint64_t{1} << 40}) {
      const bessel::BesselZero got = bessel::RealOrderBesselZeroDD(nu, k);
      const bessel::ZeroAndDerivativeSquared in_double = bessel::RealOrderBesselZero(nu, k);
      const double ulp = reference::Ulp(got.j_hi);
      EXPECT_LE(std::fabs(got.j_hi - in_double.zero), 2.0 * ulp) << "nu = " << nu << ", k = " << k;
      const double v = 1.0 / (in_double.zero * in_double.derivative_squared);
      EXPECT_LE(std::fabs(got.v - v), 4.0 * reference::Ulp(v)) << "nu = " << nu << ", k = " << k;
    }
  }
}

// The tables of integer orders are the nearest doubles to the reference, and
// the function of real order agrees with them.
TEST(IntegerOrderTables, AreTheNearestDoublesAndMatchTheRealOrders) {
  for (std::uint64_t k = 1; k <= bessel::kDoubleZeros; ++k) {
    const auto j0 = ExactBesselZero(0.0, k);
    const auto j1 = ExactBesselZero(1.0, k);
    EXPECT_EQ(bessel::kJ0Zeros[k - 1], j0.zero.nearest) << k;
    EXPECT_EQ(bessel::kJ1Zeros[k - 1], j1.zero.nearest) << k;
    if (k <= bessel::kJ1SquaredAtJ0ZerosCount) {
      EXPECT_EQ(bessel::kJ1SquaredAtJ0Zeros[k - 1], j0.derivative_squared.nearest) << k;
    }
    EXPECT_LE(std::fabs(ErrorInUlps(bessel::RealOrderBesselZero(0.0, k).zero, j0.zero)), 2.0) << k;
    EXPECT_LE(std::fabs(ErrorInUlps(bessel::RealOrderBesselZero(1.0, k).zero, j1.zero)), 2.0) << k;
  }
}

TEST(RealOrderZeros, RefuseOrdersAndIndicesOutsideTheirRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const double nu : {-1.0, -2.0, std::nextafter(bessel::kMaxRealOrder, inf), nan, inf, -inf}) {
    EXPECT_THROW(bessel::RealOrderBesselZero(nu, 1), std::domain_error) << nu;
    EXPECT_THROW(bessel::RealOrderBesselZeroDD(nu, 1), std::domain_error) << nu;
  }
  EXPECT_THROW(bessel::RealOrderBesselZero(0.5, 0), std::domain_error);
  EXPECT_THROW(bessel::RealOrderBesselZeroDD(0.5, 0), std::domain_error);
  EXPECT_NO_THROW(bessel::RealOrderBesselZero(bessel::kMaxRealOrder, 1));
  EXPECT_NO_THROW(bessel::RealOrderBesselZeroDD(bessel::kMaxRealOrder, 1));
}

// The zeros of one order by index (BesselZerosOfOrder): where McMahon's
// expansion serves in double-double, its per-order coefficients give the
// zero within 2^-66 and v within an ulp; below, RealOrderBesselZeroDD's
// values bit for bit.
class ZerosOfOneOrder : public testing::TestWithParam<DoubleDoubleRegion> {};

TEST_P(ZerosOfOneOrder, MatchTheReference) {
  CheckRegion(GetParam(), "of one order", [](double nu) { return bessel::BesselZerosOfOrder(nu); });
}

INSTANTIATE_TEST_SUITE_P(
    Regions, ZerosOfOneOrder,
    testing::Values(
        // Either side of the switch at beta = 5 |nu| + 40 (k = 23 and below
        // for nu <= 7.5, 46, 122 and 1105 for nu = 30, 100, 1000).
        DoubleDoubleRegion{"switch, nu <= 7.5", kOrdersUpTo7, Indices({30, 110}, {17, 20, 23}), -66.0, 1.0},
        DoubleDoubleRegion{"switch, nu = 30", {30.0}, Indices({100}, {46}), -66.0, 1.0},
        DoubleDoubleRegion{"switch, nu = 100", {100.0}, Indices({300}, {122}), -66.0, 1.0},
        DoubleDoubleRegion{"switch, nu = 1000", {1000.0}, Indices({3300}, {1105}), -66.0, 1.0},
        DoubleDoubleRegion{"large k",
                           {-0.999, -0.5, 0.0, 0.9, 7.5, 30.0, 1000.0},
                           {1000, 3000, 100000, 1000000000, std::uint64_t{1} << 40, std::uint64_t{1} << 53},
                           -66.0,
                           1.0}));

TEST(ZerosOfOneOrder, AreRealOrderBesselZeroDDBelowTheSwitch) {
  for (const double nu : {-0.9, 0.0, 0.9, 5.0, 100.0}) {
    const bessel::BesselZerosOfOrder zeros(nu);
    for (std::uint64_t k = 1; k <= 20; ++k) {
      const bessel::BesselZero mine = zeros(k);
      const bessel::BesselZero shared = bessel::RealOrderBesselZeroDD(nu, k);
      // Below the switch both are the same call; at it, the same zero.
      EXPECT_LE(std::fabs(mine.j_hi - shared.j_hi), 0x1p-50 * shared.j_hi) << nu << ", " << k;
    }
  }
}

}  // namespace
}  // namespace quorix
