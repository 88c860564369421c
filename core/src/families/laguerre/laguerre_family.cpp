// The generalised Gauss–Laguerre rules by region of the spectrum.
//
// Counting the zeros j = 1..n of L_n^(alpha) from the bottom:
//   - the bulk, kEdgeZeros < j <= n - kEdgeZeros: the phase expansion of
//     laguerre_phase_node.hpp, Newton's method on it in constant work per
//     zero (its loop laguerre_bulk_units.hpp);
//   - the kEdgeZeros highest: marched up from the highest zero of the bulk
//     by Taylor series of the equation (laguerre_march.cpp), constant work
//     per zero;
//   - the kEdgeZeros lowest: for alpha < kOriginMarchMaxAlpha, where they
//     crowd towards the singular point 0 like Bessel's zeros
//     j_(alpha,j)^2/(4 kappa) (Szegő 6.31.6), marched up from the origin,
//     where L_n^(alpha) and its derivative are known exactly, through them to
//     the lowest zero of the bulk; above it, where the bottom is a turning
//     point like the top, marched down from the lowest zero of the bulk;
//   - rules of at most kPolishedOrders nodes, and of at most kMarchedOrders
//     for alpha >= kPolishedMinAlpha: every zero from Laguerre's method in
//     doubles, finished on the three-term recurrence (PolishedRule);
//   - the other rules of at most kMarchedOrders nodes, and those whose
//     turning points are too close (alpha above about 30 n): all zeros
//     marched from the origin, the weights from the march's derivatives
//     and L(0).
// The edge count is where the expansion's terms, which grow like the phase
// from the nearer end to the power 1 - 2k, still reach the last bits of the
// node at the four orders of the table (docs/dev/hermite-laguerre-method.md
// has the measurements). The marches' zeros take their weights from the
// bulk zero A they meet, w = c / (x L'(x)^2) at the exact zeros x* with c
// common to the rule: so log w_j = log w_A + log(x*_A / x*_j) +
// 2 log |L'(x*_A) / L'(x*_j)|. Every zero whose weight can be a normal
// double is carried as x + x_lo into its weight (laguerre_weights.hpp),
// so that the weights are those of the exact zeros.
#include "families/laguerre/laguerre_family.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "families/laguerre/laguerre_bulk_units.hpp"
#include "families/laguerre/laguerre_log.hpp"
#include "families/laguerre/laguerre_march.hpp"
#include "families/laguerre/laguerre_phase.hpp"
#include "families/laguerre/laguerre_weights.hpp"
#include "families/laguerre/laguerre_zero_starts.hpp"
#include "families/recurrence/recurrence_coefficients.hpp"
#include "families/recurrence/recurrence_rule.hpp"
#include "parallel/team_size.hpp"
#include "rules/slice_loop.hpp"
#include "rules/unimodal_weight_range.hpp"
#include "special/double_double.hpp"

