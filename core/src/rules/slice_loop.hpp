// Library-internal: the one loop of whole rules and slices of them, for
// every family.
//
// A family hands the loop a plan of one call: what depends on the order
// alone (tables or expansion, the scale of the order, the instruction-set
// path), whether its rules are symmetric, where its regions begin, and a
// function that computes a stretch of its units and stores their elements
// (node_store.hpp). The loop cuts the slice into runs, mirror runs for a
// symmetric family (mirror_units.hpp: one evaluation per pair of mirror
// images) and one run of elements otherwise, shares the runs among the
// calling thread and the library's pool (ShareUnitsOfRuns, the one parallel
// primitive of the rule loops), and cuts each stretch where the family's
// regions begin, so that the family's units see stretches of one kind
// each.
#ifndef QUORIX_SLICE_LOOP_HPP
#define QUORIX_SLICE_LOOP_HPP

#include <cstdint>

#include "rules/mirror_units.hpp"

namespace quorix::detail {

// Whether the nodes k and n + 1 - k of a family's rules are mirror images
// (same weight, x -> -x), so that one evaluation serves both.
enum class Symmetry { kMirror, kNone };

// The elements [0, split) of a symmetric rule that are measured from -1 in
// the end-angle form: the first half, n/2 elements; the centre of an odd
// rule is measured from +1.
inline std::uint64_t MirrorSplit(std::uint64_t n) { return n / 2; }

// The first units of a family's regions beyond the first (for instance
// where a table of Bessel zeros ends), unordered; a thread's share of a run
// is cut at each, so that the family's units see stretches of one kind.
struct RegionCuts {
  std::uint64_t at[4];
  int size = 0;
};

// The runs of the slice [first, first + count): the units of mirror pairs
// for a symmetric family; otherwise the elements themselves, the buffer
// indices [0, count), as one run.
inline UnitRuns RunsOfSlice(Symmetry symmetry, std::uint64_t n, std::uint64_t first, std::uint64_t count) {
  if (symmetry == Symmetry::kMirror) return UnitRunsOfSlice(n, first, count);
  UnitRuns elements;
  if (count > 0) elements.runs[elements.size++] = {0, count, false, true};
  return elements;
}

// The number of units in the runs: what the thread team shares.
inline std::uint64_t UnitsOfRuns(const UnitRuns& runs) {
  std::uint64_t total = 0;
  for (int r = 0; r < runs.size; ++r) total += runs.runs[r].end - runs.runs[r].begin;
  return total;
}

// Calls units(begin, end) on [begin, end) cut at the region boundaries.
template <class Units>
inline void CutAtRegions(const RegionCuts& cuts, std::uint64_t begin, std::uint64_t end, const Units& units) {
  while (begin < end) {
    std::uint64_t stop = end;
    for (int c = 0; c < cuts.size; ++c) {
      if (cuts.at[c] > begin && cuts.at[c] < stop) stop = cuts.at[c];
    }
    units(begin, stop);
    begin = stop;
  }
}

// The loop. A Plan has:
//   kSymmetry                       Symmetry::kMirror or kNone;
//   kUnitsPerCut                    a thread's share of a run is cut at
//                                   multiples of this many units from the
//                                   run's start (full vectors stay whole);
//   int Team(count, units)          the team size for count elements that
//                                   take `units` evaluations;
//   RegionCuts Cuts()               its regions' boundaries;
//   void Units(begin, end, l, r)    computes units [begin, end) (mirror
//                                   units, or buffer indices of elements)
//                                   and stores their left elements if l and
//                                   right ones if r (elements: r alone).
// Preconditions: first + count <= n, and the plan's own.
template <class Plan>
void FillSlice(const Plan& plan, std::uint64_t n, std::uint64_t first, std::uint64_t count) {
  const UnitRuns runs = RunsOfSlice(Plan::kSymmetry, n, first, count);
  const RegionCuts cuts = plan.Cuts();
  ShareUnitsOfRuns(runs, plan.Team(count, UnitsOfRuns(runs)), Plan::kUnitsPerCut,
                   [&](std::uint64_t begin, std::uint64_t end, bool left, bool right) {
                     CutAtRegions(cuts, begin, end,
                                  [&](std::uint64_t b, std::uint64_t e) { plan.Units(b, e, left, right); });
                   });
}

}  // namespace quorix::detail

#endif  // QUORIX_SLICE_LOOP_HPP
