// The instruction-set paths that the per-path tests run on, from the
// library's table of paths (isa/paths.hpp), and their names in the names of
// the tests: those QUORIX_ISA takes, and "best".
#ifndef QUORIX_TESTS_FORMULA_PATH_NAME_HPP
#define QUORIX_TESTS_FORMULA_PATH_NAME_HPP

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "isa/paths.hpp"

namespace quorix::testing {

// Every named path, narrowest first; those the processor lacks are skipped
// by the tests.
inline std::vector<detail::FormulaPath> NamedPaths() {
  std::vector<detail::FormulaPath> paths;
  for (const detail::PathInfo& info : detail::kFormulaPaths) paths.push_back(info.path);
  return paths;
}

// kBest, then every named path.
inline std::vector<detail::FormulaPath> BestAndNamedPaths() {
  std::vector<detail::FormulaPath> paths = {detail::FormulaPath::kBest};
  for (const detail::FormulaPath path : NamedPaths()) paths.push_back(path);
  return paths;
}

inline std::string FormulaPathName(const ::testing::TestParamInfo<detail::FormulaPath>& info) {
  return detail::FormulaPathName(info.param);
}

}  // namespace quorix::testing

#endif  // QUORIX_TESTS_FORMULA_PATH_NAME_HPP