namespace quorix::detail::laguerre {
namespace {

constexpr std::uint64_t kEdgeZeros = 30;
constexpr std::uint64_t kMarchedOrders = 2 * kEdgeZeros + 2;
// The phase expansion serves a rule whose turning points are at least this
// far apart in y (2r, r = sqrt(4 - a^2)); closer (alpha above about 30 n),
// its corrections, over (4 - a^2)^(2k-1), lose the last bits (10^4 ulps
// at alpha = 10^4, n = 64), and the rule is marched whole.
constexpr double kMinTurningHalfWidth = 0.5;
constexpr double kOriginMarchMaxAlpha = 50.0;
constexpr std::uint64_t kPolishedOrders = 50;
constexpr double kPolishedMinAlpha = 100.0;
// Gamma(x) is finite below 171.6; its products here stay far inside.
constexpr double kGammaInRange = 150.0;
// A node of the phase expansion: a few Newton steps of a sine, an arcsine
// and four polynomials; about three formula nodes of Gauss–Legendre.
constexpr std::uint64_t kPhaseNodesPerThread = kFormulaNodesPerThread / 3;

// What one rule's elements need: the phase expansion, and the marched
// zeros with their log weights at the ends (those the slice asks for).
struct RulePlan {
  PhasePlan phase;
  double alpha;
  std::uint64_t n;
  std::vector<Element> low;   // zeros 1 .. low.size()
  std::vector<Element> high;  // zeros n - high.size() + 1 .. n
};

// log(c / (x* L'(x*)^2)) - log c of a marched zero, in two parts, less
// its derivative's exponent.
DoubleDouble LogChristoffelShare(const MarchedZero& z) {
  const DoubleDouble log_x = LogOf(z.x);
  const DoubleDouble log_d = MulPowerOfTwo(LogOf(z.derivative), 2.0);
  return Add(Negate(Add(log_x, log_d)), z.weight_shift);
}

// The marched zeros with the weights of the exact zeros,
// w_j = w_A (x*_A / x*_j) (L'(x*_A) / L'(x*_j))^2, from the zero A whose
// log weight is `anchor`, met by the march as `met`.
std::vector<Element> WithWeights(const std::vector<MarchedZero>& zeros, const Element& anchor,
                                 const MarchedZero& met) {
  std::vector<Element> out;
  out.reserve(zeros.size());
  const DoubleDouble anchor_log = Sub(DoubleDouble{anchor.log_hi, anchor.log_lo}, LogChristoffelShare(met));
  for (const MarchedZero& z : zeros) {
    const DoubleDouble log_w = Add(anchor_log, LogChristoffelShare(z));
    out.push_back({z.x, z.x_lo, log_w.hi, log_w.lo, anchor.exponent + 2 * (met.exponent - z.exponent)});
  }
  return out;
}

// The zero A = x + x_lo of the bulk as a march that starts there meets it:
// L'(x*) = 1 = 0.5 2^1, and c / (x* L'(x*)^2) = c / (x (1 + x_lo/x)).
MarchedZero AsMarchStart(const Element& anchor) {
  return {anchor.x, anchor.x_lo, 0.5, 1, -anchor.x_lo / anchor.x};
}

std::vector<Element> LowEdge(const PhasePlan& phase, double alpha, std::uint64_t n) {
  std::size_t hint = kNoHint;
  const Element anchor = PhaseLogNode(phase, kEdgeZeros + 1, hint);
  if (alpha < kOriginMarchMaxAlpha) {
    // The march meets the anchor's zero: both weights are the exact
    // zero's Christoffel number.
    std::vector<MarchedZero> zeros = ZerosFromOrigin(alpha, n, kEdgeZeros + 1);
    const MarchedZero met = zeros.back();
    zeros.pop_back();
    return WithWeights(zeros, anchor, met);
  }
  std::vector<MarchedZero> zeros = ZerosFromZero(alpha, n, anchor.x, anchor.x_lo, kEdgeZeros, false);
  std::reverse(zeros.begin(), zeros.end());
  return WithWeights(zeros, anchor, AsMarchStart(anchor));
}

std::vector<Element> HighEdge(const PhasePlan& phase, double alpha, std::uint64_t n) {
  std::size_t hint = kNoHint;
  const Element anchor = PhaseLogNode(phase, n - kEdgeZeros, hint);
  return WithWeights(ZerosFromZero(alpha, n, anchor.x, anchor.x_lo, kEdgeZeros, true), anchor,
                     AsMarchStart(anchor));
}

// Gamma(alpha + 1) / binom(n + alpha, n) as log m + e ln 2 with e exact
// (a logarithm near 70 would carry 30 ulps of the weight in its rounding):
// the binomial as the product of (1 + alpha/m), m = 1..n, in double-double
// (each factor (m + alpha)/m from an exact sum), Gamma(alpha + 1) from the
// Gamma function while it is a double (a few ulps), log-Gamma beyond.
struct Normalisation {
  DoubleDouble log_mantissa;
  int exponent;
};

Normalisation NormalisationOf(double alpha, std::uint64_t n) {
  DoubleDouble binomial{1.0, 0.0};
  for (std::uint64_t m = 1; m <= n; ++m) {
    const double md = static_cast<double>(m);
    binomial = Mul(binomial, Div(TwoSum(md, alpha), DoubleDouble{md, 0.0}));
  }
  if (!(alpha < kGammaInRange)) {
    return {DoubleDouble{std::lgamma(alpha + 1.0) - (std::log(binomial.hi) + binomial.lo / binomial.hi), 0.0},
            0};
  }
  const DoubleDouble ratio = Div(DoubleDouble{std::tgamma(alpha + 1.0), 0.0}, binomial);
  int e = 0;
  const double mantissa = std::frexp(ratio.hi, &e);
  return {Add(LogOf(mantissa), ratio.lo / ratio.hi), e};
}

// A rule marched whole from the origin, where L / L(0) = 1: the Christoffel
// numbers w = Gamma(alpha + 1) / (binom(n + alpha, n) x (L'/L(0))^2)
// (Szegő 5.1.7 and 3.4.3; L(0) = binom(n + alpha, n)).
std::vector<Element> WholeRule(double alpha, std::uint64_t n) {
  const Normalisation c = NormalisationOf(alpha, n);
  std::vector<Element> out;
  for (const MarchedZero& z : ZerosFromOrigin(alpha, n, n)) {
    const DoubleDouble log_w = Add(LogChristoffelShare(z), c.log_mantissa);
    out.push_back({z.x, z.x_lo, log_w.hi, log_w.lo, c.exponent - 2 * z.exponent});
  }
  return out;
}

// A rule of at most kMarchedOrders nodes: each zero from Laguerre's method
// in doubles (laguerre_zero_starts.hpp) polished by one Newton step on the
// orthonormal three-term recurrence in double-double, its weight the
// Christoffel number mass / sum_j q_j(x)^2 there (recurrence_rule.hpp):
// O(n) a zero, and the weights those of the exact zeros to an ulp or so.
// Where the starts are refused (they overflow for alpha beyond some 10^6),
// the rule is marched whole.
std::vector<Element> PolishedRule(double alpha, std::uint64_t n) {
  const double below_first = std::max(BelowFirstZero(alpha, n), LowerTurningPoint(alpha, n));
  const std::vector<double> starts = ZeroStarts(alpha, n, below_first);
  if (starts.empty()) return WholeRule(alpha, n);
  const recurrence::Coefficients c = recurrence::CoefficientsOf(Family::kLaguerre, {alpha, 0.0}, n);
  std::vector<Element> out;
  out.reserve(n);
  for (const double start : starts) {
    const recurrence::RecurrenceNode z = recurrence::NodeAt(c, start);
    const DoubleDouble log_fraction = Add(LogOf(z.fraction.hi), z.fraction.lo / z.fraction.hi);
    out.push_back({z.x.hi, z.x.lo, log_fraction.hi, log_fraction.lo, z.exponent});
  }
  return out;
}

// Whether a whole rule is polished from Laguerre's method rather than
// marched: its O(n^2) work in double-double beats the march's O(n) at
// about 2.5 us a zero up to some 55 nodes, and at every order of a small
// rule for large alpha, where the march's long climb from the origin to the
// first zero dominates (docs/dev/hermite-laguerre-method.md has the timings).
bool Polished(double alpha, std::uint64_t n) {
  return n <= kPolishedOrders || (n <= kMarchedOrders && alpha >= kPolishedMinAlpha);
}

// The plan for elements [first, first + count).
RulePlan MakeRulePlan(double alpha, std::uint64_t n, std::uint64_t first, std::uint64_t count) {
  const double kappa = static_cast<double>(n) + 0.5 * (alpha + 1.0);
  const double a = std::fabs(alpha) / kappa;
  const bool bulk =
      n > kMarchedOrders && (2.0 - a) * (2.0 + a) >= kMinTurningHalfWidth * kMinTurningHalfWidth;
  RulePlan plan{MakePhasePlan(alpha, n, kEdgeZeros + 1, bulk ? n - kEdgeZeros : 0), alpha, n, {}, {}};
  if (!bulk) {
    plan.low = Polished(alpha, n) ? PolishedRule(alpha, n) : WholeRule(alpha, n);
    return plan;
  }
  if (first < kEdgeZeros) plan.low = LowEdge(plan.phase, alpha, n);
  if (first + count > n - kEdgeZeros) plan.high = HighEdge(plan.phase, alpha, n);
  return plan;
}

// The node j from the bottom and log w; an edge zero must be in the plan.
// hint as for PhaseNode.
Element LogNode(const RulePlan& plan, std::uint64_t j, std::size_t& hint, bool tiny_logs = true) {
  if (j <= plan.low.size()) return plan.low[j - 1];
  if (j + plan.high.size() > plan.n) return plan.high[j - (plan.n - plan.high.size()) - 1];
  return PhaseLogNode(plan.phase, j, hint, tiny_logs);
}

Element LogNode(const RulePlan& plan, std::uint64_t j, bool tiny_logs = true) {
  std::size_t hint = kNoHint;
  return LogNode(plan, j, hint, tiny_logs);
}

// Element i (nodes ascending) with its weight in the form asked for.
void Store(const RulePlan& plan, std::uint64_t i, bool log_weight, std::size_t& hint, double* x, double* w) {
  const Element e = LogNode(plan, i + 1, hint, log_weight);
  *x = e.x;
  *w = log_weight ? LogWeight(e) : PlainWeight(e);
}

void ScalarBulkUnits(const BulkSlice& slice, std::uint64_t begin, std::uint64_t end) {
  BulkUnitsLoop(slice, begin, end);
}

// The bulk's loop of each path: the copies with FMA where the processor
// has it, the scalar loop otherwise; the same doubles on every path.
constexpr KernelTable<LaguerreBulkUnitsFn> kBulkUnits{ScalarBulkUnits, QUORIX_AVX2_COPY(LaguerreBulkUnits),
                                                      QUORIX_AVX512_COPY(LaguerreBulkUnits),
                                                      WidePaths::kWithFma};

struct FillPlan {
  static constexpr Symmetry kSymmetry = Symmetry::kNone;
  static constexpr std::uint64_t kUnitsPerCut = 1;
  const RulePlan* rule;
  std::uint64_t first;
  bool log_weights;
  double* nodes;
  double* w;
  LaguerreBulkUnitsFn bulk_units;

