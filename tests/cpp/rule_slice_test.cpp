// Rules and slices of rules written into the caller's buffers:
// roots_legendre(n, x, w), roots_legendre_slice, legendre_angles_slice and
// legendre_end_angles_slice. Each element is bit for bit what GLPair gives
// for it, wherever the slice starts and ends, whatever the team size, and
// nothing outside the slice is written; bad arguments are refused before
// anything is.
#include <gtest/gtest.h>
#include <omp.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "default_team.hpp"
#include "quorix/quorix.hpp"
#include "rule_elements.hpp"

namespace {

using quorix::testing::Bits;
using quorix::testing::DefaultTeam;
using quorix::testing::NodeForm;

constexpr std::uint64_t kMaxUint64 = std::numeric_limits<std::uint64_t>::max();

using SliceFunction = void (*)(std::uint64_t, std::uint64_t, std::uint64_t, double*, double*);

struct SliceApi {
  const char* name;
  NodeForm form;
  SliceFunction fill;
};

const SliceApi kSliceApis[] = {
    {"roots_legendre_slice", NodeForm::kCosine, quorix::roots_legendre_slice},
    {"legendre_angles_slice", NodeForm::kAngle, quorix::legendre_angles_slice},
    {"legendre_end_angles_slice", NodeForm::kEndAngle, quorix::legendre_end_angles_slice},
};

// A buffer of `count` doubles with guard elements on both sides, all set to
// a NaN that no function writes, so that a write outside the slice (or a
// write at all, where none may happen) shows.
class GuardedBuffer {
 public:
  explicit GuardedBuffer(std::uint64_t count) : data_(count + 2 * kGuard, Sentinel()) {}
  double* slice() { return data_.data() + kGuard; }
  const double* slice() const { return data_.data() + kGuard; }
  bool GuardsIntact() const {
    for (std::size_t g = 0; g < kGuard; ++g) {
      if (Bits(data_[g]) != Bits(Sentinel()) || Bits(data_[data_.size() - 1 - g]) != Bits(Sentinel())) {
        return false;
      }
    }
    return true;
  }
  bool Untouched() const {
    for (double v : data_) {
      if (Bits(v) != Bits(Sentinel())) return false;
    }
    return true;
  }

