// The floor kernel: see floor_kernel.hpp. Plain code on purpose; do not tune
// it, it is the yardstick.
#include "floor_kernel.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace quorix_bench {
namespace {

constexpr double kPi = 3.141592653589793;

// The coefficient lists of the library's formula, highest degree first.
constexpr double Z[9] = {50922546.24022268,   -849353.5802991488,   18690.476528232066,
                         -567.6444121351834,  25.336414797343906,   -1.824438767206101,
                         0.24602864583333334, -0.08072916666666667, 0.125};
constexpr double S[8] = {0.18539539820634562,   -0.026683739370232377,  0.0049610142326888314,
                         -0.001236323497271754, 0.0004337107191307463,  -0.00022896990277211166,
                         0.0001989243642459693, -0.00030338042971129027};
constexpr double T1[7] = {-1.2905299627428051e-12, 2.4072468586433013e-10,  -3.1314865463599204e-08,
                          2.7557316896206124e-06,  -0.00014880952371390914, 0.004166666666651934,
                          -0.0416666666666663};
constexpr double T2[7] = {2.20639421781871e-09,  -7.530367713737693e-08, 1.6196925945383627e-06,
                          -2.53300326008232e-05, 0.00028211688605756045, -0.002090222483878529,
                          0.008159722217729322};
constexpr double T3[7] = {-2.9705822537552623e-08, 5.558453302237962e-07,  -5.677978413568331e-06,
                          4.184981003295046e-05,   -0.0002513952932839659, 0.0012865419854284513,
                          -0.004160121656202043};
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

template <std::size_t N>
inline double Horner(const double (&c)[N], double y) {
  double acc = c[0];
  for (std::size_t i = 1; i < N; ++i) acc = acc * y + c[i];
  return acc;
}

}  // namespace

void FloorKernel(std::uint64_t n, double* x, double* w) {
  const double v = 1.0 / (static_cast<double>(n) + 0.5);
#pragma omp parallel for schedule(static)
  for (std::uint64_t i = 0; i < n; ++i) {
    std::uint64_t k = n - i;
    const bool mirrored = 2 * k - 1 > n;
    if (mirrored) k = n + 1 - k;

    const double f = static_cast<double>(k) + -0.25;
    const double g = kPi * f;
    const double u = 1.0 / g;
    const double q = u * u;
    const double j = Horner(Z, q) * u + g;
    const double e = 1.0 / f;
    const double l = e * e;
    const double c = (Horner(S, l) * (l * l) + 0.20264236728467555) * e;

    const double alpha = v * j;
    const double d = alpha * alpha;
    const double s = std::sin(alpha);
    const double r = j / s;
    const double c1 = c * r;
    const double t = (v * v) * r;
    const double h = t * t;
    double theta = (((Horner(T3, d) * h + Horner(T2, d)) * h + Horner(T1, d)) * (alpha * t) + j) * v;
    const double weight =
        (v + v) / (((Horner(W3, d) * h + Horner(W2, d)) * h + Horner(W1, d)) * (c1 * h) + c1);
    if (mirrored) theta = kPi - theta;

    x[i] = std::cos(theta);
    w[i] = weight;
  }
}

FloorRule MakeFloorRule(std::uint64_t n) {
  FloorRule rule;
  rule.n = n;
  rule.x.reset(new double[n]);
  rule.w.reset(new double[n]);
  FloorKernel(n, rule.x.get(), rule.w.get());
  return rule;
}

}  // namespace quorix_bench
