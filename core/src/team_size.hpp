// Library-internal: the number of threads a parallel loop is given.
//
// A thread of a team is worth having only when its share of the loop costs
// more than bringing it in: handing a running team a new region costs a few
// microseconds, but waking a thread that has gone to sleep after a pause, or
// that has to wait for a core another process holds, costs tens of
// microseconds to milliseconds, and the region ends only when its slowest
// thread is done. So each loop asks for one thread per grain of its work,
// where a grain is about kWorkPerThreadNs of one thread's time, and small
// loops run on the calling thread alone (without starting any thread).
//
// Re-tuning: `python3 bench/team_size.py --costs` measures the cost of one
// item of each loop on one thread and prints these constants; copy the
// figures here when the loops change, then check the targets with the full
// run of the same script.
#ifndef QUORIX_TEAM_SIZE_HPP
#define QUORIX_TEAM_SIZE_HPP

#include <cstdint>

namespace quorix::detail {

// The least work, in nanoseconds of one thread, that pays for one more
// thread of a team. About the cost of waking one sleeping OpenMP thread on
// the 15-core development VM (40 to 60 us measured); at that size a team
// started from cold costs at most about twice the work it was given, while
// a single thread keeps small rules within the time of the work itself.
constexpr std::uint64_t kWorkPerThreadNs = 50'000;

// Cost of one iteration of each loop on one thread, in nanoseconds (15-core
// Xeon VM at 2.0 GHz, g++ 16 -O2; see bench/team_size.py --costs).
//   A node of a tabulated order (n <= 100): a table read and a cosine.
constexpr std::uint64_t kTabulatedNodeNs = 30;
//   A node of the asymptotic formula: one sine, one cosine and the series.
constexpr std::uint64_t kFormulaNodeNs = 50;
//   One root of the Newton rule costs one pass of the three-term recurrence
//   (n steps) per iteration, and 1 to 4 iterations; the loop's work is
//   counted as roots times n, and this is the cost of one such unit with
//   the iterations it takes on average.
constexpr std::uint64_t kNewtonRootStepNs = 20;

// Iterations of each loop that are worth one thread of its team.
constexpr std::uint64_t kTabulatedNodesPerThread = kWorkPerThreadNs / kTabulatedNodeNs;
constexpr std::uint64_t kFormulaNodesPerThread = kWorkPerThreadNs / kFormulaNodeNs;
// In units of roots times n, as above.
constexpr std::uint64_t kNewtonRootStepsPerThread = kWorkPerThreadNs / kNewtonRootStepNs;

static_assert(kTabulatedNodesPerThread >= 1 && kFormulaNodesPerThread >= 1 && kNewtonRootStepsPerThread >= 1);

// The team for a loop of `items` iterations of about equal cost, `grain`
// (>= 1) of which are worth one thread: ceil(items / grain) threads, but
// never more than the OpenMP runtime's default for the calling thread
// (OMP_NUM_THREADS, omp_set_num_threads, threadpoolctl) and never fewer
// than one. In a process forked after the library was loaded, always one:
// see team_size.cpp.
int TeamSize(std::uint64_t items, std::uint64_t grain);

}  // namespace quorix::detail

#endif  // QUORIX_TEAM_SIZE_HPP
