/*
 * Wraps quorix functions under C names, so that C code can ask for a slice, a single node or a
 * reference rule and get plain arrays or a quorix_node back. Slices reach the caller in three
 * ways: straight from a library slice function, as in most of the Gauss-Legendre wrappers; cut out
 * of a rule computed whole in temporary vectors; or element by element from single nodes. The
 * helpers in the unnamed namespace do the cutting, the mapping to [a, b] and the translation of C
 * enums and records, and the extern "C" functions pick the helper and the library function. No
 * state is kept between calls.
 */
#include "cxx_functions.h"

#include <cstdint>
#include <functional>
#include <limits>

#include <quorix/family.hpp>
#include <quorix/quorix.hpp>

namespace {

using quorix::Accuracy;
using quorix::Family;
using quorix::RulePair;
using quorix::RuleVector;

// Elements [first, first + count) of a whole rule of n elements that
// fill(nodes, w) writes.
void SliceOfWhole(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* nodes, double* w,
                  const std::function<void(double*, double*)>& fill) {
  // Both vectors hold all n elements however small count is, so memory and time grow with n, and
  // count = 0 still computes the whole rule. The copy below needs first + count <= n and room for
  // count doubles in nodes and in w.
  RuleVector whole_nodes(n), whole_w(n);
  fill(whole_nodes.data(), whole_w.data());
  // With n = 10, first = 4 and count = 3, elements 4, 5 and 6 of the whole rule land in
  // nodes[0..3) and w[0..3).
  for (std::uint64_t i = 0; i < count; ++i) {
    nodes[i] = whole_nodes[first + i];
    w[i] = whole_w[first + i];
  }
}

// Takes n from the rule's own size and passes it on as a fill that copies both halves of the pair.
// The lambda holds the rule by reference, which also works for a temporary rule, since
// SliceOfWhole runs the fill before it returns and the temporary lives to the end of the caller's
// full expression.
void SliceOfRule(std::uint64_t first, std::uint64_t count, const RulePair& rule, double* nodes, double* w) {
  SliceOfWhole(rule.first.size(), first, count, nodes, w, [&](double* x, double* weights) {
    for (std::size_t i = 0; i < rule.first.size(); ++i) {
      x[i] = rule.first[i];
      weights[i] = rule.second[i];
    }
  });
}

// The whole rule in end-angle form, mapped to [a, b] with the first
// `split` elements measured from -1.
void MappedWhole(std::uint64_t n, std::uint64_t split, std::uint64_t first, std::uint64_t count, double a,
                 double b, double* nodes, double* w, void (*end_angles)(std::uint64_t, double*, double*)) {
  // The mapping runs on all n elements before the cut, because split counts from the start of the
  // whole rule and would mean something else inside a slice.
  SliceOfWhole(n, first, count, nodes, w, [&](double* phi, double* weights) {
    end_angles(n, phi, weights);
    // Input and output are the same arrays: the end angles in phi are replaced by the nodes on [a,
    // b], and the weights by the mapped ones. The end angles must therefore be filled in first.
    quorix::map_end_angles(n, split, phi, weights, a, b, phi, weights);
  });
}

// The angles of nodes k = n - j of single-node function pair.
template <quorix::QuadPair (*pair)(std::uint64_t, std::uint64_t)>
void AnglesOfPairs(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* theta, double* w) {
  // Slices count elements from 0, while the single-node functions count k from 1 in the opposite
  // direction, so element first + i is node n - first - i. With n = 10, first = 2 and count = 3
  // this visits k = 8, 7, 6. As the arithmetic is unsigned, first + count <= n is what keeps k at
  // 1 or above.
  for (std::uint64_t i = 0; i < count; ++i) {
    const quorix::QuadPair p = pair(n, n - first - i);
    theta[i] = p.theta;
    w[i] = p.weight;
  }
}

// The node function is a template argument, so one body serves each pair function with this
// signature. The result is filled in the order theta, weight, x, with x computed from the pair by
// its x() method.
template <quorix::QuadPair (*pair)(std::uint64_t, std::uint64_t)>
quorix_node NodeOf(std::uint64_t n, std::uint64_t k) {
  const quorix::QuadPair p = pair(n, k);
  return {p.theta, p.weight, p.x()};
}

// Any value other than QUORIX_CORRECTLY_ROUNDED selects the fast accuracy.
Accuracy AccuracyOf(quorix_accuracy accuracy) {
  return accuracy == QUORIX_CORRECTLY_ROUNDED ? Accuracy::kCorrectlyRounded : Accuracy::kFast;
}

// The C++ family of Chebyshev kind 1..4.
Family ChebyshevOf(std::int32_t kind) {
  constexpr Family kKinds[] = {Family::kChebyshevFirst, Family::kChebyshevSecond, Family::kChebyshevThird,
                               Family::kChebyshevFourth};
  // Kinds count from 1 and the array from 0: kind 3 reads entry 2, kChebyshevThird. The caller
  // must keep kind within 1..4, and the order of the array must follow the kinds.
  return kKinds[kind - 1];
}

void ChebyshevX(std::int32_t kind, Accuracy accuracy, std::uint64_t n, std::uint64_t first,
                std::uint64_t count, double* nodes, double* w) {
  SliceOfRule(first, count, quorix::family_rule(ChebyshevOf(kind), n, accuracy), nodes, w);
}

// The angles of nodes k = n - j from the single nodes of the accuracy.
void ChebyshevAngles(std::int32_t kind, Accuracy accuracy, std::uint64_t n, std::uint64_t first,
                     std::uint64_t count, double* theta, double* w) {
  const Family family = ChebyshevOf(kind);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t k = n - first - i;
    // The two accuracies come from different library functions with different result types, so
    // each branch copies theta and weight itself.
    if (accuracy == Accuracy::kFast) {
      const quorix::QuadPair p = quorix::family_node(family, n, k);
      theta[i] = p.theta;
      w[i] = p.weight;
    } else {
      const quorix::CorrectlyRoundedNode node = quorix::family_node_correctly_rounded(family, n, k);
      theta[i] = node.theta;
      w[i] = node.weight;
    }
  }
}

