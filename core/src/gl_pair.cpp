// Single nodes of Gauss–Legendre rules: tables for orders up to 100, an
// asymptotic formula above, and the mirror symmetry theta -> pi - theta.
//
// Every floating-point expression below is evaluated exactly as written,
// one rounding per operation (the project builds with -ffp-contract=off):
// the results are defined bit for bit by this order of operations.
#include "fill_rule.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "quorix/quorix.hpp"

namespace quorix {
namespace {

#include "gl_tables.inc"

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

// Largest order served: beyond 2^53 - 1 the order no longer converts to a
// double exactly, and neither do the indices of its nodes.
constexpr std::uint64_t kMaxOrder = (std::uint64_t{1} << 53) - 1;

// Orders up to this one come from the tables.
constexpr std::uint64_t kMaxTabulatedOrder = 100;

// ---------------------------------------------------------------------------
// Tabulated orders.
//
// Only the m = floor(n/2) nodes with theta < pi/2 are stored, element j of
// the arrays of order n holding node k = m - j (element 0 is nearest the
// centre). Node n + 1 - k is the mirror image of node k: angle pi - theta,
// same weight. The centre node of an odd order has theta = pi/2 and weight
// 2 / P_n'(0)^2, from Cl[n] = P_n'(0).

QuadPair GLPairFromTables(std::uint64_t n, std::uint64_t k) {
  if (n % 2 == 0) {
    const std::uint64_t m = n / 2;
    const double* angles = EvenThetaZeros[m - 1];
    const double* weights = EvenWeights[m - 1];
    if (k <= m) {
      const std::uint64_t j = m - k;
      return {angles[j], weights[j]};
    }
    const std::uint64_t j = k - 1 - m;
    return {kPi - angles[j], weights[j]};
  }
  const std::uint64_t m = (n - 1) / 2;
  if (k == m + 1) {
    const double c = Cl[n];
    return {kHalfPi, 2.0 / (c * c)};
  }
  const double* angles = OddThetaZeros[m - 1];
  const double* weights = OddWeights[m - 1];
  if (k <= m) {
    const std::uint64_t j = m - k;
    return {angles[j], weights[j]};
  }
  const std::uint64_t j = k - m - 2;
  return {kPi - angles[j], weights[j]};
}

// ---------------------------------------------------------------------------
// Asymptotic formula for large orders.
//
// With v = 1/(n + 1/2) and j = j_{0,k} the k-th positive zero of the Bessel
// function J0, node k of the n-point rule has, as n grows,
//
//   theta = alpha + v alpha t (T1 + h T2 + h^2 T3),
//   w     = 2v / (J1(j)^2 (j / sin alpha) (1 + h (W1 + h W2 + h^2 W3))),
//
// where alpha = v j, t = v^2 j / sin alpha and h = t^2. The expansion
// coefficients are smooth functions of alpha; T1..T3 and W1..W3 below are
// fixed polynomial fits to them in d = alpha^2, which leaves one sine as the
// only transcendental function per node.

// j_{0,i+1}, the first twenty positive zeros of J0, as nearest doubles.
constexpr double JZ[20] = {2.404825557695773,  5.520078110286311,  8.653727912911013,  11.791534439014281,
                           14.930917708487787, 18.071063967910924, 21.21163662987926,  24.352471530749302,
                           27.493479132040253, 30.634606468431976, 33.77582021357357,  36.917098353664045,
                           40.05842576462824,  43.19979171317673,  46.341188371661815, 49.482609897397815,
                           52.624051841115,    55.76551075501998,  58.90698392608094,  62.048469190227166};

// J1(j_{0,i+1})^2 for the first twenty-one zeros, as nearest doubles.
constexpr double J1[21] = {0.2695141239419169,   0.11578013858220369,  0.07368635113640822,
                           0.05403757319811628,  0.04266142901724309,  0.0352421034909961,
                           0.030021070103054673, 0.02614739149530809,  0.023159121824691393,
                           0.02078382912226786,  0.01885045066931767,  0.017246157569665008,
                           0.0158935181059236,   0.01473762609647219,  0.013738465145387117,
                           0.012866181737615133, 0.012098051548626797, 0.011416471224491609,
                           0.010807592791180204, 0.010260372926280762, 0.009765897139791051};

// McMahon's expansion of the zeros of J0: with beta = (k - 1/4) pi and
// q = 1/beta^2, j_{0,k} = beta + (1/beta) Z(q), Z(q) = 1/8 - 31/384 q
// + 3779/15360 q^2 - ... (coefficients from the highest degree down).
constexpr double Z[9] = {50922546.24022268,   -849353.5802991488,   18690.476528232066,
                         -567.6444121351834,  25.336414797343906,   -1.824438767206101,
                         0.24602864583333334, -0.08072916666666667, 0.125};

// J1(j_{0,k})^2 = (2/pi^2) e + e^3 S(e^2) with e = 1/(k - 1/4).
constexpr double S[8] = {0.18539539820634562,   -0.026683739370232377,  0.0049610142326888314,
                         -0.001236323497271754, 0.0004337107191307463,  -0.00022896990277211166,
                         0.0001989243642459693, -0.00030338042971129027};
constexpr double kTwoOverPiSquared = 0.20264236728467555;

// Angle corrections, as polynomials in d = alpha^2.
constexpr double T1[7] = {-1.2905299627428051e-12, 2.4072468586433013e-10,  -3.1314865463599204e-08,
                          2.7557316896206124e-06,  -0.00014880952371390914, 0.004166666666651934,
                          -0.0416666666666663};
constexpr double T2[7] = {2.20639421781871e-09,  -7.530367713737693e-08, 1.6196925945383627e-06,
                          -2.53300326008232e-05, 0.00028211688605756045, -0.002090222483878529,
                          0.008159722217729322};
constexpr double T3[7] = {-2.9705822537552623e-08, 5.558453302237962e-07,  -5.677978413568331e-06,
                          4.184981003295046e-05,   -0.0002513952932839659, 0.0012865419854284513,
                          -0.004160121656202043};

// Weight corrections in d; W1 starts from 1/12.
constexpr double W1[10] = {-2.2090286104461664e-14, 2.3036572686037738e-12, -1.752577007354238e-10,
                           1.037560669279168e-08,   -4.639686475532213e-07, 1.4964459362502864e-05,
                           -0.0003262786595944122,  0.004365079365075981,   -0.0305555555555553,
                           0.08333333333333333};
constexpr double W2[9] = {3.631174121526548e-12,   7.676435450698932e-11,  -7.129128572336422e-09,
                          2.1148388068594716e-07,  -3.818179186800454e-06, 4.659695306949684e-05,
                          -0.00040729718561133575, 0.002689594356947297,   -0.011111111111121492};
constexpr double W3[9] = {2.018267912567033e-09,   -4.386471225202067e-08, 5.088983472886716e-07,
                          -3.9793331651913525e-06, 2.0055932639645834e-05, -4.228880592829212e-05,
                          -0.00010564605025407614, -9.479693089585773e-05, 0.006569664899264848};

// Horner's rule, coefficients from the highest degree down.
template <std::size_t N>
inline double Horner(const double (&coeffs)[N], double y) {
  double acc = coeffs[0];
  for (std::size_t i = 1; i < N; ++i) acc = acc * y + coeffs[i];
  return acc;
}

// j_{0,k} and J1(j_{0,k})^2: tabulated for the first zeros, where the
// large-k series converge too slowly, and from the series beyond.
struct BesselZero {
  double j;
  double c;
};

inline BesselZero BesselZeroAndJ1Squared(std::uint64_t k) {
  if (k <= 20) return {JZ[k - 1], J1[k - 1]};
  const double f = static_cast<double>(k) + -0.25;
  const double g = kPi * f;
  const double u = 1.0 / g;
  const double q = u * u;
  const double j = Horner(Z, q) * u + g;
  if (k == 21) return {j, J1[20]};
  const double e = 1.0 / f;
  const double l = e * e;
  return {j, (Horner(S, l) * (l * l) + kTwoOverPiSquared) * e};
}

// The expansion variable of order n, v = 1/(n + 1/2), with the two values
// derived from it that every node of the order uses. A whole rule forms it
// once, not once per node; the values are the same doubles either way.
struct Scale {
  double v;
  double v_squared;  // v * v
  double two_v;      // v + v
};

inline Scale ScaleOfOrder(std::uint64_t n) {
  const double v = 1.0 / (static_cast<double>(n) + 0.5);
  return {v, v * v, v + v};
}

// Node k <= (n + 1)/2 of a rule of order n > 100, given the scale of n.
inline QuadPair GLPairS(Scale scale, std::uint64_t k) {
  const double v = scale.v;
  const BesselZero z = BesselZeroAndJ1Squared(k);
  const double alpha = v * z.j;
  const double d = alpha * alpha;
  const double t1 = Horner(T1, d);
  const double t2 = Horner(T2, d);
  const double t3 = Horner(T3, d);
  const double w1 = Horner(W1, d);
  const double w2 = Horner(W2, d);
  const double w3 = Horner(W3, d);
  const double s = std::sin(alpha);
  const double r = z.j / s;
  const double c1 = z.c * r;
  const double t = scale.v_squared * r;
  const double h = t * t;
  const double theta = (((t3 * h + t2) * h + t1) * (alpha * t) + z.j) * v;
  const double weight = scale.two_v / (((w3 * h + w2) * h + w1) * (c1 * h) + c1);
  return {theta, weight};
}

// Node k of a rule of order n > 100: the formula serves the first half, and
// the second half is its mirror image.
inline QuadPair GLPairOfFormula(std::uint64_t n, Scale scale, std::uint64_t k) {
  if (2 * k - 1 <= n) return GLPairS(scale, k);
  const QuadPair mirrored = GLPairS(scale, n - k + 1);
  return {kPi - mirrored.theta, mirrored.weight};
}

std::string OutOfDomainMessage(std::uint64_t n, std::uint64_t k) {
  const std::string args = "GLPair(n = " + std::to_string(n) + ", k = " + std::to_string(k) + "): ";
  if (n == 0) return args + "the order n must be at least 1";
  if (n > kMaxOrder) return args + "the order n must be at most 2^53 - 1 = " + std::to_string(kMaxOrder);
  return args + "the index k must lie in 1..n";
}

// GLPair without its argument check: 1 <= k <= n <= kMaxOrder.
QuadPair GLPairInDomain(std::uint64_t n, std::uint64_t k) {
  if (n <= kMaxTabulatedOrder) return GLPairFromTables(n, k);
  return GLPairOfFormula(n, ScaleOfOrder(n), k);
}

}  // namespace

namespace detail {

// The loop of the whole rule lives here, beside the formula and the tables,
// so that the per-node code is inlined into it: no call per node, and the
// dispatch on the order and the scale of the order are settled once per
// rule. Element i is node k = n - i, stored as cos(theta) and the weight;
// each element gets the very doubles that GLPair(n, n - i) returns. One of
// the two loops runs, so every call opens one parallel region.
void FillRule(std::uint64_t n, double* x, double* w) {
  if (n <= kMaxTabulatedOrder) {
#pragma omp parallel for schedule(static)
    for (std::uint64_t i = 0; i < n; ++i) {
      const QuadPair node = GLPairFromTables(n, n - i);
      x[i] = node.x();
      w[i] = node.weight;
    }
    return;
  }
  const Scale scale = ScaleOfOrder(n);
#pragma omp parallel for schedule(static)
  for (std::uint64_t i = 0; i < n; ++i) {
    const QuadPair node = GLPairOfFormula(n, scale, n - i);
    x[i] = node.x();
    w[i] = node.weight;
  }
}

}  // namespace detail

QuadPair GLPair(std::uint64_t n, std::uint64_t k) {
  if (n == 0 || n > kMaxOrder || k == 0 || k > n) {
    throw std::domain_error(OutOfDomainMessage(n, k));
  }
  return GLPairInDomain(n, k);
}

}  // namespace quorix
