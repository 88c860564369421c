// What the whole-rule benchmarks share: the team sizes they run on, a guard
// that sets the team of this thread's parallel regions, and the counter
// per_node. Their work runs on the OpenMP team, not only on the thread that
// Google Benchmark measures, so they are timed by the wall clock.
#ifndef QUORIX_BENCH_BENCH_TEAMS_HPP
#define QUORIX_BENCH_BENCH_TEAMS_HPP

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cstdint>
#include <vector>

namespace quorix::bench {

// The team size the program started with: OMP_NUM_THREADS, or one thread
// per processor (asked for once, before any guard below changes it).
inline int AllThreads() {
  static const int all = omp_get_max_threads();
  return all;
}

// One thread, and all of them where there are more.
inline std::vector<int> TeamSizes() {
  if (AllThreads() == 1) return {1};
  return {1, AllThreads()};
}

// Sets the team size of the parallel regions that this thread opens for the
// lifetime of the object, and restores the previous one afterwards.
class Team {
 public:
  explicit Team(int threads) : previous_(omp_get_max_threads()) { omp_set_num_threads(threads); }
  ~Team() { omp_set_num_threads(previous_); }
  Team(const Team&) = delete;
  Team& operator=(const Team&) = delete;

 private:
  int previous_;
};

// The counter per_node: the wall time of an iteration divided by n.
inline void PerNode(benchmark::State& state, std::uint64_t n) {
  state.counters["per_node"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace quorix::bench

#endif  // QUORIX_BENCH_BENCH_TEAMS_HPP
