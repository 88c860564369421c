// The whole rule assembled in parallel, what is its own: its link to GLPair,
// concurrent calls and the size limits. Worked values, the thread count and
// the monomials are tested alike for both methods (rule_methods_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bits.hpp"
#include "families/legendre/legendre_family.hpp"
#include "formula_path_name.hpp"
#include "quorix/quorix.hpp"
#include "rule_elements.hpp"
#include "rules/fill_rule.hpp"

namespace {

using quorix::kMaxOrder;
using quorix::roots_legendre;
using quorix::RulePair;
using quorix::detail::FormulaPath;
using quorix::detail::NodeForm;
using quorix::testing::Bits;

bool SameBits(const RulePair& a, const RulePair& b) {
  return quorix::testing::SameBits(a.first, b.first) && quorix::testing::SameBits(a.second, b.second);
}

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
  if (rule.first.size() != n || rule.second.size() != n) {
    return "n = " + std::to_string(n) + ": sizes " + std::to_string(rule.first.size()) + ", " +
           std::to_string(rule.second.size());
  }
  return quorix::testing::FirstMismatchWithGLPair(NodeForm::kCosine, n, 0, n, rule.first.data(),
                                                  rule.second.data());
}

TEST(RootsLegendre, ElementIsCosineAndWeightOfItsGLPair) {
  for (std::uint64_t n = 1; n <= 300; ++n) EXPECT_EQ(FirstMismatchWithGLPair(n), "");
  for (std::uint64_t n : {1000u, 4097u, 100000u, 1000001u}) EXPECT_EQ(FirstMismatchWithGLPair(n), "");
}

// The loop evaluates the formula of orders above 100 once per pair of mirror
// images and several nodes at a time, on each instruction set the processor
// has: every path, in every form, must give GLPair's doubles. Every order
// from 101 to 300 takes the vector loop through all its edges: the scalar
// nodes k <= 21 (tabulated Bessel zeros, then k = 21 with the series zero
// and the tabulated J1^2) and the first vector at k = 22, every length of
// the scalar tail after the last full vector (the orders' (n + 1)/2 - 21
// units cover every remainder modulo 2, 4 and 8), and the middle of odd and
// even orders.
class EveryPath : public ::testing::TestWithParam<FormulaPath> {
 protected:
  void SetUp() override {
    if (!quorix::detail::FormulaPathSupported(GetParam())) GTEST_SKIP() << "not on this processor";
  }

  // Elements [first, first + count) of the n-point rule on this path.
  static std::string FirstMismatch(NodeForm form, std::uint64_t n, std::uint64_t first, std::uint64_t count) {
    std::vector<double> nodes(count);
    std::vector<double> w(count);
    quorix::detail::legendre::Fill(n, first, count, form, nodes.data(), w.data(), GetParam());
    return quorix::testing::FirstMismatchWithGLPair(form, n, first, count, nodes.data(), w.data());
  }
};

TEST_P(EveryPath, WholeRulesAreGLPairsElementForElement) {
  std::vector<std::uint64_t> orders;
  for (std::uint64_t n = 95; n <= 300; ++n) orders.push_back(n);
  for (std::uint64_t n : {1000u, 1001u, 4097u, 100000u, 1000001u}) orders.push_back(n);
  for (NodeForm form : quorix::testing::kAllForms) {
    for (std::uint64_t n : orders) EXPECT_EQ(FirstMismatch(form, n, 0, n), "");
  }
}

// Orders up to the largest, 2^53 - 1, too large for whole rules: both ends
// and the middle of each, where the index conversions, the mirror images
// and the lanes' indices near 2^52 are exercised.
TEST_P(EveryPath, SampledLargeOrdersAreGLPairsAtTheEndsAndTheMiddle) {
  std::vector<std::uint64_t> orders = {10000000000000u, 10000000000001u, quorix::kMaxOrder - 1,
                                       quorix::kMaxOrder};
  for (int j = 7; j <= 52; ++j) {
    const std::uint64_t p = std::uint64_t{1} << j;
    orders.insert(orders.end(), {p - 1, p, p + 1});
  }
  std::uint64_t state = 2024;
  for (int d = 0; d < 40; ++d) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    orders.push_back(101 + (state >> 11) % (quorix::kMaxOrder - 100));
  }
  constexpr std::uint64_t kEnd = 70;
  constexpr std::uint64_t kAroundMiddle = 41;
  for (NodeForm form : quorix::testing::kAllForms) {
    for (std::uint64_t n : orders) {
      EXPECT_EQ(FirstMismatch(form, n, 0, kEnd), "");
      EXPECT_EQ(FirstMismatch(form, n, n - kEnd, kEnd), "");
      EXPECT_EQ(FirstMismatch(form, n, n / 2 - kAroundMiddle, 2 * kAroundMiddle + n % 2), "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(InstructionSets, EveryPath, ::testing::ValuesIn(quorix::testing::NamedPaths()),
                         quorix::testing::FormulaPathName);

// ---------------------------------------------------------------------------
// Other calls running at the same time do not change the result.

TEST(RootsLegendre, ConcurrentCallsGiveTheSerialResult) {
  const std::vector<std::uint64_t> orders = {99, 5001, 200001, 333333};
  std::vector<RulePair> expected;
  for (std::uint64_t n : orders) expected.push_back(roots_legendre(n));

  constexpr std::size_t kThreads = 8;
  constexpr int kRounds = 3;
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r) {
        for (std::size_t j = 0; j < orders.size(); ++j) {
          const std::size_t which = (j + t) % orders.size();
          if (!SameBits(roots_legendre(orders[which]), expected[which])) ++mismatches[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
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
  // Orders up to kMaxOrder = 2^53 - 1 are refused by the allocator itself.
  if (kAllocatorStopsOnFailure && GetParam() <= kMaxOrder) {
    GTEST_SKIP() << "the sanitizer's allocator does not throw";
  }
  EXPECT_THROW(roots_legendre(GetParam()), std::bad_alloc);
}

// kMaxOrder = 2^53 - 1 is the largest order GLPair serves; its 2^56 - 8
// bytes per vector reach the allocator and are refused there.
INSTANTIATE_TEST_SUITE_P(BeyondAnyMemory, TooLarge,
                         ::testing::Values((std::uint64_t{1} << 61) - 1, std::uint64_t{1} << 60,
                                           (std::uint64_t{1} << 60) - 1, kMaxOrder + 1, kMaxOrder));

}  // namespace
