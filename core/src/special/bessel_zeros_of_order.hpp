// Library-internal: the zeros of J_nu of one real order nu, by index, for
// the loops that take many zeros of one order (the Bessel-type expansions
// of Gauss rules with parameters): what RealOrderBesselZeroDD computes per
// call from the order alone is computed once (bessel_zeros_of_order.cpp).
#ifndef QUORIX_BESSEL_ZEROS_OF_ORDER_HPP
#define QUORIX_BESSEL_ZEROS_OF_ORDER_HPP

#include <cstdint>

#include "special/bessel_zeros.hpp"
#include "special/double_double.hpp"

namespace quorix::bessel {

class BesselZerosOfOrder {
 public:
  // -1 < nu <= kMaxRealOrder, else std::domain_error.
  explicit BesselZerosOfOrder(double nu);

  // The k-th zero j_hi + j_lo and v = 1/(j J_{nu+1}(j)^2), k >= 1 (unchecked):
  // where McMahon's expansion serves in double-double the zero is within
  // about 2^-66 of j relatively and v within about an ulp, in constant time
  // of some twenty multiply-adds; elsewhere RealOrderBesselZeroDD's values.
  BesselZero operator()(std::uint64_t k) const;

  double order() const { return nu_; }

 private:
  static constexpr int kModulusTerms = 40;
  double nu_;
  DoubleDouble first_;             // P_1(mu) = mu - 1
  DoubleDouble second_;            // P_2(mu)
  double mcmahon_[kMcMahonTerms];  // P_m(mu), m = 1..kMcMahonTerms
  // The beta above which term m of McMahon's expansion, and every later
  // one, is below 2^-72 of the zero (a term falls as beta^-(2m-1)).
  double negligible_from_[kMcMahonTerms];
  double modulus_[kModulusTerms + 1];  // s_m of the modulus series, s_0 = 1
};

}  // namespace quorix::bessel

#endif  // QUORIX_BESSEL_ZEROS_OF_ORDER_HPP
