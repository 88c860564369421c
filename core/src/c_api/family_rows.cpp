// The rows of today's families: Gauss-Legendre (fast and correctly
// rounded), Gauss-Lobatto and Gauss-Radau (fast), each on the public C++
// functions of quorix.hpp.
#include "c_api/family_rows.hpp"

#include <cstdint>

#include "quorix/quorix.hpp"

namespace quorix::c_api {
namespace {

// The single-node functions under one shape. The fast node's x is
// QuadPair::x(), the cosine of its angle.
template <QuadPair (*pair)(std::uint64_t, std::uint64_t)>
quorix_node FastNode(std::uint64_t n, std::uint64_t k) {
  const QuadPair p = pair(n, k);
  return {p.theta, p.weight, p.x()};
}

quorix_node LegendreNodeCorrectlyRounded(std::uint64_t n, std::uint64_t k) {
  const CorrectlyRoundedNode node = GLNodeCorrectlyRounded(n, k);
  return {node.theta, node.weight, node.x};
}

// The overloads of the whole rules that write into the caller's buffers.
constexpr RuleFunction kRootsLegendre = &roots_legendre;
constexpr RuleFunction kRootsLegendreCorrectlyRounded = &roots_legendre_correctly_rounded;
constexpr RuleFunction kRootsLobatto = &roots_lobatto;
constexpr RuleFunction kRootsRadau = &roots_radau;
constexpr InterruptibleReferenceFunction kRootsLegendreBruteInterruptible = &roots_legendre_brute;
constexpr ReferenceFunction kRootsLegendreBrute = &roots_legendre_brute;

// Gauss-Legendre and Gauss-Lobatto measure the first n/2 elements from -1
// (the nodes below the centre); Gauss-Radau its first (n + 1)/2, the fixed
// node and the free nodes k > n/2, each from the end it is nearer to.
std::uint64_t HalfDown(std::uint64_t n) { return n / 2; }
std::uint64_t HalfUp(std::uint64_t n) { return (n + 1) / 2; }

constexpr AccuracyRow kNone{};

// Each row: id, name, parameters taken, least order, symmetric, split,
// fast functions (node, end angles, x, angles, whole rule in x), correctly
// rounded ones, reference, interruptible reference.
constexpr FamilyRow kFamilies[] = {
    {QUORIX_GAUSS_LEGENDRE,
     "Gauss-Legendre",
     /*parameters=*/0,
     /*min_order=*/0,
     /*symmetric=*/true,
     HalfDown,
     {FastNode<GLPair>, legendre_end_angles_slice, roots_legendre_slice, legendre_angles_slice,
      kRootsLegendre},
     {LegendreNodeCorrectlyRounded, legendre_end_angles_correctly_rounded_slice,
      roots_legendre_correctly_rounded_slice, legendre_angles_correctly_rounded_slice,
      kRootsLegendreCorrectlyRounded},
     kRootsLegendreBrute,
     kRootsLegendreBruteInterruptible},
    // No C++ x or angle slices: composed from the end angles.
    {QUORIX_GAUSS_LOBATTO,
     "Gauss-Lobatto",
     /*parameters=*/0,
     /*min_order=*/2,
     /*symmetric=*/true,
     HalfDown,
     {FastNode<LobattoPair>, lobatto_end_angles_slice, nullptr, nullptr, kRootsLobatto},
     kNone,
     roots_lobatto_brute,
     nullptr},
    {QUORIX_GAUSS_RADAU,
     "Gauss-Radau",
     /*parameters=*/0,
     /*min_order=*/1,
     /*symmetric=*/false,
     HalfUp,
     {FastNode<RadauPair>, radau_end_angles_slice, nullptr, nullptr, kRootsRadau},
     kNone,
     roots_radau_brute,
     nullptr},
};

}  // namespace

const FamilyRow* FindFamily(quorix_family id) {
  for (const FamilyRow& family : kFamilies) {
    if (family.id == id) return &family;
  }
  return nullptr;
}

const AccuracyRow* FindAccuracy(const FamilyRow& family, quorix_accuracy accuracy) {
  const AccuracyRow* row = nullptr;
  if (accuracy == QUORIX_FAST) row = &family.fast;
  if (accuracy == QUORIX_CORRECTLY_ROUNDED) row = &family.correctly_rounded;
  return row != nullptr && row->node != nullptr ? row : nullptr;
}

}  // namespace quorix::c_api
