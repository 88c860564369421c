// The zeros of J_nu and 1/(j J_{nu+1}(j)^2) where the zero is large beside
// the order.
//
// McMahon's expansion (DLMF 10.21.19),
//   j = beta - sum_{m=1..30} P_m(mu) / (8 beta)^(2m - 1),  mu = 4 nu^2,
//   beta = (k + nu/2 - 1/4) pi,
// with the polynomials P_m(mu) = sum_{i <= m} c_{m,i} mu^i that
// tools/gen_bessel_zeros.py derives from Hankel's expansion
// (bessel_zeros.inc). In double the terms are summed as written; for large
// orders mu^30 would overflow (nu above about 2 10^4), so the double-double
// sum gathers them by the powers of q = 1/(8 beta)^2 and s = mu q, both
// small where the expansion serves (s <= 1/400 for beta >= 5 |nu|):
//   j = beta - 8 beta sum_{p >= 0} q^p Q_p(s),  Q_p(s) = sum_i c_{i+p,i} s^i,
// since P_m(mu) q^(m - 1/2) = 8 beta sum_i c_{m,i} s^i q^(m - i), and takes
// only the terms that can reach 2^-112 of the zero (a handful once beta is
// in the thousands: the cost falls as beta grows). The parts
// of the leading terms need their coefficients to 2^-106 (the generated
// pairs) and double-double products; those of terms 14 to 30 are summed in
// double, a correction below 2^-51 of the zero wherever the caller uses
// the expansion, so that their rounding stays below 2^-104 of it.
//
// The modulus M_nu^2 = J_nu^2 + Y_nu^2 has the asymptotic expansion
// (DLMF 10.18.17)
//   S(x) = (pi x / 2) M_nu(x)^2 ~ 1 + sum_m s_m / x^(2m),
//   s_m = s_{m-1} (2m - 1)/(2m) (mu - (2m - 1)^2)/4,  s_0 = 1,
// summed up to its smallest term (or to terms below 2^-64). The Wronskian J_nu Y_nu' - J_nu' Y_nu =
// 2/(pi x) (DLMF 10.5.2) gives J_nu'(j)^2 = 2/(pi j S(j)) at a zero, and
// J_nu'(j) = -J_{nu+1}(j) there (DLMF 10.6.2), so
//   1/(j J_{nu+1}(j)^2) = (pi / 2) S(j),
// a value that depends on the zero only through S - 1, which is small
// where the series serves: the rounding of j hardly reaches it.
#include "special/bessel_large_argument.hpp"
#include "special/bessel_zero_by_index.hpp"

#include <cmath>
#include <cstdint>

#include "special/bessel_zeros.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"

