# The copies of the vector kernels, one per instruction set (the formula's
# loops for whole rules and for batches of single nodes, the Radau rules'
# loop, the correctly rounded rules' loop; quorix_add_vector_kernels in
# core/CMakeLists.txt), may define no code that another unit could use in
# their place: a weak (COMDAT) copy of an inline function, compiled for
# AVX-512, could be the one the linker keeps for every caller, and a
# processor without AVX-512 would then stop at it. So each copy's object
# file must define exactly one global function, its entry function
# quorix::detail::<instruction set>::<kernel>, and every other function with
# internal linkage. Tables that are inline variables (nm's "u", unique
# global objects) may be among its symbols: they are data, the same bytes
# whichever unit the linker keeps; so may the word that points exception
# tables at the C++ runtime's personality routine (DW.ref.__gxx_personality_v0,
# a weak data word the compiler emits where a unit has unwinding cleanups, as
# the sanitized builds give the Jacobi and Laguerre kernels): it holds an
# address, the same in every unit, and no code. The two-lane copies are checked too:
# they hold nothing that needs it, but the rule is the same for every copy.
#
#   cmake -DNM=<nm> -DOBJECTS=<object;object;...> -P check_isa_units.cmake
set(checked 0)
foreach(object IN LISTS OBJECTS)
  get_filename_component(name ${object} NAME)
  if(NOT name MATCHES "_(two_lanes|avx2|avx512)\\.cpp\\.o(bj)?$")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  execute_process(COMMAND ${NM} --defined-only --extern-only ${object}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${object}")
  endif()
  string(REGEX REPLACE "\n$" "" symbols "${symbols}")
  string(REPLACE "\n" ";" symbols "${symbols}")
  list(FILTER symbols EXCLUDE REGEX "^[0-9a-f]+ u ")
  list(FILTER symbols EXCLUDE REGEX "^[0-9a-f]+ V DW\\.ref\\.__gxx_personality_v0$")
  list(LENGTH symbols count)
  if(NOT count EQUAL 1 OR NOT symbols MATCHES " T _ZN6quorix6detail(9two_lanes|4avx2|6avx512)[0-9]+[A-Za-z]+E")
    message(FATAL_ERROR "${name} defines more than its entry function:\n${symbols}")
  endif()
  message(STATUS "${name}: ${symbols}")
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no kernel copy among ${OBJECTS}")
endif()
message(STATUS "${checked} kernel copies checked")
