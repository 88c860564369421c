// roots_legendre and roots_legendre_brute: whole rules as NumPy arrays.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "bindings.hpp"
#include "integer_arg.hpp"
#include "numpy_arrays.hpp"
#include "quorix/quorix.hpp"

namespace py = pybind11;

namespace quorix::python {
namespace {

constexpr const char* kRootsLegendreDoc =
    "Return (x, w) for the Gauss\u2013Legendre rule of order n: the nodes x in "
    "ascending order and their weights w, as two 1-D float64 NumPy arrays of "
    "length n. Both arrays share memory with the library's result (no copy); "
    "it is freed when the last of them is gone.";

constexpr const char* kRootsLegendreBruteDoc =
    "Return (x, w) as NumPy arrays for Gauss\u2013Legendre rule of order n.";

// The library's vectors move into one heap holder owned by a capsule; both
// arrays view the holder's vectors and hold the capsule as their base, so
// the holder lives until the last array goes.
ArrayPair RootsLegendre(IntegerArg<std::uint64_t> n) {
  auto holder = std::make_unique<RulePair>(roots_legendre(n.value));
  const std::size_t size = holder->first.size();
  const double* x = holder->first.data();
  const double* w = holder->second.data();
  return ArraysViewing(std::move(holder), size, x, w);
}

// Zero-filled local buffers that the Newton rule fills, copied by NumPy into
// arrays that own their data. The rule takes O(n^2) time, hours for the
// largest orders, and the interpreter lock is held throughout: between
// blocks of roots the calling thread lets the interpreter run its signal
// handlers, so that Ctrl-C stops the computation with KeyboardInterrupt
// (or whatever exception a handler raises) within a fraction of a second.
ArrayPair RootsLegendreBrute(IntegerArg<std::int32_t> order) {
  const std::int32_t n = order.value;
  // The length error of a vector asked for a negative (as unsigned, huge)
  // count, raised before anything is allocated.
  if (n < 0) throw std::length_error("vector");
  const auto size = static_cast<std::size_t>(n);
  std::vector<double> x(size);
  std::vector<double> w(size);
  if (!roots_legendre_brute(n, x.data(), w.data(), [] { return PyErr_CheckSignals() == 0; })) {
    throw py::error_already_set();
  }
  return {MakeArray(size, x.data(), {}), MakeArray(size, w.data(), {})};
}

}  // namespace

void bind_rules(py::module_& m) {
  m.def("roots_legendre", &RootsLegendre, py::arg("n"), kRootsLegendreDoc);
  m.def("roots_legendre_brute", &RootsLegendreBrute, py::arg("n"), kRootsLegendreBruteDoc);
}

}  // namespace quorix::python
