// The ratio J_nu / J_{nu+1} and the value 1/(x J_{nu+1}(x)^2), in
// double-double, from the three-term recurrence.
//
// J_nu / J_{nu+1}: the three-term recurrence J_{m-1} + J_{m+1} = (2m / x) J_m
// (DLMF 10.6.1) run downwards from an order beyond x, where J is the
// recurrence's minimal solution and the backward direction is stable
// (Gautschi, SIAM Review 9 (1967)): Miller's form, values g_m proportional
// to J_{nu+m} from g = 0 and 1 at the deepest orders, without a division
// per step (the ratios q_m = g_m / g_{m-1} are the continued fraction
// q_m = 1 / (2 (nu + m) / x - q_{m+1}) of DLMF 10.10.1, started at 0, and
// obey the same rounding: each step is a double-double product and a
// difference, a shorter chain of dependent operations than a quotient's). An
// error in q_m
// reaches J_nu / J_{nu+1} multiplied by (J_{nu+m-1} / J_{nu+1})^2: of order
// one while the order is below x, so every step there is taken in
// double-double, and decaying like the square of an Airy function beyond:
// the depth passes x by 12 x^(1/3) + 40 orders, where that square is below
// 10^-32 (Ai(z)^2 ~ exp(-(4/3) z^(3/2)) at z = 2^(1/3) d / x^(1/3) for d
// orders past x).
//
// H'/H: the continued fraction of Steed's method (as described by Thompson
// and Barnett, J. Comput. Phys. 64 (1986)),
//   H'/H = -1/(2x) + i + (i/x) a_1/(b_1 + a_2/(b_2 + ...)),
//   a_m = (m - 1/2)^2 - nu^2,  b_m = 2 (x + m i),
// evaluated from its tail. Its terms settle once m exceeds about nu^2 / x,
// and converge slowly for small x; the depth is that of the double version
// (real_order_bessel_zeros.cpp) with half as much again: the callers need
// Im(H'/H) to about 2^-60 relative, and double-double arithmetic keeps
// the rounding of the long fraction below that.
//
// 1/(x J_{nu+1}(x)^2): the same values, continued down to the order
// mu = nu - L, L = floor(nu + 1/2), in [-1/2, 1/2) (L = 0, mu = nu for the
// orders below 1/2), are J_{mu+i}(x) = c g_i for one factor c, which
// Neumann's expansion of a power (DLMF 10.23.15, divided by Gamma(mu + 1))
// fixes:
//   (x/2)^mu / Gamma(mu + 1) = J_mu(x) + sum_{k >= 1} a_k J_{mu+2k}(x),
//   a_k = (mu + 2k) (mu + 1)_{k-1} / k!,
// which holds at mu = 0 too (1 = J_0 + 2 sum J_{2k}). The sum runs with
// the recurrence, from the top, nested as T_k = (mu + 2k) g_{2k} +
// ((mu + k)/(k + 1)) T_{k+1}, so that a_k is never formed; its terms do
// not cancel much (at most a few bits: a_k grows like k^mu and J_{mu+2k}
// oscillates with amplitude sqrt(2/(pi x)) below x). Then
// J_{nu+1}(x) = (x/2)^mu / Gamma(mu + 1) g_{L+1} / (g_0 + T_1). This
// replaces the continued fraction of the Hankel function's logarithmic
// derivative at a small order, whose complex double-double steps, with a
// quotient each, cost more than the whole recurrence at the first zeros of
// small orders; the recurrence's cost is unchanged (it ran down to mu for
// that normalisation too), and the sum adds a product and a sum every
// second order.
#include "special/bessel_ratios_dd.hpp"

#include <cmath>

#include "special/bessel_power_series_dd.hpp"
#include "special/double_double.hpp"
#include "special/double_double_functions.hpp"

