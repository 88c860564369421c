// Library-internal: the number of threads a parallel loop is given.
#ifndef QUORIX_TEAM_SIZE_HPP
#define QUORIX_TEAM_SIZE_HPP

#include <cstdint>

namespace quorix::detail {

// Iterations of each loop that are worth one thread of its team.
constexpr std::uint64_t kTabulatedNodesPerThread = 1;
constexpr std::uint64_t kFormulaNodesPerThread = 1;

// The team for a loop of `items` iterations of about equal cost, `grain` of
// which are worth one thread: never more than the OpenMP runtime's default
// (OMP_NUM_THREADS, omp_set_num_threads, threadpoolctl), never less than 1.
int TeamSize(std::uint64_t items, std::uint64_t grain);

}  // namespace quorix::detail

#endif  // QUORIX_TEAM_SIZE_HPP
