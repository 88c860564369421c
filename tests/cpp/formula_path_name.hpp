// The names of the formula's instruction-set paths in the names of the
// tests that run on each of them.
#ifndef QUORIX_TESTS_FORMULA_PATH_NAME_HPP
#define QUORIX_TESTS_FORMULA_PATH_NAME_HPP

#include <gtest/gtest.h>

#include <string>

#include "rules/fill_rule.hpp"

namespace quorix::testing {

inline std::string FormulaPathName(const ::testing::TestParamInfo<detail::FormulaPath>& info) {
  switch (info.param) {
    case detail::FormulaPath::kTwoLanes:
      return "TwoLanes";
    case detail::FormulaPath::kAvx2:
      return "Avx2";
    case detail::FormulaPath::kAvx512:
      return "Avx512";
    case detail::FormulaPath::kBest:
      break;
  }
  return "Best";
}

}  // namespace quorix::testing

#endif  // QUORIX_TESTS_FORMULA_PATH_NAME_HPP
