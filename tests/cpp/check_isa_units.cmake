# The units of the formula's loops (whole rules, batches of single nodes),
# of the Radau rules' loop and of the correctly rounded rules that are
# compiled for AVX2 and AVX-512F may define no code that another unit could
# use in their place: a weak (COMDAT) copy of an inline function, compiled
# for AVX-512, could be the one the linker keeps for every caller, and a
# processor without AVX-512 would then stop at it. So each such object file
# must define exactly one global function, its entry function, and every
# other function with internal linkage. Tables that are inline variables
# (nm's "u", unique global objects) may be among its symbols: they are data,
# the same bytes whichever unit the linker keeps.
#
#   cmake -DNM=<nm> -DOBJECTS=<object;object;...> -P check_isa_units.cmake
set(checked 0)
foreach(object IN LISTS OBJECTS)
  get_filename_component(name ${object} NAME)
  if(NOT name MATCHES "^((formula|correctly_rounded|radau)_units|formula_pairs)_avx")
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
  list(LENGTH symbols count)
  if(NOT count EQUAL 1 OR NOT symbols MATCHES " T _ZN6quorix6detail[0-9]+(FormulaUnits|FormulaPairs|RadauUnits|CorrectlyRoundedUnits)Avx")
    message(FATAL_ERROR "${name} defines more than its entry function:\n${symbols}")
  endif()
  message(STATUS "${name}: ${symbols}")
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no *_avx* unit among ${OBJECTS}")
endif()
message(STATUS "${checked} instruction-set units checked")
