// Library-internal: single nodes of the Gauss–Chebyshev rules of the four
// kinds, each value correctly rounded, in constant time from closed forms.
//
// With theta = arccos x, the Chebyshev polynomials are
//   T_n = cos(n theta),                      weight (1 - x^2)^(-1/2),
//   U_n = sin((n + 1) theta) / sin(theta),   weight (1 - x^2)^(1/2),
//   V_n = cos((n + 1/2) theta) / cos(theta/2), weight ((1 + x)/(1 - x))^(1/2),
//   W_n = sin((n + 1/2) theta) / sin(theta/2), weight ((1 - x)/(1 + x))^(1/2)
// (Mason and Handscomb, "Chebyshev Polynomials", 2003, sections 1.2-1.3 and
// 8.4), so that node k = 1..n of the n-point rule, counted from x = +1, is
//   T: theta_k = (2k - 1) pi / (2n),   w_k = pi / n,
//   U: theta_k = k pi / (n + 1),        w_k = pi / (n + 1) sin^2(theta_k),
//   V: theta_k = (2k - 1) pi / (2n + 1), w_k = 4 pi / (2n + 1) cos^2(theta_k / 2),
//   W: theta_k = 2k pi / (2n + 1),      w_k = 4 pi / (2n + 1) sin^2(theta_k / 2)
// (checked against Golub–Welsch in mpmath at 40 digits while this was
// written, and by the tests against FLINT/Arb, tests/cpp). The
// weights of V and W are written with the half angle, which keeps them to
// full relative accuracy at the end where 1 +- cos(theta) would cancel. W's
// rule is V's reflected, x -> -x.
//
// The weights of V and W are formed from the sine and cosine of the angle
// from the end without a second evaluation (WeightOf).
//
// Every angle is a rational multiple of pi, num/den pi with integers below
// 2^55, so that its reduction is exact integer arithmetic: a node with
// theta > pi/2 is measured from -1 at the angle phi = (den - num)/den pi,
// and a sine or cosine of an angle above pi/4 is the cosine or sine of its
// complement (den - 2 num)/(2 den) pi. Each value is then formed in
// double-double arithmetic (double_double.hpp, extra_precision_trig.hpp):
// pi/den once per order (relative error below 17 u^2, u = 2^-53, pi's own
// rounding included), its product with the numerator (a double, exactly;
// the angle within 20 u^2), the sine and cosine
// (40 u^2 and 17 u^2, plus the argument's error, which a sine or cosine on
// [0, pi/4] passes on at most once), squares, quotients and the constant
// factor (6 u^2 a product, 16 u^2 a quotient, the factor a power of two
// times pi/den): every value is within 220 u^2 of the exact one relatively, and kBoundU2 = 512 leaves room.
// A value whose interval holds a rounding boundary (about one in 10^13) is the nearest double to its
// estimate, not certified. The centre of an odd symmetric rule is exactly pi/2, x = 0.
#ifndef QUORIX_CHEBYSHEV_NODE_HPP
#define QUORIX_CHEBYSHEV_NODE_HPP

#include <cmath>
#include <cstdint>

#include "rules/node_store.hpp"
#include "special/constants.hpp"
#include "special/double_double.hpp"
#include "special/extra_precision_trig.hpp"
#include "special/round_or_nan.hpp"

namespace quorix::detail::chebyshev {

enum class Kind { kFirst, kSecond, kThird, kFourth };

// Node k of the n-point rule of its kind, as the rule loop stores it: its
// angle phi from the end it is measured from (from -1 where
// from_minus_one), its weight, x = cos(phi) and the angle pi - phi, each
// correctly rounded (MirrorImage::kRoundedImages).
struct EndNode {
  NodeValues<double> values;
  bool from_minus_one;
};

}  // namespace quorix::detail::chebyshev

