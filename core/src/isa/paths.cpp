/*
 * Turns a requested path into one that can run here. ResolvedPath tries candidates from wide to
 * narrow, asking FormulaPathSupported about each, and ends at two lanes, which needs no check.
 * Support means both compiled in and allowed by UsableFeatures, whose value is fixed at its first
 * call, so changing QUORIX_ISA afterwards has no effect.
 */
#include "isa/paths.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorix::detail {

const char* FormulaPathName(FormulaPath path) {
  for (const PathInfo& info : kFormulaPaths) {
    if (info.path == path) return info.name;
  }
  return "best";
}

ProcessorFeatures CappedFeatures(const ProcessorFeatures& detected, const char* override_value,
                                 bool& recognised) {
  recognised = true;
  if (override_value == nullptr || *override_value == '\0') return detected;
  ProcessorFeatures capped = detected;
  if (std::strcmp(override_value, "two_lanes") == 0) {
    capped = ProcessorFeatures{};
  } else if (std::strcmp(override_value, "avx2") == 0) {
    // Leaves fma as detected, so kernels that need it can still take the AVX2 path.
    capped.avx512f = false;
  } else if (std::strcmp(override_value, "avx512") != 0) {
    recognised = false;
  }
  return capped;
}

const ProcessorFeatures& UsableFeatures() {
  // The initialiser runs once even when several threads make the first call together, which keeps
  // the warning below to a single line.
  static const ProcessorFeatures usable = [] {
    const char* value = std::getenv("QUORIX_ISA");
    bool recognised = true;
    const ProcessorFeatures capped = CappedFeatures(DetectedFeatures(), value, recognised);
    if (!recognised) {
      std::fprintf(stderr, "quorix: QUORIX_ISA=%s is none of two_lanes, avx2, avx512; ignored\n", value);
    }
    return capped;
  }();
  return usable;
}

bool PathBuilt(FormulaPath path) {
  switch (path) {
    case FormulaPath::kBest:
    case FormulaPath::kTwoLanes:
      return true;
    case FormulaPath::kAvx2:
#if defined(QUORIX_HAVE_AVX2_UNITS)
      return true;
#else
      return false;
#endif
    case FormulaPath::kAvx512:
#if defined(QUORIX_HAVE_AVX512_UNITS)
      return true;
#else
      return false;
#endif
  }
  return false;
}

bool FormulaPathSupported(FormulaPath path, WidePaths needs) {
  if (!PathBuilt(path)) return false;
  const ProcessorFeatures& usable = UsableFeatures();
  // True without looking at the processor when the kernel needs only its lanes.
  const bool fma = needs == WidePaths::kLanesOnly || usable.fma;
  switch (path) {
    case FormulaPath::kBest:
    case FormulaPath::kTwoLanes:
      return true;
    case FormulaPath::kAvx2:
      return usable.avx2 && fma;
    case FormulaPath::kAvx512:
      return usable.avx512f && fma;
  }
  return false;
}

FormulaPath BestFormulaPath(WidePaths needs) { return ResolvedPath(FormulaPath::kAvx512, needs); }

FormulaPath ResolvedPath(FormulaPath path, WidePaths needs) {
  // The cases fall through from wide to narrow, so a request is never widened. With avx2 and fma
  // usable but not avx512f, kBest fails the first test and returns kAvx2.
  switch (path) {
    case FormulaPath::kBest:
    case FormulaPath::kAvx512:
      if (FormulaPathSupported(FormulaPath::kAvx512, needs)) return FormulaPath::kAvx512;
      [[fallthrough]];
    case FormulaPath::kAvx2:
      if (FormulaPathSupported(FormulaPath::kAvx2, needs)) return FormulaPath::kAvx2;
      [[fallthrough]];
    case FormulaPath::kTwoLanes:
      break;
  }
  return FormulaPath::kTwoLanes;
}

}  // namespace quorix::detail
