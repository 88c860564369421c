// Library-internal constants shared by the single-node code and the loops of
// whole rules. The order limit is public: quorix::kMaxOrder (quorix.hpp).
#ifndef QUORIX_CONSTANTS_HPP
#define QUORIX_CONSTANTS_HPP

#include <cstdint>

namespace quorix {

// pi and pi/2 as the doubles nearest to them (tools/gen_formula_constants.py
// checks these and kPiLow). A mirrored angle is always kPi - theta, one rounded
// subtraction, so that nodes n + 1 - k and k are reflections of each other
// bit for bit wherever they are computed.
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

// pi - kPi, rounded: kPi + kPiLow is pi to about 2^-106 relative. Where a
// large multiple of pi must be right to the last bit, the product with kPi
// is corrected by the one with kPiLow.
constexpr double kPiLow = 1.2246467991473532e-16;

// Orders up to this one come from the tables of correctly rounded values;
// the asymptotic formula serves every higher order.
constexpr std::uint64_t kMaxTabulatedOrder = 100;

}  // namespace quorix

#endif  // QUORIX_CONSTANTS_HPP
