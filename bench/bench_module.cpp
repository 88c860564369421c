// _quorix_bench: the yardsticks of the Python benchmark, the floor kernels
// (floor_kernel.hpp) and the baseline commit's rule (baseline_rule.hpp).
// floor_rule(n), pair_floor_rule(n) and baseline_rule(n) return their two
// arrays exactly as _quorix.roots_legendre returns the library's: one heap
// holder owned by a capsule, two float64 arrays viewing it with the capsule
// as their base, so that the comparison carries the same per-call costs at
// the boundary.
//
// Also sets the team size of the OpenMP regions opened from the calling
// thread, which the kernels and _quorix share through the one OpenMP
// runtime of the process; the benchmark uses it to measure one thread and
// all threads in one run.
#include <omp.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "baseline_rule.hpp"
#include "floor_kernel.hpp"
#include "numpy_arrays.hpp"

namespace py = pybind11;

namespace {

std::tuple<py::array, py::array> Viewing(quorix_bench::FloorRule rule) {
  auto holder = std::make_unique<quorix_bench::FloorRule>(std::move(rule));
  const auto size = static_cast<std::size_t>(holder->n);
  const double* x = holder->x.get();
  const double* w = holder->w.get();
  return quorix::python::ArraysViewing(std::move(holder), size, x, w);
}

std::tuple<py::array, py::array> BaselineRule(std::uint64_t n) {
  if (!quorix_bench::HaveBaseline()) throw std::runtime_error("this build has no baseline");
  auto holder = std::make_unique<quorix_bench::BaselineRule>(quorix_bench::MakeBaselineRule(n));
  const double* x = holder->x;
  const double* w = holder->w;
  return quorix::python::ArraysViewing(std::move(holder), static_cast<std::size_t>(n), x, w);
}

}  // namespace

PYBIND11_MODULE(_quorix_bench, m) {
  m.doc() = "The yardsticks of the Quorix benchmarks: floor kernels (not quadrature rules) and the baseline.";
  m.def(
      "floor_rule", [](std::uint64_t n) { return Viewing(quorix_bench::MakeFloorRule(n)); }, py::arg("n"),
      "Two float64 arrays of length n filled by the floor kernel (one formula per node), viewing one "
      "capsule-owned holder like _quorix.roots_legendre.");
  m.def(
      "pair_floor_rule", [](std::uint64_t n) { return Viewing(quorix_bench::MakePairFloorRule(n)); },
      py::arg("n"), "The same from the pair floor kernel (one formula per pair of mirror images).");
  m.def("baseline_rule", &BaselineRule, py::arg("n"),
        "roots_legendre(n) of the baseline commit, handed over like _quorix.roots_legendre.");
  m.def(
      "baseline_commit", [] { return std::string(quorix_bench::BaselineCommit()); },
      "The baseline commit of this build, or '' if it has none.");
  m.def(
      "set_num_threads", [](int threads) { omp_set_num_threads(threads); }, py::arg("threads"),
      "Team size of the OpenMP regions opened from this thread from now on.");
  m.def(
      "max_threads", [] { return omp_get_max_threads(); },
      "Team size that the next OpenMP region opened from this thread gets.");
}
