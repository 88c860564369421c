// Library-internal: log x in double-double for the Laguerre weights, whose
// logarithms are sums alpha log x - x + log(w x^(-alpha) e^x) of terms that
// cancel: each rounded to a double would leave an absolute error of half an
// ulp of its own size (some 0.35 |alpha| units of the last place of 1 from
// alpha log x), which the plain weight carries relatively (laguerre_log.cpp).
#ifndef QUORIX_LAGUERRE_LOG_HPP
#define QUORIX_LAGUERRE_LOG_HPP

#include "special/double_double.hpp"

namespace quorix::detail::laguerre {

// ln 2 = kLn2Hi + kLn2Lo to about 2^-100, kLn2Hi with its 11 low bits zero
// so that k kLn2Hi is exact for |k| < 2^11.
inline constexpr double kLn2Hi = 0x1.62e42fefa3800p-1;
inline constexpr double kLn2Lo = 0x1.ef35793c76730p-45;

// log x for a positive normal x, as k ln 2 + log m with x = m 2^k,
// m in [sqrt(1/2), sqrt(2)): the k ln 2 part to about 2^-106 relative, the
// log m part within about 2^-64 absolute.
struct SplitLog {
  int k;
  DoubleDouble log_m;
};
SplitLog LogParts(double x);

// The sum of the parts, k ln 2 + log m, in double-double.
DoubleDouble LogOf(double x);

}  // namespace quorix::detail::laguerre

#endif  // QUORIX_LAGUERRE_LOG_HPP
