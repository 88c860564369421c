// Library-internal entry to the single-node computation.
#ifndef QUORIX_GL_PAIR_IN_DOMAIN_HPP
#define QUORIX_GL_PAIR_IN_DOMAIN_HPP

#include <cstdint>

#include "quorix/quorix.hpp"

namespace quorix::detail {

// GLPair without its argument check, for callers that guarantee
// 1 <= k <= n < 2^53 (the whole-rule loops).
QuadPair GLPairInDomain(std::uint64_t n, std::uint64_t k);

}  // namespace quorix::detail

#endif  // QUORIX_GL_PAIR_IN_DOMAIN_HPP
