// Rules, and slices of them, written into float64 arrays that the caller
// owns: the nodes as x, as angles, or as angles from the nearer end.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "bindings.hpp"
#include "integer_arg.hpp"
#include "output_arrays.hpp"
#include "quorix/quorix.hpp"

namespace py = pybind11;

namespace quorix::python_ext {
namespace {

using python::IntegerArg;

using SliceFunction = void (*)(std::uint64_t, std::uint64_t, std::uint64_t, double*, double*);

// Elements [first, first + len(nodes)) of the n-point rule into the two
// arrays, from the correctly rounded rule or the fast one. The library
// checks the range before it writes anything; the interpreter lock is
// released while it computes, as no Python object is touched then and the
// arrays are kept alive by this call.
template <SliceFunction fast, SliceFunction correctly_rounded>
void FillInto(IntegerArg<std::uint64_t> n, IntegerArg<std::uint64_t> first, const py::object& nodes,
              const py::object& w, bool exact) {
  double* node_data = OutputBuffer(nodes, "the node array");
  double* weight_data = OutputBuffer(w, "the weight array");
  const std::uint64_t count =
      CheckedCount(py::reinterpret_borrow<py::array>(nodes), py::reinterpret_borrow<py::array>(w));
  const py::gil_scoped_release unlocked;
  (exact ? correctly_rounded : fast)(n.value, first.value, count, node_data, weight_data);
}

// The correctly rounded rule's distances from the ends, which have no fast
// counterpart.
void EndGapsInto(IntegerArg<std::uint64_t> n, IntegerArg<std::uint64_t> first, const py::object& r,
                 const py::object& w) {
  FillInto<legendre_end_gaps_correctly_rounded_slice, legendre_end_gaps_correctly_rounded_slice>(n, first, r,
                                                                                                 w, true);
}

constexpr const char* kRootsLegendreIntoDoc =
    "Write elements [first, first + len(x)) of the n-point Gauss\u2013Legendre rule into x (nodes, "
    "ascending) and w (weights): with correctly_rounded those of "
    "roots_legendre_correctly_rounded(n), else bit for bit those of _quorix.roots_legendre(n).";
constexpr const char* kLegendreAnglesIntoDoc =
    "As roots_legendre_into, with each node as its angle theta (x = cos(theta)).";
constexpr const char* kLegendreEndAnglesIntoDoc =
    "As roots_legendre_into, with each node as its angle from the nearer end of [-1, 1]: "
    "x = -cos(phi) for the elements before n // 2, x = cos(phi) from there on.";
constexpr const char* kLegendreEndGapsIntoDoc =
    "As roots_legendre_into with correctly_rounded, with each node as its distance r = 1 - cos(phi) "
    "from the nearer end of [-1, 1] (phi its end angle), rounded once from the exact angle: what "
    "map_end_gaps maps to [a, b].";

}  // namespace

void bind_slices(py::module_& m) {
  m.def("roots_legendre_into", &FillInto<roots_legendre_slice, roots_legendre_correctly_rounded_slice>,
        py::arg("n"), py::arg("first"), py::arg("x"), py::arg("w"), py::arg("correctly_rounded") = false,
        kRootsLegendreIntoDoc);
  m.def("legendre_angles_into", &FillInto<legendre_angles_slice, legendre_angles_correctly_rounded_slice>,
        py::arg("n"), py::arg("first"), py::arg("theta"), py::arg("w"), py::arg("correctly_rounded") = false,
        kLegendreAnglesIntoDoc);
  m.def("legendre_end_angles_into",
        &FillInto<legendre_end_angles_slice, legendre_end_angles_correctly_rounded_slice>, py::arg("n"),
        py::arg("first"), py::arg("phi"), py::arg("w"), py::arg("correctly_rounded") = false,
        kLegendreEndAnglesIntoDoc);
  m.def("legendre_end_gaps_into", &EndGapsInto, py::arg("n"), py::arg("first"), py::arg("r"), py::arg("w"),
        kLegendreEndGapsIntoDoc);
}

}  // namespace quorix::python_ext
