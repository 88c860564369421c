// The families as rows of data (family_table.hpp), and the public functions
// of family.hpp, which check their arguments once (argument_checks.hpp,
// and the parameters and forms here) and hand the work to the family's
// row.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "families/chebyshev/chebyshev_family.hpp"
#include "families/hermite/hermite_family.hpp"
#include "families/jacobi/jacobi_family.hpp"
#include "families/laguerre/laguerre_family.hpp"
#include "families/legendre/legendre_family.hpp"
#include "families/lobatto_radau/lobatto_radau_fill.hpp"
#include "families/recurrence/recurrence_family.hpp"
#include "parallel/parallel_for.hpp"
#include "parallel/team_size.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.hpp"
#include "rules/argument_checks.hpp"
#include "rules/family_table.hpp"
#include "rules/fill_rule.hpp"
#include "rules/rule_buffers.hpp"
#include "rules/slice_loop.hpp"
#include "special/constants.hpp"

namespace quorix::detail {
namespace {

// Newton's method for Gauss–Legendre refuses nothing (n <= 0 writes
// nothing), as roots_legendre_brute does; its null buffers are refused here.
void LegendreReference(std::int32_t n, double* x, double* w) {
  if (n > 0) CheckRuleBuffers("family_reference_rule", static_cast<std::uint64_t>(n), 0, x, w);
  roots_legendre_brute(n, x, w);
}

// The bound of the rows that take no parameters.
constexpr double kNoBound = std::numeric_limits<double>::infinity();

// A Chebyshev kind: its values are correctly rounded whatever the accuracy
// asked for.
template <chebyshev::Kind kind>
constexpr FamilyRow ChebyshevRow(Family family, const char* name) {
  return {family,
          name,
          chebyshev::kMinOrder,
          kMaxOrder,
          TakesParameters::kNone,
          kNoBound,
          true,
          ConstantSymmetry<chebyshev::SymmetryOf(kind)>,
          chebyshev::kMirrorImage,
          chebyshev::kMirrorImage,
          IgnoringParameters<chebyshev::Node<kind>>::Call,
          IgnoringParameters<chebyshev::NodeCorrectlyRounded<kind>>::Call,
          PlainWeightsFill<chebyshev::Fill<kind>>,
          PlainWeightsFill<chebyshev::Fill<kind>>,
          IgnoringParameters<chebyshev::Split<kind>>::Call,
          false,
          false,
          EveryElement,
          IgnoringParameters<chebyshev::Reference<kind>>::Call};
}

// A family of the recurrence engine: its parameters, its forms, and its
// own log weights, which leave no node without a finite one.
template <Family family>
constexpr FamilyRow RecurrenceRow(const char* name, TakesParameters parameters, bool angles) {
  return {family,
          name,
          recurrence::kMinOrder,
          recurrence::kMaxOrder,
          parameters,
          recurrence::kMaxParameter,
          angles,
          recurrence::SymmetryOf<family>,
          recurrence::kMirrorImage,
          recurrence::kMirrorImage,
          recurrence::Node<family>,
          nullptr,
          recurrence::Fill<family>,
          nullptr,
          recurrence::Split<family>,
          false,
          true,
          recurrence::WeightRange<family>,
          recurrence::Reference<family>};
}

// A row whose rules come from a fill of its own, with the recurrence
// engine's row kept for its single nodes' refusals and as its reference.
constexpr FamilyRow WithOwnFill(FamilyRow row, FillFn fill,
                                ElementRange (*weight_range)(const FamilyParameters&, std::uint64_t),
                                std::uint64_t max_order, double max_parameter) {
  row.fill = fill;
  row.weight_range = weight_range;
  row.max_order = max_order;
  row.max_parameter = max_parameter;
  return row;
}

// Gauss–Laguerre: the family's own fill, whose march over the zeros at the
// ends costs about alpha log alpha steps, up to alpha = 10^4
// (laguerre::kMaxAlpha); beyond, up to the engine's bound of 10^6, the
// recurrence engine, O(n^2) work, which serves rules of up to its most order
// (the Gamma(10^6) rules of a statistician have a few dozen nodes).
constexpr FamilyRow kLaguerreRecurrenceRow =
    RecurrenceRow<Family::kLaguerre>("laguerre", TakesParameters::kAlpha, false);

void CheckLaguerreRecurrenceOrder(const FamilyParameters& p, std::uint64_t n) {
  if (n <= recurrence::kMaxOrder) return;
  std::ostringstream message;
  message.precision(17);
  message << "laguerre rules with alpha above " << laguerre::kMaxAlpha << " (alpha = " << p.alpha
          << ") have at most " << recurrence::kMaxOrder << " nodes, not n = " << n;
  throw std::domain_error(message.str());
}

void LaguerreFill(const FamilyParameters& p, std::uint64_t n, std::uint64_t first, std::uint64_t count,
                  NodeForm form, WeightForm weights, double* nodes, double* w, FormulaPath path) {
  if (p.alpha <= laguerre::kMaxAlpha)
    return laguerre::Fill(p, n, first, count, form, weights, nodes, w, path);
  CheckLaguerreRecurrenceOrder(p, n);
  kLaguerreRecurrenceRow.fill(p, n, first, count, form, weights, nodes, w, path);
}

ElementRange LaguerreWeightRange(const FamilyParameters& p, std::uint64_t n) {
  if (p.alpha <= laguerre::kMaxAlpha) return laguerre::WeightRange(p, n);
  CheckLaguerreRecurrenceOrder(p, n);
  return kLaguerreRecurrenceRow.weight_range(p, n);
}

// The Gauss–Jacobi family: its own rule loop and log weights; Newton's
// method on the recurrence (the engine above) is its reference.
constexpr FamilyRow JacobiRow() {
  return {Family::kJacobi,
          "jacobi",
          jacobi::kMinOrder,
          kMaxOrder,
          TakesParameters::kAlphaBeta,
          jacobi::kMaxParameter,
          true,
          jacobi::SymmetryOf,
          jacobi::kMirrorImage,
          jacobi::kMirrorImage,
          jacobi::PlainNode,
          nullptr,
          jacobi::Fill,
          nullptr,
          jacobi::Split,
          false,
          true,
          jacobi::WeightRange,
          recurrence::Reference<Family::kJacobi>};
}

// Each row: family, name, least and most order, parameters taken and their
// bound, angles,
// symmetry, mirror images (fast, correctly rounded), node, correctly
// rounded node, fill (fast, correctly rounded), split, end gaps mapped,
// own log weights, weight range, reference (and, where fewer than the
// rules', the reference's most nodes).
constexpr FamilyRow kRows[] = {
    {Family::kLegendre, "legendre", legendre::kMinOrder, kMaxOrder, TakesParameters::kNone, kNoBound, true,
     ConstantSymmetry<legendre::kSymmetry>, legendre::kMirrorImage, legendre::kCorrectlyRoundedMirrorImage,
     IgnoringParameters<GLPair>::Call, IgnoringParameters<GLNodeCorrectlyRounded>::Call,
     PlainWeightsFill<legendre::Fill>, PlainWeightsFill<legendre::FillCorrectlyRounded>,
     IgnoringParameters<MirrorSplit>::Call, true, false, EveryElement,
     IgnoringParameters<LegendreReference>::Call},
    {Family::kLobatto, "lobatto", kLobattoMinOrder, kMaxOrder, TakesParameters::kNone, kNoBound, true,
     ConstantSymmetry<lobatto::kSymmetry>, lobatto::kMirrorImage, lobatto::kMirrorImage,
     IgnoringParameters<LobattoPair>::Call, nullptr, PlainWeightsFill<lobatto::Fill>, nullptr,
     IgnoringParameters<MirrorSplit>::Call, false, false, EveryElement,
     IgnoringParameters<roots_lobatto_brute>::Call},
    {Family::kRadau, "radau", kRadauMinOrder, kMaxOrder, TakesParameters::kNone, kNoBound, true,
     ConstantSymmetry<radau::kSymmetry>, radau::kMirrorImage, radau::kMirrorImage,
     IgnoringParameters<RadauPair>::Call, nullptr, PlainWeightsFill<radau::Fill>, nullptr,
     IgnoringParameters<radau::Split>::Call, false, false, EveryElement,
     IgnoringParameters<roots_radau_brute>::Call},
    ChebyshevRow<chebyshev::Kind::kFirst>(Family::kChebyshevFirst, "chebyshev_first"),
    ChebyshevRow<chebyshev::Kind::kSecond>(Family::kChebyshevSecond, "chebyshev_second"),
    ChebyshevRow<chebyshev::Kind::kThird>(Family::kChebyshevThird, "chebyshev_third"),
    ChebyshevRow<chebyshev::Kind::kFourth>(Family::kChebyshevFourth, "chebyshev_fourth"),
    JacobiRow(),
    // Hermite: nodes x alone (family_node, which gives angles, refuses it),
    // its own log weights, the stand-in of the recurrence engine as its
    // reference.
    {Family::kHermite,
     "hermite",
     hermite::kMinOrder,
     hermite::kMaxOrder,
     TakesParameters::kNone,
     kNoBound,
     false,
     ConstantSymmetry<Symmetry::kMirror>,
     hermite::kMirrorImage,
     hermite::kMirrorImage,
     nullptr,
     nullptr,
     hermite::Fill,
     nullptr,
     IgnoringParameters<MirrorSplit>::Call,
     false,
     true,
     hermite::WeightRange,
     recurrence::Reference<Family::kHermite>,
     recurrence::kMaxOrder},
    WithOwnFill(kLaguerreRecurrenceRow, LaguerreFill, LaguerreWeightRange, laguerre::kMaxOrder,
                recurrence::kMaxParameter),
};

FillFn FillOf(const FamilyRow& row, Accuracy accuracy) {
  return accuracy == Accuracy::kCorrectlyRounded ? row.fill_correctly_rounded : row.fill;
}

// An accuracy the family lacks: std::invalid_argument (argument_checks.hpp).
void CheckAccuracy(const char* function, const FamilyRow& row, Accuracy accuracy) {
  if (accuracy != Accuracy::kFast && accuracy != Accuracy::kCorrectlyRounded) {
    throw std::invalid_argument(std::string(function) + ": unknown accuracy");
  }
  CheckCorrectlyRoundedServed(function, row.name, FillOf(row, accuracy) != nullptr);
}

// "function(jacobi, alpha = A, beta = B): ", the head of the messages about
// parameters; the values with all their digits.
std::string ParametersCall(const char* function, const FamilyRow& row, const FamilyParameters& p) {
  std::ostringstream call;
  call.precision(17);
  call << function << "(" << row.name << ", alpha = " << p.alpha << ", beta = " << p.beta << "): ";
  return call.str();
}

// A parameter the family takes must be finite and above -1 (the weight is
// integrable only there), and within the row's bound; one it does not take
// must be 0.
void CheckParameter(const char* function, const FamilyRow& row, const FamilyParameters& p, const char* name,
                    double value, bool taken) {
  if (taken && !(std::isfinite(value) && value > -1.0)) {
    throw std::domain_error(ParametersCall(function, row, p) + name + " must be finite and greater than -1");
  }
  if (taken && value > row.max_parameter) {
    std::ostringstream bound;
    bound << row.max_parameter;
    throw std::domain_error(ParametersCall(function, row, p) + name + " must be at most " + bound.str() +
                            " for this family (its rules come from the three-term recurrence, for now)");
  }
  if (!taken && value != 0.0) {
    throw std::domain_error(ParametersCall(function, row, p) + "the " + row.name + " family takes no " +
                            name + " (it must be 0)");
  }
}

void CheckParameters(const char* function, const FamilyRow& row, const FamilyParameters& p) {
  CheckParameter(function, row, p, "alpha", p.alpha, row.parameters != TakesParameters::kNone);
  CheckParameter(function, row, p, "beta", p.beta, row.parameters == TakesParameters::kAlphaBeta);
}

// The angle forms of a family whose nodes are not cosines: refused.
void CheckAngles(const char* function, const FamilyRow& row) {
  if (!row.angles) {
    throw std::invalid_argument(std::string(function) + ": the " + row.name +
                                " family's nodes are not cosines of angles; only the node x is served");
  }
}

NodeForm InternalForm(Form form) {
  switch (form) {
    case Form::kX:
      return NodeForm::kCosine;
    case Form::kAngle:
      return NodeForm::kAngle;
    case Form::kEndAngle:
    case Form::kMapped:
      return NodeForm::kEndAngle;
  }
  throw std::invalid_argument("family_slice: unknown form");
}

void CheckForm(const char* function, const FamilyRow& row, Form form) {
  InternalForm(form);
  if (form != Form::kX) CheckAngles(function, row);
}

void CheckWeightForm(const char* function, WeightForm weights) {
  if (weights != WeightForm::kPlain && weights != WeightForm::kLog) {
    throw std::invalid_argument(std::string(function) + ": unknown weight form");
  }
}

// The row of the family, its parameters checked.
const FamilyRow& CheckedRow(const char* function, const RuleFamily& family) {
  const FamilyRow& row = RowOf(family.family);
  CheckParameters(function, row, family.parameters);
  return row;
}

// Log weights in place, for a family whose fill writes plain ones.
void TakeLogs(std::uint64_t count, double* w) {
  ParallelFor(count, TeamSize(count, kMappedNodesPerThread), [&](std::uint64_t begin, std::uint64_t end) {
    for (std::uint64_t i = begin; i < end; ++i) w[i] = std::log(w[i]);
  });
}

// The exponent of the Jacobi weight's degree, alpha + beta: the weights on
// [a, b] carry the factor |h|^(alpha + beta) beyond the h of every family.
double WeightDegree(const RuleFamily& family) {
  return family.family == Family::kJacobi ? family.parameters.alpha + family.parameters.beta : 0.0;
}

// Form::kMapped for a family with its own log weights or with parameters:
// the nodes in end-angle form mapped to [a, b] by
// map_end_angles a block at a time (its weights discarded), and the
// family's weights, in their form, scaled by h |h|^(alpha + beta), h = (b -
// a)/2, or with log|h| (alpha + beta + 1) added.
void FillScaledMappedSlice(const FamilyRow& row, const RuleFamily& family, std::uint64_t n,
                           std::uint64_t first, std::uint64_t count, WeightForm weights, double a, double b,
                           double* t, double* w) {
  const FamilyParameters& p = family.parameters;
  row.fill(p, n, first, count, NodeForm::kEndAngle, weights, t, w, FormulaPath::kBest);
  // The centre of an odd symmetric rule lies at pi/2 exactly, where a
  // formula's angle can be an ulp off; at the double nearest pi/2 the map
  // makes it the midpoint of [a, b].
  const std::uint64_t centre = n / 2;
  if (row.symmetry(p) == Symmetry::kMirror && n % 2 == 1 && first <= centre && centre - first < count) {
    t[centre - first] = kHalfPi;
  }
  const std::uint64_t split = row.split(p, n);
  constexpr std::uint64_t kBlock = 256;
  double ones[kBlock];
  double discarded[kBlock];
  std::fill(ones, ones + kBlock, 1.0);
  for (std::uint64_t begin = 0; begin < count; begin += kBlock) {
    const std::uint64_t length = std::min(kBlock, count - begin);
    const std::uint64_t i = first + begin;
    const std::uint64_t from_minus_one = i >= split ? 0 : std::min(split - i, length);
    map_end_angles(length, from_minus_one, t + begin, ones, a, b, t + begin, discarded);
  }
  const double h = 0.5 * b - 0.5 * a;
  const double degree = WeightDegree(family);
  const double log_scale = std::log(std::fabs(h)) * (degree + 1.0);
  if (weights == WeightForm::kLog) {
    for (std::uint64_t i = 0; i < count; ++i) w[i] += log_scale;
    return;
  }
  // An empty interval integrates to 0, whatever the weight function does
  // near its ends (h^(alpha + beta + 1) alone would be 0, 1 or infinite).
  if (h == 0.0) return std::fill(w, w + count, 0.0);
  const double scale = h * std::pow(std::fabs(h), degree);
  const bool scale_normal = std::isnormal(scale);
  std::vector<bool> from_logs(count);
  bool any_from_logs = false;
  for (std::uint64_t i = 0; i < count; ++i) {
    from_logs[i] = !(scale_normal && std::isnormal(w[i]));
    any_from_logs = any_from_logs || from_logs[i];
    w[i] *= scale;
  }
  if (!any_from_logs || !row.log_weights) return;
  // A weight of [-1, 1] beyond the double range (infinite, or 0 by
  // underflow), or a scale beyond it, can still give a mapped weight within
  // it: Beta(10^4, 9 10^4) has weights near e^(+32500) on [-1, 1] and a
  // scale near e^(-65000) on [0, 1]. The product then comes from the
  // logarithms, exp(log w + log|h| (alpha + beta + 1)), with the sign of h;
  // element by element, so that an element's value does not depend on the
  // others of its slice.
  std::vector<double> logs(count);
  std::vector<double> unused(count);
  row.fill(p, n, first, count, NodeForm::kEndAngle, WeightForm::kLog, unused.data(), logs.data(),
           FormulaPath::kBest);
  for (std::uint64_t i = 0; i < count; ++i) {
    if (from_logs[i]) w[i] = std::copysign(std::exp(logs[i] + log_scale), h);
  }
}

// Elements [first, first + count) of the rule in any form and weight form,
// the arguments checked.
void FillChecked(const FamilyRow& row, const RuleFamily& family, std::uint64_t n, std::uint64_t first,
                 std::uint64_t count, Form form, Accuracy accuracy, WeightForm weights, double* nodes,
                 double* w, double a, double b) {
  const FamilyParameters& p = family.parameters;
  const bool own_logs = weights == WeightForm::kLog && row.log_weights;
  if (form == Form::kMapped && (own_logs || row.parameters != TakesParameters::kNone)) {
    return FillScaledMappedSlice(row, family, n, first, count, own_logs ? weights : WeightForm::kPlain, a, b,
                                 nodes, w);
  }
  if (form == Form::kMapped) {
    FillMappedSlice(row, accuracy, n, first, count, a, b, nodes, w);
  } else {
    FillOf(row, accuracy)(p, n, first, count, InternalForm(form), own_logs ? weights : WeightForm::kPlain,
                          nodes, w, FormulaPath::kBest);
  }
  if (weights == WeightForm::kLog && !own_logs) TakeLogs(count, w);
}

}  // namespace

const FamilyRow& RowOf(Family family) {
  for (const FamilyRow& row : kRows) {
    if (row.family == family) return row;
  }
  throw std::invalid_argument("unknown family " + std::to_string(static_cast<int>(family)));
}

void FillFamilySlice(const RuleFamily& family, Accuracy accuracy, std::uint64_t n, std::uint64_t first,
                     std::uint64_t count, NodeForm form, double* nodes, double* w, FormulaPath path) {
  FillOf(RowOf(family.family), accuracy)(family.parameters, n, first, count, form, WeightForm::kPlain, nodes,
                                         w, path);
}

void FillMappedSlice(const FamilyRow& row, Accuracy accuracy, std::uint64_t n, std::uint64_t first,
                     std::uint64_t count, double a, double b, double* t, double* w) {
  const FamilyParameters none;
  // The elements before the split are measured from -1; the slice holds
  // split - first of them, if any.
  const std::uint64_t split = row.split(none, n);
  const std::uint64_t from_minus_one = first >= split ? 0 : std::min(split - first, count);
  if (accuracy == Accuracy::kCorrectlyRounded && row.maps_end_gaps_correctly_rounded) {
    // The store puts the centre of an odd symmetric rule at r = 1, which the
    // map makes the midpoint.
    FillOf(row, accuracy)(none, n, first, count, NodeForm::kEndGap, WeightForm::kPlain, t, w,
                          FormulaPath::kBest);
    return map_end_gaps(count, from_minus_one, t, w, a, b, t, w);
  }
  FillOf(row, accuracy)(none, n, first, count, NodeForm::kEndAngle, WeightForm::kPlain, t, w,
                        FormulaPath::kBest);
  // The centre of an odd symmetric rule lies at pi/2 exactly, where a fast
  // formula's angle can be an ulp off; at the double nearest pi/2 the map
  // makes it the midpoint of [a, b].
  const std::uint64_t centre = n / 2;
  if (row.symmetry(none) == Symmetry::kMirror && n % 2 == 1 && first <= centre && centre - first < count) {
    t[centre - first] = kHalfPi;
  }
  map_end_angles(count, from_minus_one, t, w, a, b, t, w);
}

}  // namespace quorix::detail

