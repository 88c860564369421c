// _quorix_floor: the floor kernel (floor_kernel.hpp) for the Python
// benchmark. floor_rule(n) returns its two arrays exactly as
// _quorix.roots_legendre returns the library's: one heap holder owned by a
// capsule, two float64 arrays viewing it with the capsule as their base, so
// that the comparison carries the same per-call costs at the boundary.
//
// Also sets the team size of the OpenMP regions opened from the calling
// thread, which the floor kernel and _quorix share through the one OpenMP
// runtime of the process; the benchmark uses it to measure one thread and
// all threads in one run.
#include <omp.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>

#include "floor_kernel.hpp"
#include "numpy_arrays.hpp"

namespace py = pybind11;

namespace {

std::tuple<py::array, py::array> FloorRule(std::uint64_t n) {
  auto holder = std::make_unique<quorix_bench::FloorRule>(quorix_bench::MakeFloorRule(n));
  const auto size = static_cast<std::size_t>(n);
  const double* x = holder->x.get();
  const double* w = holder->w.get();
  return quorix::python::ArraysViewing(std::move(holder), size, x, w);
}

}  // namespace

PYBIND11_MODULE(_quorix_floor, m) {
  m.doc() = "The floor kernel of the Quorix benchmarks (not a quadrature rule).";
  m.def("floor_rule", &FloorRule, py::arg("n"),
        "Two float64 arrays of length n filled by the floor kernel, viewing one "
        "capsule-owned holder like _quorix.roots_legendre.");
  m.def(
      "set_num_threads", [](int threads) { omp_set_num_threads(threads); }, py::arg("threads"),
      "Team size of the OpenMP regions opened from this thread from now on.");
  m.def(
      "max_threads", [] { return omp_get_max_threads(); },
      "Team size that the next OpenMP region opened from this thread gets.");
}