namespace quorix::bessel {
namespace {

// The values of the downward recurrence grow by up to 10^300 beyond x for
// the smallest zeros (J_{m}(x) ~ (x/2)^m / m! at x near 0): they are scaled
// by a power of two, exactly, when they pass this.
constexpr double kRescaleAbove = 0x1p500;

constexpr DoubleDouble kOne{1.0, 0.0};

// The cost of a complex step of the Hankel fraction over that of a term of
// Neumann's sum (one every second order of the recurrence), measured.
constexpr double kNeumannOverHankelCost = 4.8;

// The two latest values of the recurrence, g_{m+1} and g_m.
struct RecurrencePair {
  DoubleDouble upper;
  DoubleDouble lower;
};

// A visitor that keeps nothing: the ratio alone.
struct NoSum {
  void Visit(double /*m*/, DoubleDouble /*g*/) {}
  void Rescale(double /*factor*/) {}
};

// Runs g_{m-1} = (2 (nu + m) / x) g_m - g_{m+1} from the pair at orders
// nu + top + 1, nu + top down to the orders nu + last + 1, nu + last,
// showing each new value (its m and g) to the visitor, which also scales
// what it holds with the values.
template <class Visitor>
RecurrencePair RunDown(double nu, DoubleDouble two_over_x, RecurrencePair g, double top, double last,
                       Visitor& visitor) {
  for (double m = top; m > last; m -= 1.0) {
    const DoubleDouble next = Sub(Mul(Mul(TwoSum(nu, m), two_over_x), g.lower), g.upper);
    g.upper = g.lower;
    g.lower = next;
    if (std::fabs(g.lower.hi) > kRescaleAbove) {
      g.upper = MulPowerOfTwo(g.upper, 1.0 / kRescaleAbove);
      g.lower = MulPowerOfTwo(g.lower, 1.0 / kRescaleAbove);
      visitor.Rescale(1.0 / kRescaleAbove);
    }
    visitor.Visit(m - 1.0, g.lower);
  }
  return g;
}

double RecurrenceDepth(double nu, double x) {
  return std::floor(std::fmax(0.0, x - nu) + 12.0 * std::cbrt(x) + 40.0);
}

// The depth of the Hankel fraction below.
double HankelFractionDepth(double nu, double x) {
  return std::floor(1.5 * (40.0 + 2.0 * nu * nu / x + 200.0 / (x * x)));
}

// The ratio from the pair at orders nu + 2, nu + 1:
// J_nu / J_{nu+1} = 2 (nu + 1) / x - J_{nu+2} / J_{nu+1}.
DoubleDouble RatioAtOrder(double nu, DoubleDouble two_over_x, RecurrencePair g) {
  return Sub(Mul(TwoSum(nu, 1.0), two_over_x), Div(g.upper, g.lower));
}

// Neumann's sum T_k over the orders mu + 2k, k >= 1, as the recurrence
// passes them (the order nu + m is mu + i, i = L + m), and the value at
// the order nu + 1 when it passes, scaled with the rest.
struct NeumannSum {
  double mu;
  double steps;  // L
  DoubleDouble tail{0.0, 0.0};
  DoubleDouble at_next_order{0.0, 0.0};

