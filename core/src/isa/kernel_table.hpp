// Library-internal: the copies of a vector kernel, one per instruction
// set, and the lookup of the one to run.
//
// The build compiles each kernel's source once per instruction set
// (quorix_add_vector_kernels in core/CMakeLists.txt), with
// QUORIX_ISA_NAME naming the copy's namespace (kernel_copy.hpp): the
// kernel `Name` of the AVX2 copy is detail::avx2::Name. A kernel's header
// declares its copies with QUORIX_DECLARE_KERNEL_COPIES and its caller
// makes their table with QUORIX_KERNEL_COPIES; a copy this build lacks is a
// null entry, which FormulaPathSupported never lets KernelFor reach.
#ifndef QUORIX_ISA_KERNEL_TABLE_HPP
#define QUORIX_ISA_KERNEL_TABLE_HPP

#include "isa/paths.hpp"

namespace quorix::detail {

template <class Fn>
struct KernelTable {
  Fn two_lanes;
  Fn avx2;
  Fn avx512;
  WidePaths needs = WidePaths::kLanesOnly;
};

// The copy that runs when `path` is asked for (ResolvedPath).
template <class Fn>
Fn KernelFor(const KernelTable<Fn>& table, FormulaPath path) {
  switch (ResolvedPath(path, table.needs)) {
    case FormulaPath::kAvx512:
      return table.avx512;
    case FormulaPath::kAvx2:
      return table.avx2;
    default:
      return table.two_lanes;
  }
}

}  // namespace quorix::detail

// Declares, inside namespace quorix::detail, the copies of kernel `name`
// of function type `Signature`.
#define QUORIX_DECLARE_KERNEL_COPIES(Signature, name) \
  namespace two_lanes {                               \
  Signature name;                                     \
  }                                                   \
  namespace avx2 {                                    \
  Signature name;                                     \
  }                                                   \
  namespace avx512 {                                  \
  Signature name;                                     \
  }

#if defined(QUORIX_HAVE_AVX2_UNITS)
#define QUORIX_AVX2_COPY(name) &::quorix::detail::avx2::name
#else
#define QUORIX_AVX2_COPY(name) nullptr
#endif
#if defined(QUORIX_HAVE_AVX512_UNITS)
#define QUORIX_AVX512_COPY(name) &::quorix::detail::avx512::name
#else
#define QUORIX_AVX512_COPY(name) nullptr
#endif

// The table of kernel `name` compiled for every instruction set.
#define QUORIX_KERNEL_COPIES(name) \
  {&::quorix::detail::two_lanes::name, QUORIX_AVX2_COPY(name), QUORIX_AVX512_COPY(name)}

#endif  // QUORIX_ISA_KERNEL_TABLE_HPP
