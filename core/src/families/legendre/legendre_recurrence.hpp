// Library-internal: Legendre polynomials by their three-term recurrence, for
// the Newton reference rules of Gauss, Lobatto and Radau (O(m) per
// evaluation).
#ifndef QUORIX_LEGENDRE_RECURRENCE_HPP
#define QUORIX_LEGENDRE_RECURRENCE_HPP

#include <cstdint>

namespace quorix::detail {

struct LegendreValues {
  double pm;   // P_m(z)
  double pm1;  // P_{m-1}(z)
};

// P_m(z) and P_{m-1}(z) by (j + 1) P_{j+1} = (2j + 1) z P_j - j P_{j-1} from
// P_{-1} = 0 and P_0 = 1, written for the step to P_j:
//   P_j = ((2j - 1) z P_{j-1} - (j - 1) P_{j-2}) / j,
// evaluated in that grouping. The integer coefficients are exact doubles; j
// runs in 64 bits, so that 2j - 1 cannot overflow for any order of 32 bits.
inline LegendreValues Legendre(std::int64_t m, double z) {
  double previous = 0.0;
  double current = 1.0;
  for (std::int64_t j = 1; j <= m; ++j) {
    const double next =
        ((static_cast<double>(2 * j - 1) * z) * current - static_cast<double>(j - 1) * previous) /
        static_cast<double>(j);
    previous = current;
    current = next;
  }
  return {current, previous};
}

}  // namespace quorix::detail

#endif  // QUORIX_LEGENDRE_RECURRENCE_HPP