namespace quorix::bessel {
namespace {

// The terms of McMahon's expansion taken in double-double; the rest in
// double. Where the expansion serves in double-double (beta >= 5 |nu| + 40)
// term 13 is below 2^-51 of the zero for every order up to 1000 at least.
constexpr int kMcMahonDoubleDoubleTerms = 13;
// Terms of the modulus series at most; it stops at its smallest term.
constexpr int kModulusTerms = 40;

constexpr DoubleDouble kPiDD{kPi, kPiLow};
constexpr DoubleDouble kHalfPiDD{kHalfPi, 0.5 * kPiLow};

// c_{m,i}, the coefficient of mu^i in P_m (of degree m), as a double and
// as a double-double.
double Coefficient(int m, int i) { return kMcMahonCoefficients[kMcMahonStart[m - 1] + (m - i)]; }
DoubleDouble CoefficientDD(int m, int i) {
  const int at = kMcMahonStart[m - 1] + (m - i);
  return {kMcMahonCoefficients[at], kMcMahonCoefficientLows[at]};
}

// How many terms matter: the last m whose bound reaches 2^-112 of the zero.
// |P_m(mu) / (8 beta)^(2m - 1)| = 8 beta |sum_i c_{m,i} s^i q^(m - i)| is at
// most 8 beta g_m (s + q)^m with g_m = max_i |c_{m,i}| / binomial(m, i)
// (bessel_zeros.inc); the terms left out add up to below 2^-107 of it.
int TermsNeeded(double s_plus_q) {
  int needed = 0;
  double power = 1.0;
  for (int m = 1; m <= kMcMahonTerms; ++m) {
    power *= s_plus_q;
    if (8.0 * kMcMahonTermBounds[m - 1] * power >= 0x1p-112) needed = m;
  }
  return needed;
}

// Q_p(s) = sum_i c_{i+p,i} s^i over the terms m = i + p <= terms (i >= 1
// for p = 0), the parts of the terms m <= kMcMahonDoubleDoubleTerms in
// double-double.
DoubleDouble GatheredPolynomial(int p, DoubleDouble s, int terms) {
  const int lowest = p == 0 ? 1 : 0;
  int i = terms - p;
  double high = 0.0;
  for (; i >= lowest && i + p > kMcMahonDoubleDoubleTerms; --i) high = high * s.hi + Coefficient(i + p, i);
  DoubleDouble acc{high, 0.0};
  for (; i >= lowest; --i) acc = Add(Mul(acc, s), CoefficientDD(i + p, i));
  return p == 0 ? Mul(acc, s) : acc;  // Horner gave Q_0(s) / s
}

}  // namespace

double McMahonPolynomial(int m, double mu) {
  double acc = 0.0;
  for (int i = kMcMahonStart[m - 1]; i < kMcMahonStart[m]; ++i) acc = acc * mu + kMcMahonCoefficients[i];
  return acc;
}

double McMahonZero(double nu, double beta, int terms) {
  const double mu = 4.0 * nu * nu;
  const double u = 1.0 / (8.0 * beta);
  const double q = u * u;
  double acc = 0.0;
  for (int m = terms; m >= 1; --m) acc = acc * q + McMahonPolynomial(m, mu);
  return beta - acc * u;
}

DoubleDouble McMahonBetaDD(double nu, std::uint64_t k) { return McMahonBetaLanes<double>(nu, &k); }

DoubleDouble McMahonZeroDD(double nu, DoubleDouble beta) {
  const DoubleDouble eight_beta = MulPowerOfTwo(beta, 8.0);
  const DoubleDouble q = Div(DoubleDouble{1.0, 0.0}, Mul(eight_beta, eight_beta));
  const DoubleDouble s = Mul(MulPowerOfTwo(TwoProd(nu, nu), 4.0), q);
  const int terms = TermsNeeded(s.hi + q.hi);
  // Horner in q over p = terms .. 0 (p = m - i reaches m for i = 0).
  double high = 0.0;
  int p = terms;
  for (; p > kMcMahonDoubleDoubleTerms; --p) high = high * q.hi + GatheredPolynomial(p, s, terms).hi;
  DoubleDouble acc{high, 0.0};
  for (; p >= 0; --p) acc = Add(Mul(acc, q), GatheredPolynomial(p, s, terms));
  return Sub(beta, Mul(eight_beta, acc));
}

double ModulusSeriesTail(double nu, double x) {
  const double mu = 4.0 * nu * nu;
  const double y = 1.0 / (x * x);
  double tail = 0.0;
  double term = 1.0;
  for (int m = 1; m <= kModulusTerms; ++m) {
    const double odd = 2.0 * m - 1.0;
    const double next = term * (odd / (2.0 * m)) * ((mu - odd * odd) * 0.25) * y;
    // Past the smallest term, or below what a double beside 1 can hold.
    if (std::fabs(next) >= std::fabs(term) || std::fabs(next) < 0x1p-64) break;
    term = next;
    tail += term;
  }
  return tail;
}

double InverseJJSquaredFromModulus(double nu, double j) {
  // |S - 1| < 1 wherever the series is summed, so 1 + t is held exactly.
  return Nearest(Mul(kHalfPiDD, FastTwoSum(1.0, ModulusSeriesTail(nu, j))));
}

}  // namespace quorix::bessel
