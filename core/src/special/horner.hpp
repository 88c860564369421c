// Library-internal: polynomial evaluation in the order the formula's
// results are defined by.
#ifndef QUORIX_HORNER_HPP
#define QUORIX_HORNER_HPP

#include <cstddef>

#include "isa/lane_ops.hpp"

namespace quorix {
// Internal linkage: the units that evaluate the formula for several nodes at
// once are compiled for wider instruction sets, and each must keep its own
// copy (see node_formula.hpp).
namespace {

// The double c in every lane of V: c itself for V = double, and for a
// vector of doubles (node_formula.hpp) the zero vector plus c, which the
// compiler folds into a constant.
template <class V>
inline V Splat(double c) {
  return V{} + c;
}
template <>
inline double Splat<double>(double c) {
  return c;
}

// Horner's rule, coefficients from the highest degree down: acc = c[0],
// then acc = acc * y + c[i] for each following coefficient, each product
// and each sum rounded by itself (no fused multiply-add). V is double, or a
// vector of doubles (node_formula.hpp) on whose every lane the same
// operations run in the same order.
template <class V, std::size_t N>
inline V Horner(const double (&coeffs)[N], V y) {
  V acc = Splat<V>(coeffs[0]);
  for (std::size_t i = 1; i < N; ++i) acc = acc * y + coeffs[i];
  return acc;
}

// Horner's rule with each step acc * y + c[i] one fused multiply-add, one
// rounding where Horner above has two: its rounding error is within the
// bound of Horner's (the sum over the coefficients of (2i + 1) |c_i| y^i u,
// i the degree, to first order), which the analyses of its callers use.
template <class V, std::size_t N>
inline V FusedHorner(const double (&coeffs)[N], V y) {
  V acc = Splat<V>(coeffs[0]);
  for (std::size_t i = 1; i < N; ++i) acc = Fma(acc, y, Splat<V>(coeffs[i]));
  return acc;
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_HORNER_HPP