// Asks for the full range [0, n), so phi and w need room for n elements. Both the end-angle slice
// and the interval slice start from these values.
void ChebyshevEndAngles(std::int32_t kind, Accuracy accuracy, std::uint64_t n, double* phi, double* w) {
  quorix::family_slice(ChebyshevOf(kind), n, 0, n, quorix::Form::kEndAngle, accuracy, phi, w);
}

void ChebyshevEndAngleSlice(std::int32_t kind, Accuracy accuracy, std::uint64_t n, std::uint64_t first,
                            std::uint64_t count, double* nodes, double* w) {
  SliceOfWhole(n, first, count, nodes, w,
               [&](double* phi, double* weights) { ChebyshevEndAngles(kind, accuracy, n, phi, weights); });
}

void ChebyshevInterval(std::int32_t kind, Accuracy accuracy, std::uint64_t n, std::uint64_t first,
                       std::uint64_t count, double a, double b, double* nodes, double* w) {
  // The split comes from the library for the family and n, in contrast to the Lobatto and Radau
  // wrappers, which pass their own formula to MappedWhole.
  const std::uint64_t split = quorix::family_split(ChebyshevOf(kind), n);
  SliceOfWhole(n, first, count, nodes, w, [&](double* phi, double* weights) {
    ChebyshevEndAngles(kind, accuracy, n, phi, weights);
    quorix::map_end_angles(n, split, phi, weights, a, b, phi, weights);
  });
}

// The C++ family of a record of a family with parameters.
quorix::RuleFamily RuleFamilyOf(const quorix_family_params* family) {
  // Jacobi and Hermite are tested by name and any other value becomes Laguerre, so a further
  // family in the C enum needs its own branch here. Alpha and beta are copied whatever the family.
  const Family cxx = family->family == QUORIX_GAUSS_JACOBI    ? Family::kJacobi
                     : family->family == QUORIX_GAUSS_HERMITE ? Family::kHermite
                                                              : Family::kLaguerre;
  return {cxx, family->alpha, family->beta};
}

