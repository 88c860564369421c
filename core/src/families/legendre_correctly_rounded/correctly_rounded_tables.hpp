// Library-internal: the generated data of the correctly rounded rules
// (tools/gen_tables.py writes correctly_rounded_tables.inc, and
// tools/gen_correctly_rounded_expansion.py correctly_rounded_expansion.inc),
// in a namespace of its own. Namespace-scope constexpr arrays have internal linkage: each
// unit that includes this header gets its own copy, and nothing is exported.
#ifndef QUORIX_CORRECTLY_ROUNDED_TABLES_HPP
#define QUORIX_CORRECTLY_ROUNDED_TABLES_HPP

#include <cstdint>

#include "special/bessel_zeros.hpp"

namespace quorix::correctly_rounded_tables {

#include "families/legendre_correctly_rounded/correctly_rounded_expansion.inc"
#include "families/legendre_correctly_rounded/correctly_rounded_tables.inc"

// The zeros of J0 up to this index come from bessel_zeros.hpp's double-double
// tables, the larger ones from the series of correctly_rounded_tables.inc.
constexpr std::uint64_t kBesselTableSize = bessel::kDoubleDoubleZeros;

}  // namespace quorix::correctly_rounded_tables

#endif  // QUORIX_CORRECTLY_ROUNDED_TABLES_HPP
