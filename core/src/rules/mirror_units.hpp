// Library-internal: the loops of the symmetric rules (Gauss, Lobatto) over
// units, one per pair of mirror images, for whole rules and their slices.
//
// Element i of the n-point rule is node k = n - i, and nodes k and
// n + 1 - k are mirror images with the same weight. Unit u
// (1 <= u <= (n + 1)/2) is node u of the first half; it serves up to two
// elements, its right element n - u (node u itself) and, for u <= n/2, its
// left element u - 1 (node n + 1 - u, the mirror image; for odd n the
// middle unit is its own mirror image and has none). One evaluation of the
// node serves both where both lie in the slice.
//
// The slice [first, first + count) needs the units whose left element
// u - 1 lies in it, [first + 1, first + count] up to n/2, and those whose
// right element n - u lies in it, [n - first - count + 1, n - first] up to
// (n + 1)/2. Where the two ranges overlap, a unit serves both elements; the
// rest serve one. The units of the slice so fall into at most three runs of
// consecutive units, each with the same elements to write.
#ifndef QUORIX_MIRROR_UNITS_HPP
#define QUORIX_MIRROR_UNITS_HPP

#include <algorithm>
#include <cstdint>

#include "parallel/parallel_for.hpp"

namespace quorix::detail {

struct UnitRun {
  std::uint64_t begin;
  std::uint64_t end;
  bool left;
  bool right;
};

struct UnitRuns {
  UnitRun runs[3];
  int size = 0;
};

inline UnitRuns UnitRunsOfSlice(std::uint64_t n, std::uint64_t first, std::uint64_t count) {
  const std::uint64_t stop = first + count;
  // [begin, end) of each range, empty where begin >= end.
  const std::uint64_t left_begin = first + 1;
  const std::uint64_t left_end = std::min(stop, n / 2) + 1;
  const std::uint64_t right_begin = n - stop + 1;
  const std::uint64_t right_end = std::min(n - first, (n + 1) / 2) + 1;
  const auto in_left = [&](std::uint64_t u) { return u >= left_begin && u < left_end; };
  const auto in_right = [&](std::uint64_t u) { return u >= right_begin && u < right_end; };
  std::uint64_t cuts[4] = {left_begin, left_end, right_begin, right_end};
  std::sort(cuts, cuts + 4);
  UnitRuns result;
  for (int c = 0; c < 3; ++c) {
    const UnitRun run{cuts[c], cuts[c + 1], in_left(cuts[c]), in_right(cuts[c])};
    if (run.begin < run.end && (run.left || run.right)) result.runs[result.size++] = run;
  }
  return result;
}

// The units of a slice's runs, shared by a team of `threads` threads
// (parallel_for.hpp): units(begin, end, left, right) is called on stretches
// of consecutive units of one run, cut at multiples of units_per_cut from
// the run's start (so that a loop that evaluates several units at once
// keeps its full vectors whole), and so writes contiguous stretches of the
// result. The runs are laid end to end, each padded to a multiple of
// units_per_cut, and the loop runs over that line.
template <class Units>
void ShareUnitsOfRuns(const UnitRuns& runs, int threads, std::uint64_t units_per_cut, const Units& units) {
  std::uint64_t starts[4] = {0, 0, 0, 0};
  for (int r = 0; r < runs.size; ++r) {
    const std::uint64_t size = runs.runs[r].end - runs.runs[r].begin;
    starts[r + 1] = starts[r] + (size + units_per_cut - 1) / units_per_cut * units_per_cut;
  }
  ParallelFor(starts[runs.size], threads, units_per_cut, [&](std::uint64_t begin, std::uint64_t end) {
    for (int r = 0; r < runs.size; ++r) {
      const UnitRun& run = runs.runs[r];
      const std::uint64_t low = std::max(begin, starts[r]);
      const std::uint64_t high = std::min(end, starts[r] + (run.end - run.begin));
      if (low < high)
        units(run.begin + (low - starts[r]), run.begin + (high - starts[r]), run.left, run.right);
    }
  });
}

}  // namespace quorix::detail

#endif  // QUORIX_MIRROR_UNITS_HPP
