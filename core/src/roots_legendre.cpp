// Whole Gauss–Legendre rules, assembled node by node in parallel.
//
// Every node of a rule is available on its own in constant time (GLPair), so
// the rule is one parallel loop with no dependency between iterations: each
// iteration computes one angle and weight and stores cos(theta) and the
// weight at its own index. The loop itself is detail::FillRule (gl_pair.cpp
// and formula_units.hpp), which evaluates the formula once per pair of
// mirror images and several nodes at a time; this file checks the caller's
// buffers, or makes the result vectors and hands them over.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "correctly_rounded.hpp"
#include "fill_rule.hpp"
#include "quorix/quorix.hpp"
#include "rule_buffers.hpp"

namespace quorix {
namespace {

// The arguments of the functions that write into the caller's buffers,
// checked before anything is written.
void CheckSlice(const char* function, std::uint64_t n, std::uint64_t first, std::uint64_t count,
                const double* nodes, const double* w) {
  const auto call = [&] {
    return std::string(function) + "(n = " + std::to_string(n) + ", first = " + std::to_string(first) +
           ", count = " + std::to_string(count) + "): ";
  };
  if (n > kMaxOrder) {
    throw std::domain_error(call() + "the order n must be at most 2^53 - 1 = " + std::to_string(kMaxOrder));
  }
  // first + count <= n, written so that it cannot overflow.
  if (first > n || count > n - first) {
    throw std::out_of_range(call() + "the elements [first, first + count) must lie in [0, n)");
  }
  if (count > 0 && (nodes == nullptr || w == nullptr)) {
    throw std::invalid_argument(call() + "the output buffers must not be null");
  }
}

}  // namespace

RulePair roots_legendre(std::uint64_t n) {
  // Above 2^61 - 1 the length error "vector", before anything is allocated.
  // If the weight vector cannot be had, the node vector is released as the
  // exception leaves this scope.
  RuleVector nodes = detail::MakeRuleVector(n);
  RuleVector weights = detail::MakeRuleVector(n);

  // Element i is node k = n - i: i = 0 is the node nearest -1, i = n - 1 the
  // node nearest +1, so the nodes ascend. n is at most kMaxAllocatableOrder
  // here (MakeRuleVector refuses more). FillRule's one parallel loop has a static schedule, which hands
  // each thread one contiguous block of i, and so also the pages of both
  // vectors that it touches first.
  detail::AdviseHugePages(nodes.data(), n);
  detail::AdviseHugePages(weights.data(), n);
  detail::FillRule(n, 0, n, detail::NodeForm::kCosine, nodes.data(), weights.data());
  return {std::move(nodes), std::move(weights)};
}

void roots_legendre(std::uint64_t n, double* x, double* w) {
  CheckSlice("roots_legendre", n, 0, n, x, w);
  detail::FillRule(n, 0, n, detail::NodeForm::kCosine, x, w);
}

void roots_legendre_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* x, double* w) {
  CheckSlice("roots_legendre_slice", n, first, count, x, w);
  detail::FillRule(n, first, count, detail::NodeForm::kCosine, x, w);
}

void legendre_angles_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* theta,
                           double* w) {
  CheckSlice("legendre_angles_slice", n, first, count, theta, w);
  detail::FillRule(n, first, count, detail::NodeForm::kAngle, theta, w);
}

void legendre_end_angles_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* phi,
                               double* w) {
  CheckSlice("legendre_end_angles_slice", n, first, count, phi, w);
  detail::FillRule(n, first, count, detail::NodeForm::kEndAngle, phi, w);
}

void gauss_legendre_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count, double a, double b,
                          double* t, double* w) {
  CheckSlice("gauss_legendre_slice", n, first, count, t, w);
  if (!std::isfinite(a) || !std::isfinite(b)) {
    throw std::invalid_argument("gauss_legendre_slice: the bounds of the interval must be finite");
  }
  detail::FillRule(n, first, count, detail::NodeForm::kEndAngle, t, w);
  // Elements before n / 2 are measured from -1; the slice holds the first
  // n / 2 - first of them, if any.
  const std::uint64_t middle = n / 2;
  const std::uint64_t split = first >= middle ? 0 : std::min(middle - first, count);
  map_end_angles(count, split, t, w, a, b, t, w);
}

// The correctly rounded rules: the same checks and vectors, their own loop.

RulePair roots_legendre_correctly_rounded(std::uint64_t n) {
  RuleVector nodes = detail::MakeRuleVector(n);
  RuleVector weights = detail::MakeRuleVector(n);
  detail::AdviseHugePages(nodes.data(), n);
  detail::AdviseHugePages(weights.data(), n);
  detail::FillRuleCorrectlyRounded(n, 0, n, detail::NodeForm::kCosine, nodes.data(), weights.data());
  return {std::move(nodes), std::move(weights)};
}

void roots_legendre_correctly_rounded(std::uint64_t n, double* x, double* w) {
  CheckSlice("roots_legendre_correctly_rounded", n, 0, n, x, w);
  detail::FillRuleCorrectlyRounded(n, 0, n, detail::NodeForm::kCosine, x, w);
}

void roots_legendre_correctly_rounded_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count,
                                            double* x, double* w) {
  CheckSlice("roots_legendre_correctly_rounded_slice", n, first, count, x, w);
  detail::FillRuleCorrectlyRounded(n, first, count, detail::NodeForm::kCosine, x, w);
}

void legendre_angles_correctly_rounded_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count,
                                             double* theta, double* w) {
  CheckSlice("legendre_angles_correctly_rounded_slice", n, first, count, theta, w);
  detail::FillRuleCorrectlyRounded(n, first, count, detail::NodeForm::kAngle, theta, w);
}

void legendre_end_angles_correctly_rounded_slice(std::uint64_t n, std::uint64_t first, std::uint64_t count,
                                                 double* phi, double* w) {
  CheckSlice("legendre_end_angles_correctly_rounded_slice", n, first, count, phi, w);
  detail::FillRuleCorrectlyRounded(n, first, count, detail::NodeForm::kEndAngle, phi, w);
}

}  // namespace quorix
