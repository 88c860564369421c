// Comparing results by their bits. The library's results are defined
// operation by operation, so two results are the same only if every double
// has the same 64 bits; comparing bits also tells -0.0 from 0.0.
#ifndef QUORIX_TESTS_BITS_HPP
#define QUORIX_TESTS_BITS_HPP

#include <cstdint>
#include <cstring>

#include "quorix/quorix.hpp"

namespace quorix::testing {

inline std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Two sequences of doubles (anything with size() and data()).
template <class A, class B>
bool SameBits(const A& a, const B& b) {
  return a.size() == b.size() &&
         (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

inline bool SameBits(const QuadPair& a, const QuadPair& b) {
  return Bits(a.theta) == Bits(b.theta) && Bits(a.weight) == Bits(b.weight);
}

}  // namespace quorix::testing

#endif  // QUORIX_TESTS_BITS_HPP
