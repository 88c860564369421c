// libFuzzer entry: 16 raw bytes are two unsigned 64-bit integers n and k in
// the machine's byte order, handed to the public GLPair. Inside
// 1 <= k <= n <= 2^53 - 1 the result must be a finite angle in (0, pi) with a
// positive finite weight, and node n + 1 - k its mirror image; outside, the
// call must throw std::domain_error and nothing else. Anything else, or any
// sanitizer finding on the way, aborts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "quorix/quorix.hpp"
#include "special/constants.hpp"

namespace {

using quorix::kMaxOrder;
using quorix::kPi;

[[noreturn]] void Fail(const char* what, std::uint64_t n, std::uint64_t k) {
  std::fprintf(stderr, "GLPair(%llu, %llu): %s\n", static_cast<unsigned long long>(n),
               static_cast<unsigned long long>(k), what);
  std::abort();
}

bool Valid(const quorix::QuadPair& p) {
  return std::isfinite(p.theta) && p.theta > 0.0 && p.theta < kPi && std::isfinite(p.weight) &&
         p.weight > 0.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size != 2 * sizeof(std::uint64_t)) return -1;  // not an input of this target
  std::uint64_t n;
  std::uint64_t k;
  std::memcpy(&n, data, sizeof n);
  std::memcpy(&k, data + sizeof n, sizeof k);

  if (k >= 1 && k <= n && n <= kMaxOrder) {
    quorix::QuadPair p;
    quorix::QuadPair mirror;
    try {
      p = quorix::GLPair(n, k);
      mirror = quorix::GLPair(n, n + 1 - k);
    } catch (const std::exception& e) {
      Fail(e.what(), n, k);
    }
    if (!Valid(p)) Fail("angle or weight out of range", n, k);
    if (!Valid(mirror)) Fail("angle or weight of the mirror node out of range", n, k);
    // Node n + 1 - k is node k reflected about pi/2: same weight bit for bit,
    // angle pi - theta in one subtraction, from whichever side was computed.
    if (2 * k - 1 < n && (mirror.weight != p.weight || mirror.theta != kPi - p.theta)) {
      Fail("node n + 1 - k is not the mirror image of node k", n, k);
    }
    return 0;
  }

  try {
    (void)quorix::GLPair(n, k);
  } catch (const std::domain_error&) {
    return 0;
  } catch (...) {
    Fail("threw something other than std::domain_error", n, k);
  }
  Fail("outside the domain, but returned a value", n, k);
}
