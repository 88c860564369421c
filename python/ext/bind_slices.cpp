// Rules, and slices of them, written into float64 arrays that the caller
// owns: the nodes as x, as angles, or as angles from the nearer end.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "bindings.hpp"
#include "integer_arg.hpp"
#include "quorix/quorix.hpp"

namespace py = pybind11;

namespace quorix::python_ext {
namespace {

using python::IntegerArg;

// The doubles of `array`, which must be a writable, C-contiguous,
// one-dimensional float64 ndarray: anything else would be converted into a
// temporary copy, and the results written there would be lost. Any array of
// native float64 will do, whichever descriptor object it carries (one with
// metadata, one made by unpickling): the test is NumPy's equivalence of
// types, not identity of the descriptor.
double* OutputBuffer(const py::object& array, const char* name) {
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
  return static_cast<double*>(py::reinterpret_borrow<py::array>(array).mutable_data());
}

// The two outputs must have the same length and share no byte.
std::uint64_t CheckedCount(const py::array& nodes, const py::array& w) {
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

using SliceFunction = void (*)(std::uint64_t, std::uint64_t, std::uint64_t, double*, double*);

// Elements [first, first + len(nodes)) of the n-point rule into the two
// arrays. The library checks the range before it writes anything; the
// interpreter lock is released while it computes, as no Python object is
// touched then and the arrays are kept alive by this call.
template <SliceFunction fill>
void FillInto(IntegerArg<std::uint64_t> n, IntegerArg<std::uint64_t> first, const py::object& nodes,
              const py::object& w) {
  double* node_data = OutputBuffer(nodes, "the node array");
  double* weight_data = OutputBuffer(w, "the weight array");
  const std::uint64_t count =
      CheckedCount(py::reinterpret_borrow<py::array>(nodes), py::reinterpret_borrow<py::array>(w));
  const py::gil_scoped_release unlocked;
  fill(n.value, first.value, count, node_data, weight_data);
}

constexpr const char* kRootsLegendreIntoDoc =
    "Write elements [first, first + len(x)) of the n-point Gauss\u2013Legendre rule into x (nodes, "
    "ascending) and w (weights), bit for bit those of _quorix.roots_legendre(n).";
constexpr const char* kLegendreAnglesIntoDoc =
    "As roots_legendre_into, with each node as its angle theta (x = cos(theta)).";
constexpr const char* kLegendreEndAnglesIntoDoc =
    "As roots_legendre_into, with each node as its angle from the nearer end of [-1, 1]: "
    "x = -cos(phi) for the elements before n // 2, x = cos(phi) from there on.";

}  // namespace

void bind_slices(py::module_& m) {
  m.def("roots_legendre_into", &FillInto<roots_legendre_slice>, py::arg("n"), py::arg("first"), py::arg("x"),
        py::arg("w"), kRootsLegendreIntoDoc);
  m.def("legendre_angles_into", &FillInto<legendre_angles_slice>, py::arg("n"), py::arg("first"),
        py::arg("theta"), py::arg("w"), kLegendreAnglesIntoDoc);
  m.def("legendre_end_angles_into", &FillInto<legendre_end_angles_slice>, py::arg("n"), py::arg("first"),
        py::arg("phi"), py::arg("w"), kLegendreEndAnglesIntoDoc);
}

}  // namespace quorix::python_ext