  int Team(std::uint64_t, std::uint64_t units) const { return TeamSize(units, kPhaseNodesPerThread); }
  RegionCuts Cuts() const { return {}; }
  // Units [begin, end) are elements first + begin ..: the marched ones one
  // by one, the bulk's in one call of its loop.
  void Units(std::uint64_t begin, std::uint64_t end, bool, bool) const {
    const std::uint64_t bulk_from = std::clamp<std::uint64_t>(rule->low.size(), first + begin, first + end);
    const std::uint64_t bulk_to =
        std::clamp<std::uint64_t>(rule->n - rule->high.size(), bulk_from, first + end);
    std::size_t hint = kNoHint;
    for (std::uint64_t i = first + begin; i < bulk_from; ++i)
      Store(*rule, i, log_weights, hint, &nodes[i - first], &w[i - first]);
    bulk_units(BulkSlice{&rule->phase, first, log_weights, nodes, w}, bulk_from - first, bulk_to - first);
    for (std::uint64_t i = bulk_to; i < first + end; ++i)
      Store(*rule, i, log_weights, hint, &nodes[i - first], &w[i - first]);
  }
};

}  // namespace

void Fill(const FamilyParameters& p, std::uint64_t n, std::uint64_t first, std::uint64_t count,
          NodeForm /*form*/, WeightForm weights, double* nodes, double* w, FormulaPath path) {
  if (count == 0) return;
  const RulePlan rule = MakeRulePlan(p.alpha, n, first, count);
  FillSlice(FillPlan{&rule, first, weights == WeightForm::kLog, nodes, w, KernelFor(kBulkUnits, path)}, n,
            first, count);
}

ElementRange WeightRange(const FamilyParameters& p, std::uint64_t n) {
  const RulePlan plan = MakeRulePlan(p.alpha, n, 0, n);
  const auto log_weight = [&](std::uint64_t i) { return LogWeight(LogNode(plan, i + 1)); };
  const auto plain = [&](std::uint64_t i) { return PlainWeight(LogNode(plan, i + 1, false)); };
  // The log weights rise to one maximum and fall again.
  return UnimodalWeightRange(n, log_weight, plain);
}

}  // namespace quorix::detail::laguerre
