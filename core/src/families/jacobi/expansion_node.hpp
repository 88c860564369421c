// Library-internal: the Gauss–Jacobi node of one Bessel zero from the
// constants of its rule and end (jacobi_expansion.hpp), the per-node half of
// the expansion that jacobi_expansion.cpp derives.
//
// Internal linkage throughout: besides the library's own unit, the build
// compiles this per-node code once more for each wide instruction set with
// fused multiply-adds (expansion_node_kernel.cpp, through
// quorix_add_kernel_copies), where the double-double arithmetic's Fma is
// one instruction in place of a call of the C library's fma. Fma is one
// exact rounding either way, and the C library's functions are the same
// calls, so every copy gives the same doubles; a processor without FMA
// runs the library's unit, more slowly.
#ifndef QUORIX_JACOBI_EXPANSION_NODE_HPP
#define QUORIX_JACOBI_EXPANSION_NODE_HPP

#include <cmath>
#include <cstddef>
#include <limits>

#include "families/jacobi/jacobi_expansion.hpp"
#include "special/bessel_zeros.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"
#include "special/double_double_functions.hpp"

namespace quorix::detail::jacobi {
namespace {

constexpr DoubleDouble kLog2{0.6931471805599453, 2.3190468138462996e-17};

// Horner's rule for a series stored constant term first, each step one
// fused multiply-add (one rounding, and half the latency of a product and
// a sum where the processor has the instruction).
template <std::size_t N>
inline double Series(const TruncatedSeries<N>& s, double t) {
  double acc = 0.0;
  for (std::size_t i = s.terms; i-- > 0;) acc = Fma(acc, t, s.c[i]);
  return acc;
}

// The series at u: the tail in double, the head in double-double.
// The tail sum_{m > head} d_m u^(m - head - 1) in double, by Horner's rule
// in u^4 on four chains at once (term m on chain (m - head - 1) mod 4),
// joined by Horner's rule in u: a quarter of the length of one chain,
// whose latency the series' cost is.
inline double HalfAngleTail(const HalfAngleSeries& s, double u) {
  constexpr std::size_t kChains = 4;
  const std::size_t first = s.head + 1;
  const double u2 = u * u;
  const double u4 = u2 * u2;
  double chain[kChains] = {0.0, 0.0, 0.0, 0.0};
  std::size_t m = s.terms;
  // The top terms beyond a whole number of rounds start their chains.
  while ((m - first) % kChains != 0) {
    --m;
    chain[(m - first) % kChains] = s.d[m].hi;
  }
  while (m > first) {
    m -= kChains;
    for (std::size_t r = 0; r < kChains; ++r) chain[r] = Fma(chain[r], u4, s.d[m + r].hi);
  }
  return Fma(Fma(Fma(chain[3], u, chain[2]), u, chain[1]), u, chain[0]);
}

inline DoubleDouble HalfAngleSum(const HalfAngleSeries& s, DoubleDouble u) {
  const double tail = s.terms > s.head + 1 ? HalfAngleTail(s, u.hi) : 0.0;
  DoubleDouble acc{tail, 0.0};
  for (std::size_t m = s.head; m >= 1; --m) acc = Add(Mul(acc, u), s.d[m]);
  return Mul(acc, u);
}

// 2^e exp(r) for a double-double logarithm L = e log 2 + r, |r| <= log(2)/2:
// rounded about once, 0 or infinity only beyond the double range.
inline double ExponentialOf(DoubleDouble log) {
  const double e = std::nearbyint(log.hi / kLog2.hi);
  const DoubleDouble r = Sub(log, Mul(kLog2, e));
  return std::ldexp(std::exp(r.hi) * (1.0 + r.lo),
                    static_cast<int>(std::fmax(-2000.0, std::fmin(2000.0, e))));
}

// psi = j/N as a double-double: the high part rounded, the low part the
// remainder j - high N (its main part exact, TwoProd) over N.
inline DoubleDouble Quotient(const bessel::BesselZero& zero, DoubleDouble big_n) {
  const double high = zero.j_hi / big_n.hi;
  const DoubleDouble p = TwoProd(high, big_n.hi);
  return {high, (((zero.j_hi - p.hi) - p.lo) + (zero.j_lo - high * big_n.lo)) / big_n.hi};
}

inline bool IsNormal(double w) { return w >= std::numeric_limits<double>::min() && std::isfinite(w); }

// cos x for 0 < x < pi from s = sin x, to some 2^-26 absolute near pi/2
// and better elsewhere: enough for the first-order term psi_lo cos(psi)/sin(psi),
// which is below 2^-53 (psi_lo is below an ulp of psi). The square root is
// one correctly rounded instruction, where the C library's cos is a call
// of some tens of cycles.
inline double CosineOf(double x, double s) {
  const double c = std::sqrt(std::fmax(0.0, (1.0 - s) * (1.0 + s)));
  return x > kHalfPi ? -c : c;
}

// log1p(x) for the small x of large orders by its series, exact to
// 2^-64 relatively for |x| < 2^-16; the library's call elsewhere.
inline double LogOnePlus(double x) {
  if (std::fabs(x) < 0x1p-16) return x * (1.0 + x * (-0.5 + x * (1.0 / 3.0 - 0.25 * x)));
  return std::log1p(x);
}

// Near the end w goes as psi^(2a+1): a relative error d in psi, in N or in
// a rounded sine becomes (2a + 1) d in the weight. So the factors
// sin(phi/2)^(2a) cos(phi/2)^(2b) are formed as (psi/2)^(2a) of the high
// part of psi (the halving exact, pow rounding once) times the exponential
// of small terms: 2a log1p of phi/psi - 1 (with psi's low part), and
// 2a log(sin(phi/2)/(phi/2)) + 2b log cos(phi/2) from their series in phi^2,
//   log(sin(x)/x) = sum_k (-1)^k 2^(2k-1) B_2k x^(2k) / (k (2k)!),
//   log cos x = sum_k (-1)^k 2^(2k-1) (2^(2k) - 1) B_2k x^(2k) / (k (2k)!)
// (the logarithms of the product formulas, DLMF 4.22.1-2, 25.6.2; they
// converge for phi < pi); sin psi takes psi's low part as the factor
// exp(psi_lo / tan psi). The exponential's argument reaches 2b log cos ~ -3.5
// at the middle of rules with b near 5, where an ulp of it is two ulp of
// the weight; so it is formed in double-double from phi as a double-double,
// as is the product of the factors, rounded once: what is left is the
// rounding of pow, exp, sin and V, an ulp or so each at worst.
//
// The log weight is the logarithm of the weight where that is a normal
// double (within d ulp of w is within d 2^-53 of log w), and elsewhere the
// sum of the factors' logarithms, which never leaves the double range;
// there the weight is its exponential (0 or infinity where the exact
// weight is).
inline EndValues ExpansionNodeOf(const ExpansionScale& s, const bessel::BesselZero& zero, bool log_weight) {
  const DoubleDouble psi = Quotient(zero, s.big_n);
  const double t = psi.hi * psi.hi;
  const double f = Series(s.angle, t);
  const DoubleDouble phi = Add(psi, Mul(psi, f));
  const double g = Series(s.weight, t);
  const DoubleDouble u = Mul(phi, phi);
  const double stretch = LogOnePlus(f + psi.lo / psi.hi * (1.0 + f));  // log(phi / psi), psi exact
  const DoubleDouble half_angles = HalfAngleSum(s.half_angles, u);
  const double sin_psi = std::sin(psi.hi);
  const double sine_low =
      psi.lo * CosineOf(psi.hi, sin_psi) / sin_psi;  // log(sin(psi_hi + psi_lo) / sin(psi_hi))
  const DoubleDouble small = Add(Add(half_angles, 2.0 * s.a * stretch), sine_low);
  const double power = std::pow(psi.hi / 2.0, 2.0 * s.a);
  const double exponential = std::exp(small.hi);
  // The product as a tree of depth three, not a chain of five: its
  // latency is the node's, and each exact or double-double product is as
  // accurate either way.
  const DoubleDouble scale = Mul(s.constant, TwoSum(1.0, g));
  const DoubleDouble powers = TwoProd(power, exponential);
  const DoubleDouble bessel_factors = TwoProd(sin_psi, zero.v);
  const DoubleDouble product = Mul(Mul(scale, powers), bessel_factors);
  const double w = Nearest(Add(product, product.hi * small.lo));
  if (IsNormal(w) && IsNormal(power) && IsNormal(s.constant.hi))
    return {phi.hi, log_weight ? std::log(w) : w};
  // Beyond the double range (large parameters), the sum of the factors'
  // logarithms in double-double, with sin(psi) = 2 (psi/2) sin(psi/2)/(psi/2)
  // cos(psi/2) for its logarithm from the same series: each term is of
  // size a log(psi/2) or less, and its exponential is scaled by a power of
  // two, so the weights in the double range keep their accuracy there too.
  const DoubleDouble log_half_psi = LogDD(DoubleDouble{psi.hi / 2.0, 0.0});
  const DoubleDouble log_sine = Add(Add(log_half_psi, kLog2), HalfAngleSum(s.sine, TwoProd(psi.hi, psi.hi)));
  DoubleDouble log_w = Add(Add(s.log_constant, Mul(log_half_psi, 2.0 * s.a)), Add(small, log_sine));
  log_w = Add(log_w, std::log1p(g) + std::log(zero.v));
  return {phi.hi, log_weight ? Nearest(log_w) : ExponentialOf(log_w)};
}

}  // namespace
}  // namespace quorix::detail::jacobi

#endif  // QUORIX_JACOBI_EXPANSION_NODE_HPP