 private:
  static constexpr std::size_t kGuard = 8;
  static double Sentinel() { return std::numeric_limits<double>::quiet_NaN() * -1.0; }
  std::vector<double> data_;
};

std::vector<int> TeamSizes() { return {1, 2, 3, 7, omp_get_num_procs() + 1}; }

// ---------------------------------------------------------------------------
// Slices at the edges. For each order, slices that start at 0 and stop at n,
// empty ones, single elements, and slices about the middle (symmetric, and
// lopsided either way, for odd and even n) whose elements are partly mirror
// images of each other and partly not; slices wholly in one half, across the
// tabulated Bessel zeros of the formula (k <= 21) and across the switch to
// its series; and a long slice for several threads' shares.

struct Slice {
  const char* shape;
  std::uint64_t first;
  std::uint64_t count;
};

std::vector<Slice> EdgeSlicesOf(std::uint64_t n) {
  const std::uint64_t h = n / 2;
  const std::vector<Slice> all = {
      {"empty at the start", 0, 0},
      {"empty at the end", n, 0},
      {"empty in the middle", h, 0},
      {"first element", 0, 1},
      {"last element", n - 1, 1},
      {"element (n - 1)/2", (n - 1) / 2, 1},
      {"element n/2", h, 1},
      {"the two middle elements", h - 1, 2},
      {"the whole rule", 0, n},
      {"from the start to the middle", 0, h + 1},
      {"from the middle to the end", h, n - h},
      {"10 about the middle", h - 5, 10},
      {"11 about the middle", h - 5, 11},
      {"12 about the middle", h - 5, 12},
      {"lopsided to the start", h - 30, 41},
      {"lopsided to the end", h - 3, 40},
      {"in the first half, across k = 21", n - 33, 30},
      {"in the second half, across k = 21", 3, 30},
      {"near the end, k = 16..25", n - 25, 10},
      {"near the start, k = 16..25", 15, 10},
      {"long, across the middle", h - 150000, 300001},
  };
  std::vector<Slice> slices;
  for (const Slice& s : all) {
    // Shapes that do not fit the order (their first element wrapped below
    // zero, or they end after n) are left out; the whole rule only where it
    // is short.
    if (s.first > n || s.count > n - s.first) continue;
    if (s.count > 1000000) continue;
    slices.push_back(s);
  }
  return slices;
}

class SliceEdges : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(SliceEdges, EveryFormGivesGLPairsElementsAndWritesOnlyTheSlice) {
  const std::uint64_t n = GetParam();
  for (const Slice& s : EdgeSlicesOf(n)) {
    for (const SliceApi& api : kSliceApis) {
      for (int threads : TeamSizes()) {
        if (s.count < 1000 && threads != 1 && threads != 3) continue;
        const DefaultTeam team(threads);
        GuardedBuffer nodes(s.count);
        GuardedBuffer w(s.count);
        api.fill(n, s.first, s.count, nodes.slice(), w.slice());
        const std::string where = std::string(api.name) + ", " + s.shape + " [" + std::to_string(s.first) +
                                  ", " + std::to_string(s.first + s.count) + "), " + std::to_string(threads) +
                                  " threads";
        EXPECT_EQ(
            quorix::testing::FirstMismatchWithGLPair(api.form, n, s.first, s.count, nodes.slice(), w.slice()),
            "")
            << where;
        EXPECT_TRUE(nodes.GuardsIntact() && w.GuardsIntact()) << where << ": wrote outside the slice";
      }
    }
  }
}

// Tabulated orders (1 .. 100, odd orders with their middle node pi/2), the
// first formula orders, odd and even, and large ones: a slice of a rule of
// 10^13 nodes costs what its length costs.
INSTANTIATE_TEST_SUITE_P(Orders, SliceEdges,
                         ::testing::Values(1, 2, 3, 4, 5, 99, 100, 101, 102, 103, 1000, 1001, 400001,
                                           10000000000000u, 10000000000001u, quorix::kMaxOrder),
                         [](const ::testing::TestParamInfo<std::uint64_t>& info) {
                           return "n" + std::to_string(info.param);
                         });

// The whole rule into the caller's buffers is the vector-returning one.
TEST(RootsLegendreIntoBuffers, IsRootsLegendreBitForBit) {
  for (std::uint64_t n : {0u, 1u, 2u, 5u, 100u, 101u, 102u, 4097u, 100001u}) {
    const quorix::RulePair rule = quorix::roots_legendre(n);
    GuardedBuffer x(n);
    GuardedBuffer w(n);
    quorix::roots_legendre(n, x.slice(), w.slice());
    EXPECT_TRUE(x.GuardsIntact() && w.GuardsIntact()) << "n = " << n;
    for (std::uint64_t i = 0; i < n; ++i) {
      ASSERT_EQ(Bits(x.slice()[i]), Bits(rule.first[i])) << "n = " << n << ", x[" << i << "]";
      ASSERT_EQ(Bits(w.slice()[i]), Bits(rule.second[i])) << "n = " << n << ", w[" << i << "]";
    }
  }
}

// ---------------------------------------------------------------------------
// Bad arguments: each call throws its exception and leaves both buffers as
// they were. The buffers hold kRoom doubles, enough for every slice below
// that has a sensible length.

struct BadCall {
  const char* what;
  std::uint64_t n;
  std::uint64_t first;
  std::uint64_t count;
  bool null_nodes;
  bool null_weights;
};

enum class Refusal { kDomainError, kOutOfRange, kInvalidArgument };

struct BadCase {
  BadCall call;
  Refusal refusal;
};

const BadCase kBadCases[] = {
    {{"order above 2^53 - 1", quorix::kMaxOrder + 1, 0, 1, false, false}, Refusal::kDomainError},
    {{"largest order of all", kMaxUint64, 0, 1, false, false}, Refusal::kDomainError},
    {{"first beyond n", 100, 101, 0, false, false}, Refusal::kOutOfRange},
    {{"slice ends after n", 100, 95, 6, false, false}, Refusal::kOutOfRange},
    {{"slice ends after n (formula)", 1001, 1000, 2, false, false}, Refusal::kOutOfRange},
    {{"count beyond n", 10, 0, 11, false, false}, Refusal::kOutOfRange},
    {{"first + count overflows", 1000, 1, kMaxUint64, false, false}, Refusal::kOutOfRange},
    {{"first + count overflows to 0", 1000, 2, kMaxUint64 - 1, false, false}, Refusal::kOutOfRange},
    {{"first at 2^64 - 1", 1000, kMaxUint64, 1, false, false}, Refusal::kOutOfRange},
    {{"null nodes", 1000, 0, 5, true, false}, Refusal::kInvalidArgument},
    {{"null weights", 1000, 10, 5, false, true}, Refusal::kInvalidArgument},
    {{"both null", 50, 10, 5, true, true}, Refusal::kInvalidArgument},
};

constexpr std::uint64_t kRoom = 16;

void ExpectRefused(const BadCase& c, const std::string& where,
                   const std::function<void(double*, double*)>& call) {
  GuardedBuffer nodes(kRoom);
  GuardedBuffer w(kRoom);
  double* x = c.call.null_nodes ? nullptr : nodes.slice();
  double* y = c.call.null_weights ? nullptr : w.slice();
  switch (c.refusal) {
    case Refusal::kDomainError:
      EXPECT_THROW(call(x, y), std::domain_error) << where;
      break;
    case Refusal::kOutOfRange:
      EXPECT_THROW(call(x, y), std::out_of_range) << where;
      break;
    case Refusal::kInvalidArgument:
      EXPECT_THROW(call(x, y), std::invalid_argument) << where;
      break;
  }
  EXPECT_TRUE(nodes.Untouched() && w.Untouched()) << where << ": wrote before refusing";
}

TEST(BadArguments, SlicesThrowBeforeWritingAnything) {
  for (const BadCase& c : kBadCases) {
    for (const SliceApi& api : kSliceApis) {
      ExpectRefused(c, std::string(api.name) + ", " + c.call.what,
                    [&](double* x, double* w) { api.fill(c.call.n, c.call.first, c.call.count, x, w); });
    }
  }
}

// The whole rule into buffers has no slice bounds to get wrong; first and
// count are unused here.
const BadCase kBadWholeRuleCases[] = {
    {{"order above 2^53 - 1", quorix::kMaxOrder + 1, 0, 0, false, false}, Refusal::kDomainError},
    {{"largest order of all", kMaxUint64, 0, 0, false, false}, Refusal::kDomainError},
    {{"null nodes", 5, 0, 0, true, false}, Refusal::kInvalidArgument},
    {{"null weights", 101, 0, 0, false, true}, Refusal::kInvalidArgument},
    {{"both null", 1, 0, 0, true, true}, Refusal::kInvalidArgument},
};

TEST(BadArguments, WholeRuleIntoBuffersThrowsBeforeWritingAnything) {
  for (const BadCase& c : kBadWholeRuleCases) {
    ExpectRefused(c, std::string("roots_legendre, ") + c.call.what,
                  [&](double* x, double* w) { quorix::roots_legendre(c.call.n, x, w); });
  }
}

// Nothing to write, nothing to check: empty slices accept null buffers.
TEST(EmptySlices, AcceptNullBuffers) {
  for (const SliceApi& api : kSliceApis) {
    for (std::uint64_t n : {0u, 1u, 100u, 1001u}) {
      EXPECT_NO_THROW(api.fill(n, n, 0, nullptr, nullptr)) << api.name << ", n = " << n;
      EXPECT_NO_THROW(api.fill(n, 0, 0, nullptr, nullptr)) << api.name << ", n = " << n;
    }
  }
  EXPECT_NO_THROW(quorix::roots_legendre(0, nullptr, nullptr));
}

}  // namespace
