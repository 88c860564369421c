// The number of threads a parallel loop is given.
#include "team_size.hpp"

#include <omp.h>

#include <cstdint>

namespace quorix::detail {

int TeamSize(std::uint64_t /*items*/, std::uint64_t /*grain*/) { return omp_get_max_threads(); }

}  // namespace quorix::detail
