// The team a loop is given: one thread per grain of its work, capped by the
// OpenMP runtime's default for the calling thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "default_team.hpp"
#include "parallel/team_size.hpp"

namespace {

using quorix::detail::TeamSize;

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

struct TeamCase {
  std::uint64_t items;
  std::uint64_t grain;
  int cap;  // omp_set_num_threads
  int team;
};

void PrintTo(const TeamCase& c, std::ostream* out) {
  *out << c.items << " items, grain " << c.grain << ", cap " << c.cap;
}

class Teams : public ::testing::TestWithParam<TeamCase> {};

TEST_P(Teams, OneThreadPerGrainUpToTheCap) {
  const TeamCase& c = GetParam();
  const quorix::testing::DefaultTeam cap(c.cap);
  EXPECT_EQ(TeamSize(c.items, c.grain), c.team);
}

INSTANTIATE_TEST_SUITE_P(Cases, Teams,
                         ::testing::Values(
                             // No work and less than one grain: the calling thread alone.
                             TeamCase{0, 1000, 8, 1}, TeamCase{1, 1000, 8, 1}, TeamCase{1000, 1000, 8, 1},
                             // A started grain counts as a thread: ceil(items / grain).
                             TeamCase{1001, 1000, 8, 2}, TeamCase{2000, 1000, 8, 2},
                             TeamCase{2001, 1000, 8, 3}, TeamCase{7000, 1000, 8, 7},
                             // The runtime's default caps it; a cap of one keeps every loop serial.
                             TeamCase{8001, 1000, 8, 8}, TeamCase{1'000'000, 1000, 8, 8},
                             TeamCase{1'000'000, 1000, 1, 1}, TeamCase{1'000'000, 1000, 3, 3},
                             // No overflow at the ends of the range.
                             TeamCase{kMax, 1, 8, 8}, TeamCase{kMax, kMax, 8, 1},
                             TeamCase{kMax - 1, kMax, 8, 1}, TeamCase{kMax, kMax / 2, 8, 3}));

}  // namespace
