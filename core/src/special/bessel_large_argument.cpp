// The zeros of J_nu and 1/(j J_{nu+1}(j)^2) where the zero is large beside
// the order.
//
// McMahon's expansion (DLMF 10.21.19),
//   j = beta - sum_{m=1..20} P_m(mu) / (8 beta)^(2m - 1),  mu = 4 nu^2,
//   beta = (k + nu/2 - 1/4) pi,
// with the polynomials P_m that tools/gen_bessel_zeros.py derives from
// Hankel's expansion (bessel_zeros.inc). In double-double its leading terms
// need their coefficients to 2^-106 (the generated pairs) and double-double
// products; the later ones are summed in double, as a correction below
// 2^-51 of the zero wherever the caller uses the expansion, so that their
// rounding stays below 2^-104 of it.
//
// The modulus M_nu^2 = J_nu^2 + Y_nu^2 has the asymptotic expansion
// (DLMF 10.18.17)
//   S(x) = (pi x / 2) M_nu(x)^2 ~ 1 + sum_m s_m / x^(2m),
//   s_m = s_{m-1} (2m - 1)/(2m) (mu - (2m - 1)^2)/4,  s_0 = 1,
// summed up to its smallest term. The Wronskian J_nu Y_nu' - J_nu' Y_nu =
// 2/(pi x) (DLMF 10.5.2) gives J_nu'(j)^2 = 2/(pi j S(j)) at a zero, and
// J_nu'(j) = -J_{nu+1}(j) there (DLMF 10.6.2), so
//   1/(j J_{nu+1}(j)^2) = (pi / 2) S(j),
// a value that depends on the zero only through S - 1, which is small
// where the series serves: the rounding of j hardly reaches it.
#include "special/bessel_large_argument.hpp"

#include <cmath>
#include <cstdint>

#include "special/bessel_zeros.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"

namespace quorix::bessel {
namespace {

// The terms of McMahon's expansion taken in double-double; the rest in
// double. Where the expansion serves (beta >= 10 |nu| + 40, see
// real_order_bessel_zeros_dd.cpp) term 11 is below 2^-60 of the zero.
constexpr int kMcMahonDoubleDoubleTerms = 10;
// Terms of the modulus series at most; it stops at its smallest term.
constexpr int kModulusTerms = 40;

constexpr DoubleDouble kPiDD{kPi, kPiLow};
constexpr DoubleDouble kHalfPiDD{kHalfPi, 0.5 * kPiLow};

// P_m(mu) in double-double, from the highest degree down.
DoubleDouble McMahonPolynomialDD(int m, DoubleDouble mu) {
  const int first = kMcMahonStart[m - 1];
  DoubleDouble acc{kMcMahonCoefficients[first], kMcMahonCoefficientLows[first]};
  for (int i = first + 1; i < kMcMahonStart[m]; ++i) {
    acc = Add(Mul(acc, mu), DoubleDouble{kMcMahonCoefficients[i], kMcMahonCoefficientLows[i]});
  }
  return acc;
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

DoubleDouble McMahonBetaDD(double nu, std::uint64_t k) {
  // k = high + low, high a multiple of 2^11 (at most 53 significant bits)
  // and low below 2^11: both are exact doubles, and so is their sum as a
  // pair. nu/2 - 1/4 is exact as a pair too, and beta > 0.
  constexpr std::uint64_t kLowBits = 2047;
  const DoubleDouble index =
      FastTwoSum(static_cast<double>(k & ~kLowBits), static_cast<double>(k & kLowBits));
  return Mul(Add(index, TwoSum(0.5 * nu, -0.25)), kPiDD);
}

DoubleDouble McMahonZeroDD(double nu, DoubleDouble beta) {
  const DoubleDouble mu = MulPowerOfTwo(TwoProd(nu, nu), 4.0);
  const DoubleDouble u = Div(DoubleDouble{1.0, 0.0}, MulPowerOfTwo(beta, 8.0));
  const DoubleDouble q = Mul(u, u);
  double tail = 0.0;
  for (int m = kMcMahonTerms; m > kMcMahonDoubleDoubleTerms; --m) {
    tail = tail * q.hi + McMahonPolynomial(m, mu.hi);
  }
  DoubleDouble acc{tail, 0.0};
  for (int m = kMcMahonDoubleDoubleTerms; m >= 1; --m) acc = Add(Mul(acc, q), McMahonPolynomialDD(m, mu));
  return Sub(beta, Mul(acc, u));
}

double ModulusSeriesTail(double nu, double x) {
  const double mu = 4.0 * nu * nu;
  const double y = 1.0 / (x * x);
  double tail = 0.0;
  double term = 1.0;
  for (int m = 1; m <= kModulusTerms; ++m) {
    const double odd = 2.0 * m - 1.0;
    const double next = term * (odd / (2.0 * m)) * ((mu - odd * odd) * 0.25) * y;
    if (std::fabs(next) >= std::fabs(term)) break;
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
