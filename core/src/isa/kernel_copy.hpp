// Library-internal: included by the source of a vector kernel, which the
// build compiles once per instruction set (quorix_add_vector_kernels in
// core/CMakeLists.txt) with
//   QUORIX_ISA_NAME   two_lanes, avx2 or avx512: the namespace below
//                     quorix::detail that holds this copy's entry function
//   QUORIX_ISA_LANES  2, 4 or 8: the doubles in one vector
// and the instruction set's flags. The entry function is the copy's one
// external symbol; everything it calls has internal linkage (lanes.hpp),
// so no inline function compiled for a wider instruction set can become
// the one the linker keeps for other callers (tests/cpp/check_isa_units.cmake
// checks the object files).
#ifndef QUORIX_ISA_KERNEL_COPY_HPP
#define QUORIX_ISA_KERNEL_COPY_HPP

#if !defined(QUORIX_ISA_NAME) || !defined(QUORIX_ISA_LANES)
#error "a kernel source is compiled by quorix_add_vector_kernels, with QUORIX_ISA_NAME and QUORIX_ISA_LANES"
#endif

namespace quorix::detail::QUORIX_ISA_NAME {

constexpr unsigned kIsaLanes = QUORIX_ISA_LANES;

}  // namespace quorix::detail::QUORIX_ISA_NAME

#endif  // QUORIX_ISA_KERNEL_COPY_HPP
