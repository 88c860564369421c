// The whole rule assembled in parallel: worked values, its link to GLPair,
// independence of the thread count, the size limits, and exact integration
// of the highest-degree monomials.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "moments.hpp"
#include "quorix/quorix.hpp"

namespace {

using quorix::testing::HighestMoments;
using quorix::testing::Moment;
using quorix::testing::MomentErrorInRoundingUnits;

using quorix::roots_legendre;
using quorix::RulePair;

std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

bool SameBits(const RulePair& a, const RulePair& b) {
  const std::size_t bytes = a.first.size() * sizeof(double);
  return a.first.size() == b.first.size() && a.second.size() == b.second.size() &&
         std::memcmp(a.first.data(), b.first.data(), bytes) == 0 &&
         std::memcmp(a.second.data(), b.second.data(), bytes) == 0;
}

// ---------------------------------------------------------------------------
// Worked values: tabulated angles and weights through a correctly rounded
// cosine. The middle node of odd orders is cos of the double pi/2, not 0,
// and mirrored nodes need not be exact negatives of each other.

struct WorkedRule {
  std::uint64_t n;
  std::vector<double> x;
  std::vector<double> w;
};

void PrintTo(const WorkedRule& c, std::ostream* out) { *out << "n = " << c.n; }

class WorkedValues : public ::testing::TestWithParam<WorkedRule> {};

TEST_P(WorkedValues, BitForBit) {
  const WorkedRule& expected = GetParam();
  const RulePair rule = roots_legendre(expected.n);
  ASSERT_EQ(rule.first.size(), expected.n);
  ASSERT_EQ(rule.second.size(), expected.n);
  for (std::size_t i = 0; i < expected.n; ++i) {
    EXPECT_EQ(Bits(rule.first[i]), Bits(expected.x[i])) << "x[" << i << "] = " << rule.first[i];
    EXPECT_EQ(Bits(rule.second[i]), Bits(expected.w[i])) << "w[" << i << "] = " << rule.second[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    TabulatedOrders, WorkedValues,
    ::testing::Values(WorkedRule{1, {6.123233995736766e-17}, {2.0}},
                      WorkedRule{3,
                                 {-0.7745966692414833, 6.123233995736766e-17, 0.7745966692414834},
                                 {0.5555555555555556, 0.8888888888888888, 0.5555555555555556}},
                      WorkedRule{5,
                                 {-0.9061798459386641, -0.5384693101056832, 6.123233995736766e-17,
                                  0.5384693101056831, 0.906179845938664},
                                 {0.23692688505618908, 0.47862867049936647, 0.5688888888888889,
                                  0.47862867049936647, 0.23692688505618908}}),
    [](const ::testing::TestParamInfo<WorkedRule>& info) { return "n" + std::to_string(info.param.n); });

TEST(RootsLegendre, OrderZeroIsEmpty) {
  const RulePair rule = roots_legendre(0);
  EXPECT_TRUE(rule.first.empty());
  EXPECT_TRUE(rule.second.empty());
}

// ---------------------------------------------------------------------------
// Element i is node k = n - i of GLPair: its cosine and its weight, bit for
// bit. Orders on both sides of the table limit 100, and a few large ones.

// Describes the first element that differs from GLPair, or returns "".
std::string FirstMismatchWithGLPair(std::uint64_t n) {
  const RulePair rule = roots_legendre(n);
  std::ostringstream out;
  if (rule.first.size() != n || rule.second.size() != n) {
    out << "n = " << n << ": sizes " << rule.first.size() << ", " << rule.second.size();
    return out.str();
  }
  for (std::uint64_t i = 0; i < n; ++i) {
    const quorix::QuadPair p = quorix::GLPair(n, n - i);
    if (Bits(rule.first[i]) != Bits(std::cos(p.theta)) || Bits(rule.second[i]) != Bits(p.weight)) {
      out.precision(17);
      out << "n = " << n << ", i = " << i << ": (" << rule.first[i] << ", " << rule.second[i]
          << ") against GLPair (" << std::cos(p.theta) << ", " << p.weight << ")";
      return out.str();
    }
  }
  return "";
}

TEST(RootsLegendre, ElementIsCosineAndWeightOfItsGLPair) {
  for (std::uint64_t n = 1; n <= 300; ++n) EXPECT_EQ(FirstMismatchWithGLPair(n), "");
  for (std::uint64_t n : {1000u, 4097u, 100000u, 1000001u}) EXPECT_EQ(FirstMismatchWithGLPair(n), "");
}

// ---------------------------------------------------------------------------
// The result does not depend on how the loop is divided among threads, nor
// on other calls running at the same time.

class ThreadCount : public ::testing::Test {
 protected:
  void TearDown() override { omp_set_num_threads(saved_); }

  static RulePair WithThreads(int threads, std::uint64_t n) {
    omp_set_num_threads(threads);
    return roots_legendre(n);
  }

 private:
  int saved_ = omp_get_max_threads();
};

TEST_F(ThreadCount, SameResultForAnyNumberOfThreads) {
  const int procs = omp_get_num_procs();
  for (std::uint64_t n : {7u, 100u, 1001u, 100003u}) {
    const RulePair serial = WithThreads(1, n);
    for (int threads : {2, 3, procs, 2 * procs + 1}) {
      EXPECT_TRUE(SameBits(WithThreads(threads, n), serial)) << "n = " << n << ", " << threads << " threads";
    }
  }
}

TEST(RootsLegendre, ConcurrentCallsGiveTheSerialResult) {
  const std::vector<std::uint64_t> orders = {99, 5001, 200001, 333333};
  std::vector<RulePair> expected;
  for (std::uint64_t n : orders) expected.push_back(roots_legendre(n));

  constexpr int kThreads = 8;
  constexpr int kRounds = 3;
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r) {
        for (std::size_t j = 0; j < orders.size(); ++j) {
          const std::size_t which = (j + static_cast<std::size_t>(t)) % orders.size();
          if (!SameBits(roots_legendre(orders[which]), expected[which])) ++mismatches[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

// ---------------------------------------------------------------------------
// Size limits: above 2^61 - 1 the length error, before any allocation; up to
// it, orders that no memory can hold fail as out of memory, including those
// between libstdc++'s max_size() (2^60 - 1) and 2^61 - 1.

class TooLong : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(TooLong, ThrowsLengthErrorVector) {
  try {
    roots_legendre(GetParam());
    FAIL() << "no exception";
  } catch (const std::length_error& e) {
    EXPECT_STREQ(e.what(), "vector");
  }
}

INSTANTIATE_TEST_SUITE_P(AboveTheVectorLimit, TooLong,
                         ::testing::Values(std::uint64_t{1} << 61,
                                           std::numeric_limits<std::uint64_t>::max()));

class TooLarge : public ::testing::TestWithParam<std::uint64_t> {};

// ASan's and TSan's operator new stop the process instead of throwing when
// a request reaches them that no memory can satisfy.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kAllocatorStopsOnFailure = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kAllocatorStopsOnFailure = true;
#else
constexpr bool kAllocatorStopsOnFailure = false;
#endif
#else
constexpr bool kAllocatorStopsOnFailure = false;
#endif

TEST_P(TooLarge, ThrowsBadAlloc) {
  // Orders up to 2^53 - 1 are refused by the allocator itself.
  if (kAllocatorStopsOnFailure && GetParam() < (std::uint64_t{1} << 53)) {
    GTEST_SKIP() << "the sanitizer's allocator does not throw";
  }
  EXPECT_THROW(roots_legendre(GetParam()), std::bad_alloc);
}

// 2^53 - 1 is the largest order GLPair serves; its 2^56 - 8 bytes per vector
// reach the allocator and are refused there.
INSTANTIATE_TEST_SUITE_P(BeyondAnyMemory, TooLarge,
                         ::testing::Values((std::uint64_t{1} << 61) - 1, std::uint64_t{1} << 60,
                                           (std::uint64_t{1} << 60) - 1, std::uint64_t{1} << 53,
                                           (std::uint64_t{1} << 53) - 1));

// ---------------------------------------------------------------------------
// A real quadrature check.

TEST(RootsLegendre, IntegratesHighestDegreeMonomialsExactly) {
  // Largest error seen: 0.93 (orders 1 to 5000 sampled, and 10^5 to 10^7).
  constexpr double kTolerance = 2.0;
  for (std::uint64_t n : {1u, 2u, 3u, 5u, 10u, 64u, 99u, 100u, 101u, 150u, 1000u, 4097u, 100000u, 1000001u}) {
    const RulePair rule = roots_legendre(n);
    for (const Moment& m : HighestMoments(n)) {
      EXPECT_LE(MomentErrorInRoundingUnits(n, rule.first.data(), rule.second.data(), m), kTolerance)
          << "x^" << m.power << ", n = " << n;
    }
  }
}

}  // namespace
