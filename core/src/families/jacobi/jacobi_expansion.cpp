// The Bessel-type expansion of the Gauss–Jacobi nodes and weights, seen from
// one end (docs/dev/jacobi-method.md derives it and measures it).
//
// For P_n^(a,b) with N = n + (a + b + 1)/2 and eps = 1/N^2 the function
// u = sin(theta/2)^(a+1/2) cos(theta/2)^(b+1/2) P_n^(a,b)(cos theta) solves
// u'' + (N^2 + q) u = 0 (Szego, Orthogonal Polynomials, (4.24.2)), and a
// Liouville transformation zeta(theta) maps it onto Bessel's equation of
// order a (Olver, Asymptotics and Special Functions, ch. 12; Frenzen and
// Wong, Canad. J. Math. 37 (1985)): u = C zeta'^(-1/2) zeta^(1/2) J_a(N zeta),
// zeta = theta + sum_i eps^i zeta_i(theta), uniformly on [0, pi - delta].
// The k-th zero from theta = 0 is where N zeta = j_{a,k}; with psi = j_{a,k}/N,
//
//   theta_k = psi + psi F(psi^2),  F = sum_{i=1..6} eps^i F_i(A, B; psi^2),
//
// A = 1/4 - a^2, B = 1/4 - b^2: the transformed equation holds a and b only
// through A and B, and F_i is a polynomial of total degree i in them
// (tools/gen_jacobi_expansion.py computes it and writes the coefficients,
// jacobi_expansion_tables.inc). The Christoffel numbers
// lambda_k = K 2^(a+b+1) sin(theta/2)^(2a+1) cos(theta/2)^(2b+1) / u'(theta_k)^2,
// K = Gamma(n+a+1) Gamma(n+b+1) / (Gamma(n+a+b+1) n!) (Szego (15.3.5)),
// with u' at the zero from J_a'(j) = -J_{a+1}(j) and C fixed by the value at
// theta = 0, gather into
//
//   w_k = 2^(a+b+1) (R/N) zeta'(0)^(2a) (1 + G(psi^2))
//         sin(theta_k/2)^(2a) cos(theta_k/2)^(2b) sin(psi) V,
//   V = 1/(j J_{a+1}(j)^2),  1 + G = (sin theta_k / sin psi) / zeta'(theta_k),
//   R = N^(2a) Gamma(n+b+1) n! / (Gamma(n+a+b+1) Gamma(n+a+1)),
//
// zeta'(0) = 1 + sum_i eps^i Z_i(A, B). Per rule the polynomials in A and B
// are folded, with the powers of eps, into one polynomial in t for F and
// one for G; per node the work is constant.
#include "families/jacobi/jacobi_expansion.hpp"
#include "families/jacobi/expansion_node.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "isa/kernel_table.hpp"
#include "isa/paths.hpp"
#include "special/bessel_zero_by_index.hpp"
#include "special/bessel_zeros.hpp"
#include "special/bessel_zeros_of_order.hpp"
#include "special/double_double.hpp"
#include "special/double_double_functions.hpp"

