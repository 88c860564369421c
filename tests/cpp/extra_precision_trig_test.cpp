// The double-double sine and cosine against FLINT/Arb: their relative error
// stays within the bounds that the correctly rounded rules' error analysis
// uses (kSineErrorU2 and kCosineErrorU2, in units of u^2 = 2^-106), over
// the whole range of arguments, table points and the gaps between them
// alike; and so does that of the quick sine and cosine (kQuickSineErrorU,
// in units of u = 2^-53). The worst errors seen are printed.
#include <flint/arb.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "special/double_double.hpp"
#include "special/extra_precision_trig.hpp"
#include "special/quick_sine.hpp"

namespace {

using quorix::DoubleDouble;

// (computed - exact) / exact in units of u^2, with the exact value from Arb
// at the double-double argument hi + lo.
double RelativeErrorU2(DoubleDouble computed, DoubleDouble argument, bool sine) {
  constexpr slong kPrec = 320;
  arb_t a, exact, got;
  arb_init(a);
  arb_init(exact);
  arb_init(got);
  arb_t part;
  arb_init(part);
  arb_set_d(a, argument.hi);
  arb_set_d(part, argument.lo);
  arb_add(a, a, part, kPrec);
  if (sine) {
    arb_sin(exact, a, kPrec);
  } else {
    arb_cos(exact, a, kPrec);
  }
  arb_set_d(got, computed.hi);
  arb_set_d(part, computed.lo);
  arb_add(got, got, part, kPrec);
  arb_sub(got, got, exact, kPrec);
  arb_div(got, got, exact, kPrec);
  arb_mul_2exp_si(got, got, 106);
  const double error = arf_get_d(arb_midref(got), ARF_RND_NEAR);
  arb_clear(a);
  arb_clear(exact);
  arb_clear(got);
  arb_clear(part);
  return error;
}

constexpr double kLargest = 0.7853981633974483 + 1.0 / 256;
constexpr int kSamples = 200000;

// Argument i of a sample from [lowest, pi/4 + 1/256]: random, and every
// tenth at a table point or midway between two, where the reduced argument
// is zero or largest (and where the choice of the nearest point is a tie,
// broken by the tail); zero where the draw is zero, which callers skip.
class Arguments {
 public:
  explicit Arguments(double lowest) : uniform_(lowest, kLargest) {}
  DoubleDouble Next(int i) {
    double hi = uniform_(random_);
    if (i % 10 == 0) hi = std::round(hi * 256.0) / 256.0;
    const double lo = hi == 0.0 ? 0.0 : tail_(random_) * std::ldexp(1.0, std::ilogb(hi) - 52);
    return quorix::TwoSum(hi, lo);
  }

 private:
  std::mt19937_64 random_{20261218};
  std::uniform_real_distribution<double> uniform_;
  std::uniform_real_distribution<double> tail_{-0.5, 0.5};
};

TEST(ExtraPrecisionTrig, WithinTheBoundsOfTheAnalysis) {
  Arguments arguments(-1.0 / 256);
  double worst_sine = 0.0;
  double worst_cosine = 0.0;
  for (int i = 0; i < kSamples; ++i) {
    const DoubleDouble argument = arguments.Next(i);
    if (argument.hi == 0.0) continue;
    const quorix::SineCosine sc = quorix::SinCosOf(argument);
    worst_sine = std::max(worst_sine, std::fabs(RelativeErrorU2(sc.sin, argument, true)));
    worst_cosine = std::max(worst_cosine, std::fabs(RelativeErrorU2(sc.cos, argument, false)));
  }
  std::printf(
      "double-double sine and cosine, %d arguments in [-1/256, pi/4 + 1/256]: worst relative error "
      "%.2f u^2 and %.2f u^2 (bounds %.0f and %.0f)\n",
      kSamples, worst_sine, worst_cosine, quorix::kSineErrorU2, quorix::kCosineErrorU2);
  EXPECT_LE(worst_sine, quorix::kSineErrorU2);
  EXPECT_LE(worst_cosine, quorix::kCosineErrorU2);
}

// The quick forms take arguments from 0 (the rules' angles and their
// complements); errors in units of u.
TEST(QuickSine, WithinTheBoundOfTheAnalysis) {
  Arguments arguments(0.0);
  double worst_sine = 0.0;
  double worst_cosine = 0.0;
  for (int i = 0; i < kSamples; ++i) {
    const DoubleDouble argument = arguments.Next(i);
    if (argument.hi == 0.0) continue;
    const double sine = RelativeErrorU2(quorix::QuickSineOf(argument), argument, true);
    const double cosine = RelativeErrorU2(quorix::QuickCosineOf(argument), argument, false);
    worst_sine = std::max(worst_sine, std::ldexp(std::fabs(sine), -53));
    worst_cosine = std::max(worst_cosine, std::ldexp(std::fabs(cosine), -53));
  }
  std::printf(
      "quick sine and cosine, %d arguments in [0, pi/4 + 1/256]: worst relative error %.3g u and %.3g u "
      "(bound %.3g)\n",
      kSamples, worst_sine, worst_cosine, quorix::kQuickSineErrorU);
  EXPECT_LE(worst_sine, quorix::kQuickSineErrorU);
  EXPECT_LE(worst_cosine, quorix::kQuickSineErrorU);
}

}  // namespace
