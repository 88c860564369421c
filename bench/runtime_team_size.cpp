// Every loop on a team of the cap's size (the OpenMP runtime's default,
// OMP_NUM_THREADS), whatever its work: the yardstick for the library's
// teams sized to the work. Linked into a
// second build of the library in place of core/src/parallel/team_size.cpp, so that
// bench/team_size.py can time fixed team sizes (set by OMP_NUM_THREADS) of
// the very same loops beside the real ones.
#include <omp.h>

#include <cstdint>

#include "parallel/team_size.hpp"

namespace quorix::detail {

int TeamSize(std::uint64_t /*items*/, std::uint64_t /*grain*/) { return omp_get_max_threads(); }

}  // namespace quorix::detail
