// Rules computed by the library into new NumPy arrays: two vectors of the
// library's own, filled or returned by it without the interpreter lock, and
// handed to NumPy without a copy.
#ifndef QUORIX_PYTHON_EXT_RULE_ARRAYS_HPP
#define QUORIX_PYTHON_EXT_RULE_ARRAYS_HPP

#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "numpy_arrays.hpp"
#include "quorix/quorix.hpp"

namespace quorix::python_ext {

namespace py = pybind11;

// Two arrays of n doubles each, which fill(first, second) writes. Both
// vectors are had first, with the interpreter lock held (std::bad_alloc,
// MemoryError, if they cannot be); the lock is released while fill runs,
// which must touch no Python object. The vectors move into a holder that
// both arrays keep alive (python::ArraysViewing). The caller checks n first:
// a vector longer than it can hold is a length error, not MemoryError.
template <class Fill>
python::ArrayPair RuleArrays(std::uint64_t n, const Fill& fill) {
  const auto size = static_cast<std::size_t>(n);
  auto holder = std::make_unique<RulePair>(RuleVector(size), RuleVector(size));
  double* first = holder->first.data();
  double* second = holder->second.data();
  {
    const py::gil_scoped_release unlocked;
    fill(first, second);
  }
  return python::ArraysViewing(std::move(holder), size, first, second);
}

// The two arrays of the rule that compute() returns as a RulePair,
// computed with the interpreter lock released (compute must touch no Python
// object; a std::bad_alloc becomes MemoryError once the lock is back), and
// handed to NumPy without a copy.
template <class Compute>
python::ArrayPair RulePairArrays(const Compute& compute) {
  std::unique_ptr<RulePair> holder;
  {
    const py::gil_scoped_release unlocked;
    holder = std::make_unique<RulePair>(compute());
  }
  const std::size_t size = holder->first.size();
  const double* first = holder->first.data();
  const double* second = holder->second.data();
  return python::ArraysViewing(std::move(holder), size, first, second);
}

}  // namespace quorix::python_ext

#endif  // QUORIX_PYTHON_EXT_RULE_ARRAYS_HPP
