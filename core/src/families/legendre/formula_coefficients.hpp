// Library-internal: the constants of the asymptotic formula for the nodes of
// orders above 100 (node_formula.hpp, which states the formula), in
// one place, so that the floor kernel of the benchmarks evaluates the very
// same coefficients.
//
// Every literal is the shortest decimal that reads back as its double, so
// the compiler cannot round it to another one. tools/gen_formula_constants.py
// derives in high precision (mpmath) every value below that can be derived,
// which is all of them but the fitted polynomials T1..T3 and W1..W3, rounds
// each once to the nearest double and checks the literal against it
// (`--check`, a step of tools/check; without --check it rewrites them). It
// also measures the figures quoted here, evaluating the series in doubles
// exactly as node_formula.hpp does.
//
// Namespace-scope constexpr arrays have internal linkage: every unit that
// includes this header gets its own copy, and nothing is exported.
#ifndef QUORIX_FORMULA_COEFFICIENTS_HPP
#define QUORIX_FORMULA_COEFFICIENTS_HPP

namespace quorix {

// ---------------------------------------------------------------------------
// The Bessel step: for node k, j = j_{0,k}, the k-th positive zero of J0,
// and c = J1(j_{0,k})^2. The first ones come from the tables of nearest
// doubles in special/bessel_zeros.hpp, j_{0,k} for k = 1..20 and J1^2 for
// k = 1..21 (the entry for k = 21 serves the first zero taken from the
// series Z; the series S starts at k = 22, at k = 21 it would be 1.31 ulp
// off): the series below are asymptotic in 1/k, far off for the first few
// k (truncated as here, by more than an ulp up to k = 6 for the zero), and
// add their rounding wherever they are used.

// McMahon's expansion of the zeros of J0: with beta = (k - 1/4) pi and
// q = 1/beta^2,
//
//   j_{0,k} = beta + Z(q) / beta,
//   Z(q) = 1/8 - 31/384 q + 3779/15360 q^2 - 6277237/3440640 q^3
//          + 2092163573/82575360 q^4 - 8249725736393/14533263360 q^5 + ...
//
// Coefficients from the highest degree (q^8) down. All nine are terms of the
// series, none adjusted: each is the nearest double to the exact rational,
// which the generator derives from Hankel's expansion of J0 (the phase of
// J0 is (k - 1/2) pi at its k-th zero). Evaluated in doubles as node_formula.hpp
// does, the series gives j_{0,21} as its nearest double (0.38 ulp from the
// exact zero) and j_{0,k} within 1.06 ulp for k = 21..60 (worst at k = 44)
// and within 0.86 ulp at the larger indices measured, up to 2^52. The first
// term left out is below 1e-11 ulp from k = 21 on: the error is rounding.
constexpr double Z[9] = {50922546.24022268,   -849353.5802991488,   18690.476528232066,
                         -567.6444121351834,  25.336414797343906,   -1.824438767206101,
                         0.24602864583333334, -0.08072916666666667, 0.125};

// The matching expansion of J1(j_{0,k})^2 in e = 1/(k - 1/4):
//
//   J1(j_{0,k})^2 = (2/pi^2) e + e^5 S(e^2).
//
// It follows from J1(j)^2 = 2 theta'(j) / (pi j), theta being the phase of
// J0 (J0 = M cos theta, Y0 = M sin theta, M^2 theta' = 2 / (pi x)), as
// (2/pi^2) e (1 + sum_{m >= 2} g_m (e/pi)^(2m)) with rational g_m; there is
// no e^3 term (g_1 = 0), and g_2 = -7/48, g_3 = 151/160, g_4 = -172913/16128.
// S holds 2 g_m / pi^(2m + 2) from m = 9 down to m = 2, each the nearest
// double to it: again terms of the series, none adjusted. Evaluated in
// doubles as node_formula.hpp does, it is within 1.2 ulp of J1(j_{0,k})^2 for
// k = 22..60 and within 1.34 ulp at the larger indices measured (worst at
// k = 1000); the first term left out is below 1e-10 ulp from k = 22 on.
constexpr double S[8] = {0.18539539820634562,   -0.026683739370232377,  0.0049610142326888314,
                         -0.001236323497271754, 0.0004337107191307463,  -0.00022896990277211166,
                         0.0001989243642459693, -0.00030338042971129027};
// The leading coefficient, the nearest double to 2/pi^2.
constexpr double kTwoOverPiSquared = 0.20264236728467555;

// ---------------------------------------------------------------------------
// The corrections of the angle and the weight: polynomials in d = alpha^2,
// where alpha = v j and v = 1/(n + 1/2).
//
// For fixed alpha, as n grows, node k has
//
//   theta_k = alpha + sum_{m >= 1} v^(2m) F_m(alpha),
//   1 / w_k = (J1(j)^2 j / (2 v sin alpha)) (1 + sum_{m >= 1} v^(2m) G_m(alpha)).
//
// The formula keeps three terms of each. With t = v alpha / sin alpha and
// h = t^2 it writes them (node_formula.hpp) as
//
//   theta = alpha + v alpha t (T1 + h T2 + h^2 T3),
//   1 / w = (J1(j)^2 j / (2 v sin alpha)) (1 + h (W1 + h W2 + h^2 W3)),
//
// so that T_m approximates F_m(alpha) sin^(2m - 1)(alpha) / alpha^(2m), and
// W_m approximates G_m(alpha) (sin(alpha) / alpha)^(2m), as functions of d.
//
// They are fits over the interval that the formula uses, not Taylor
// polynomials: 0 < d <= 2.467425366259257. The largest alpha of the first
// half of any order above 100 is that of the centre node of order 101,
// alpha = pi/2 + 7.7e-6 (every alpha lies below pi/2 + v); the second half
// is the mirror image of the first.
//
// Checked here: F_1(alpha) = (alpha cot alpha - 1) / (8 alpha), so T1
// approximates (alpha cos alpha - sin alpha) / (8 alpha^3) = -1/24 + d/240
// - d^2/6720 + ...; over the interval T1 is within 3.8e-16 of it (its
// constant term, -0.0416666666666663, is not the nearest double to -1/24),
// which moves theta by at most 4e-4 ulp. W1 starts from G_1(0) = 1/12, whose
// nearest double is its constant term. T2, T3, W2 and W3 approximate
// coefficient functions that have no closed form here; the error of all six
// fits together with the truncation after three terms, free of rounding, is
// what tools/formula_error.py measures: it evaluates the formula in high
// precision with these very doubles and compares it with exact nodes. At
// most 0.034 ulp in theta and 0.28 ulp in the weight, both at n = 101 near
// the centre, and below 2e-7 ulp from n = 5000 on (`tools/dev python3
// tools/formula_error.py --per-order`): the formula's error in doubles,
// a few ulp, is nearly all rounding.
// The angle's corrections, of degree 6 each.
constexpr double T1[7] = {-1.2905299627428051e-12, 2.4072468586433013e-10,  -3.1314865463599204e-08,
                          2.7557316896206124e-06,  -0.00014880952371390914, 0.004166666666651934,
                          -0.0416666666666663};
constexpr double T2[7] = {2.20639421781871e-09,  -7.530367713737693e-08, 1.6196925945383627e-06,
                          -2.53300326008232e-05, 0.00028211688605756045, -0.002090222483878529,
                          0.008159722217729322};
constexpr double T3[7] = {-2.9705822537552623e-08, 5.558453302237962e-07,  -5.677978413568331e-06,
                          4.184981003295046e-05,   -0.0002513952932839659, 0.0012865419854284513,
                          -0.004160121656202043};

// The weight's corrections, of degrees 9, 8 and 8.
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

}  // namespace quorix

#endif  // QUORIX_FORMULA_COEFFICIENTS_HPP
