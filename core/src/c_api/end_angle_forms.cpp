#include "c_api/end_angle_forms.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "parallel/parallel_for.hpp"
#include "parallel/team_size.hpp"
#include "quorix/quorix.hpp"
#include "special/constants.hpp"

namespace quorix::c_api {
namespace {

// Rewrites each element of the slice through store(j, stored, from_minus_one)
// in one parallel loop, j being the element's index in the rule: one
// cosine or subtraction per element, the cost of mapping a node.
template <class Store>
void RewriteSlice(const FamilyRow& family, std::uint64_t n, std::uint64_t first, std::uint64_t count,
                  double* nodes, const Store& store) {
  const std::uint64_t split = family.split(n);
  detail::ParallelFor(count, detail::TeamSize(count, detail::kMappedNodesPerThread),
                      [&](std::uint64_t begin, std::uint64_t end) {
                        for (std::uint64_t i = begin; i < end; ++i) {
                          const std::uint64_t j = first + i;
                          nodes[i] = store(j, nodes[i], j < split);
                        }
                      });
}

}  // namespace

std::uint64_t SplitOfSlice(const FamilyRow& family, std::uint64_t n, std::uint64_t first,
                           std::uint64_t count) {
  const std::uint64_t split = family.split(n);
  return first >= split ? 0 : std::min(split - first, count);
}

void EndAnglesToNodes(const FamilyRow& family, std::uint64_t n, std::uint64_t first, std::uint64_t count,
                      double* nodes) {
  // The centre element of an odd order, j = (n - 1)/2, is node (n + 1)/2.
  const bool has_centre = family.symmetric && n % 2 == 1;
  const std::uint64_t centre = (n - 1) / 2;
  RewriteSlice(family, n, first, count, nodes, [=](std::uint64_t j, double phi, bool from_minus_one) {
    if (has_centre && j == centre) return 0.0;
    const double c = std::cos(phi);
    return from_minus_one ? -c : c;
  });
}

void EndAnglesToAngles(const FamilyRow& family, std::uint64_t n, std::uint64_t first, std::uint64_t count,
                       double* nodes) {
  RewriteSlice(family, n, first, count, nodes, [](std::uint64_t, double phi, bool from_minus_one) {
    return from_minus_one ? kPi - phi : phi;
  });
}

void EndAnglesToInterval(const FamilyRow& family, std::uint64_t n, std::uint64_t first, std::uint64_t count,
                         double a, double b, double* nodes, double* w) {
  // The centre of an odd symmetric rule lies at pi/2 exactly, where the fast
  // formula's angle can be an ulp off; at the double nearest pi/2 the map
  // makes it the midpoint of [a, b], as gauss_legendre_slice does.
  const std::uint64_t centre = n / 2;
  if (family.symmetric && n % 2 == 1 && first <= centre && centre - first < count)
    nodes[centre - first] = kHalfPi;
  map_end_angles(count, SplitOfSlice(family, n, first, count), nodes, w, a, b, nodes, w);
}

}  // namespace quorix::c_api
