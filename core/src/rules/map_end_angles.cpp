// Rules on [a, b] from rules on [-1, 1] given in end-angle form.
//
// A node x = cos(theta) near +-1 carries its distance from the end only to
// absolute accuracy: at n = 10^6 the outermost node's 1 - x, formed from x,
// is off by 5e-6 relatively. The angle phi measured from the nearer end
// keeps it: 1 - cos(phi) = 2 sin^2(phi/2) to a few ulp relative. Under the
// linear map t = a + (b - a)(1 + x)/2 a node measured from -1 becomes
// a + h (1 - cos(phi)) and one measured from +1 becomes b - h (1 - cos(phi)),
// h = (b - a)/2, so its distance from the nearer end of [a, b] keeps that
// accuracy too (the endpoint itself aside).
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "parallel/parallel_for.hpp"
#include "parallel/team_size.hpp"
#include "quorix/quorix.hpp"
#include "rules/argument_checks.hpp"
#include "rules/end_gaps.hpp"
#include "special/constants.hpp"

namespace quorix {
namespace {

// The midpoint (a + b)/2 rounded once. The sum a + b rounds once and the
// halving is then exact: for |a + b| >= 2^-1021 because scaling by 1/2
// commutes with rounding in the normal range, and below it because the sum
// of two doubles that small is exact (both are multiples of 2^-1074), so
// that only the halving rounds. Where the sum overflows, both bounds are
// large and their halves exact, and a/2 + b/2 rounds once.
inline double Midpoint(double a, double b) {
  const double sum = a + b;
  return std::isfinite(sum) ? 0.5 * sum : 0.5 * a + 0.5 * b;
}

// Node i at a + h r (i < split, measured from a) or b - h r, h = (b - a)/2,
// with r = gap(i), or at the midpoint where centre(i); weight w[i] h. Each
// element is read before it is written, so t and tw may be the inputs.
template <class Gap, class Centre>
void MapNodes(std::uint64_t count, std::uint64_t split, const double* w, double a, double b, double* t,
              double* tw, Gap gap, Centre centre) {
  const double half = 0.5 * b - 0.5 * a;
  const double middle = Midpoint(a, b);
  detail::ParallelFor(count, detail::TeamSize(count, detail::kMappedNodesPerThread),
                      [&](std::uint64_t begin, std::uint64_t end) {
                        for (std::uint64_t i = begin; i < end; ++i) {
                          const double r = gap(i);
                          const double weight = w[i];
                          t[i] = centre(i) ? middle : i < split ? a + half * r : b - half * r;
                          tw[i] = weight * half;
                        }
                      });
}

// The checks of both maps, named for the one called.
void CheckMap(const char* name, std::uint64_t count, std::uint64_t split, const double* in, const double* w,
              double a, double b, const double* t, const double* tw) {
  const std::string prefix = std::string(name) + ": ";
  if (split > count) {
    throw std::invalid_argument(prefix + "split = " + std::to_string(split) + " exceeds the count " +
                                std::to_string(count));
  }
  detail::CheckInterval(name, a, b);
  if (count > 0 && (in == nullptr || w == nullptr || t == nullptr || tw == nullptr)) {
    throw std::invalid_argument(prefix + "the buffers must not be null");
  }
}

}  // namespace

void map_end_angles(std::uint64_t count, std::uint64_t split, const double* phi, const double* w, double a,
                    double b, double* t, double* tw) {
  CheckMap("map_end_angles", count, split, phi, w, a, b, t, tw);
  // The centre node of an odd symmetric rule has the angle pi/2 from either
  // end, stored as the double nearest to it; the exact node is the
  // midpoint. 1 - cos of that double is 1 - 6.1e-17, which rounds to
  // 1 - 2^-53, and b - h (1 - 2^-53) misses the midpoint by an ulp of h, so
  // that node is the midpoint itself: 0 on [-c, c], and the rule on a
  // symmetric interval exactly antisymmetric.
  MapNodes(
      count, split, w, a, b, t, tw, [phi](std::uint64_t i) { return detail::OneMinusCos(phi[i]); },
      [phi](std::uint64_t i) { return phi[i] == kHalfPi; });
}

void map_end_gaps(std::uint64_t count, std::uint64_t split, const double* r, const double* w, double a,
                  double b, double* t, double* tw) {
  CheckMap("map_end_gaps", count, split, r, w, a, b, t, tw);
  MapNodes(
      count, split, w, a, b, t, tw, [r](std::uint64_t i) { return r[i]; },
      [r](std::uint64_t i) { return r[i] == 1.0; });
}

}  // namespace quorix
