// The rows of the families of quorix.h, each on a family of the C++
// interface: Gauss-Legendre, Gauss-Lobatto, Gauss-Radau, Gauss-Chebyshev
// of the four kinds, one row per kind, and Gauss-Jacobi, Gauss-Hermite and
// Gauss-Laguerre with their parameters.
#include "c_api/family_rows.hpp"

#include <cstdint>

#include "quorix/family.hpp"
#include "quorix/quorix.hpp"

namespace quorix::c_api {
namespace {

// The overload of roots_legendre_brute that asks keep_going.
constexpr InterruptibleReferenceFunction kRootsLegendreBruteInterruptible = &roots_legendre_brute;

// Each row: id, kind, C++ family, name, kind's name, parameters taken,
// interruptible reference. A family with kinds has a row for each, kinds
// 1, 2, ... in order.
constexpr FamilyRow kRows[] = {
    {QUORIX_GAUSS_LEGENDRE, 0, Family::kLegendre, "Gauss-Legendre", nullptr, 0,
     kRootsLegendreBruteInterruptible},
    {QUORIX_GAUSS_LOBATTO, 0, Family::kLobatto, "Gauss-Lobatto", nullptr, 0, nullptr},
    {QUORIX_GAUSS_RADAU, 0, Family::kRadau, "Gauss-Radau", nullptr, 0, nullptr},
    {QUORIX_GAUSS_CHEBYSHEV, 1, Family::kChebyshevFirst, "Gauss-Chebyshev", "first kind", kTakesKind,
     nullptr},
    {QUORIX_GAUSS_CHEBYSHEV, 2, Family::kChebyshevSecond, "Gauss-Chebyshev", "second kind", kTakesKind,
     nullptr},
    {QUORIX_GAUSS_CHEBYSHEV, 3, Family::kChebyshevThird, "Gauss-Chebyshev", "third kind", kTakesKind,
     nullptr},
    {QUORIX_GAUSS_CHEBYSHEV, 4, Family::kChebyshevFourth, "Gauss-Chebyshev", "fourth kind", kTakesKind,
     nullptr},
    {QUORIX_GAUSS_JACOBI, 0, Family::kJacobi, "Gauss-Jacobi", nullptr, kTakesAlpha | kTakesBeta, nullptr},
    {QUORIX_GAUSS_HERMITE, 0, Family::kHermite, "Gauss-Hermite", nullptr, 0, nullptr},
    {QUORIX_GAUSS_LAGUERRE, 0, Family::kLaguerre, "Gauss-Laguerre", nullptr, kTakesAlpha, nullptr},
};

}  // namespace

RuleFamily RuleFamilyOf(const FamilyRow& row, const quorix_family_params& params) {
  return {row.family, (row.parameters & kTakesAlpha) ? params.alpha : 0.0,
          (row.parameters & kTakesBeta) ? params.beta : 0.0};
}

FamilyLookup FindFamily(const quorix_family_params& params) {
  const FamilyRow* any = nullptr;
  std::int32_t kinds = 0;
  for (const FamilyRow& row : kRows) {
    if (row.id != params.family) continue;
    if (!(row.parameters & kTakesKind) || row.kind == params.kind) return {FamilyLookup::kFound, &row, 0};
    any = &row;
    ++kinds;
  }
  if (any == nullptr) return {FamilyLookup::kNoFamily, nullptr, 0};
  return {FamilyLookup::kNoKind, any, kinds};
}

}  // namespace quorix::c_api
