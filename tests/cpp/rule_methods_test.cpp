// What holds for both whole-rule methods, roots_legendre and
// roots_legendre_brute (rule_methods.hpp), tested alike: worked values bit
// for bit, independence of the number of threads, and exact integration of
// the highest-degree monomials. What belongs to one method alone is in
// roots_legendre_test.cpp and roots_legendre_brute_test.cpp.
#include <gtest/gtest.h>
#include <omp.h>

#include <cstdint>
#include <string>

#include "bits.hpp"
#include "default_team.hpp"
#include "moments.hpp"
#include "rule_methods.hpp"

namespace {

using quorix::testing::Bits;
using quorix::testing::DirectRule;
using quorix::testing::HighestMoments;
using quorix::testing::Moment;
using quorix::testing::MomentErrorInRoundingUnits;
using quorix::testing::NewtonRule;
using quorix::testing::Rule;
using quorix::testing::SameBits;
using quorix::testing::WorkedRule;

template <class Method>
class RuleMethod : public ::testing::Test {
 protected:
  static Rule WithThreads(int threads, std::uint64_t n) {
    const quorix::testing::DefaultTeam team(threads);
    return Method::Make(n);
  }
};

struct MethodName {
  template <class Method>
  static std::string GetName(int) {
    return Method::Name();
  }
};

using Methods = ::testing::Types<DirectRule, NewtonRule>;
TYPED_TEST_SUITE(RuleMethod, Methods, MethodName);

TYPED_TEST(RuleMethod, WorkedValuesBitForBit) {
  for (const WorkedRule& expected : TypeParam::WorkedRules()) {
    SCOPED_TRACE("n = " + std::to_string(expected.n));
    const Rule rule = TypeParam::Make(expected.n);
    ASSERT_EQ(rule.x.size(), expected.n);
    ASSERT_EQ(rule.w.size(), expected.n);
    for (std::size_t i = 0; i < expected.n; ++i) {
      EXPECT_EQ(Bits(rule.x[i]), Bits(expected.x[i])) << "x[" << i << "] = " << rule.x[i];
      EXPECT_EQ(Bits(rule.w[i]), Bits(expected.w[i])) << "w[" << i << "] = " << rule.w[i];
    }
  }
}

// However the loop is divided among threads, the rule is the same.
TYPED_TEST(RuleMethod, SameResultForAnyNumberOfThreads) {
  const int procs = omp_get_num_procs();
  for (const std::uint64_t n : TypeParam::ThreadCountOrders()) {
    const Rule serial = this->WithThreads(1, n);
    for (const int threads : {2, 3, procs, 2 * procs + 1}) {
      const Rule parallel = this->WithThreads(threads, n);
      EXPECT_TRUE(SameBits(parallel.x, serial.x) && SameBits(parallel.w, serial.w))
          << "n = " << n << ", " << threads << " threads";
    }
  }
}

// A real quadrature check: x^(2n-2) and x^(2n-1), as well as the rule's
// rounding to doubles allows, within the method's own tolerance.
TYPED_TEST(RuleMethod, IntegratesHighestDegreeMonomialsExactly) {
  for (const std::uint64_t n : TypeParam::MomentOrders()) {
    const Rule rule = TypeParam::Make(n);
    for (const Moment& m : HighestMoments(n)) {
      EXPECT_LE(MomentErrorInRoundingUnits(n, rule.x.data(), rule.w.data(), m), TypeParam::kMomentTolerance)
          << "x^" << m.power << ", n = " << n;
    }
  }
}

}  // namespace
