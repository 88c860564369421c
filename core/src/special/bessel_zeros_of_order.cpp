// The coefficients of McMahon's expansion P_m(mu) and of the modulus series
// s_m (bessel_large_argument.cpp states both), functions of the order alone,
// computed once per order; the zeros by index from them
// (bessel_zero_by_index.hpp).
#include "special/bessel_zeros_of_order.hpp"

#include <cmath>
#include <cstdint>

#include "special/bessel_large_argument.hpp"
#include "special/bessel_zero_by_index.hpp"
#include "special/bessel_zeros.hpp"
#include "special/double_double.hpp"

namespace quorix::bessel {

OrderTerms OrderTermsOf(double nu) {
  CheckRealOrderAndIndex(nu, 1);
  OrderTerms c{};
  c.nu = nu;
  const double mu = 4.0 * nu * nu;
  const DoubleDouble mu_dd = MulPowerOfTwo(TwoProd(nu, nu), 4.0);
  c.first = Add(mu_dd, -1.0);
  c.second = {kMcMahonCoefficients[kMcMahonStart[1]], kMcMahonCoefficientLows[kMcMahonStart[1]]};
  for (int i = kMcMahonStart[1] + 1; i < kMcMahonStart[2]; ++i) {
    c.second = Add(Mul(c.second, mu_dd), DoubleDouble{kMcMahonCoefficients[i], kMcMahonCoefficientLows[i]});
  }
  for (int m = 1; m <= kMcMahonTerms; ++m) c.mcmahon[m - 1] = McMahonPolynomial(m, mu);
  // |P_m| / (8 beta)^(2m - 1) < 2^-72 beta for beta above
  // (2^72 |P_m| / 8^(2m - 1))^(1/(2m)); the largest of these from m on, so
  // that a beta beyond it leaves every later term out too.
  double from = 0.0;
  for (int m = kMcMahonTerms; m >= 1; --m) {
    const double bound =
        std::pow(0x1p72 * std::fabs(c.mcmahon[m - 1]) / std::pow(8.0, 2.0 * m - 1.0), 0.5 / m);
    from = std::fmax(from, bound);
    c.negligible_from[m - 1] = from;
  }
  // The coefficients grow like (mu/4)^m; for the largest orders the late
  // ones leave the double range, where the series has long stopped (its
  // terms fall by 25 or more a step where McMahon's expansion serves): they
  // are 0, which stops it.
  c.modulus[0] = 1.0;
  for (int m = 1; m <= OrderTerms::kModulusTerms; ++m) {
    const double odd = 2.0 * m - 1.0;
    c.modulus[m] = c.modulus[m - 1] * (odd / (2.0 * m)) * ((mu - odd * odd) * 0.25);
    if (!std::isfinite(c.modulus[m])) c.modulus[m] = 0.0;
  }
  return c;
}

BesselZero BesselZerosOfOrder::operator()(std::uint64_t k) const { return BesselZeroByIndex(terms_, k); }

}  // namespace quorix::bessel