// QUORIX_LOG_WEIGHTS is a flag bit carried in the form next to the form proper. This reads the
// flag, and cxx_parametric_slice masks it off before it compares forms.
quorix::WeightForm WeightFormOf(quorix_form form) {
  return (form & QUORIX_LOG_WEIGHTS) != 0 ? quorix::WeightForm::kLog : quorix::WeightForm::kPlain;
}

}  // namespace

extern "C" {

void cxx_parametric_slice(const quorix_family_params* family, quorix_form form, uint64_t n, uint64_t first,
                          uint64_t count, double a, double b, double* nodes, double* w) {
  const quorix::RuleFamily rule_family = RuleFamilyOf(family);
  const quorix::WeightForm weights = WeightFormOf(form);
  // Without the mask, a form combined with QUORIX_LOG_WEIGHTS would match neither case label and
  // would fall to the default branch.
  switch (form & ~QUORIX_LOG_WEIGHTS) {
    case QUORIX_FORM_X:
      return SliceOfRule(first, count, quorix::family_rule(rule_family, n, Accuracy::kFast, weights), nodes,
                         w);
    case QUORIX_FORM_ANGLE:
      for (std::uint64_t i = 0; i < count; ++i) {
        // Same reversed index as in AnglesOfPairs: element 0 of the rule is node n and element n -
        // 1 is node 1.
        const std::uint64_t k = n - first - i;
        nodes[i] = quorix::family_node(rule_family, n, k).theta;
        // The angle and the weight take two calls per node, because the plain or logarithmic form
        // of the weight is passed to family_element, while family_node is called without it.
        w[i] = quorix::family_element(rule_family, n, k, weights).weight;
      }
      return;
    default: {
      // Whatever is not the x, angle or end-angle form is treated as mapped. The interval a, b is
      // handed to family_slice in both cases here, whereas the x and angle branches above leave it
      // unused.
      const quorix::Form cxx_form = (form & ~QUORIX_LOG_WEIGHTS) == QUORIX_FORM_END_ANGLE
                                        ? quorix::Form::kEndAngle
                                        : quorix::Form::kMapped;
      SliceOfWhole(n, first, count, nodes, w, [&](double* t, double* weights_out) {
        quorix::family_slice(rule_family, n, 0, n, cxx_form, Accuracy::kFast, weights, t, weights_out, a, b);
      });
    }
  }
}

quorix_node cxx_parametric_node(const quorix_family_params* family, uint64_t n, uint64_t k) {
  const quorix::RuleFamily rule_family = RuleFamilyOf(family);
  // This test must come before the call of family_node below. A family without angles gets a quiet
  // NaN as theta, which compares unequal even to itself, so a caller has to test for it with isnan
  // rather than ==.
  if (!quorix::family_has_angles(rule_family)) {
    const quorix::FamilyElement element = quorix::family_element(rule_family, n, k);
    return {std::numeric_limits<double>::quiet_NaN(), element.weight, element.x};
  }
  const quorix::QuadPair p = quorix::family_node(rule_family, n, k);
  return {p.theta, p.weight, p.x()};
}

void cxx_parametric_reference_rule(const quorix_family_params* family, int32_t n, double* x, double* w) {
  quorix::family_reference_rule(RuleFamilyOf(family), n, x, w);
}

// The unnamed parameters keep the signature equal to the cxx_slice pointer type, so that wrappers
// of different families can be called through one pointer. Kind, accuracy and the interval have no
// effect here.
void cxx_legendre_x(int32_t, quorix_accuracy, uint64_t n, uint64_t first, uint64_t count, double, double,
                    double* nodes, double* w) {
  quorix::roots_legendre_slice(n, first, count, nodes, w);
}
void cxx_legendre_angle(int32_t, quorix_accuracy, uint64_t n, uint64_t first, uint64_t count, double, double,
                        double* nodes, double* w) {
  quorix::legendre_angles_slice(n, first, count, nodes, w);
}
void cxx_legendre_end_angle(int32_t, quorix_accuracy, uint64_t n, uint64_t first, uint64_t count, double,
                            double, double* nodes, double* w) {
  quorix::legendre_end_angles_slice(n, first, count, nodes, w);
}
void cxx_legendre_interval(int32_t, quorix_accuracy, uint64_t n, uint64_t first, uint64_t count, double a,
                           double b, double* nodes, double* w) {
  quorix::gauss_legendre_slice(n, first, count, a, b, nodes, w);
}
// The accuracy argument is ignored here too: for Gauss-Legendre the accuracy is chosen by calling
// a cr wrapper or a plain one.
void cxx_legendre_cr_x(int32_t, quorix_accuracy, uint64_t n, uint64_t first, uint64_t count, double, double,
                       double* nodes, double* w) {
  quorix::roots_legendre_correctly_rounded_slice(n, first, count, nodes, w);
}
void cxx_legendre_cr_angle(int32_t, quorix_accuracy, uint64_t n, uint64_t first, uint64_t count, double,
                           double, double* nodes, double* w) {
  quorix::legendre_angles_correctly_rounded_slice(n, first, count, nodes, w);
}
void cxx_legendre_cr_end_angle(int32_t, quorix_accuracy, uint64_t n, uint64_t first, uint64_t count, double,
                               double, double* nodes, double* w) {
  quorix::legendre_end_angles_correctly_rounded_slice(n, first, count, nodes, w);
}
void cxx_legendre_cr_interval(int32_t, quorix_accuracy, uint64_t n, uint64_t first, uint64_t count, double a,
                              double b, double* nodes, double* w) {
  // The correctly rounded rule on [a, b] is mapped from the distances of the
  // nodes to the nearer end (map_end_gaps), not from the end angles.
  SliceOfWhole(n, first, count, nodes, w, [&](double* t, double* weights) {
    // The library is asked for all of [0, n) and returns nodes already on [a, b], so no
    // map_end_angles step follows, unlike in MappedWhole.
    quorix::gauss_legendre_correctly_rounded_slice(n, 0, n, a, b, t, weights);
  });
}

void cxx_lobatto_x(int32_t, quorix_accuracy, uint64_t n, uint64_t first, uint64_t count, double, double,
                   double* nodes, double* w) {
  SliceOfRule(first, count, quorix::roots_lobatto(n), nodes, w);
}
void cxx_lobatto_angle(int32_t, quorix_accuracy, uint64_t n, uint64_t first, uint64_t count, double, double,
                       double* nodes, double* w) {
  AnglesOfPairs<quorix::LobattoPair>(n, first, count, nodes, w);
}
void cxx_lobatto_end_angle(int32_t, quorix_accuracy, uint64_t n, uint64_t first, uint64_t count, double,
                           double, double* nodes, double* w) {
  SliceOfWhole(n, first, count, nodes, w,
               [n](double* phi, double* weights) { quorix::lobatto_end_angles(n, phi, weights); });
}
void cxx_lobatto_interval(int32_t, quorix_accuracy, uint64_t n, uint64_t first, uint64_t count, double a,
                          double b, double* nodes, double* w) {
  // The split is n / 2 rounded down: for n = 5 the first 2 elements are measured from -1 and the
  // middle one belongs to the other group.
  MappedWhole(n, n / 2, first, count, a, b, nodes, w, quorix::lobatto_end_angles);
}

void cxx_radau_x(int32_t, quorix_accuracy, uint64_t n, uint64_t first, uint64_t count, double, double,
                 double* nodes, double* w) {
  SliceOfRule(first, count, quorix::roots_radau(n), nodes, w);
}
void cxx_radau_angle(int32_t, quorix_accuracy, uint64_t n, uint64_t first, uint64_t count, double, double,
                     double* nodes, double* w) {
  AnglesOfPairs<quorix::RadauPair>(n, first, count, nodes, w);
}
void cxx_radau_end_angle(int32_t, quorix_accuracy, uint64_t n, uint64_t first, uint64_t count, double, double,
                         double* nodes, double* w) {
  SliceOfWhole(n, first, count, nodes, w,
               [n](double* phi, double* weights) { quorix::radau_end_angles(n, phi, weights); });
}
void cxx_radau_interval(int32_t, quorix_accuracy, uint64_t n, uint64_t first, uint64_t count, double a,
                        double b, double* nodes, double* w) {
  // The split is n / 2 rounded up, unlike Lobatto's: for n = 5 the first 3 elements are measured
  // from -1. For even n the two formulas agree.
  MappedWhole(n, (n + 1) / 2, first, count, a, b, nodes, w, quorix::radau_end_angles);
}

void cxx_chebyshev_x(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count,
                     double, double, double* nodes, double* w) {
  ChebyshevX(kind, AccuracyOf(accuracy), n, first, count, nodes, w);
}
void cxx_chebyshev_angle(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first, uint64_t count,
                         double, double, double* nodes, double* w) {
  ChebyshevAngles(kind, AccuracyOf(accuracy), n, first, count, nodes, w);
}
void cxx_chebyshev_end_angle(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first,
                             uint64_t count, double, double, double* nodes, double* w) {
  ChebyshevEndAngleSlice(kind, AccuracyOf(accuracy), n, first, count, nodes, w);
}
void cxx_chebyshev_interval(int32_t kind, quorix_accuracy accuracy, uint64_t n, uint64_t first,
                            uint64_t count, double a, double b, double* nodes, double* w) {
  ChebyshevInterval(kind, AccuracyOf(accuracy), n, first, count, a, b, nodes, w);
}

quorix_node cxx_gl_pair(int32_t, uint64_t n, uint64_t k) { return NodeOf<quorix::GLPair>(n, k); }
quorix_node cxx_gl_node_correctly_rounded(int32_t, uint64_t n, uint64_t k) {
  // A correctly rounded node carries its own x, which is passed through as it is rather than
  // derived from theta as NodeOf does.
  const quorix::CorrectlyRoundedNode node = quorix::GLNodeCorrectlyRounded(n, k);
  return {node.theta, node.weight, node.x};
}
quorix_node cxx_lobatto_pair(int32_t, uint64_t n, uint64_t k) { return NodeOf<quorix::LobattoPair>(n, k); }
quorix_node cxx_radau_pair(int32_t, uint64_t n, uint64_t k) { return NodeOf<quorix::RadauPair>(n, k); }

quorix_node cxx_chebyshev_node(int32_t kind, uint64_t n, uint64_t k) {
  const quorix::QuadPair p = quorix::family_node(ChebyshevOf(kind), n, k);
  return {p.theta, p.weight, p.x()};
}
quorix_node cxx_chebyshev_node_correctly_rounded(int32_t kind, uint64_t n, uint64_t k) {
  const quorix::CorrectlyRoundedNode node = quorix::family_node_correctly_rounded(ChebyshevOf(kind), n, k);
  return {node.theta, node.weight, node.x};
}

// The unused first parameter fits the cxx_reference pointer type, in which the Chebyshev rule
// below does need its kind.
void cxx_roots_legendre_brute(int32_t, int32_t n, double* x, double* w) {
  quorix::roots_legendre_brute(n, x, w);
}
void cxx_roots_lobatto_brute(int32_t, int32_t n, double* x, double* w) {
  quorix::roots_lobatto_brute(n, x, w);
}
void cxx_roots_radau_brute(int32_t, int32_t n, double* x, double* w) { quorix::roots_radau_brute(n, x, w); }
void cxx_chebyshev_reference_rule(int32_t kind, int32_t n, double* x, double* w) {
  quorix::family_reference_rule(ChebyshevOf(kind), n, x, w);
}

}  // extern "C"
