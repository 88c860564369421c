// NumPy arrays over results computed in C++, shared by the extension
// modules: plain copies, and zero-copy views of a result kept alive by a
// capsule.
#ifndef QUORIX_PYTHON_NUMPY_ARRAYS_HPP
#define QUORIX_PYTHON_NUMPY_ARRAYS_HPP

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <memory>
#include <tuple>

namespace quorix::python {

namespace py = pybind11;

using ArrayPair = std::tuple<py::array, py::array>;

// A 1-D float64 array of the n doubles at data. With a base object the array
// views that memory and keeps the base alive; without one NumPy copies the
// doubles into storage of its own (and with no data, n = 0, allocates its
// own empty storage).
inline py::array MakeArray(std::size_t n, const double* data, py::handle base) {
  py::array array(py::dtype::of<double>(), {n}, {sizeof(double)}, data, base);
  // pybind11 leaves the array null, with the Python error set, when NumPy's
  // copy fails.
  if (!array) throw py::error_already_set();
  return array;
}

// Two arrays of n doubles each that view `first` and `second`, which lie
// inside *holder: the holder moves into one capsule, both arrays hold that
// capsule as their base, and it is deleted with the last of them. For n = 0
// there is no storage to share: two empty arrays of NumPy's own, and the
// holder goes on return.
template <class Holder>
ArrayPair ArraysViewing(std::unique_ptr<Holder> holder, std::size_t n, const double* first,
                        const double* second) {
  if (n == 0) return {MakeArray(0, nullptr, {}), MakeArray(0, nullptr, {})};
  // The holder stays in the unique_ptr until the capsule exists, so that a
  // failure to create the capsule cannot leak it; once released, the capsule
  // alone owns it, and any later exception frees it with the capsule.
  py::capsule owner(holder.get(), [](void* p) { delete static_cast<Holder*>(p); });
  holder.release();
  py::array x = MakeArray(n, first, owner);
  py::array w = MakeArray(n, second, owner);
  return {std::move(x), std::move(w)};
}

}  // namespace quorix::python

#endif  // QUORIX_PYTHON_NUMPY_ARRAYS_HPP
