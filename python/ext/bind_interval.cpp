// Rules on [a, b]: end-angle rules mapped to an interval in compiled code.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "bindings.hpp"
#include "integer_arg.hpp"
#include "numpy_arrays.hpp"
#include "output_arrays.hpp"
#include "quorix/quorix.hpp"

namespace py = pybind11;

namespace quorix::python_ext {
namespace {

using python::IntegerArg;

// Contiguous float64 inputs: NumPy converts anything else into a temporary
// copy, which is harmless for an input.
using Input = py::array_t<double, py::array::c_style | py::array::forcecast>;

using MapFunction = void (*)(std::uint64_t, std::uint64_t, const double*, const double*, double, double,
                             double*, double*);

// New arrays t and tw with the nodes and weights on [a, b] of the rule on
// [-1, 1] whose nodes are given by their end angles (map_end_angles) or by
// their distances from the ends (map_end_gaps), the elements before
// `split` measured from -1. The interpreter lock is released while the
// library computes; the arrays are held by this call throughout.
template <MapFunction map>
python::ArrayPair MapEnds(const Input& ends, IntegerArg<std::uint64_t> split, const Input& w, double a,
                          double b) {
  if (ends.ndim() != 1 || w.ndim() != 1 || ends.size() != w.size()) {
    throw py::value_error("phi and w must be one-dimensional arrays of the same length");
  }
  const auto count = static_cast<std::size_t>(ends.size());
  py::array_t<double> t(static_cast<py::ssize_t>(count));
  py::array_t<double> tw(static_cast<py::ssize_t>(count));
  const double* ends_data = ends.data();
  const double* w_data = w.data();
  double* t_data = t.mutable_data();
  double* tw_data = tw.mutable_data();
  {
    const py::gil_scoped_release unlocked;
    map(count, split.value, ends_data, w_data, a, b, t_data, tw_data);
  }
  return {std::move(t), std::move(tw)};
}

// Elements [first, first + len(t)) of the n-point rule on [a, b] into t
// and w, checked before anything is written, without the interpreter lock
// while the library computes: the fast rule's gauss_legendre_slice or the
// correctly rounded rule's.
void GaussLegendreInto(IntegerArg<std::uint64_t> n, IntegerArg<std::uint64_t> first, double a, double b,
                       const py::object& t, const py::object& w, bool correctly_rounded) {
  double* t_data = OutputBuffer(t, "the node array");
  double* w_data = OutputBuffer(w, "the weight array");
  const std::uint64_t count =
      CheckedCount(py::reinterpret_borrow<py::array>(t), py::reinterpret_borrow<py::array>(w));
  const py::gil_scoped_release unlocked;
  if (correctly_rounded) {
    gauss_legendre_correctly_rounded_slice(n.value, first.value, count, a, b, t_data, w_data);
  } else {
    gauss_legendre_slice(n.value, first.value, count, a, b, t_data, w_data);
  }
}

constexpr const char* kGaussLegendreIntoDoc =
    "Write elements [first, first + len(t)) of the n-point Gauss\u2013Legendre rule on [a, b] into t "
    "(nodes, formed from their angles to the nearer end) and w (weights scaled by (b - a)/2), from the "
    "correctly rounded angles and weights or, with correctly_rounded false, from the fast ones.";

constexpr const char* kMapEndAnglesDoc =
    "Nodes and weights on [a, b] of a rule on [-1, 1] in end-angle form: elements before split are "
    "measured from -1 (x = -cos(phi)), the others from +1 (x = cos(phi)). Each node is formed from "
    "its angle, so its distance from the nearer end keeps the angle's relative accuracy.";

constexpr const char* kMapEndGapsDoc =
    "As map_end_angles, with each node given by its distance r = 1 - cos(phi) from the nearer end "
    "(legendre_end_gaps_into): a + h r before split, b - h r from there on, h = (b - a)/2, and the node "
    "at r = 1 the midpoint; no trigonometry.";

}  // namespace

void bind_interval(py::module_& m) {
  m.def("gauss_legendre_into", &GaussLegendreInto, py::arg("n"), py::arg("first"), py::arg("a"), py::arg("b"),
        py::arg("t"), py::arg("w"), py::arg("correctly_rounded") = false, kGaussLegendreIntoDoc);
  m.def("map_end_angles", &MapEnds<map_end_angles>, py::arg("phi"), py::arg("split"), py::arg("w"),
        py::arg("a"), py::arg("b"), kMapEndAnglesDoc);
  m.def("map_end_gaps", &MapEnds<map_end_gaps>, py::arg("r"), py::arg("split"), py::arg("w"), py::arg("a"),
        py::arg("b"), kMapEndGapsDoc);
}

}  // namespace quorix::python_ext
