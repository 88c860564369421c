// Library-internal: the forms of a slice that the C++ functions of a family
// do not give, composed from its end-angle form in place. Element j of the
// n-point rule, node k = n - j, has the angle phi from the end it is
// measured from: from -1 for j < split(n) (x = -cos(phi), theta =
// pi - phi), from +1 for the others (x = cos(phi), theta = phi). These are
// the rules by which the C++ whole rules and single nodes store the node
// (FillLobatto, FillRadau, LobattoPair, RadauPair); the tests of the C
// interface hold the composed forms to them bit for bit.
#ifndef QUORIX_C_API_END_ANGLE_FORMS_HPP
#define QUORIX_C_API_END_ANGLE_FORMS_HPP

#include <cstdint>

#include "c_api/family_rows.hpp"

namespace quorix::c_api {

// How many of the elements [first, first + count) lie before the split,
// measured from -1.
std::uint64_t SplitOfSlice(const FamilyRow& family, std::uint64_t n, std::uint64_t first,
                           std::uint64_t count);

// nodes[0..count), the end angles of elements [first, first + count),
// become the nodes x: -cos(phi) before the split and cos(phi) from it, and
// exactly 0 at the centre of an odd order of a symmetric family (where phi
// is the double nearest pi/2, whose cosine is 6.1e-17).
void EndAnglesToNodes(const FamilyRow& family, std::uint64_t n, std::uint64_t first, std::uint64_t count,
                      double* nodes);

// The same end angles become the angles theta: pi - phi before the split,
// one rounded subtraction from the double nearest pi, as the single nodes
// mirror them, and phi from it.
void EndAnglesToAngles(const FamilyRow& family, std::uint64_t n, std::uint64_t first, std::uint64_t count,
                       double* nodes);

// The end angles and weights become the nodes and weights on [a, b]
// (map_end_angles; a and b finite).
void EndAnglesToInterval(const FamilyRow& family, std::uint64_t n, std::uint64_t first, std::uint64_t count,
                         double a, double b, double* nodes, double* w);

}  // namespace quorix::c_api

#endif  // QUORIX_C_API_END_ANGLE_FORMS_HPP
