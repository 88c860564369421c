// The quadrature check shared by the tests of both whole-rule methods: how
// well a rule integrates the highest-degree monomials it must get exactly.
#ifndef QUORIX_TESTS_MOMENTS_HPP
#define QUORIX_TESTS_MOMENTS_HPP

#include <cmath>
#include <cstdint>
#include <vector>

#include "reference.hpp"

namespace quorix::testing {

using reference::Ulp;

struct Moment {
  std::uint64_t power;
  long double exact;
};

// |sum_i w_i x_i^p - exact| in units of the error that the rule's own
// rounding to doubles allows. A weight rounded to a double is off by up to
// u = 2^-53 relatively; a node off by half an ulp moves x^p by p ulp(x)/(2|x|)
// relatively, which for x near +-1 and large p is far more than an ulp of the
// integral. The allowance is the first-order sum of both, plus an ulp of the
// integral's size 2/(2n - 1). Sums in long double keep the check's own error
// out; a correctly rounded rule scores below 1.
inline double MomentErrorInRoundingUnits(std::uint64_t n, const double* x, const double* w, const Moment& m) {
  const long double u = std::ldexp(1.0L, -53);
  long double sum = 0.0L;
  long double allowance = 0.0L;
  for (std::uint64_t i = 0; i < n; ++i) {
    const long double term = static_cast<long double>(w[i]) *
                             std::pow(static_cast<long double>(x[i]), static_cast<long double>(m.power));
    const long double node_rel = x[i] == 0.0 ? 0.0L
                                             : static_cast<long double>(m.power) * Ulp(x[i]) /
                                                   (2.0L * std::fabs(static_cast<long double>(x[i])));
    sum += term;
    allowance += std::fabs(term) * (u + node_rel);
  }
  allowance += Ulp(2.0 / static_cast<double>(2 * n - 1));
  return static_cast<double>(std::fabs(sum - m.exact) / allowance);
}

// The n-point rule integrates x^(2n-2) and x^(2n-1) on [-1, 1] exactly, to
// 2/(2n - 1) and 0: the highest degrees it must get right, and the ones that
// weigh the outermost nodes most.
inline std::vector<Moment> HighestMoments(std::uint64_t n) {
  return {{2 * n - 2, 2.0L / static_cast<long double>(2 * n - 1)}, {2 * n - 1, 0.0L}};
}

}  // namespace quorix::testing

#endif  // QUORIX_TESTS_MOMENTS_HPP
