// GLPair and roots_legendre called from several threads at once, each thread
// with its own OpenMP team size: every result must equal, bit for bit, the
// one computed before in a plain single-threaded loop. Run under
// ThreadSanitizer as well (tsan preset), where any unsynchronised access to
// shared state shows up as a report.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

#include "bits.hpp"
#include "quorix/quorix.hpp"
#include "rule_methods.hpp"

namespace {

using quorix::testing::Rule;
using quorix::testing::SameBits;

// Tabulated orders, both sides of the switch to the formula, and orders large
// enough that every thread of a team gets a long block of the loop.
const std::vector<std::uint64_t> kOrders = {0,   1,   2,   3,    5,    64,    99,    100,
                                            101, 102, 257, 1000, 4097, 65537, 200001};

// The rule as a single thread computes it, one GLPair call per element.
Rule SerialRule(std::uint64_t n) {
  Rule rule{std::vector<double>(n), std::vector<double>(n)};
  for (std::uint64_t i = 0; i < n; ++i) {
    const quorix::QuadPair p = quorix::GLPair(n, n - i);
    rule.x[i] = p.x();
    rule.w[i] = p.weight;
  }
  return rule;
}

// Opens once for every thread, so that all of them start their calls
// together rather than one after another as they are created.
class StartGate {
 public:
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    opened_.wait(lock, [this] { return open_; });
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

struct SinglePair {
  std::uint64_t n;
  std::uint64_t k;
  quorix::QuadPair expected;
};

TEST(Concurrency, ResultsMatchSingleThreadedRun) {
  std::vector<Rule> expected;
  for (const std::uint64_t n : kOrders) expected.push_back(SerialRule(n));

  // Single nodes of every kind: tables, centre nodes, formula, mirror, and
  // orders far beyond any rule that could be allocated.
  std::vector<SinglePair> pairs;
  for (const std::uint64_t n : {std::uint64_t{1}, std::uint64_t{7}, std::uint64_t{100}, std::uint64_t{101},
                                std::uint64_t{1000}, std::uint64_t{4294967294}, quorix::kMaxOrder}) {
    for (const std::uint64_t k : {std::uint64_t{1}, n / 2, n / 2 + 1, n}) {
      if (k >= 1) pairs.push_back({n, k, quorix::GLPair(n, k)});
    }
  }

  constexpr std::size_t kThreads = 8;
  constexpr int kRounds = 6;
  struct Outcome {
    std::vector<std::string> mismatches;
    std::string exception;
  };
  std::vector<Outcome> outcomes(kThreads);
  StartGate gate;
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      Outcome& out = outcomes[t];
      try {
#ifdef _OPENMP
        // Teams of 1 to 4 threads, and the runtime's default, side by side.
        if (t % 5 != 4) omp_set_num_threads(static_cast<int>(1 + t % 5));
#endif
        gate.Wait();
        for (int round = 0; round < kRounds; ++round) {
          // Each thread walks the orders from its own starting point, so
          // that different orders are being built at the same moment.
          for (std::size_t j = 0; j < kOrders.size(); ++j) {
            const std::size_t index = (j + t * 3) % kOrders.size();
            const quorix::RulePair rule = quorix::roots_legendre(kOrders[index]);
            if (!SameBits(rule.first, expected[index].x) || !SameBits(rule.second, expected[index].w)) {
              out.mismatches.push_back("roots_legendre(" + std::to_string(kOrders[index]) + ")");
            }
            for (const SinglePair& p : pairs) {
              if (!SameBits(quorix::GLPair(p.n, p.k), p.expected)) {
                out.mismatches.push_back("GLPair(" + std::to_string(p.n) + ", " + std::to_string(p.k) + ")");
              }
            }
          }
        }
      } catch (const std::exception& e) {
        out.exception = e.what();
      }
    });
  }
  gate.Open();
  for (std::thread& thread : threads) thread.join();

  for (std::size_t t = 0; t < kThreads; ++t) {
    EXPECT_EQ(outcomes[t].exception, "") << "thread " << t;
    EXPECT_TRUE(outcomes[t].mismatches.empty())
        << "thread " << t << ": " << outcomes[t].mismatches.size()
        << " results differ from the single-threaded run, the first " << outcomes[t].mismatches.front();
  }
}

}  // namespace
