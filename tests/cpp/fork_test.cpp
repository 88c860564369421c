// A process forked after its parent ran the library's loops on a team of
// threads: the child has only the forking thread, and a loop that asked the
// OpenMP runtime for a team there would wait forever for threads that the
// fork did not copy. The child must compute the same rules, on one thread.
#include <gtest/gtest.h>
#include <omp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

#include "quorix/quorix.hpp"

namespace {

// Large enough that every loop in the parent asks for a full team.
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

template <class A, class B>
bool SameBits(const A& a, const B& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

bool SameBits(const Rules& a, const Rules& b) {
  return SameBits(a.fast.first, b.fast.first) && SameBits(a.fast.second, b.fast.second) &&
         SameBits(a.brute_x, b.brute_x) && SameBits(a.brute_w, b.brute_w);
}

std::ptrdiff_t ThreadsOfThisProcess() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return std::distance(begin(tasks), end(tasks));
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

TEST(Fork, ChildComputesTheSameRulesAsTheParent) {
  if (omp_get_max_threads() < 2) GTEST_SKIP() << "the runtime's default team is one thread";
  const Rules parent = Compute();
  ASSERT_GT(ThreadsOfThisProcess(), 1) << "the parent's loops ran without a team";

  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // No gtest assertion here: the child only reports through its status.
    _exit(SameBits(Compute(), parent) && ThreadsOfThisProcess() == 1 ? 0 : 1);
  }
  const int status = WaitWithDeadline(child, std::chrono::seconds(120));
  EXPECT_NE(status, -1) << "the child did not finish: it waits for the parent's OpenMP threads";
  EXPECT_EQ(status, 0) << "the child's rules differ, or it started threads";
}

}  // namespace