namespace quorix {
namespace {

namespace chebyshev_node {

using detail::chebyshev::Kind;

// The relative error bound of every value, in units of u^2 = 2^-106.
constexpr double kBoundU2 = 512.0;
constexpr double kU2 = 0x1p-106;

// An integer below 2^63 as a double-double, exactly.
inline DoubleDouble IntegerAsWord(std::uint64_t i) {
  const auto hi = static_cast<double>(i);
  const auto rest = static_cast<std::int64_t>(i - static_cast<std::uint64_t>(hi));
  return {hi, static_cast<double>(rest)};
}

inline DoubleDouble PiWord() { return {kPi, kPiLow}; }

// The correctly rounded double of an estimate within kBoundU2 u^2 of a
// nonzero exact value, relatively; the nearest double where the test
// cannot decide.
inline double Rounded(DoubleDouble estimate) {
  const double bound = kBoundU2 * kU2 * std::fabs(estimate.hi);
  const double rounded = RoundOrNaN(estimate, bound);
  return std::isnan(rounded) ? Nearest(estimate) : rounded;
}

// The denominator of the angles of the kind's n-point rule, theta_k =
// num_k/den pi, and num_k.
inline std::uint64_t DenominatorOf(Kind kind, std::uint64_t n) {
  switch (kind) {
    case Kind::kFirst:
      return 2 * n;
    case Kind::kSecond:
      return n + 1;
    case Kind::kThird:
    case Kind::kFourth:
      return 2 * n + 1;
  }
  return 1;
}

inline std::uint64_t NumeratorOf(Kind kind, std::uint64_t k) {
  switch (kind) {
    case Kind::kFirst:
    case Kind::kThird:
      return 2 * k - 1;
    case Kind::kSecond:
      return k;
    case Kind::kFourth:
      return 2 * k;
  }
  return 0;
}

}  // namespace chebyshev_node

// What the nodes of one order share: pi/den (within 17 u^2: the quotient
// and pi's own rounding), and the weights' factor, a power of two times it:
// pi/n = 2 pi/(2n) (first kind, the weight itself), pi/(n + 1) (second),
// 4 pi/(2n + 1) (third and fourth).
struct ChebyshevScale {
  detail::chebyshev::Kind kind;
  std::uint64_t n;
  std::uint64_t den;
  DoubleDouble pi_over_den;
  DoubleDouble weight_factor;
  double first_kind_weight;
};

inline ChebyshevScale ChebyshevScaleOf(detail::chebyshev::Kind kind, std::uint64_t n) {
  using namespace chebyshev_node;
  const std::uint64_t den = DenominatorOf(kind, n);
  const DoubleDouble pi_over_den = Div(PiWord(), IntegerAsWord(den));
  const double factor = kind == Kind::kFirst ? 2.0 : kind == Kind::kSecond ? 1.0 : 4.0;
  const DoubleDouble weight_factor = MulPowerOfTwo(pi_over_den, factor);
  return {kind, n, den, pi_over_den, weight_factor, Rounded(weight_factor)};
}

namespace chebyshev_node {

// p/den pi for p <= den/2 < 2^53 (a double exactly): within 20 u^2.
inline DoubleDouble AngleOf(const ChebyshevScale& scale, std::uint64_t p) {
  return Mul(scale.pi_over_den, static_cast<double>(p));
}

// sin and cos of p/den pi, p <= den/2: of the angle itself up to pi/4, of
// its complement (den - 2p)/(2 den) pi beyond, den - 2p < den/2 a double
// exactly; the angle and its complement are both within 20 u^2.
inline SineCosine SinCosOfEndAngle(const ChebyshevScale& scale, std::uint64_t p, const DoubleDouble& angle) {
  if (4 * p <= scale.den) return SinCosOf(angle);
  const DoubleDouble complement =
      Mul(MulPowerOfTwo(scale.pi_over_den, 0.5), static_cast<double>(scale.den - 2 * p));
  const SineCosine c = SinCosOf(complement);
  return {c.cos, c.sin};
}

// The weight of a node, given the sine and cosine of its angle phi from its
// end (sin(theta) = sin(phi)). The half-angle factors of the third and
// fourth kinds come from the same sine and cosine without cancellation,
// since 1 + cos(phi) >= 1 for phi <= pi/2:
//   cos^2(phi/2) = (1 + cos(phi))/2,  sin^2(phi/2) = sin^2(phi)/(2 (1 + cos(phi))),
// with theta/2 = phi/2 from +1 and pi/2 - phi/2 from -1, which swaps them.
inline double WeightOf(const ChebyshevScale& scale, bool from_minus_one, const SineCosine& end) {
  if (scale.kind == Kind::kFirst) return scale.first_kind_weight;
  const DoubleDouble sin_squared = Mul(end.sin, end.sin);
  if (scale.kind == Kind::kSecond) return Rounded(Mul(scale.weight_factor, sin_squared));
  const DoubleDouble twice_cos_half_squared = Add(end.cos, 1.0);
  const bool cosine = (scale.kind == Kind::kThird) != from_minus_one;
  const DoubleDouble part = cosine ? MulPowerOfTwo(twice_cos_half_squared, 0.5)
                                   : MulPowerOfTwo(Div(sin_squared, twice_cos_half_squared), 0.5);
  // 4 pi/(2n + 1) times cos^2(theta/2) (third kind) or sin^2(theta/2).
  return Rounded(Mul(scale.weight_factor, part));
}

}  // namespace chebyshev_node

// Node k, 1 <= k <= n, of the n-point rule of the scale's kind and order
// (n < 2^53).
inline detail::chebyshev::EndNode ChebyshevEndNode(const ChebyshevScale& scale, std::uint64_t k) {
  using namespace chebyshev_node;
  const std::uint64_t num = NumeratorOf(scale.kind, k);
  const bool from_minus_one = 2 * num > scale.den;
  // phi = p/den pi <= pi/2, and its mirror image pi - phi (>= pi/2: the
  // subtraction adds 4 u^2 to the angle's 20 u^2, relatively).
  const std::uint64_t p = from_minus_one ? scale.den - num : num;
  const DoubleDouble phi = AngleOf(scale, p);
  const SineCosine end = SinCosOfEndAngle(scale, p, phi);
  const double weight = WeightOf(scale, from_minus_one, end);
  // The end gap is left to the plan, which forms it for the end-gap form
  // alone; the centre's is 1.
  if (2 * p == scale.den) return {{kHalfPi, weight, 0.0, kHalfPi, 1.0}, false};
  return {{Rounded(phi), weight, Rounded(end.cos), Rounded(Sub(PiWord(), phi)), 0.0}, from_minus_one};
}

}  // namespace
}  // namespace quorix

#endif  // QUORIX_CHEBYSHEV_NODE_HPP
