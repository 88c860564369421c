// The one place that picks an instruction-set path (isa/paths.hpp): the cap
// that QUORIX_ISA sets on the processor's features, and the path every
// kernel table then gives. The per-path tests of each kernel (gl_pair_test,
// roots_legendre_test, lobatto_radau_rules_test, correctly_rounded_test)
// check that every path gives the scalar code's bits; these check that the
// path asked for is the one that runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "isa/kernel_table.hpp"
#include "isa/paths.hpp"

namespace {

using quorix::detail::FormulaPath;
using quorix::detail::ProcessorFeatures;

bool operator==(const ProcessorFeatures& a, const ProcessorFeatures& b) {
  return a.avx2 == b.avx2 && a.avx512f == b.avx512f && a.fma == b.fma;
}

struct CapCase {
  const char* name;
  ProcessorFeatures detected;
  const char* value;
  ProcessorFeatures usable;
  bool recognised;
};

constexpr ProcessorFeatures kNone{};
constexpr ProcessorFeatures kAvx2Fma{true, false, true};
constexpr ProcessorFeatures kAll{true, true, true};
constexpr ProcessorFeatures kAvx2WithoutFma{true, false, false};

// A cap never enables what the processor lacks; an unknown, misspelt or
// upper-case value caps nothing and is reported as unrecognised.
const CapCase kCapCases[] = {
    {"unset", kAll, nullptr, kAll, true},
    {"empty", kAll, "", kAll, true},
    {"two_lanes", kAll, "two_lanes", kNone, true},
    {"avx2", kAll, "avx2", kAvx2Fma, true},
    {"avx512", kAll, "avx512", kAll, true},
    {"avx512_on_an_avx2_processor", kAvx2Fma, "avx512", kAvx2Fma, true},
    {"avx2_on_a_baseline_processor", kNone, "avx2", kNone, true},
    {"avx2_keeps_a_missing_fma_missing", kAvx2WithoutFma, "avx2", kAvx2WithoutFma, true},
    {"unknown", kAll, "sse4", kAll, false},
    {"upper_case", kAll, "AVX2", kAll, false},
    {"trailing_space", kAll, "avx2 ", kAll, false},
};

class CappedFeatures : public ::testing::TestWithParam<CapCase> {};

TEST_P(CappedFeatures, CapTheDetectedFeatures) {
  const CapCase& c = GetParam();
  bool recognised = !c.recognised;
  EXPECT_TRUE(quorix::detail::CappedFeatures(c.detected, c.value, recognised) == c.usable);
  EXPECT_EQ(recognised, c.recognised);
}

INSTANTIATE_TEST_SUITE_P(Values, CappedFeatures, ::testing::ValuesIn(kCapCases),
                         [](const ::testing::TestParamInfo<CapCase>& info) { return info.param.name; });

// A kernel table of functions that say which copy they are.
int TwoLanes() { return 2; }
int Avx2() { return 4; }
int Avx512() { return 8; }
using Copy = int (*)();
constexpr quorix::detail::KernelTable<Copy> kLanesOnly{TwoLanes, Avx2, Avx512};
constexpr quorix::detail::KernelTable<Copy> kWithFma{TwoLanes, Avx2, Avx512,
                                                     quorix::detail::WidePaths::kWithFma};

unsigned LanesOf(FormulaPath path) {
  for (const quorix::detail::PathInfo& info : quorix::detail::kFormulaPaths) {
    if (info.path == path) return info.lanes;
  }
  return 0;
}

// The widest path not wider than `cap` that this build has and whose
// instructions the processor has, from the detected features alone.
FormulaPath WidestDetected(FormulaPath cap, bool with_fma) {
  using quorix::detail::PathBuilt;
  const ProcessorFeatures& detected = quorix::detail::DetectedFeatures();
  const bool fma = !with_fma || detected.fma;
  if (cap == FormulaPath::kAvx512 && PathBuilt(cap) && detected.avx512f && fma) return FormulaPath::kAvx512;
  if (cap != FormulaPath::kTwoLanes && PathBuilt(FormulaPath::kAvx2) && detected.avx2 && fma) {
    return FormulaPath::kAvx2;
  }
  return FormulaPath::kTwoLanes;
}

// The cap this process runs under: the path QUORIX_ISA names, or none
// (kAvx512, the widest) where it is unset or unrecognised.
FormulaPath CapOfEnvironment() {
  const char* value = std::getenv("QUORIX_ISA");
  if (value == nullptr) return FormulaPath::kAvx512;
  for (const quorix::detail::PathInfo& info : quorix::detail::kFormulaPaths) {
    if (std::strcmp(value, info.name) == 0) return info.path;
  }
  return FormulaPath::kAvx512;
}

// Run by ctest once as it is and once under each value of QUORIX_ISA
// (tests/cpp/CMakeLists.txt): the best path, and the copy of both kinds of
// kernel that every request gets, is the widest one under the cap that the
// processor has; a request for a wider path, or one the processor lacks,
// gets that one too, never an instruction the processor cannot run.
TEST(IsaOverride, EveryRequestGetsTheWidestPathUnderTheCap) {
  const FormulaPath cap = CapOfEnvironment();
  // The scalar code of the correctly rounded rules takes fused multiply-adds
  // from the processor only where the cap leaves them.
  EXPECT_EQ(quorix::detail::UsableFeatures().fma,
            cap != FormulaPath::kTwoLanes && quorix::detail::DetectedFeatures().fma);
  for (const bool with_fma : {false, true}) {
    const auto needs = with_fma ? quorix::detail::WidePaths::kWithFma : quorix::detail::WidePaths::kLanesOnly;
    const quorix::detail::KernelTable<Copy>& table = with_fma ? kWithFma : kLanesOnly;
    const FormulaPath best = WidestDetected(cap, with_fma);
    EXPECT_EQ(quorix::detail::BestFormulaPath(needs), best) << "with FMA: " << with_fma;
    EXPECT_EQ(quorix::detail::KernelFor(table, FormulaPath::kBest)(), static_cast<int>(LanesOf(best)));
    for (const quorix::detail::PathInfo& info : quorix::detail::kFormulaPaths) {
      const bool runs = info.lanes <= LanesOf(best);
      EXPECT_EQ(quorix::detail::FormulaPathSupported(info.path, needs), runs) << info.name;
      const unsigned expected = runs ? info.lanes : LanesOf(best);
      EXPECT_EQ(quorix::detail::KernelFor(table, info.path)(), static_cast<int>(expected))
          << info.name << ", with FMA: " << with_fma;
    }
  }
}

}  // namespace
