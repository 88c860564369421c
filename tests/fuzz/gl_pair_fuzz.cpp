// libFuzzer entry: 16 raw bytes are two unsigned 64-bit integers n and k in
// the machine's byte order, handed to the public GLPair and to family_node
// for every family. Inside 1 <= k <= n <= 2^53 - 1 (and the family's least
// order) the result must be a finite angle in (0, pi), the ends included for
// the families whose rules hold them or whose rounded angles reach them, with a positive finite weight; for
// GLPair and Lobatto node n + 1 - k must be its mirror image in one
// subtraction, for the symmetric Chebyshev kinds a node of the same weight.
// Outside, every call must throw std::domain_error and nothing else.
// Anything else, or any sanitizer finding on the way, aborts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "quorix/family.hpp"
#include "quorix/quorix.hpp"
#include "special/constants.hpp"

namespace {

using quorix::Family;
using quorix::kMaxOrder;
using quorix::kPi;

[[noreturn]] void Fail(const char* function, const char* what, std::uint64_t n, std::uint64_t k) {
  std::fprintf(stderr, "%s(%llu, %llu): %s\n", function, static_cast<unsigned long long>(n),
               static_cast<unsigned long long>(k), what);
  std::abort();
}

// Lobatto and Radau rules hold the ends; a correctly rounded Chebyshev
// angle within half an ulp of pi is pi.
bool HoldsEnds(Family family) { return family != Family::kLegendre; }

bool Valid(Family family, const quorix::QuadPair& p) {
  const bool angle = HoldsEnds(family) ? p.theta >= 0.0 && p.theta <= kPi : p.theta > 0.0 && p.theta < kPi;
  return std::isfinite(p.theta) && angle && std::isfinite(p.weight) && p.weight > 0.0;
}

// Node k and its mirror image n + 1 - k of one family, or the refusal.
void CheckFamily(Family family, const char* name, std::uint64_t n, std::uint64_t k,
                 quorix::QuadPair (*node)(Family, std::uint64_t, std::uint64_t)) {
  const std::uint64_t least = quorix::family_min_order(family) > 1 ? quorix::family_min_order(family) : 1;
  if (k >= 1 && k <= n && n >= least && n <= kMaxOrder) {
    quorix::QuadPair p;
    quorix::QuadPair mirror;
    try {
      p = node(family, n, k);
      mirror = node(family, n, n + 1 - k);
    } catch (const std::exception& e) {
      Fail(name, e.what(), n, k);
    }
    if (!Valid(family, p) || !Valid(family, mirror)) Fail(name, "angle or weight out of range", n, k);
    if (2 * k - 1 < n) {
      // Reflected about pi/2: the same weight bit for bit; the angle pi - theta
      // in one subtraction where the family forms it so.
      const bool subtracted = family == Family::kLegendre || family == Family::kLobatto;
      const bool symmetric =
          subtracted || family == Family::kChebyshevFirst || family == Family::kChebyshevSecond;
      if (symmetric && mirror.weight != p.weight) Fail(name, "node n + 1 - k has another weight", n, k);
      if (subtracted && mirror.theta != kPi - p.theta)
        Fail(name, "node n + 1 - k is not the mirror image", n, k);
    }
    return;
  }
  try {
    (void)node(family, n, k);
  } catch (const std::domain_error&) {
    return;
  } catch (...) {
    Fail(name, "threw something other than std::domain_error", n, k);
  }
  Fail(name, "outside the domain, but returned a value", n, k);
}

quorix::QuadPair OfGLPair(Family, std::uint64_t n, std::uint64_t k) { return quorix::GLPair(n, k); }

quorix::QuadPair OfFamilyNode(Family family, std::uint64_t n, std::uint64_t k) {
  return quorix::family_node(family, n, k);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size != 2 * sizeof(std::uint64_t)) return -1;  // not an input of this target
  std::uint64_t n;
  std::uint64_t k;
  std::memcpy(&n, data, sizeof n);
  std::memcpy(&k, data + sizeof n, sizeof k);
  CheckFamily(Family::kLegendre, "GLPair", n, k, OfGLPair);
  // The families with angles that serve every order up to 2^53 - 1.
  for (const Family family : quorix::kFamilies) {
    if (quorix::family_has_angles(family) && quorix::family_max_order(family) == kMaxOrder)
      CheckFamily(family, quorix::family_name(family), n, k, OfFamilyNode);
  }
  return 0;
}