namespace quorix {

const char* family_name(const RuleFamily& family) { return detail::RowOf(family.family).name; }

std::uint64_t family_min_order(const RuleFamily& family) { return detail::RowOf(family.family).min_order; }

std::uint64_t family_max_order(const RuleFamily& family) { return detail::RowOf(family.family).max_order; }

std::uint64_t family_reference_max_order(const RuleFamily& family) {
  const detail::FamilyRow& row = detail::RowOf(family.family);
  return std::min(row.max_order, row.reference_max_order);
}

bool family_has_correctly_rounded(const RuleFamily& family) {
  return detail::RowOf(family.family).fill_correctly_rounded != nullptr;
}

bool family_has_angles(const RuleFamily& family) { return detail::RowOf(family.family).angles; }

double family_max_parameter(const RuleFamily& family) { return detail::RowOf(family.family).max_parameter; }

std::uint64_t family_split(const RuleFamily& family, std::uint64_t n) {
  const detail::FamilyRow& row = detail::CheckedRow("family_split", family);
  detail::CheckOrder("family_split", n, row.min_order, row.max_order);
  detail::CheckAngles("family_split", row);
  return row.split(family.parameters, n);
}

QuadPair family_node(const RuleFamily& family, std::uint64_t n, std::uint64_t k) {
  const detail::FamilyRow& row = detail::CheckedRow("family_node", family);
  detail::CheckNode("family_node", n, k, std::max<std::uint64_t>(row.min_order, 1), row.max_order);
  detail::CheckAngles("family_node", row);
  return row.node(family.parameters, n, k);
}

FamilyElement family_element(const RuleFamily& family, std::uint64_t n, std::uint64_t k, WeightForm weights) {
  const detail::FamilyRow& row = detail::CheckedRow("family_element", family);
  detail::CheckNode("family_element", n, k, std::max<std::uint64_t>(row.min_order, 1), row.max_order);
  detail::CheckWeightForm("family_element", weights);
  FamilyElement element{};
  detail::FillChecked(row, family, n, n - k, 1, Form::kX, Accuracy::kFast, weights, &element.x,
                      &element.weight, -1.0, 1.0);
  return element;
}

ElementRange family_weight_range(const RuleFamily& family, std::uint64_t n) {
  const detail::FamilyRow& row = detail::CheckedRow("family_weight_range", family);
  detail::CheckOrder("family_weight_range", n, row.min_order, row.max_order);
  return row.weight_range(family.parameters, n);
}

CorrectlyRoundedNode family_node_correctly_rounded(const RuleFamily& family, std::uint64_t n,
                                                   std::uint64_t k) {
  const detail::FamilyRow& row = detail::CheckedRow("family_node_correctly_rounded", family);
  detail::CheckNode("family_node_correctly_rounded", n, k, std::max<std::uint64_t>(row.min_order, 1),
                    row.max_order);
  detail::CheckAccuracy("family_node_correctly_rounded", row, Accuracy::kCorrectlyRounded);
  return row.node_correctly_rounded(family.parameters, n, k);
}

void family_slice(const RuleFamily& family, std::uint64_t n, std::uint64_t first, std::uint64_t count,
                  Form form, Accuracy accuracy, double* nodes, double* w, double a, double b) {
  family_slice(family, n, first, count, form, accuracy, WeightForm::kPlain, nodes, w, a, b);
}

void family_slice(const RuleFamily& family, std::uint64_t n, std::uint64_t first, std::uint64_t count,
                  Form form, Accuracy accuracy, WeightForm weights, double* nodes, double* w, double a,
                  double b) {
  const detail::FamilyRow& row = detail::CheckedRow("family_slice", family);
  detail::CheckSliceBuffers("family_slice", n, row.min_order, first, count, nodes, w, row.max_order);
  detail::CheckAccuracy("family_slice", row, accuracy);
  detail::CheckForm("family_slice", row, form);
  detail::CheckWeightForm("family_slice", weights);
  if (form == Form::kMapped) {
    detail::CheckInterval("family_slice", a, b);
    if (weights == WeightForm::kLog && !(a < b)) {
      throw std::invalid_argument(
          "family_slice: log weights need an interval with a < b (the weights on [a, b] "
          "have the sign of b - a)");
    }
  }
  detail::FillChecked(row, family, n, first, count, form, accuracy, weights, nodes, w, a, b);
}

RulePair family_rule(const RuleFamily& family, std::uint64_t n, Accuracy accuracy) {
  return family_rule(family, n, accuracy, WeightForm::kPlain);
}

RulePair family_rule(const RuleFamily& family, std::uint64_t n, Accuracy accuracy, WeightForm weights) {
  const detail::FamilyRow& row = detail::CheckedRow("family_rule", family);
  // Orders above kMaxOrder fail as vectors that cannot be had; a family
  // with a lower most order refuses the orders above it.
  if (n < row.min_order || (row.max_order < kMaxOrder && n > row.max_order)) {
    detail::CheckOrder("family_rule", n, row.min_order, row.max_order);
  }
  detail::CheckAccuracy("family_rule", row, accuracy);
  detail::CheckWeightForm("family_rule", weights);
  return detail::NewRule(n, [&](double* x, double* w) {
    detail::FillChecked(row, family, n, 0, n, Form::kX, accuracy, weights, x, w, -1.0, 1.0);
  });
}

void family_reference_rule(const RuleFamily& family, std::int32_t n, double* x, double* w) {
  const detail::FamilyRow& row = detail::CheckedRow("family_reference_rule", family);
  row.reference(family.parameters, n, x, w);
}

}  // namespace quorix
