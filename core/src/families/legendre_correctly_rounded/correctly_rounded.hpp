// Library-internal: the correctly rounded pairs, the paths of the rule loop
// (detail::legendre::FillCorrectlyRounded) and the counts of the paths
// their values take, defined in gl_pair_correctly_rounded.cpp.
#ifndef QUORIX_CORRECTLY_ROUNDED_HPP
#define QUORIX_CORRECTLY_ROUNDED_HPP

#include <cstdint>

#include "rules/fill_rule.hpp"

namespace quorix {

// The correctly rounded values of a mirror pair: node p <= (n + 1) / 2 has
// angle theta <= pi/2, node x and weight; node n + 1 - p has the angle
// mirrored_theta (the double nearest pi - theta_exact, which need not be
// the double pi - theta), node -x and the same weight. For the centre of an
// odd order both angles are the double nearest pi/2 and x = 0. end_gap is
// 1 - cos(theta) rounded once (not certified), for the rules on [a, b], and
// 1 at the centre. A rule's loop forms only the values its form stores
// (PairForm) and leaves the others zero.
struct PairValues {
  double theta;
  double mirrored_theta;
  double x;
  double weight;
  double end_gap;
};

namespace detail {

// The mirror pair p, 1 <= p <= (n + 1) / 2, of order 1 <= n <= kMaxOrder.
PairValues CorrectlyRoundedPair(std::uint64_t n, std::uint64_t p);

// Whether this build and this processor can run the path in
// legendre::FillCorrectlyRounded (its vector units need fused multiply-adds too).
bool CorrectlyRoundedPathSupported(FormulaPath path);

// How often each path has run since the program started (all threads):
// pairs given by the double-double formula, pairs that needed Newton's
// method, and values that the rounding test left undecided, each returned
// as the nearest double to its best estimate, within a tiny fraction of an
// ulp of the exact value but not certified (none has been met). Above
// n = 2^24, where Newton's method is not run, a pair with such a value
// counts among the formula's pairs and its values among the undecided.
// Apart: the pairs of the forms without x (the angles, the end angles) whose
// quick first estimate left a value undecided, so that the double-double
// formula evaluated them again (they count among the other paths too).
struct CorrectRoundingCounts {
  std::uint64_t formula_pairs;
  std::uint64_t newton_pairs;
  std::uint64_t unsettled_values;
  std::uint64_t rechecked_pairs;
};
CorrectRoundingCounts CorrectRoundingPathCounts();

}  // namespace detail
}  // namespace quorix

#endif  // QUORIX_CORRECTLY_ROUNDED_HPP
