// Library-internal: polynomial evaluation in the order the formula's
// results are defined by.
#ifndef QUORIX_HORNER_HPP
#define QUORIX_HORNER_HPP

#include <cstddef>

namespace quorix {

// Horner's rule, coefficients from the highest degree down: acc = c[0],
// then acc = acc * y + c[i] for each following coefficient, each product
// and each sum rounded by itself (no fused multiply-add).
template <std::size_t N>
inline double Horner(const double (&coeffs)[N], double y) {
  double acc = coeffs[0];
  for (std::size_t i = 1; i < N; ++i) acc = acc * y + coeffs[i];
  return acc;
}

}  // namespace quorix

#endif  // QUORIX_HORNER_HPP
