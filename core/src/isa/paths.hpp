// Library-internal: the instruction-set paths of the vector kernels, which
// of them this build and this processor run, and the one place that picks
// the path a rule runs on (kernel_table.hpp looks the kernel up from it).
#ifndef QUORIX_ISA_PATHS_HPP
#define QUORIX_ISA_PATHS_HPP

#include "isa/processor_features.hpp"

namespace quorix::detail {

// The instruction set that evaluates several nodes at once: the widest one
// usable here (kBest), or one named, so that the tests and benchmarks can
// compare every path the processor runs. All give the same doubles.
enum class FormulaPath { kBest, kTwoLanes, kAvx2, kAvx512 };

// The named paths, narrowest first: the lanes of a vector of doubles, and
// the name that QUORIX_ISA and the tests' names give the path.
struct PathInfo {
  FormulaPath path;
  const char* name;
  unsigned lanes;
};
inline constexpr PathInfo kFormulaPaths[] = {{FormulaPath::kTwoLanes, "two_lanes", 2},
                                             {FormulaPath::kAvx2, "avx2", 4},
                                             {FormulaPath::kAvx512, "avx512", 8}};

// The name of a path, "best" for kBest.
const char* FormulaPathName(FormulaPath path);

// What the copies of a kernel wider than two lanes need besides their
// instruction set: the correctly rounded units are compiled with fused
// multiply-adds.
enum class WidePaths { kLanesOnly, kWithFma };

// The features the kernels may use: those detected, capped by the value of
// the environment variable QUORIX_ISA. "two_lanes" leaves none (the
// baseline instruction set, no fused multiply-adds), "avx2" all but
// AVX-512F, "avx512" all the processor has; a path the processor lacks is
// never enabled by it. An empty or missing value caps nothing; so does any
// other value, for which `recognised` is set to false.
ProcessorFeatures CappedFeatures(const ProcessorFeatures& detected, const char* override_value,
                                 bool& recognised);

// DetectedFeatures() capped by QUORIX_ISA, read once per process; an
// unrecognised value is reported on standard error, once.
const ProcessorFeatures& UsableFeatures();

// Whether this build compiled the kernels' copies for the path: the
// compiler takes the instruction set's flag (two lanes and kBest always).
bool PathBuilt(FormulaPath path);

// Whether the path is built and the usable features run it (two lanes and
// kBest always).
bool FormulaPathSupported(FormulaPath path, WidePaths needs = WidePaths::kLanesOnly);

// The widest supported path (never kBest).
FormulaPath BestFormulaPath(WidePaths needs = WidePaths::kLanesOnly);

// The path a kernel runs on when `path` is asked for: the best one for
// kBest, the path itself where it is supported, and otherwise the widest
// supported path narrower than it, so that no request ever reaches an
// instruction the processor lacks.
FormulaPath ResolvedPath(FormulaPath path, WidePaths needs = WidePaths::kLanesOnly);

}  // namespace quorix::detail

#endif  // QUORIX_ISA_PATHS_HPP
