// Small orders of the Gauss–Jacobi rules: Newton's method on the three-term
// recurrence in double-double, from a start found by the Sturm count.
//
// Near x = 1 a node is y = 1 - x = 2 sin^2(theta/2) ~ j^2/(2 N^2), and its
// angle is only as good as y relatively. A recurrence in x, (x - a_j) p_j
// - ..., holds each diagonal term to an absolute 10^-16, which moves the
// eigenvalues of the Jacobi matrix, and so y, by as much: 10^-12 in the
// angle of the first node of order 100. So the recurrence runs in y, with
// x - a_j = (1 - a_j) - y, in double-double (special/double_double.hpp),
// its coefficients formed in double-double from the exact monic ones
// (DLMF Table 18.9.1 with 18.9.2):
//   a_j = (b^2 - a^2) / ((2j + a + b)(2j + a + b + 2)),
//   b_j = 4 j (j + a)(j + b)(j + a + b) / ((2j + a + b)^2 (2j + a + b + 1)(2j + a + b - 1)),
// s_j = sqrt(b_j). The nodes with x < 0 are those of (beta, alpha) seen
// from their own end, P_n^(a,b)(-x) = (-1)^n P_n^(b,a)(x) (DLMF 18.6.1), so
// each is computed from its nearer end (the caller picks the side).
//
// The start: the k-th smallest eigenvalue y of I - J (J the Jacobi matrix)
// by bisection on the Sturm count of I - J - y I, the number of negative
// pivots of its LDL^T factorisation (Wilkinson, The Algebraic Eigenvalue
// Problem, 5.37), to a relative width of 2^-30; then Newton's steps
// y <- y - p_n / p_n' (the value in double-double, the derivative in
// double, which suffices for a step that is already small). The weight is
// the Christoffel number mass / sum_{j<n} p_j(x_k)^2 (Szego, 3.4), a sum of
// positive terms, p_j orthonormal for the weight of mass 1, summed in
// double-double.
#include "families/jacobi/jacobi_recurrence.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "special/double_double.hpp"
#include "special/double_double_functions.hpp"

