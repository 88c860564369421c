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
#include "quorix/quorix.hpp"

namespace py = pybind11;

namespace quorix::python {
namespace {

using ArrayPair = std::tuple<py::array, py::array>;

constexpr const char* kRootsLegendreDoc =
    "Return (x, w) for the Gauss\u2013Legendre rule of order n: the nodes x in "
    "ascending order and their weights w, as two 1-D float64 NumPy arrays of "
    "length n. Both arrays share memory with the library's result (no copy); "
    "it is freed when the last of them is gone.";

constexpr const char* kRootsLegendreBruteDoc =
    "Return (x, w) as NumPy arrays for Gauss\u2013Legendre rule of order n.";

// A 1-D float64 array of the n doubles at data. With a base object the array
// views that memory and keeps the base alive; without one NumPy copies the
// doubles into storage of its own (and with no data, n = 0, allocates its
// own empty storage).
py::array MakeArray(std::size_t n, const double* data, py::handle base) {
  py::array array(py::dtype::of<double>(), {n}, {sizeof(double)}, data, base);
  // pybind11 leaves the array null, with the Python error set, when NumPy's
  // copy fails.
  if (!array) throw py::error_already_set();
  return array;
}

// The library's vectors move into one heap holder owned by a capsule; both
// arrays view the holder's vectors and hold the capsule as their base, so
// the holder lives until the last array goes.
ArrayPair RootsLegendre(IntegerArg<std::uint64_t> n) {
  auto holder = std::make_unique<RulePair>(roots_legendre(n.value));
  if (holder->first.empty()) {
    // No storage to share: empty arrays of NumPy's own; the holder goes on
    // return.
    return {MakeArray(0, nullptr, {}), MakeArray(0, nullptr, {})};
  }
  // The holder stays in the unique_ptr until the capsule exists, so that a
  // failure to create the capsule cannot leak it; once released, the capsule
  // alone owns it, and any later exception frees it with the capsule.
  py::capsule owner(holder.get(), [](void* p) { delete static_cast<RulePair*>(p); });
  const RulePair& rule = *holder.release();
  py::array x = MakeArray(rule.first.size(), rule.first.data(), owner);
  py::array w = MakeArray(rule.second.size(), rule.second.data(), owner);
  return {std::move(x), std::move(w)};
}

// Zero-filled local buffers that the Newton rule fills, copied by NumPy into
// arrays that own their data.
ArrayPair RootsLegendreBrute(IntegerArg<std::int32_t> order) {
  const std::int32_t n = order.value;
  // The length error of a vector asked for a negative (as unsigned, huge)
  // count, raised before anything is allocated.
  if (n < 0) throw std::length_error("vector");
  const auto size = static_cast<std::size_t>(n);
  std::vector<double> x(size);
  std::vector<double> w(size);
  roots_legendre_brute(n, x.data(), w.data());
  return {MakeArray(size, x.data(), {}), MakeArray(size, w.data(), {})};
}

}  // namespace

void bind_rules(py::module_& m) {
  m.def("roots_legendre", &RootsLegendre, py::arg("n"), kRootsLegendreDoc);
  m.def("roots_legendre_brute", &RootsLegendreBrute, py::arg("n"), kRootsLegendreBruteDoc);
}

}  // namespace quorix::python
