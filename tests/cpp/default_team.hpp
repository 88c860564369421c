// The OpenMP runtime's default team size for the calling thread
// (omp_set_num_threads), set for the lifetime of an object and restored
// after it, so that a test that compares team sizes leaves the next test the
// default it found.
#ifndef QUORIX_TESTS_DEFAULT_TEAM_HPP
#define QUORIX_TESTS_DEFAULT_TEAM_HPP

#include <omp.h>

namespace quorix::testing {

class DefaultTeam {
 public:
  explicit DefaultTeam(int threads) : saved_(omp_get_max_threads()) { omp_set_num_threads(threads); }
  ~DefaultTeam() { omp_set_num_threads(saved_); }
  DefaultTeam(const DefaultTeam&) = delete;
  DefaultTeam& operator=(const DefaultTeam&) = delete;

 private:
  int saved_;
};

}  // namespace quorix::testing

#endif  // QUORIX_TESTS_DEFAULT_TEAM_HPP
