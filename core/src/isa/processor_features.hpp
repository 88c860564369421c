// Library-internal: the processor's features that the vector kernels need,
// detected once per process.
#ifndef QUORIX_PROCESSOR_FEATURES_HPP
#define QUORIX_PROCESSOR_FEATURES_HPP

namespace quorix::detail {

// Which of the instruction sets the kernels are compiled for this
// processor runs (and whether the system saves the wider registers, which
// the compiler's runtime checks too). All false off x86-64.
struct ProcessorFeatures {
  bool avx2 = false;
  bool avx512f = false;
  bool fma = false;
};

// Detected by the first call and kept: the processor does not change while
// the process runs. Thread-safe (a function-local static).
const ProcessorFeatures& DetectedFeatures();

}  // namespace quorix::detail

#endif  // QUORIX_PROCESSOR_FEATURES_HPP
