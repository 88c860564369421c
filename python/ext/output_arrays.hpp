// Float64 arrays that the caller owns and quorix._ext writes into, checked
// before anything is written.
#ifndef QUORIX_PYTHON_EXT_OUTPUT_ARRAYS_HPP
#define QUORIX_PYTHON_EXT_OUTPUT_ARRAYS_HPP

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

namespace quorix::python_ext {

namespace py = pybind11;

// The doubles of `array`, which must be a writable, C-contiguous,
// one-dimensional float64 ndarray: anything else would be converted into a
// temporary copy, and the results written there would be lost. Any array of
// native float64 will do, whichever descriptor object it carries (one with
// metadata, one made by unpickling): the test is NumPy's equivalence of
// types, not identity of the descriptor.
inline double* OutputBuffer(const py::object& array, const char* name) {
  if (!py::isinstance<py::array>(array)) {
    throw py::type_error(std::string(name) + " must be a numpy.ndarray of float64, not " +
                         std::string(py::str(py::type::of(array).attr("__name__"))));
  }
  const auto a = py::reinterpret_borrow<py::array>(array);
  if (!py::isinstance<py::array_t<double>>(array)) {
    throw py::type_error(std::string(name) + " must have dtype float64, not " +
                         std::string(py::str(a.dtype())));
  }
  if (a.ndim() != 1) throw py::value_error(std::string(name) + " must be one-dimensional");
  if ((a.flags() & py::array::c_style) == 0) throw py::value_error(std::string(name) + " must be contiguous");
  if (!a.writeable()) throw py::value_error(std::string(name) + " must be writable");
  // A view at an odd byte offset (np.frombuffer(..., offset=1)) is
  // contiguous and writable, but its doubles cannot be written through a
  // double*.
  if (reinterpret_cast<std::uintptr_t>(a.data()) % alignof(double) != 0) {
    throw py::value_error(std::string(name) + " must be aligned to 8 bytes");
  }
  return static_cast<double*>(py::reinterpret_borrow<py::array>(array).mutable_data());
}

// The two outputs must have the same length and share no byte.
inline std::uint64_t CheckedCount(const py::array& nodes, const py::array& w) {
  if (nodes.size() != w.size()) {
    throw py::value_error("the two output arrays must have the same length, not " +
                          std::to_string(nodes.size()) + " and " + std::to_string(w.size()));
  }
  const auto begin = [](const py::array& a) { return reinterpret_cast<std::uintptr_t>(a.data()); };
  const auto end = [&](const py::array& a) { return begin(a) + static_cast<std::uintptr_t>(a.nbytes()); };
  if (nodes.size() > 0 && begin(nodes) < end(w) && begin(w) < end(nodes)) {
    throw py::value_error("the two output arrays must not overlap");
  }
  return static_cast<std::uint64_t>(nodes.size());
}

}  // namespace quorix::python_ext

#endif  // QUORIX_PYTHON_EXT_OUTPUT_ARRAYS_HPP
