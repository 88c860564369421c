// The recurrence data of the Jacobi, Hermite and Laguerre families
// (recurrence_coefficients.hpp): one row per family, the coefficients of
// step j and the mass, from which the engine's matrix is built.
#include "families/recurrence/recurrence_coefficients.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "quorix/family.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"
#include "special/double_double_functions.hpp"

namespace quorix::detail::recurrence {
namespace {

// log 2 and sqrt(pi), the doubles nearest to them.
constexpr double kLn2 = 0.6931471805599453;
constexpr double kSqrtPi = 1.772453850905516;

DoubleDouble Exact(double x) { return {x, 0.0}; }

DoubleDouble Sum(double a, double b) { return TwoSum(a, b); }

DoubleDouble Ratio(DoubleDouble a, DoubleDouble b) { return Div(a, b); }

// Jacobi, s = alpha + beta. Every coefficient is written as a product of
// ratios of the size of 1, so that no parameter, however large, overflows
// an intermediate value; the factor 2j + s - 1 of beta_1, which vanishes
// for s = -1, cancels against j + s = 1 + s. With alpha == beta, a_j = 0
// exactly.
DoubleDouble JacobiDiagonal(const FamilyParameters& p, std::uint64_t j) {
  const DoubleDouble s = Sum(p.alpha, p.beta);
  const DoubleDouble difference = Sum(p.beta, -p.alpha);
  const double two_j = 2.0 * static_cast<double>(j);
  if (j == 0) return Ratio(difference, Add(s, 2.0));
  return Mul(Ratio(difference, Add(s, two_j + 2.0)), Ratio(s, Add(s, two_j)));
}

DoubleDouble JacobiOffSquared(const FamilyParameters& p, std::uint64_t j) {
  const DoubleDouble s = Sum(p.alpha, p.beta);
  const double jd = static_cast<double>(j);
  const double two_j = 2.0 * jd;
  const DoubleDouble two_j_s = Add(s, two_j);
  const DoubleDouble common =
      Mul(Mul(Ratio(Exact(two_j), two_j_s), Ratio(MulPowerOfTwo(Sum(jd, p.alpha), 2.0), two_j_s)),
          Ratio(Sum(jd, p.beta), Add(s, two_j + 1.0)));
  if (j == 1) return common;
  return Mul(common, Ratio(Add(s, jd), Add(s, two_j - 1.0)));
}

// Laguerre: a_j = 2j + alpha + 1, beta_j = j (j + alpha).
DoubleDouble LaguerreDiagonal(const FamilyParameters& p, std::uint64_t j) {
  return Add(Sum(p.alpha, 1.0), 2.0 * static_cast<double>(j));
}

DoubleDouble LaguerreOffSquared(const FamilyParameters& p, std::uint64_t j) {
  const double jd = static_cast<double>(j);
  return Mul(Sum(jd, p.alpha), jd);
}

// Hermite: a_j = 0, beta_j = j/2.
DoubleDouble HermiteDiagonal(const FamilyParameters& /*p*/, std::uint64_t /*j*/) { return Exact(0.0); }

DoubleDouble HermiteOffSquared(const FamilyParameters& /*p*/, std::uint64_t j) {
  return Exact(0.5 * static_cast<double>(j));
}

// The mass from its value computed directly where that is a normal double
// (exact for the Legendre weight, 2, and a few ulp otherwise), and its
// logarithm then from it; beyond, from its logarithm, as mantissa *
// 2^exponent with the mantissa exp(log - exponent log 2), log 2 in two
// parts (the exponent's |e| <= 2^21 for parameters up to 10^6).
Mass MassOf(double log, double direct) {
  int exponent = 0;
  if (std::isnormal(direct)) {
    const double mantissa = std::frexp(direct, &exponent);
    return {std::log(direct), mantissa, exponent};
  }
  const double binary = std::floor(log / kLn2);
  exponent = static_cast<int>(binary);
  return {log, std::exp((log - binary * kLn2High) - binary * kLn2Low), exponent};
}

// The remainder of Stirling's series, log Gamma(x) - ((x - 1/2) log x - x +
// log(2 pi)/2) = 1/(12 x) - 1/(360 x^3) + 1/(1260 x^5) - 1/(1680 x^7) + ...
// (DLMF 5.11.1), to below 1/(1188 x^9) (3e-18 for x >= 40).
constexpr double kStirlingFrom = 40.0;
constexpr double kHalfLogTwoPi = 0.91893853320467274;

double StirlingRemainder(double x) {
  const double r = 1.0 / (x * x);
  return (1.0 / 12.0 - r * (1.0 / 360.0 - r * (1.0 / 1260.0 - r * (1.0 / 1680.0)))) / x;
}

// log of 2^(p + q - 1) Gamma(p) Gamma(q) / Gamma(p + q), p = alpha + 1,
// q = beta + 1, where the mass is beyond the double range (p + q above
// 171, where std::tgamma overflows). From std::lgamma the terms, of the
// size of p log p, would cancel to a logarithm far smaller when p and q
// are both large (a Gegenbauer weight of a large lambda), leaving an error
// of eps p log p. With p the larger (the mass is symmetric in p and q) and
// p >= 40, Stirling's series for Gamma(p) and Gamma(p + q) gives instead
//   (p - 1/2) log(2p/(p + q)) + (q - 1/2) log 2 - q log(p + q) + q
//     + c(p) - c(p + q) + log Gamma(q),
// and for q >= 40 too, with Stirling's series for Gamma(q),
//   (p - 1/2) log(2p/(p + q)) + (q - 1/2) log(2q/(p + q)) - log(p + q)/2
//     + log(2 pi)/2 + c(p) + c(q) - c(p + q),
// whose logarithms, log1p(+-(p - q)/(p + q)), vanish for p = q.
double JacobiLogMass(const FamilyParameters& f) {
  const double p = std::max(f.alpha, f.beta) + 1.0;
  const double q = std::min(f.alpha, f.beta) + 1.0;
  if (p < kStirlingFrom) {
    return (f.alpha + f.beta + 1.0) * kLn2 + std::lgamma(p) + std::lgamma(q) - std::lgamma(p + q);
  }
  const double sum = p + q;
  const double d = (p - q) / sum;
  const double from_p = (p - 0.5) * std::log1p(d) + (StirlingRemainder(p) - StirlingRemainder(sum));
  if (q < kStirlingFrom) {
    return from_p + ((q - 0.5) * kLn2 - q * std::log(sum) + q) + std::lgamma(q);
  }
  return from_p + (q - 0.5) * std::log1p(-d) - 0.5 * std::log(sum) + kHalfLogTwoPi + StirlingRemainder(q);
}

// 2^(s + 1) Gamma(alpha + 1) Gamma(beta + 1) / Gamma(s + 2).
Mass JacobiMass(const FamilyParameters& p) {
  const double s = p.alpha + p.beta;
  const double log = JacobiLogMass(p);
  const double direct =
      std::exp2(s + 1.0) * (std::tgamma(p.alpha + 1.0) * (std::tgamma(p.beta + 1.0) / std::tgamma(s + 2.0)));
  return MassOf(log, direct);
}

Mass HermiteMass(const FamilyParameters& /*p*/) { return MassOf(0.5 * std::log(kPi), kSqrtPi); }

Mass LaguerreMass(const FamilyParameters& p) {
  return MassOf(std::lgamma(p.alpha + 1.0), std::tgamma(p.alpha + 1.0));
}

struct RecurrenceRow {
  Family family;
  DoubleDouble (*diagonal)(const FamilyParameters& p, std::uint64_t j);
  DoubleDouble (*off_squared)(const FamilyParameters& p, std::uint64_t j);
  Mass (*mass)(const FamilyParameters& p);
};

constexpr RecurrenceRow kRows[] = {
    {Family::kJacobi, JacobiDiagonal, JacobiOffSquared, JacobiMass},
    {Family::kHermite, HermiteDiagonal, HermiteOffSquared, HermiteMass},
    {Family::kLaguerre, LaguerreDiagonal, LaguerreOffSquared, LaguerreMass},
};

const RecurrenceRow& RowOf(Family family) {
  for (const RecurrenceRow& row : kRows) {
    if (row.family == family) return row;
  }
  throw std::logic_error("the recurrence engine has no row for this family");
}

}  // namespace

bool IsSymmetric(Family family, const FamilyParameters& p) {
  return family == Family::kHermite || (family == Family::kJacobi && p.alpha == p.beta);
}

Coefficients CoefficientsOf(Family family, const FamilyParameters& p, std::uint64_t n) {
  const RecurrenceRow& row = RowOf(family);
  Coefficients c{n,
                 std::vector<double>(n),
                 std::vector<DoubleDouble>(n, Exact(0.0)),
                 std::vector<double>(n + 1),
                 std::vector<double>(n + 1),
                 std::vector<DoubleDouble>(n + 1, Exact(0.0)),
                 std::vector<double>(n + 1),
                 std::vector<DoubleDouble>(n + 1, Exact(0.0)),
                 row.mass(p),
                 IsSymmetric(family, p)};
  for (std::uint64_t j = 0; j < n; ++j) {
    if (!c.symmetric) c.diagonal_dd[j] = row.diagonal(p, j);
    c.diagonal[j] = c.diagonal_dd[j].hi;
  }
  for (std::uint64_t j = 1; j <= n; ++j) {
    const DoubleDouble squared = row.off_squared(p, j);
    c.off_squared[j] = squared.hi;
    c.off_diagonal_dd[j] = SqrtDD(squared);
    c.off_diagonal[j] = c.off_diagonal_dd[j].hi;
    c.inverse_off_diagonal_dd[j] = Div(Exact(1.0), c.off_diagonal_dd[j]);
    c.inverse_off_diagonal[j] = c.inverse_off_diagonal_dd[j].hi;
  }
  return c;
}

}  // namespace quorix::detail::recurrence