  void Visit(double m, DoubleDouble g) {
    const double i = steps + m;
    if (m == 1.0) at_next_order = g;
    if (i < 2.0 || std::fmod(i, 2.0) != 0.0) return;
    const double k = 0.5 * i;
    // (mu + 1)_k / (k + 1)! over (mu + 1)_{k-1} / k!, the link of T_{k+1} to T_k.
    const DoubleDouble link = Div(TwoSum(mu, k), DoubleDouble{k + 1.0, 0.0});
    tail = Add(Mul(TwoSum(mu, i), g), Mul(link, tail));
  }
  void Rescale(double factor) {
    tail = MulPowerOfTwo(tail, factor);
    at_next_order = MulPowerOfTwo(at_next_order, factor);
  }
};

// (x/2)^mu / Gamma(mu + 1) for -1 < mu < 1/2: the power as exp of
// mu log(x/2), halved until within the reach of ExpDD and squared back;
// 1/Gamma(mu + 1) from its Taylor polynomial, shifted by one for
// mu < -1/2 (1/Gamma(mu + 1) = (mu + 1)/Gamma(mu + 2)) to stay within
// |t| <= 3/4.
DoubleDouble NeumannPower(double mu, double x) {
  DoubleDouble w = Mul(LogDD(DoubleDouble{0.5 * x, 0.0}), mu);
  int squarings = 0;
  while (std::fabs(w.hi) > 1.0) {
    w = MulPowerOfTwo(w, 0.5);
    ++squarings;
  }
  DoubleDouble power = ExpDD(w);
  for (int i = 0; i < squarings; ++i) power = Mul(power, power);
  const DoubleDouble reciprocal_gamma = mu < -0.5
                                            ? Mul(ReciprocalGammaOnePlus(TwoSum(mu, 1.0)), TwoSum(mu, 1.0))
                                            : ReciprocalGammaOnePlus(DoubleDouble{mu, 0.0});
  return Mul(power, reciprocal_gamma);
}

}  // namespace

DoubleDouble RatioToNextOrderDD(double nu, double x) {
  const DoubleDouble two_over_x = Div(DoubleDouble{2.0, 0.0}, DoubleDouble{x, 0.0});
  NoSum none;
  // g_m proportional to J_{nu+m}, from g_{depth+1} = 0, g_depth = 1.
  const RecurrencePair g = RunDown(nu, two_over_x, {{0.0, 0.0}, kOne}, RecurrenceDepth(nu, x), 1.0, none);
  return RatioAtOrder(nu, two_over_x, g);
}

RatioAndScale RatioAndScaleDD(double nu, double x) {
  const double steps = std::fmax(0.0, std::floor(nu + 0.5));
  const double mu = nu - steps;  // exact (Sterbenz's lemma, or steps = 0)
  const DoubleDouble two_over_x = Div(DoubleDouble{2.0, 0.0}, DoubleDouble{x, 0.0});
  const double depth = RecurrenceDepth(nu, x);
  NeumannSum sum{mu, steps};
  sum.Visit(depth, kOne);
  const RecurrencePair above = RunDown(nu, two_over_x, {{0.0, 0.0}, kOne}, depth, 1.0, sum);
  const DoubleDouble ratio = RatioAtOrder(nu, two_over_x, above);
  const RecurrencePair at_mu = RunDown(nu, two_over_x, above, 1.0, -steps, sum);
  // x J_{nu+1}(x)^2 = x (power g_{L+1} / (g_0 + T_1))^2.
  const DoubleDouble scaled = Div(Add(at_mu.lower, sum.tail), Mul(sum.at_next_order, NeumannPower(mu, x)));
  return {ratio, Div(Mul(scaled, scaled), DoubleDouble{x, 0.0})};
}

bool NeumannSumIsCheaper(double nu, double x) {
  const double steps = std::fmax(0.0, std::floor(nu + 0.5));
  return steps + RecurrenceDepth(nu, x) < kNeumannOverHankelCost * HankelFractionDepth(nu - steps, x);
}

HankelLogDerivative HankelLogDerivativeDD(double nu, double x) {
  const double depth = HankelFractionDepth(nu, x);
  const DoubleDouble nu_squared = TwoProd(nu, nu);
  const double two_x = 2.0 * x;
  DoubleDouble re{0.0, 0.0};
  DoubleDouble im{0.0, 0.0};
  for (double m = depth; m >= 1.0; m -= 1.0) {
    // a / d with d = (2x + re) + i (2m + im): a conj(d) / |d|^2.
    const double half_odd = m - 0.5;
    const DoubleDouble a = Sub(DoubleDouble{half_odd * half_odd, 0.0}, nu_squared);
    const DoubleDouble d_re = Add(re, two_x);
    const DoubleDouble d_im = Add(im, 2.0 * m);
    const DoubleDouble scale = Div(a, Add(Mul(d_re, d_re), Mul(d_im, d_im)));
    re = Mul(scale, d_re);
    im = Negate(Mul(scale, d_im));
  }
  // (i/x)(re + i im) = -im/x + i re/x.
  const DoubleDouble x_dd{x, 0.0};
  return {Sub(Div(DoubleDouble{-0.5, 0.0}, x_dd), Div(im, x_dd)), Add(Div(re, x_dd), 1.0)};
}

}  // namespace quorix::bessel