namespace quorix::detail::jacobi {
namespace {

#include "families/jacobi/jacobi_expansion_tables.inc"

constexpr std::size_t kMonomials = sizeof(kMonomialOrder) / sizeof(kMonomialOrder[0]);
static_assert(sizeof(kAngleSeries) / sizeof(double) == kMonomials * kSeriesTerms);
static_assert(sizeof(kWeightSeries) / sizeof(double) == kMonomials * kSeriesTerms);
static_assert(sizeof(kLogSincHalf) / sizeof(double) == kHalfAngleTerms);
static_assert(sizeof(kLogCosHalf) / sizeof(double) == kHalfAngleTerms);
static_assert(sizeof(kLogSincHalfLow) / sizeof(double) == kHalfAngleTerms);
static_assert(sizeof(kLogCosHalfLow) / sizeof(double) == kHalfAngleTerms);
constexpr std::uint32_t kOrders = kMonomialOrder[kMonomials - 1];

// The largest t = psi^2 (and u = phi^2) a rule's nodes take: the nodes
// computed from an end lie on its side of the middle, psi <= pi/2 + O(1/N);
// the margin covers the O(1/N) at the orders of the expansion.
constexpr double kLargestSquare = 2.8;
// Terms whose sum over [0, kLargestSquare] stays below this are dropped:
// F and G are added to 1, the half-angle series to the exponential's
// argument, which needs an absolute 2^-53 of itself.
constexpr double kNegligibleTerms = 0x1p-64;

template <std::size_t N>
void Truncate(TruncatedSeries<N>& s) {
  double tail = 0.0;
  s.terms = N;
  for (std::size_t i = N; i-- > 0;) {
    tail += std::fabs(s.c[i]) * std::pow(kLargestSquare, static_cast<double>(i));
    if (tail >= kNegligibleTerms) break;
    s.terms = i;
  }
}

// The powers A^p and B^q the monomials need, p, q <= kOrders.
struct MonomialPowers {
  double a[kOrders + 1];
  double b[kOrders + 1];
  double Of(std::size_t m) const { return a[kMonomialAPower[m]] * b[kMonomialBPower[m]]; }
};

MonomialPowers PowersOf(double a_term, double b_term) {
  MonomialPowers powers{};
  for (std::uint32_t p = 0; p <= kOrders; ++p) {
    powers.a[p] = std::pow(a_term, static_cast<double>(p));
    powers.b[p] = std::pow(b_term, static_cast<double>(p));
  }
  return powers;
}

// sum_i eps^i sum_{p,q} A^p B^q c_{i,p,q}(t) as one polynomial in t, by
// Horner's rule in eps over the orders, the highest first.
void Fold(const double* series, const MonomialPowers& powers, double eps, TruncatedSeries<kSeriesTerms>& s) {
  double (&out)[kSeriesTerms] = s.c;
  for (double& c : out) c = 0.0;
  for (std::uint32_t order = kOrders; order >= 1; --order) {
    double term[kSeriesTerms] = {};
    for (std::size_t m = 0; m < kMonomials; ++m) {
      if (kMonomialOrder[m] != order) continue;
      const double factor = powers.Of(m);
      for (std::size_t i = 0; i < kSeriesTerms; ++i) term[i] += series[m * kSeriesTerms + i] * factor;
    }
    for (std::size_t i = 0; i < kSeriesTerms; ++i) out[i] = (out[i] + term[i]) * eps;
  }
  Truncate(s);
}

// 2a log(sin(phi/2)/(phi/2)) + 2b log cos(phi/2) as one series in u = phi^2,
// its coefficients 2a s_m + 2b c_m from the double-double ones of the two
// series; the terms summed in double are those whose sum over the rule's
// angles stays below 2^-4, so that their rounding stays below 2^-56 or so,
// an eighth of an ulp of the weight at the worst angle. A step of the head
// is a double-double product and sum, some twenty operations in the
// node's chain of dependences, a term of the tail one fused multiply-add;
// for |a|, |b| <= 5 the head has one to three steps (two to five at 2^-8).
HalfAngleSeries HalfAnglesOf(double a, double b) {
  HalfAngleSeries s{};
  for (std::size_t m = 0; m < kHalfAngleTerms; ++m) {
    s.d[m] = Add(Mul(DoubleDouble{kLogSincHalf[m], kLogSincHalfLow[m]}, 2.0 * a),
                 Mul(DoubleDouble{kLogCosHalf[m], kLogCosHalfLow[m]}, 2.0 * b));
  }
  double tail = 0.0;
  s.terms = kHalfAngleTerms;
  for (std::size_t m = kHalfAngleTerms; m-- > 1;) {
    tail += std::fabs(s.d[m].hi) * std::pow(kLargestSquare, static_cast<double>(m));
    if (tail < kNegligibleTerms) s.terms = m;
  }
  tail = 0.0;
  s.head = 1;
  for (std::size_t m = s.terms; m-- > 2;) {
    tail += std::fabs(s.d[m].hi) * std::pow(kLargestSquare, static_cast<double>(m));
    if (tail >= 0x1p-4) {
      s.head = m;
      break;
    }
  }
  return s;
}

// zeta'(0) - 1 = sum_i eps^i Z_i(A, B).
double SlopeAtZeroMinusOne(const MonomialPowers& powers, double eps) {
  double total = 0.0;
  for (std::uint32_t order = kOrders; order >= 1; --order) {
    double value = 0.0;
    for (std::size_t m = 0; m < kMonomials; ++m) {
      if (kMonomialOrder[m] == order) value += kSlopeAtZero[m] * powers.Of(m);
    }
    total = (total + value) * eps;
  }
  return total;
}

double BernoulliPolynomial(int m, double u) {
  double total = 0.0;
  double binomial = 1.0;
  for (int j = 0; j <= m; ++j) {
    total += binomial * kBernoulli[j] * std::pow(u, static_cast<double>(m - j));
    binomial = binomial * (m - j) / (j + 1);
  }
  return total;
}

// log R. Its four Gamma functions have arguments N + u with
// u1 = (b - a + 1)/2, u2 = (1 - a - b)/2, 1 - u2 and 1 - u1; Stirling's
// series log Gamma(N + u) ~ (N + u - 1/2) log N - N + log(2 pi)/2
// + sum_k (-1)^(k+1) B_{k+1}(u) / (k (k+1) N^k) (DLMF 5.11.8) with
// B_m(1 - u) = (-1)^m B_m(u) (DLMF 24.4.3) leaves only the even k:
//   log R = -sum_{k = 2, 4, ...} 2 (B_{k+1}(u1) + B_{k+1}(u2)) / (k (k+1) N^k).
// Four log-Gamma values of size n log n would cancel to an absolute error
// of 10^-12 at n = 1000, which every weight would carry; the series has none.
double LogGammaRatio(std::uint64_t n, double a, double b) {
  const double big_n = static_cast<double>(n) + (a + b + 1.0) / 2.0;
  const double u1 = (b - a + 1.0) / 2.0;
  const double u2 = (1.0 - a - b) / 2.0;
  constexpr int kLast = static_cast<int>(sizeof(kBernoulli) / sizeof(double)) - 2;
  double total = 0.0;
  for (int k = kLast; k > 1; k -= 2) {
    const int m = k + 1;
    total += -2.0 * (BernoulliPolynomial(m, u1) + BernoulliPolynomial(m, u2)) /
             (k * m * std::pow(big_n, static_cast<double>(k)));
  }
  return total;
}

// a + b + 1 as a double-double, exactly.
DoubleDouble ParameterSum(double a, double b) { return Add(TwoSum(a, b), 1.0); }

}  // namespace

ExpansionScale ExpansionScaleOf(std::uint64_t n, double a, double b) {
  ExpansionScale s{};
  s.a = a;
  s.b = b;
  const DoubleDouble exponent = ParameterSum(a, b);
  // N exactly: a rounded N would scale every psi = j/N by its rounding, and
  // the weights, which go as psi^(2a+1) near the end, by 2a + 1 times that.
  s.big_n =
      Add(DoubleDouble{static_cast<double>(n), 0.0}, DoubleDouble{exponent.hi / 2.0, exponent.lo / 2.0});
  const double eps = 1.0 / (s.big_n.hi * s.big_n.hi);
  const MonomialPowers powers = PowersOf(0.25 - a * a, 0.25 - b * b);
  Fold(kAngleSeries, powers, eps, s.angle);
  Fold(kWeightSeries, powers, eps, s.weight);
  s.half_angles = HalfAnglesOf(a, b);
  s.sine = HalfAnglesOf(0.5, 0.5);
  const double small = LogGammaRatio(n, a, b) + 2.0 * a * std::log1p(SlopeAtZeroMinusOne(powers, eps));
  // 2^(a+b+1) e^small / N in double-double, and its logarithm: rounded,
  // a + b + 1, N or the exponential would each put an ulp or so into every
  // weight of the rule.
  const DoubleDouble log_scale = Add(Mul(kLog2, exponent), small);
  s.log_constant = Sub(log_scale, LogDD(s.big_n));
  const double e = std::nearbyint(log_scale.hi / kLog2.hi);
  const DoubleDouble scaled = Div(ExpDD(Sub(log_scale, Mul(kLog2, e))), s.big_n);
  s.constant = {std::ldexp(scaled.hi, static_cast<int>(e)), std::ldexp(scaled.lo, static_cast<int>(e))};
  return s;
}

namespace {

// The nodes on processors without fused multiply-adds: this unit's copy of
// the per-node code, one node at a time, with the C library's fma.
void ExpansionNodesWithoutFma(const ExpansionScale& scale, const bessel::OrderTerms& zeros,
                              std::uint64_t k_first, std::uint64_t count, bool log_weight, EndValues* out) {
  for (std::uint64_t i = 0; i < count; ++i)
    out[i] = ExpansionNodeOfIndex(scale, zeros, k_first + i, log_weight);
}

constexpr KernelTable<ExpansionNodesFn> kExpansionNodes{
    ExpansionNodesWithoutFma, QUORIX_AVX2_COPY(JacobiExpansionNodes),
    QUORIX_AVX512_COPY(JacobiExpansionNodes), WidePaths::kWithFma};

}  // namespace

ExpansionNodesFn ExpansionNodesFor(FormulaPath path) { return KernelFor(kExpansionNodes, path); }

}  // namespace quorix::detail::jacobi
