// The Gauss–Chebyshev rules by Newton's method on the three-term recurrence,
// an O(n^2) reference for the closed forms of chebyshev_node.hpp.
//
// All four kinds share the recurrence p_{j+1} = 2x p_j - p_{j-1}, p_0 = 1,
// and differ in p_1: x (T), 2x (U), 2x - 1 (V), 2x + 1 (W). With leading
// coefficients a_j and norms h_j = integral of p_j^2 times the weight, the
// Christoffel numbers are w = (a_n / a_{n-1}) h_{n-1} / (p_n'(x) p_{n-1}(x))
// (Szegő, "Orthogonal Polynomials", 1975, (3.4.7)), which is pi / (p_n' p_{n-1})
// for T and U and 2 pi / (p_n' p_{n-1}) for V and W. Newton's method starts
// at the cosine of the closed form's angle, rounded to a double, and the
// recurrence alone decides where it ends: a wrong angle would end on
// another zero, or on none.
#include <cmath>
#include <cstdint>

#include "families/chebyshev/chebyshev_family.hpp"
#include "rules/argument_checks.hpp"
#include "special/constants.hpp"

namespace quorix::detail::chebyshev {
namespace {

struct Values {
  double p;         // p_n(x)
  double previous;  // p_{n-1}(x)
  double slope;     // p_n'(x)
};

template <Kind kind>
Values RecurrenceAt(std::int32_t n, double x) {
  double p0 = 1.0;
  double d0 = 0.0;
  double p1 = kind == Kind::kFirst    ? x
              : kind == Kind::kSecond ? 2.0 * x
              : kind == Kind::kThird  ? 2.0 * x - 1.0
                                      : 2.0 * x + 1.0;
  double d1 = kind == Kind::kFirst ? 1.0 : 2.0;
  for (std::int32_t j = 1; j < n; ++j) {
    const double p2 = 2.0 * x * p1 - p0;
    const double d2 = 2.0 * p1 + 2.0 * x * d1 - d0;
    p0 = p1;
    p1 = p2;
    d0 = d1;
    d1 = d2;
  }
  return {p1, p0, d1};
}

}  // namespace

template <Kind kind>
void Reference(std::int32_t n, double* x, double* w) {
  CheckRuleBuffers("family_reference_rule", n < 0 ? 0 : static_cast<std::uint64_t>(n), kMinOrder, x, w);
  const double norm = kind == Kind::kFirst || kind == Kind::kSecond ? kPi : 2.0 * kPi;
  const auto order = static_cast<std::uint64_t>(n);
  for (std::uint64_t k = 1; k <= order; ++k) {
    double root = std::cos(Node<kind>(order, k).theta);
    for (int step = 0; step < 8; ++step) {
      const Values v = RecurrenceAt<kind>(n, root);
      const double update = v.p / v.slope;
      root -= update;
      if (std::fabs(update) <= 0x1p-52 * std::fabs(root)) break;
    }
    const Values v = RecurrenceAt<kind>(n, root);
    x[order - k] = root;
    w[order - k] = norm / (v.slope * v.previous);
  }
}

template void Reference<Kind::kFirst>(std::int32_t, double*, double*);
template void Reference<Kind::kSecond>(std::int32_t, double*, double*);
template void Reference<Kind::kThird>(std::int32_t, double*, double*);
template void Reference<Kind::kFourth>(std::int32_t, double*, double*);

}  // namespace quorix::detail::chebyshev
