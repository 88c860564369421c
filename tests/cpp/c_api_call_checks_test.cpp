// The C interface's guard around its entry points: the refusals that no C
// call can provoke on purpose (out of memory, a fault of the library) turn
// into their codes and messages, nothing escapes as an exception, and a
// message longer than the record is cut to fit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "c_api/call_checks.hpp"
#include "quorix/quorix.h"

namespace {

using quorix::c_api::Call;
using quorix::c_api::CallChecks;

const quorix_family_params kRadau = {QUORIX_GAUSS_RADAU, 0, 0.0, 0.0};
const Call kSlice{"quorix_rule_slice", &kRadau, 3, {"first", "count"}, {1, 2}};
const std::string kHead = "quorix_rule_slice(Gauss-Radau, n = 3, first = 1, count = 2): ";

struct GuardCase {
  const char* name;
  std::function<quorix_status()> body;
  quorix_status code;
  std::string message;
};

class GuardTest : public testing::TestWithParam<GuardCase> {};

TEST_P(GuardTest, GivesTheCodeAndMessage) {
  const GuardCase& c = GetParam();
  quorix_error error = {-1, "not written"};
  EXPECT_EQ(CallChecks(&error, kSlice).Guarded(c.body), c.code);
  EXPECT_EQ(error.code, c.code);
  EXPECT_EQ(std::string(error.message), c.message);
  // Without a record, the code alone.
  EXPECT_EQ(CallChecks(nullptr, kSlice).Guarded(c.body), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, GuardTest,
    testing::Values(GuardCase{"Succeeds", [] { return quorix_status{QUORIX_OK}; }, QUORIX_OK, ""},
                    GuardCase{"RunsOutOfMemory", []() -> quorix_status { throw std::bad_alloc(); },
                              QUORIX_ERROR_OUT_OF_MEMORY, kHead + "out of memory"},
                    GuardCase{"ThrowsAStandardException",
                              []() -> quorix_status { throw std::logic_error("a broken invariant"); },
                              QUORIX_ERROR_INTERNAL, kHead + "a broken invariant"},
                    GuardCase{"ThrowsSomethingElse", []() -> quorix_status { throw 42; },
                              QUORIX_ERROR_INTERNAL, kHead + "an exception of unknown type"}),
    [](const testing::TestParamInfo<GuardCase>& info) { return info.param.name; });

TEST(GuardTest, CutsALongMessageToTheRecord) {
  const std::string reason(3 * QUORIX_MESSAGE_SIZE, 'r');
  quorix_error error;
  std::memset(error.message, 'z', sizeof error.message);
  CallChecks(&error, kSlice).Guarded([&]() -> quorix_status { throw std::runtime_error(reason); });
  EXPECT_EQ(error.code, QUORIX_ERROR_INTERNAL);
  EXPECT_EQ(std::strlen(error.message), std::size_t{QUORIX_MESSAGE_SIZE - 1});
  EXPECT_EQ(std::string(error.message), (kHead + reason).substr(0, QUORIX_MESSAGE_SIZE - 1));
}

TEST(GuardTest, CutsALongCallToTheRecord) {
  // A call whose head alone overflows the record still ends in a NUL.
  const std::string function(2 * QUORIX_MESSAGE_SIZE, 'f');
  quorix_error error;
  CallChecks(&error, Call{function.c_str(), &kRadau, 3, {nullptr, nullptr}, {0, 0}})
      .Refuse(QUORIX_ERROR_ORDER, "the order n must be at least %d", 1);
  EXPECT_EQ(error.code, QUORIX_ERROR_ORDER);
  EXPECT_EQ(std::string(error.message), (function + "(").substr(0, QUORIX_MESSAGE_SIZE - 1));
}

}  // namespace
