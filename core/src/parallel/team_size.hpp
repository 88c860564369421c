// Library-internal: the number of threads a parallel loop is given.
//
// A thread of a team is worth having only when its share of the loop costs
// more than bringing it in: handing an awake worker a new loop costs a few
// microseconds, but waking a thread that has gone to sleep after a pause, or
// that has to wait for a core another process holds, costs tens of
// microseconds to milliseconds. The caller does not wait for such a thread
// (it takes the share itself, thread_pool.hpp), but the wake-up still costs
// the caller a system call and the machine a core. So each loop asks for
// one thread per grain of its work, where a grain is about kWorkPerThreadNs
// of one thread's time, and small loops run on the calling thread alone
// (without starting any thread).
//
// Re-tuning: `python3 bench/team_size.py --parts costs` measures the cost of one
// item of each loop on one thread and prints these constants; copy the
// figures here when the loops change, then check the targets with the full
// run of the same script.
#ifndef QUORIX_TEAM_SIZE_HPP
#define QUORIX_TEAM_SIZE_HPP

#include <cstdint>

namespace quorix::detail {

// The least work, in nanoseconds of one thread, that pays for one more
// thread of a team. Two bounds set it: a thread woken from sleep (50 us
// after a loop the pool's workers sleep) costs tens of
// microseconds on the 15-core development VM when it is quiet (a full team
// woke in about 2 ms), so with a grain of this size a team started from
// cold costs at most about twice its work; and a rule of up to 1000 nodes
// must stay on one thread, where it takes about 55 us however long the
// process was idle, and where it does not compete for cores that other
// processes use (checked below).
constexpr std::uint64_t kWorkPerThreadNs = 60'000;

// Cost of one iteration of each loop on one thread, in nanoseconds, on that
// machine (Release build; bench/team_size.py --parts costs measures them).
// Under the load of other jobs the figures grow two- to fourfold; these are
// the lowest seen.
//   A node of a tabulated order (n <= 100): a table read and a cosine.
constexpr std::uint64_t kTabulatedNodeNs = 15;
//   A node of the asymptotic formula: one sine, one cosine and the series.
constexpr std::uint64_t kFormulaNodeNs = 55;
//   A node mapped to [a, b] from its end angle: one sine or cosine.
constexpr std::uint64_t kMappedNodeNs = 10;
//   One root of the Newton rule costs one pass of the three-term recurrence
//   (n steps) per iteration, and 1 to 4 iterations; the loop's work is
//   counted as roots times n, and this is the cost of one such unit with
//   the iterations it takes on average.
constexpr std::uint64_t kNewtonRootStepNs = 20;
//   A mirror pair of the correctly rounded rules above the tables: both
//   nodes from one double-double evaluation (in vector lanes), measured
//   side by side with the fast rule at 0.9 to 1.1 times a formula node's
//   time per node (docs/correct-rounding.md), so about 2 formula nodes.
constexpr std::uint64_t kCorrectlyRoundedPairNs = 2 * kFormulaNodeNs;

// Iterations of each loop that are worth one thread of its team.
constexpr std::uint64_t kTabulatedNodesPerThread = kWorkPerThreadNs / kTabulatedNodeNs;
constexpr std::uint64_t kFormulaNodesPerThread = kWorkPerThreadNs / kFormulaNodeNs;
constexpr std::uint64_t kMappedNodesPerThread = kWorkPerThreadNs / kMappedNodeNs;
constexpr std::uint64_t kCorrectlyRoundedPairsPerThread = kWorkPerThreadNs / kCorrectlyRoundedPairNs;
// In units of roots times n, as above.
constexpr std::uint64_t kNewtonRootStepsPerThread = kWorkPerThreadNs / kNewtonRootStepNs;

static_assert(kTabulatedNodesPerThread >= 1 && kMappedNodesPerThread >= 1 && kNewtonRootStepsPerThread >= 1);
static_assert(kFormulaNodesPerThread >= 1000, "rules of up to 1000 nodes run on one thread");

// The team for a loop of `items` iterations of about equal cost, `grain`
// (>= 1) of which are worth one thread: ceil(items / grain) threads, but
// never more than the OpenMP runtime's default for the calling thread
// (OMP_NUM_THREADS, omp_set_num_threads, threadpoolctl), read at each call,
// and never fewer than one. One inside an OpenMP region that allows no
// nested one. The threads come from the library's own pool
// (thread_pool.hpp); the runtime only supplies the user's limits.
int TeamSize(std::uint64_t items, std::uint64_t grain);

}  // namespace quorix::detail

#endif  // QUORIX_TEAM_SIZE_HPP
