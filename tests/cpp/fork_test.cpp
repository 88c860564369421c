// A process forked after its parent ran threads: the child has only the
// forking thread, and a loop that waited for the parent's workers (the
// library's, or the OpenMP runtime's pool that another library started)
// would wait forever. Whatever the parent ran before the fork, the child
// must compute the same rules, on a team of its own.
#include <gtest/gtest.h>
#include <omp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <thread>
#include <vector>

#include "default_team.hpp"
#include "parallel/thread_pool.hpp"
#include "quorix/quorix.hpp"

namespace {

#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif
#else
constexpr bool kThreadSanitizer = false;
#endif

// Large enough that every loop asks for a full team.
constexpr std::uint64_t kOrder = 1 << 17;
constexpr std::int32_t kBruteOrder = 2001;

struct Rules {
  quorix::RulePair fast;
  std::vector<double> brute_x;
  std::vector<double> brute_w;
};

Rules Compute() {
  Rules r{quorix::roots_legendre(kOrder), std::vector<double>(kBruteOrder), std::vector<double>(kBruteOrder)};
  quorix::roots_legendre_brute(kBruteOrder, r.brute_x.data(), r.brute_w.data());
  return r;
}

// The rules on the calling thread alone, which starts no worker.
Rules ComputeOnOneThread() {
  const quorix::testing::DefaultTeam one(1);
  return Compute();
}

template <class A, class B>
bool SameBits(const A& a, const B& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

bool SameBits(const Rules& a, const Rules& b) {
  return SameBits(a.fast.first, b.fast.first) && SameBits(a.fast.second, b.fast.second) &&
         SameBits(a.brute_x, b.brute_x) && SameBits(a.brute_w, b.brute_w);
}

// The child's exit status, or -1 if it did not end within the time limit
// (it is then killed, so that a regression fails instead of hanging).
int WaitWithDeadline(pid_t child, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What the parent runs before it forks.
enum class Before {
  kNothing,         // no thread at all
  kLibraryTeam,     // the library's loops on a full team
  kOtherOpenMP,     // an OpenMP region of its own: the runtime's pool, stale in the child
  kLibraryMidLoop,  // another thread inside a loop of the library at the moment of the fork
};

void PrintTo(Before before, std::ostream* out) {
  constexpr const char* kNames[] = {"nothing", "library team", "other OpenMP", "library mid-loop"};
  *out << kNames[static_cast<int>(before)];
}

void RunOtherOpenMP() {
  std::atomic<int> threads{0};
#pragma omp parallel
  threads.fetch_add(1);
  ASSERT_GT(threads.load(), 1);
}

class Fork : public ::testing::TestWithParam<Before> {};

TEST_P(Fork, ChildComputesTheSameRulesOnATeamOfItsOwn) {
  if (omp_get_max_threads() < 2) GTEST_SKIP() << "the runtime's default team is one thread";
  if (kThreadSanitizer)
    GTEST_SKIP() << "ThreadSanitizer ends a child of a threaded parent that starts a thread";
  const Rules expected = ComputeOnOneThread();
  std::atomic<bool> stop{false};
  std::thread busy;
  switch (GetParam()) {
    case Before::kNothing:
      ASSERT_EQ(quorix::detail::PoolWorkers(), 0);
      break;
    case Before::kLibraryTeam:
      ASSERT_TRUE(SameBits(Compute(), expected));
      ASSERT_GT(quorix::detail::PoolWorkers(), 0) << "the parent's loops ran without a team";
      break;
    case Before::kOtherOpenMP:
      RunOtherOpenMP();
      break;
    case Before::kLibraryMidLoop:
      busy = std::thread([&] {
        while (!stop.load()) Compute();
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      break;
  }

  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // No gtest assertion here: the child only reports through its status.
    const bool same = SameBits(Compute(), expected);
    _exit(same && quorix::detail::PoolWorkers() > 0 ? 0 : 1);
  }
  const int status = WaitWithDeadline(child, std::chrono::seconds(120));
  stop.store(true);
  if (busy.joinable()) busy.join();
  EXPECT_NE(status, -1) << "the child did not finish: it waits for threads that the fork did not copy";
  EXPECT_EQ(status, 0) << "the child's rules differ, or it ran them without a team";
}

INSTANTIATE_TEST_SUITE_P(Orders, Fork,
                         ::testing::Values(Before::kNothing, Before::kLibraryTeam, Before::kOtherOpenMP,
                                           Before::kLibraryMidLoop));

}  // namespace
