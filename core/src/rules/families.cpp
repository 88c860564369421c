// The families as rows of data (family_table.hpp), and the public functions
// of family.hpp, which check their arguments once (argument_checks.hpp) and
// hand the work to the family's row.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "families/chebyshev/chebyshev_family.hpp"
#include "families/legendre/legendre_family.hpp"
#include "families/lobatto_radau/lobatto_radau_fill.hpp"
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

// A Chebyshev kind: its values are correctly rounded whatever the accuracy
// asked for.
template <chebyshev::Kind kind>
constexpr FamilyRow ChebyshevRow(Family family, const char* name) {
  return {family,
          name,
          chebyshev::kMinOrder,
          chebyshev::SymmetryOf(kind),
          chebyshev::kMirrorImage,
          chebyshev::kMirrorImage,
          chebyshev::Node<kind>,
          chebyshev::NodeCorrectlyRounded<kind>,
          chebyshev::Fill<kind>,
          chebyshev::Fill<kind>,
          chebyshev::Split<kind>,
          false,
          chebyshev::Reference<kind>};
}

constexpr FamilyRow kRows[] = {
    {Family::kLegendre, "legendre", legendre::kMinOrder, legendre::kSymmetry, legendre::kMirrorImage,
     legendre::kCorrectlyRoundedMirrorImage, GLPair, GLNodeCorrectlyRounded, legendre::Fill,
     legendre::FillCorrectlyRounded, MirrorSplit, true, LegendreReference},
    {Family::kLobatto, "lobatto", kLobattoMinOrder, lobatto::kSymmetry, lobatto::kMirrorImage,
     lobatto::kMirrorImage, LobattoPair, nullptr, lobatto::Fill, nullptr, MirrorSplit, false,
     roots_lobatto_brute},
    {Family::kRadau, "radau", kRadauMinOrder, radau::kSymmetry, radau::kMirrorImage, radau::kMirrorImage,
     RadauPair, nullptr, radau::Fill, nullptr, radau::Split, false, roots_radau_brute},
    ChebyshevRow<chebyshev::Kind::kFirst>(Family::kChebyshevFirst, "chebyshev_first"),
    ChebyshevRow<chebyshev::Kind::kSecond>(Family::kChebyshevSecond, "chebyshev_second"),
    ChebyshevRow<chebyshev::Kind::kThird>(Family::kChebyshevThird, "chebyshev_third"),
    ChebyshevRow<chebyshev::Kind::kFourth>(Family::kChebyshevFourth, "chebyshev_fourth"),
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

}  // namespace

const FamilyRow& RowOf(Family family) {
  for (const FamilyRow& row : kRows) {
    if (row.family == family) return row;
  }
  throw std::invalid_argument("unknown family " + std::to_string(static_cast<int>(family)));
}

void FillFamilySlice(Family family, Accuracy accuracy, std::uint64_t n, std::uint64_t first,
                     std::uint64_t count, NodeForm form, double* nodes, double* w, FormulaPath path) {
  FillOf(RowOf(family), accuracy)(n, first, count, form, nodes, w, path);
}

void FillMappedSlice(const FamilyRow& row, Accuracy accuracy, std::uint64_t n, std::uint64_t first,
                     std::uint64_t count, double a, double b, double* t, double* w) {
  // The elements before the split are measured from -1; the slice holds
  // split - first of them, if any.
  const std::uint64_t split = row.split(n);
  const std::uint64_t from_minus_one = first >= split ? 0 : std::min(split - first, count);
  if (accuracy == Accuracy::kCorrectlyRounded && row.maps_end_gaps_correctly_rounded) {
    // The store puts the centre of an odd symmetric rule at r = 1, which the
    // map makes the midpoint.
    FillOf(row, accuracy)(n, first, count, NodeForm::kEndGap, t, w, FormulaPath::kBest);
    return map_end_gaps(count, from_minus_one, t, w, a, b, t, w);
  }
  FillOf(row, accuracy)(n, first, count, NodeForm::kEndAngle, t, w, FormulaPath::kBest);
  // The centre of an odd symmetric rule lies at pi/2 exactly, where a fast
  // formula's angle can be an ulp off; at the double nearest pi/2 the map
  // makes it the midpoint of [a, b].
  const std::uint64_t centre = n / 2;
  if (row.symmetry == Symmetry::kMirror && n % 2 == 1 && first <= centre && centre - first < count) {
    t[centre - first] = kHalfPi;
  }
  map_end_angles(count, from_minus_one, t, w, a, b, t, w);
}

}  // namespace quorix::detail

namespace quorix {

const char* family_name(Family family) { return detail::RowOf(family).name; }

std::uint64_t family_min_order(Family family) { return detail::RowOf(family).min_order; }

bool family_has_correctly_rounded(Family family) {
  return detail::RowOf(family).fill_correctly_rounded != nullptr;
}

std::uint64_t family_split(Family family, std::uint64_t n) {
  const detail::FamilyRow& row = detail::RowOf(family);
  detail::CheckOrder("family_split", n, row.min_order);
  return row.split(n);
}

QuadPair family_node(Family family, std::uint64_t n, std::uint64_t k) {
  const detail::FamilyRow& row = detail::RowOf(family);
  detail::CheckNode("family_node", n, k, std::max<std::uint64_t>(row.min_order, 1));
  return row.node(n, k);
}

CorrectlyRoundedNode family_node_correctly_rounded(Family family, std::uint64_t n, std::uint64_t k) {
  const detail::FamilyRow& row = detail::RowOf(family);
  detail::CheckNode("family_node_correctly_rounded", n, k, std::max<std::uint64_t>(row.min_order, 1));
  detail::CheckAccuracy("family_node_correctly_rounded", row, Accuracy::kCorrectlyRounded);
  return row.node_correctly_rounded(n, k);
}

void family_slice(Family family, std::uint64_t n, std::uint64_t first, std::uint64_t count, Form form,
                  Accuracy accuracy, double* nodes, double* w, double a, double b) {
  const detail::FamilyRow& row = detail::RowOf(family);
  detail::CheckSliceBuffers("family_slice", n, row.min_order, first, count, nodes, w);
  detail::CheckAccuracy("family_slice", row, accuracy);
  const detail::NodeForm internal = detail::InternalForm(form);
  if (form == Form::kMapped) {
    detail::CheckInterval("family_slice", a, b);
    return detail::FillMappedSlice(row, accuracy, n, first, count, a, b, nodes, w);
  }
  detail::FillOf(row, accuracy)(n, first, count, internal, nodes, w, detail::FormulaPath::kBest);
}

RulePair family_rule(Family family, std::uint64_t n, Accuracy accuracy) {
  const detail::FamilyRow& row = detail::RowOf(family);
  // Orders above kMaxOrder fail as vectors that cannot be had.
  if (n < row.min_order) detail::CheckOrder("family_rule", n, row.min_order);
  detail::CheckAccuracy("family_rule", row, accuracy);
  const detail::FillFn fill = detail::FillOf(row, accuracy);
  return detail::NewRule(n, [&](double* x, double* w) {
    fill(n, 0, n, detail::NodeForm::kCosine, x, w, detail::FormulaPath::kBest);
  });
}

void family_reference_rule(Family family, std::int32_t n, double* x, double* w) {
  detail::RowOf(family).reference(n, x, w);
}

}  // namespace quorix
