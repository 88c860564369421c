// The number of threads a parallel loop is given.
#include "parallel/team_size.hpp"

#include <omp.h>

#include <cstdint>

namespace quorix::detail {

int TeamSize(std::uint64_t items, std::uint64_t grain) {
  const std::uint64_t wanted = items / grain + (items % grain != 0 ? 1 : 0);
  if (wanted <= 1) return 1;
  // Called from inside an OpenMP region that may have no more active
  // levels, the loop gets one thread, as a nested region would.
  if (omp_get_active_level() >= omp_get_max_active_levels()) return 1;
  const int limit = omp_get_max_threads();
  return wanted < static_cast<std::uint64_t>(limit) ? static_cast<int>(wanted) : limit;
}

}  // namespace quorix::detail
