#include "isa/processor_features.hpp"

namespace quorix::detail {

const ProcessorFeatures& DetectedFeatures() {
  static const ProcessorFeatures features = [] {
    ProcessorFeatures detected;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // The compiler's runtime detects the features in a constructor that
    // normally runs before main; a rule computed in another library's
    // static initialiser may come first, so the detection is asked for
    // here (it is idempotent).
    __builtin_cpu_init();
    detected.avx2 = __builtin_cpu_supports("avx2") != 0;
    detected.avx512f = __builtin_cpu_supports("avx512f") != 0;
    detected.fma = __builtin_cpu_supports("fma") != 0;
#endif
    return detected;
  }();
  return features;
}

}  // namespace quorix::detail
