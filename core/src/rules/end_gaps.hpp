// Library-internal: the distance r = 1 - cos(phi) of a node from the nearer
// end of [-1, 1], given by its angle phi from that end: map_end_angles
// forms it for every node, the correctly rounded rule's tabulated orders
// for their end gaps.
#ifndef QUORIX_END_GAPS_HPP
#define QUORIX_END_GAPS_HPP

#include <cmath>
#include "special/constants.hpp"

namespace quorix::detail {

// 1 - cos(phi) for 0 <= phi <= pi/2 + a little, to a few ulp relative.
// Below pi/3 the cosine exceeds 1/2 and 1 - cos(phi) would cancel; there
// the half-angle form 2 sin^2(phi/2) is used. Above it the subtraction
// loses nothing.
inline double OneMinusCos(double phi) {
  constexpr double kCancellationAngle = kPi / 3.0;
  if (phi < kCancellationAngle) {
    const double s = std::sin(0.5 * phi);
    return 2.0 * (s * s);
  }
  return 1.0 - std::cos(phi);
}

}  // namespace quorix::detail

#endif  // QUORIX_END_GAPS_HPP
