// The floors for a whole rule: the per-node arithmetic of the asymptotic
// formula and nothing else, written as plainly as possible, once per node and
// once per pair of mirror images.
//
// One parallel loop over the elements; each element costs one sine, the
// formula's multiplications, additions and five divisions, one cosine and
// two stores into memory that nobody has touched before. There are no tables,
// no order or index dispatch, no per-node function call and no check. What
// roots_legendre costs beyond this kernel is the price of its structure; the
// benchmarks report the ratio of the two, measured side by side.
//
// The kernel is built with the project's own flags (no contraction into
// fused multiply-adds, no reassociation), like the library.
#ifndef QUORIX_BENCH_FLOOR_KERNEL_HPP
#define QUORIX_BENCH_FLOOR_KERNEL_HPP

#include <cstdint>
#include <memory>

namespace quorix_bench {

// Fills x[0..n-1] and w[0..n-1] in one OpenMP loop, schedule(static). Element
// i takes the node index of roots_legendre (k = n - i, mirrored into the
// first half), so the arguments of sine and cosine range over the same
// intervals, but always evaluates the large-index series of the Bessel zero
// and of J1^2, even for the first twenty indices, which the library reads
// from tables. The values are close to the rule for n > 100; they are not
// meant to be used.
void FloorKernel(std::uint64_t n, double* x, double* w);

// The floor that the mirror symmetry allows: the same plain arithmetic, but
// once per pair of mirror images. One parallel loop over the nodes
// k = 1 .. (n + 1)/2 of the first half; each evaluates the formula and its
// sine once and writes two elements, k's own (element n - k, cosine of
// theta) and its mirror image's (element k - 1, cosine of pi - theta, the
// same weight), so one sine per pair and one cosine per element. Like
// FloorKernel it evaluates the series even for the first twenty indices.
void PairFloorKernel(std::uint64_t n, double* x, double* w);

// Two fresh arrays of n doubles from new double[] without initialisation,
// filled by one of the kernels: the same allocations and the same first
// touch of their pages as the library's result vectors.
struct FloorRule {
  std::uint64_t n = 0;
  std::unique_ptr<double[]> x;
  std::unique_ptr<double[]> w;
};
FloorRule MakeFloorRule(std::uint64_t n);
FloorRule MakePairFloorRule(std::uint64_t n);

}  // namespace quorix_bench

#endif  // QUORIX_BENCH_FLOOR_KERNEL_HPP