namespace quorix::detail::jacobi {
namespace {

constexpr double kSmallestRecurrenceN = 22.0;
constexpr double kParameterRatio = 11.0;
constexpr int kNewtonSteps = 3;
constexpr double kBisectionWidth = 0x1p-30;
constexpr DoubleDouble kLog2{0.6931471805599453, 2.3190468138462996e-17};
// For large parameters the orthonormal values at the outer nodes pass
// 10^308 (they are about the inverse square root of the weight over the
// mass): they are rescaled by 2^-kRescaleBits, exactly, whenever one passes
// 2^kRescaleBits, and the sum of squares by twice as much.
constexpr int kRescaleBits = 400;
constexpr double kRescaleAbove = 0x1p400;
constexpr double kRescaleBy = 0x1p-400;

DoubleDouble Word(double x) { return {x, 0.0}; }

// 1 - a_j and b_j (j >= 1) as double-doubles; d = 2j + a + b.
DoubleDouble ShiftedDiagonal(std::uint64_t j, double a, double b) {
  const DoubleDouble sum = TwoSum(a, b);
  if (j == 0) return Div(Mul(Add(Word(a), 1.0), 2.0), Add(sum, 2.0));  // 2(a + 1)/(a + b + 2)
  const DoubleDouble d = Add(sum, 2.0 * static_cast<double>(j));
  const DoubleDouble denominator = Mul(d, Add(d, 2.0));
  const DoubleDouble difference = Mul(TwoSum(b, -a), sum);
  return Div(Sub(denominator, difference), denominator);
}

DoubleDouble MonicSquare(std::uint64_t j, double a, double b) {
  const auto jd = static_cast<double>(j);
  const DoubleDouble sum = TwoSum(a, b);
  const DoubleDouble d = Add(sum, 2.0 * jd);
  const DoubleDouble ja = TwoSum(jd, a);
  const DoubleDouble jb = TwoSum(jd, b);
  if (j == 1) {
    // (j + a + b) and (2j + a + b - 1) are both 1 + a + b: cancelled.
    return Div(Mul(Mul(ja, jb), 4.0), Mul(Mul(d, d), Add(d, 1.0)));
  }
  const DoubleDouble numerator = Mul(Mul(Mul(ja, jb), Add(sum, jd)), 4.0 * jd);
  return Div(numerator, Mul(Mul(d, d), Mul(Add(d, 1.0), Add(d, -1.0))));
}

// The number of eigenvalues of I - J below y.
std::uint64_t EigenvaluesBelow(const RecurrenceSide& side, double y) {
  std::uint64_t count = 0;
  double pivot = 1.0;
  for (std::uint64_t j = 0; j < side.n; ++j) {
    const double off = j == 0 ? 0.0 : side.squared_double[j] / pivot;
    pivot = (side.shifted_double[j] - y) - off;
    if (pivot == 0.0) pivot = -std::numeric_limits<double>::min();
    if (pivot < 0.0) ++count;
  }
  return count;
}

// The k-th smallest eigenvalue y of I - J, to a relative width of kBisectionWidth.
double BisectedEigenvalue(const RecurrenceSide& side, std::uint64_t k) {
  double low = 0.0;
  double high = 2.0;
  while (high - low > kBisectionWidth * high) {
    const double mid = 0.5 * (low + high);
    if (EigenvaluesBelow(side, mid) >= k) {
      high = mid;
    } else {
      low = mid;
    }
  }
  return 0.5 * (low + high);
}

struct Evaluation {
  DoubleDouble value;    // p_n(1 - y)
  double slope;          // its derivative in y
  DoubleDouble squares;  // sum_{j<n} p_j^2 times 2^(-2 exponent)
  int exponent;
};

Evaluation Evaluate(const RecurrenceSide& side, DoubleDouble y) {
  DoubleDouble prev{0.0, 0.0};
  DoubleDouble p{1.0, 0.0};
  double d_prev = 0.0;
  double d = 0.0;
  DoubleDouble squares{0.0, 0.0};
  int exponent = 0;
  for (std::uint64_t j = 0; j < side.n; ++j) {
    if (std::fabs(p.hi) > kRescaleAbove) {
      p = MulPowerOfTwo(p, kRescaleBy);
      prev = MulPowerOfTwo(prev, kRescaleBy);
      d *= kRescaleBy;
      d_prev *= kRescaleBy;
      squares = MulPowerOfTwo(squares, kRescaleBy * kRescaleBy);
      exponent += kRescaleBits;
    }
    squares = Add(squares, Mul(p, p));
    const DoubleDouble factor = Sub(side.shifted[j], y);
    const DoubleDouble next = Sub(Mul(Mul(factor, p), side.inverse[j]), Mul(side.ratio[j], prev));
    const double d_next = (factor.hi * d - p.hi) * side.inverse[j].hi - side.ratio[j].hi * d_prev;
    prev = p;
    p = next;
    d_prev = d;
    d = d_next;
  }
  return {p, d, squares, exponent};
}

}  // namespace

std::uint64_t RecurrenceMaxOrder(double alpha, double beta) {
  const double big_n =
      std::max(kSmallestRecurrenceN, kParameterRatio * std::max(std::fabs(alpha), std::fabs(beta)));
  return static_cast<std::uint64_t>(std::ceil(big_n - (alpha + beta + 1.0) / 2.0));
}

// log(mass) = (a + b + 1) log 2 + log Gamma(a + 1) + log Gamma(b + 1)
// - log Gamma(a + b + 2) in double-double (special/double_double_functions.hpp), each
// argument exact: in double the terms of size a log a would leave an
// absolute error of some ulp of a log a (10^-12 at a = 1000) in every
// weight, and a rounded argument x its rounding times x psi(x). The mass is
// 2^e exp(r), |r| <= log(2)/2, so that a weight in the double range keeps
// its accuracy where the mass is beyond it.
Mass MassOf(double a, double b) {
  const DoubleDouble exponent = Add(TwoSum(a, b), 1.0);
  const DoubleDouble log =
      Sub(Add(Add(Mul(kLog2, exponent), LogGammaDD(TwoSum(a, 1.0))), LogGammaDD(TwoSum(b, 1.0))),
          LogGammaDD(Add(exponent, 1.0)));
  const double e = std::nearbyint(log.hi / kLog2.hi);
  const DoubleDouble r = Sub(log, Mul(kLog2, e));
  return {std::exp(r.hi) * (1.0 + r.lo), static_cast<int>(e), Nearest(log)};
}

RecurrenceSide RecurrenceSideOf(std::uint64_t n, double a, double b) {
  RecurrenceSide side{n, {}, {}, {}, {}, {}, MassOf(a, b)};
  std::vector<DoubleDouble> s(n + 1);
  s[0] = {0.0, 0.0};
  for (std::uint64_t j = 1; j <= n; ++j) s[j] = SqrtDD(MonicSquare(j, a, b));
  side.shifted.resize(n);
  side.inverse.resize(n);
  side.ratio.resize(n);
  side.shifted_double.resize(n);
  side.squared_double.resize(n);
  for (std::uint64_t j = 0; j < n; ++j) {
    side.shifted[j] = ShiftedDiagonal(j, a, b);
    side.inverse[j] = Div(Word(1.0), s[j + 1]);
    side.ratio[j] = Div(s[j], s[j + 1]);
    side.shifted_double[j] = side.shifted[j].hi;
    side.squared_double[j] = s[j].hi * s[j].hi;
  }
  return side;
}

// theta = 2 asin(sqrt(y/2)) from a double-double y, with the low part's
// first-order term.
double AngleOf(DoubleDouble y) {
  const double half_hi = y.hi / 2.0;
  const double half_lo = y.lo / 2.0;
  const double r = std::sqrt(half_hi);
  const DoubleDouble square = TwoProd(r, r);
  const double r_low = ((half_hi - square.hi) - square.lo + half_lo) / (2.0 * r);
  return 2.0 * std::asin(r) + 2.0 * r_low / std::sqrt(1.0 - r * r);
}

RecurrenceZero RecurrenceZeroOf(const RecurrenceSide& side, std::uint64_t k) {
  DoubleDouble y{BisectedEigenvalue(side, k), 0.0};
  for (int step = 0; step < kNewtonSteps; ++step) {
    const Evaluation e = Evaluate(side, y);
    y = Sub(y, Word(e.value.hi / e.slope));
  }
  const Evaluation e = Evaluate(side, y);
  return {y, Div(DoubleDouble{side.mass.scaled, 0.0}, e.squares), side.mass.exponent - 2 * e.exponent};
}

// The logarithm of a weight within d ulp is within d 2^-53 of log w; the
// sum of logarithms serves where the weight leaves the double range.
double WeightOf(DoubleDouble mantissa, int exponent, bool log_weight) {
  const double w = std::ldexp(mantissa.hi, exponent);
  if (!log_weight) return w;
  if (w >= std::numeric_limits<double>::min() && std::isfinite(w)) return std::log(w);
  return Nearest(Add(Mul(kLog2, static_cast<double>(exponent)), std::log(mantissa.hi)));
}

EndValues RecurrenceNode(const RecurrenceSide& side, std::uint64_t k, bool log_weight) {
  const RecurrenceZero z = RecurrenceZeroOf(side, k);
  return {AngleOf(z.y), WeightOf(z.mantissa, z.exponent, log_weight)};
}

}  // namespace quorix::detail::jacobi
