// Library-internal: the zeros of J_nu of one real order nu, by index, for
// the loops that take many zeros of one order (the Bessel-type expansions
// of Gauss rules with parameters): what RealOrderBesselZeroDD computes per
// call from the order alone is computed once (bessel_zeros_of_order.cpp),
// and the zero of an index from it (bessel_zero_by_index.hpp) in constant
// time where McMahon's expansion serves in double-double.
#ifndef QUORIX_BESSEL_ZEROS_OF_ORDER_HPP
#define QUORIX_BESSEL_ZEROS_OF_ORDER_HPP

#include <cstdint>

#include "special/bessel_zeros.hpp"
#include "special/double_double.hpp"

namespace quorix::bessel {

// The coefficients of one order, a plain record that the units compiled
// per instruction set read (they may call no inline member function).
struct OrderTerms {
  static constexpr int kModulusTerms = 40;
  double nu;
  DoubleDouble first;             // P_1(mu) = mu - 1
  DoubleDouble second;            // P_2(mu)
  double mcmahon[kMcMahonTerms];  // P_m(mu), m = 1..kMcMahonTerms
  // The beta above which term m of McMahon's expansion, and every later
  // one, is below 2^-72 of the zero (a term falls as beta^-(2m-1)).
  double negligible_from[kMcMahonTerms];
  double modulus[kModulusTerms + 1];  // s_m of the modulus series, s_0 = 1
};

// -1 < nu <= kMaxRealOrder, else std::domain_error.
OrderTerms OrderTermsOf(double nu);

class BesselZerosOfOrder {
 public:
  // -1 < nu <= kMaxRealOrder, else std::domain_error.
  explicit BesselZerosOfOrder(double nu) : terms_(OrderTermsOf(nu)) {}

  // The k-th zero j_hi + j_lo and v = 1/(j J_{nu+1}(j)^2), k >= 1 (unchecked):
  // where McMahon's expansion serves in double-double the zero is within
  // about 2^-66 of j relatively and v within about an ulp, in constant time
  // of some twenty multiply-adds; elsewhere RealOrderBesselZeroDD's values.
  BesselZero operator()(std::uint64_t k) const;

  double order() const { return terms_.nu; }
  const OrderTerms& terms() const { return terms_; }

 private:
  OrderTerms terms_;
};

}  // namespace quorix::bessel

#endif  // QUORIX_BESSEL_ZEROS_OF_ORDER_HPP
