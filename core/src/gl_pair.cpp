// Single nodes of Gauss–Legendre rules: tables for orders up to 100, an
// asymptotic formula above, and the mirror symmetry theta -> pi - theta.
//
// Every floating-point expression below is evaluated exactly as written,
// one rounding per operation (the project builds with -ffp-contract=off):
// the results are defined bit for bit by this order of operations.
#include "constants.hpp"
#include "fill_rule.hpp"
#include "formula_coefficients.hpp"
#include "horner.hpp"
#include "team_size.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "quorix/quorix.hpp"

namespace quorix {
namespace {

#include "gl_tables.inc"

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
// coefficients are smooth functions of alpha; T1..T3 and W1..W3
// (formula_coefficients.hpp) are fixed polynomial fits to them in
// d = alpha^2, which leaves one sine as the only transcendental function
// per node.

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

// The loop of whole rules and of their slices lives here, beside the formula
// and the tables, so that the per-node code is inlined into it: no call per
// node, and the dispatch on the order and the scale of the order are
// settled once per call. Element first + i is node k = n - first - i; each
// element gets the very doubles that GLPair(n, k) returns, its angle as
// cos(theta), as theta or as the angle from the nearer end. One of the
// loops runs, so every call opens one
// parallel region.
template <detail::NodeForm form>
inline double StoredNode(const QuadPair& node) {
  if constexpr (form == detail::NodeForm::kCosine) {
    return node.x();
  } else {
    return node.theta;
  }
}

// The node whose angle an element stores: node k itself, or for the angle
// from the nearer end the unmirrored node of the pair k, n + 1 - k (which
// has the same weight).
template <detail::NodeForm form>
inline std::uint64_t StoredIndex(std::uint64_t n, std::uint64_t k) {
  if constexpr (form == detail::NodeForm::kEndAngle) {
    return 2 * k - 1 > n ? n + 1 - k : k;
  } else {
    return k;
  }
}

template <detail::NodeForm form>
void FillRuleAs(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* nodes, double* w) {
  const std::uint64_t last_k = n - first;
  if (n <= kMaxTabulatedOrder) {
#pragma omp parallel for schedule(static) \
    num_threads(detail::TeamSize(count, detail::kTabulatedNodesPerThread))
    for (std::uint64_t i = 0; i < count; ++i) {
      const QuadPair node = GLPairFromTables(n, StoredIndex<form>(n, last_k - i));
      nodes[i] = StoredNode<form>(node);
      w[i] = node.weight;
    }
    return;
  }
  const Scale scale = ScaleOfOrder(n);
#pragma omp parallel for schedule(static) num_threads(detail::TeamSize(count, detail::kFormulaNodesPerThread))
  for (std::uint64_t i = 0; i < count; ++i) {
    const QuadPair node = GLPairOfFormula(n, scale, StoredIndex<form>(n, last_k - i));
    nodes[i] = StoredNode<form>(node);
    w[i] = node.weight;
  }
}

}  // namespace

namespace detail {

void FillRule(std::uint64_t n, std::uint64_t first, std::uint64_t count, NodeForm form, double* nodes,
              double* w) {
  switch (form) {
    case NodeForm::kCosine:
      return FillRuleAs<NodeForm::kCosine>(n, first, count, nodes, w);
    case NodeForm::kAngle:
      return FillRuleAs<NodeForm::kAngle>(n, first, count, nodes, w);
    case NodeForm::kEndAngle:
      return FillRuleAs<NodeForm::kEndAngle>(n, first, count, nodes, w);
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
