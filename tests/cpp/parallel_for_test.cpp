// The loops shared by the library's pool: every item exactly once, in
// stretches cut where the caller asked, on no more threads than the team,
// and without a deadlock where a loop cannot have the pool (a loop inside a
// loop, loops of several threads at once).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <set>
#include <thread>
#include <vector>

#include "parallel/parallel_for.hpp"
#include "parallel/thread_pool.hpp"

namespace {

using quorix::detail::ParallelFor;

struct LoopCase {
  std::uint64_t count;
  int team;
  std::uint64_t cut;
};

void PrintTo(const LoopCase& c, std::ostream* out) {
  *out << c.count << " items, team " << c.team << ", cut " << c.cut;
}

class Loops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(Loops, EveryItemOnceInStretchesCutAtMultiplesOfTheCut) {
  const LoopCase& c = GetParam();
  std::vector<std::atomic<int>> visits(c.count);
  std::atomic<bool> misplaced{false};
  ParallelFor(c.count, c.team, c.cut, [&](std::uint64_t begin, std::uint64_t end) {
    // Every stretch starts at a multiple of the cut and is one unless it
    // ends the loop.
    if (begin >= end || begin % c.cut != 0 || (end != c.count && end % c.cut != 0)) misplaced = true;
    for (std::uint64_t i = begin; i < end; ++i) visits[i].fetch_add(1);
  });
  EXPECT_FALSE(misplaced.load());
  for (std::uint64_t i = 0; i < c.count; ++i) ASSERT_EQ(visits[i].load(), 1) << "item " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, Loops,
                         ::testing::Values(
                             // Nothing to do, and a team of one: one plain call.
                             LoopCase{0, 8, 1}, LoopCase{1000, 1, 8},
                             // Fewer items than chunks, than threads, than one cut.
                             LoopCase{1, 8, 1}, LoopCase{5, 8, 1}, LoopCase{7, 4, 8},
                             // Lengths that do not divide evenly, with and without a cut.
                             LoopCase{1000, 3, 1}, LoopCase{1001, 7, 8}, LoopCase{100'003, 15, 8},
                             // More threads than the machine may have.
                             LoopCase{50'000, 64, 8}));

// The threads that took part in one loop of `team` with enough chunks for
// every thread to find some.
std::set<std::thread::id> ThreadsOfALoop(int team) {
  std::mutex mutex;
  std::set<std::thread::id> threads;
  ParallelFor(std::uint64_t{1} << 12, team, [&](std::uint64_t, std::uint64_t) {
    // Long enough that the woken workers arrive while chunks are left.
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
    while (std::chrono::steady_clock::now() < until) {
    }
    const std::lock_guard<std::mutex> lock(mutex);
    threads.insert(std::this_thread::get_id());
  });
  return threads;
}

TEST(Pool, ALoopTakesNoMoreThreadsThanItsTeamAfterALargerOne) {
  ThreadsOfALoop(8);
  ASSERT_GE(quorix::detail::PoolWorkers(), 1);
  for (const int team : {2, 3, 1}) {
    const std::set<std::thread::id> threads = ThreadsOfALoop(team);
    EXPECT_LE(static_cast<int>(threads.size()), team) << "team " << team;
  }
}

TEST(Pool, ALoopInsideALoopRunsOnItsThread) {
  std::atomic<std::uint64_t> items{0};
  ParallelFor(64, 4, [&](std::uint64_t begin, std::uint64_t end) {
    for (std::uint64_t i = begin; i < end; ++i) {
      const std::thread::id outer = std::this_thread::get_id();
      ParallelFor(100, 4, [&](std::uint64_t b, std::uint64_t e) {
        EXPECT_EQ(std::this_thread::get_id(), outer);
        items.fetch_add(e - b);
      });
    }
  });
  EXPECT_EQ(items.load(), 64U * 100U);
}

TEST(Pool, LoopsOfSeveralThreadsAtOnceEachCoverTheirItems) {
  constexpr std::uint64_t kCount = 200'000;
  std::vector<std::thread> callers;
  std::vector<std::uint64_t> sums(6, 0);
  for (std::size_t t = 0; t < sums.size(); ++t) {
    callers.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) {
        std::atomic<std::uint64_t> sum{0};
        ParallelFor(kCount, 4, 8, [&](std::uint64_t begin, std::uint64_t end) {
          std::uint64_t part = 0;
          for (std::uint64_t i = begin; i < end; ++i) part += i;
          sum.fetch_add(part);
        });
        if (sum.load() != kCount * (kCount - 1) / 2) return;
        sums[t] = sum.load();
      }
    });
  }
  for (std::thread& caller : callers) caller.join();
  for (const std::uint64_t sum : sums) EXPECT_EQ(sum, kCount * (kCount - 1) / 2);
}

}  // namespace
