// Library-internal: log x, exp x and log Gamma(x) in double-double, for the
// masses and normalising constants of the parametric families, whose
// logarithms are sums of terms of size x log x that cancel: each term
// rounded to a double would leave an absolute error of some ulp of x log x,
// which every weight of the rule would carry relatively
// (double_double_functions.cpp).
#ifndef QUORIX_DOUBLE_DOUBLE_FUNCTIONS_HPP
#define QUORIX_DOUBLE_DOUBLE_FUNCTIONS_HPP

#include "special/double_double.hpp"

namespace quorix {

// sqrt x for x >= 0 (hi normal or 0): the double root s corrected by the
// residual, (x - s^2) / (2 s); relative error some u^2.
DoubleDouble SqrtDD(DoubleDouble x);

// log x for a positive normal x, relative error some u^2 (u = 2^-53).
DoubleDouble LogDD(DoubleDouble x);

// exp x for |x| <= 1, relative error some u^2.
DoubleDouble ExpDD(DoubleDouble x);

// log Gamma(x) for x > 0 (hi normal and below 2^60), absolute error some
// u^2 times max(1, |log Gamma(x)|).
DoubleDouble LogGammaDD(DoubleDouble x);

}  // namespace quorix

#endif  // QUORIX_DOUBLE_DOUBLE_FUNCTIONS_HPP
