// Every family of the family table, at each accuracy it has, on every
// instruction-set path the processor runs, in every form and over slices
// that start and end anywhere: each element is its single node, bit for
// bit, under the family's own mirror convention (the row's MirrorImage),
// and every path gives the doubles of the best one. Then the public
// interface: slices of whole rules in every form (mapped to [a, b]
// included), and refused arguments, which throw before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bits.hpp"
#include "families/legendre_correctly_rounded/correctly_rounded.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.hpp"
#include "rules/end_gaps.hpp"
#include "rules/family_table.hpp"
#include "rules/fill_rule.hpp"
#include "special/constants.hpp"

namespace {

using quorix::Accuracy;
using quorix::Family;
using quorix::Form;
using quorix::WeightForm;
using quorix::detail::FormulaPath;
using quorix::detail::MirrorImage;
using quorix::detail::NodeForm;
using quorix::detail::Symmetry;
using quorix::testing::Bits;

struct FamilyCase {
  Family family;
  Accuracy accuracy;
};

// The families of constant-time nodes on [-1, 1], which serve every order
// up to 2^53 - 1 in every form (with no parameters: Jacobi's weight is then
// Legendre's); those computed from their recurrence, and the families on
// the real line and half of it, have tests of their own below.
std::vector<FamilyCase> FamilyCases() {
  std::vector<FamilyCase> cases;
  for (const Family family : quorix::kFamilies) {
    if (quorix::family_max_order(family) < quorix::kMaxOrder || !quorix::family_has_angles(family)) continue;
    cases.push_back({family, Accuracy::kFast});
    if (quorix::family_has_correctly_rounded(family)) cases.push_back({family, Accuracy::kCorrectlyRounded});
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<FamilyCase>& info) {
  return std::string(quorix::family_name(info.param.family)) +
         (info.param.accuracy == Accuracy::kFast ? "_fast" : "_correctly_rounded");
}

bool PathRuns(Accuracy accuracy, FormulaPath path) {
  return accuracy == Accuracy::kCorrectlyRounded ? quorix::detail::CorrectlyRoundedPathSupported(path)
                                                 : quorix::detail::FormulaPathSupported(path);
}

// A slice [first, first + count) of the n-point rule.
struct Slice {
  std::uint64_t n, first, count;
};

// Whole rules across the tables' limit and the formulas' regions, both
// parities; slices of one side, across the middle and at both ends of large
// orders, up to the largest, and starting and ending inside a vector.
std::vector<Slice> Slices(std::uint64_t min_order) {
  std::vector<Slice> slices;
  for (const std::uint64_t n : {1u, 2u, 3u, 4u, 5u, 7u, 100u, 101u, 102u, 150u, 229u, 230u, 1001u, 4097u}) {
    if (n >= min_order) slices.push_back({n, 0, n});
  }
  const Slice parts[] = {{4097, 3, 4090},
                         {100000, 0, 333},
                         {100000, 49800, 413},
                         {100000, 99517, 483},
                         {4294967297, 2147483600, 101},
                         {quorix::kMaxOrder, 0, 77},
                         {quorix::kMaxOrder, quorix::kMaxOrder / 2 - 40, 81},
                         {quorix::kMaxOrder, quorix::kMaxOrder - 130, 130}};
  slices.insert(slices.end(), std::begin(parts), std::end(parts));
  return slices;
}

// The four forms of a slice on one path.
struct Forms {
  std::vector<double> x, theta, phi, gap, w_x, w_theta, w_phi, w_gap;
};

Forms Fill(const FamilyCase& c, const Slice& s, FormulaPath path) {
  const std::vector<double> sized(s.count);
  Forms f{sized, sized, sized, sized, sized, sized, sized, sized};
  const auto fill = [&](NodeForm form, std::vector<double>& nodes, std::vector<double>& w) {
    quorix::detail::FillFamilySlice(c.family, c.accuracy, s.n, s.first, s.count, form, nodes.data(), w.data(),
                                    path);
  };
  fill(NodeForm::kCosine, f.x, f.w_x);
  fill(NodeForm::kAngle, f.theta, f.w_theta);
  fill(NodeForm::kEndAngle, f.phi, f.w_phi);
  fill(NodeForm::kEndGap, f.gap, f.w_gap);
  return f;
}

// Node k's angle, weight and (for the rounded conventions) x, as the
// single-node functions give them at this accuracy.
quorix::CorrectlyRoundedNode SingleNode(const FamilyCase& c, MirrorImage image, std::uint64_t n,
                                        std::uint64_t k) {
  if (image == MirrorImage::kRoundedImages) return quorix::family_node_correctly_rounded(c.family, n, k);
  const quorix::QuadPair p = quorix::family_node(c.family, n, k);
  return {p.theta, p.weight, std::numeric_limits<double>::quiet_NaN()};
}

// The first element of the slice that is not its single node, described;
// "" if none. With k = n - i the node of element i and `mirrored` for the
// elements before the family's split (measured from -1):
//   angle form: theta_k; every form: the weight w_k;
//   end-angle form: theta_k from +1; from -1, for a symmetric family the
//     angle of the mirror image n + 1 - k, for the others pi - phi = theta_k
//     in one subtraction (a rounded family's is checked against FLINT/Arb in
//     chebyshev_test.cpp);
//   x: cos(theta_k) (kCosineOfMirroredAngle); -+cos(phi), 0 at the centre
//     (kNegatedCosine); the correctly rounded x (kRoundedImages);
//   end gap: 1 at the centre of a symmetric rule, otherwise 1 - cos(phi) as
//     map_end_angles forms it, except where the family forms it in extra
//     precision (within 4 ulp of that then; correctly_rounded_test.cpp
//     checks it against FLINT/Arb).
std::string FirstMismatch(const FamilyCase& c, const Slice& s, const Forms& f) {
  const quorix::detail::FamilyRow& row = quorix::detail::RowOf(c.family);
  const MirrorImage image = c.accuracy == Accuracy::kFast ? row.image : row.image_correctly_rounded;
  const bool symmetric = row.symmetry({}) == Symmetry::kMirror;
  const std::uint64_t split = quorix::family_split(c.family, s.n);
  for (std::uint64_t j = 0; j < s.count; ++j) {
    const std::uint64_t i = s.first + j;
    const std::uint64_t k = s.n - i;
    const bool mirrored = i < split;
    const quorix::CorrectlyRoundedNode node = SingleNode(c, image, s.n, k);
    bool end_ok = Bits(f.phi[j]) == Bits(node.theta);
    if (mirrored) {
      if (symmetric) {
        end_ok = Bits(f.phi[j]) == Bits(SingleNode(c, image, s.n, i + 1).theta);
      } else {
        end_ok = image == MirrorImage::kRoundedImages || Bits(quorix::kPi - f.phi[j]) == Bits(node.theta);
      }
    }
    double x = node.x;
    if (image == MirrorImage::kCosineOfMirroredAngle) x = std::cos(node.theta);
    if (image == MirrorImage::kNegatedCosine) {
      const double c_phi = symmetric && 2 * k - 1 == s.n ? 0.0 : std::cos(f.phi[j]);
      x = mirrored ? -c_phi : c_phi;
    }
    const bool centre = symmetric && 2 * k - 1 == s.n;
    const double gap = centre ? 1.0 : quorix::detail::OneMinusCos(f.phi[j]);
    const bool own_gap = c.accuracy == Accuracy::kCorrectlyRounded && row.maps_end_gaps_correctly_rounded;
    const double gap_ulp = std::nextafter(gap, 2.0) - gap;
    const bool gap_ok =
        own_gap && !centre ? std::fabs(f.gap[j] - gap) <= 4 * gap_ulp : Bits(f.gap[j]) == Bits(gap);
    const bool weights_ok = Bits(f.w_x[j]) == Bits(node.weight) && Bits(f.w_theta[j]) == Bits(node.weight) &&
                            Bits(f.w_phi[j]) == Bits(node.weight) && Bits(f.w_gap[j]) == Bits(node.weight);
    if (Bits(f.theta[j]) != Bits(node.theta) || !end_ok || Bits(f.x[j]) != Bits(x) || !gap_ok ||
        !weights_ok) {
      std::ostringstream out;
      out.precision(17);
      out << "n = " << s.n << ", element " << i << " (node k = " << k << "): x " << f.x[j] << ", theta "
          << f.theta[j] << ", phi " << f.phi[j] << ", end gap " << f.gap[j] << ", w " << f.w_theta[j]
          << " against the node's (" << x << ", " << node.theta << ", " << node.weight << ")";
      return out.str();
    }
  }
  return "";
}

class EveryFamily : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(EveryFamily, EveryPathFormAndSliceHoldsTheSingleNodes) {
  const FamilyCase c = GetParam();
  for (const Slice& s : Slices(quorix::family_min_order(c.family))) {
    const Forms best = Fill(c, s, FormulaPath::kBest);
    ASSERT_EQ(FirstMismatch(c, s, best), "") << "best path";
    for (const FormulaPath path : {FormulaPath::kTwoLanes, FormulaPath::kAvx2, FormulaPath::kAvx512}) {
      if (!PathRuns(c.accuracy, path)) continue;
      const Forms other = Fill(c, s, path);
      for (std::uint64_t j = 0; j < s.count; ++j) {
        ASSERT_EQ(Bits(other.x[j]), Bits(best.x[j])) << "path " << static_cast<int>(path) << ", n = " << s.n;
        ASSERT_EQ(Bits(other.theta[j]), Bits(best.theta[j]))
            << "path " << static_cast<int>(path) << ", n = " << s.n;
        ASSERT_EQ(Bits(other.phi[j]), Bits(best.phi[j]))
            << "path " << static_cast<int>(path) << ", n = " << s.n;
        ASSERT_EQ(Bits(other.gap[j]), Bits(best.gap[j]))
            << "path " << static_cast<int>(path) << ", n = " << s.n;
        ASSERT_EQ(Bits(other.w_phi[j]), Bits(best.w_phi[j]))
            << "path " << static_cast<int>(path) << ", n = " << s.n;
      }
    }
  }
}

// Through the public interface: a slice in any form is those elements of the
// whole rule in that form (the mapped form of the whole rule mapped), the
// whole rule's nodes ascend, and its weights sum to the integral of the
// weight function (2 for the Gauss rules and Jacobi's (0, 0), pi for the
// Chebyshev kinds except the second, pi/2), the mapped ones to b - a times that half.
TEST_P(EveryFamily, PublicSlicesAreElementsOfTheWholeRule) {
  const FamilyCase c = GetParam();
  const double a = -3.5;
  const double b = 0.25;
  for (const std::uint64_t n : {2u, 3u, 101u, 1000u}) {
    const quorix::RulePair rule = quorix::family_rule(c.family, n, c.accuracy);
    long double sum = 0.0L;
    for (std::uint64_t i = 0; i < n; ++i) {
      if (i > 0) {
        ASSERT_LT(rule.first[i - 1], rule.first[i]) << "n = " << n << ", element " << i;
      }
      sum += rule.second[i];
    }
    const bool chebyshev = c.family >= Family::kChebyshevFirst && c.family <= Family::kChebyshevFourth;
    const double mass = c.family == Family::kChebyshevSecond ? quorix::kPi / 2
                        : chebyshev                          ? quorix::kPi
                                                             : 2.0;
    EXPECT_NEAR(static_cast<double>(sum), mass, 1e-14 * mass) << "n = " << n;
    for (const Form form : {Form::kX, Form::kAngle, Form::kEndAngle, Form::kMapped}) {
      std::vector<double> whole(n), whole_w(n);
      quorix::family_slice(c.family, n, 0, n, form, c.accuracy, whole.data(), whole_w.data(), a, b);
      if (form == Form::kX) {
        for (std::uint64_t i = 0; i < n; ++i) ASSERT_EQ(Bits(whole[i]), Bits(rule.first[i])) << "n = " << n;
      }
      if (form == Form::kMapped) {
        for (std::uint64_t i = 0; i < n; ++i) {
          ASSERT_TRUE(whole[i] >= a && whole[i] <= b) << "n = " << n << ", element " << i;
          ASSERT_EQ(Bits(whole_w[i]), Bits(rule.second[i] * (0.5 * b - 0.5 * a))) << "n = " << n;
        }
      }
      const std::uint64_t first = n / 3;
      const std::uint64_t count = n - first - n / 4;
      std::vector<double> part(count), part_w(count);
      quorix::family_slice(c.family, n, first, count, form, c.accuracy, part.data(), part_w.data(), a, b);
      for (std::uint64_t j = 0; j < count; ++j) {
        ASSERT_EQ(Bits(part[j]), Bits(whole[first + j]))
            << "form " << static_cast<int>(form) << ", n = " << n;
        ASSERT_EQ(Bits(part_w[j]), Bits(whole_w[first + j]))
            << "form " << static_cast<int>(form) << ", n = " << n;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Families, EveryFamily, ::testing::ValuesIn(FamilyCases()), CaseName);

// The functions of quorix.hpp for one family are thin wrappers: the same
// doubles as the interface with the family as a parameter.
TEST(FamilyInterface, TheSingleFamilyFunctionsAreItsRows) {
  for (const std::uint64_t n : {2u, 101u, 4097u}) {
    const quorix::RulePair legendre = quorix::roots_legendre(n);
    const quorix::RulePair lobatto = quorix::roots_lobatto(n);
    const quorix::RulePair radau = quorix::roots_radau(n);
    const quorix::RulePair correctly_rounded = quorix::roots_legendre_correctly_rounded(n);
    const std::pair<Family, const quorix::RulePair*> rows[] = {
        {Family::kLegendre, &legendre}, {Family::kLobatto, &lobatto}, {Family::kRadau, &radau}};
    for (const auto& [family, rule] : rows) {
      const quorix::RulePair same = quorix::family_rule(family, n);
      for (std::uint64_t i = 0; i < n; ++i) {
        ASSERT_EQ(Bits(same.first[i]), Bits(rule->first[i])) << quorix::family_name(family) << " n = " << n;
        ASSERT_EQ(Bits(same.second[i]), Bits(rule->second[i])) << quorix::family_name(family) << " n = " << n;
      }
    }
    const quorix::RulePair same = quorix::family_rule(Family::kLegendre, n, Accuracy::kCorrectlyRounded);
    for (std::uint64_t i = 0; i < n; ++i) ASSERT_EQ(Bits(same.first[i]), Bits(correctly_rounded.first[i]));
    std::vector<double> t(n), w(n), t2(n), w2(n);
    quorix::gauss_legendre_slice(n, 0, n, 1.0, 7.0, t.data(), w.data());
    quorix::family_slice(Family::kLegendre, n, 0, n, Form::kMapped, Accuracy::kFast, t2.data(), w2.data(),
                         1.0, 7.0);
    for (std::uint64_t i = 0; i < n; ++i) ASSERT_EQ(Bits(t[i]), Bits(t2[i])) << "n = " << n;
  }
}

// The correctly rounded Gauss–Legendre rule on [a, b] through the family
// interface is the package's gauss_legendre: mapped from the end gaps that
// the correctly rounded loop forms in double-double, not from its end
// angles (which differ from them in the last bit here and there above the
// tables), the centre of an odd order the midpoint.
TEST(FamilyInterface, CorrectlyRoundedMappedRuleIsMappedFromTheEndGaps) {
  const double a = -2.0;
  const double b = 0.75;
  for (const std::uint64_t n : {3u, 100u, 101u, 4097u, 20000u}) {
    std::vector<double> gaps(n), gap_w(n), expected(n), expected_w(n);
    quorix::legendre_end_gaps_correctly_rounded_slice(n, 0, n, gaps.data(), gap_w.data());
    quorix::map_end_gaps(n, n / 2, gaps.data(), gap_w.data(), a, b, expected.data(), expected_w.data());
    if (n % 2 == 1) {
      ASSERT_EQ(Bits(expected[n / 2]), Bits(0.5 * (a + b))) << "n = " << n;
    }
    std::vector<double> from_angles(n), from_angles_w(n);
    quorix::legendre_end_angles_correctly_rounded_slice(n, 0, n, from_angles.data(), from_angles_w.data());
    quorix::map_end_angles(n, n / 2, from_angles.data(), from_angles_w.data(), a, b, from_angles.data(),
                           from_angles_w.data());
    std::uint64_t differ = 0;
    for (std::uint64_t i = 0; i < n; ++i) differ += Bits(from_angles[i]) != Bits(expected[i]);
    if (n > 1000) {
      EXPECT_GT(differ, 0u) << "n = " << n << ": the end gaps made no difference";
    }
    // Whole and in slices across the middle and at the ends.
    const std::uint64_t cuts[][2] = {{0, n}, {n / 2 - 1, 3}, {0, 1}, {n - 1, 1}, {n / 3, n / 3}};
    for (const auto& [first, count] : cuts) {
      std::vector<double> t(count), w(count), t2(count), w2(count);
      quorix::family_slice(Family::kLegendre, n, first, count, Form::kMapped, Accuracy::kCorrectlyRounded,
                           t.data(), w.data(), a, b);
      quorix::gauss_legendre_correctly_rounded_slice(n, first, count, a, b, t2.data(), w2.data());
      for (std::uint64_t j = 0; j < count; ++j) {
        ASSERT_EQ(Bits(t[j]), Bits(expected[first + j])) << "n = " << n << ", element " << first + j;
        ASSERT_EQ(Bits(w[j]), Bits(expected_w[first + j])) << "n = " << n << ", element " << first + j;
        ASSERT_EQ(Bits(t2[j]), Bits(t[j])) << "n = " << n << ", element " << first + j;
        ASSERT_EQ(Bits(w2[j]), Bits(w[j])) << "n = " << n << ", element " << first + j;
      }
    }
  }
}

// Each refusal throws its exception before any element is written.
TEST(FamilyInterface, RefusedArgumentsThrowBeforeWriting) {
  constexpr double kSentinel = -7.25;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Refusal {
    const char* what;
    Family family;
    std::uint64_t n, first, count;
    Form form;
    Accuracy accuracy;
    bool null_buffer;
    double b;
    enum { kDomain, kOutOfRange, kInvalid } expected;
  };
  const Refusal refusals[] = {
      {"order below the least", Family::kLobatto, 1, 0, 1, Form::kX, Accuracy::kFast, false, 1.0,
       Refusal::kDomain},
      {"order above 2^53 - 1", Family::kChebyshevFirst, quorix::kMaxOrder + 1, 0, 1, Form::kX,
       Accuracy::kFast, false, 1.0, Refusal::kDomain},
      {"slice past the end", Family::kRadau, 10, 8, 3, Form::kEndAngle, Accuracy::kFast, false, 1.0,
       Refusal::kOutOfRange},
      {"slice past the end, overflowing", Family::kLegendre, 10, 5, ~std::uint64_t{0}, Form::kX,
       Accuracy::kFast, false, 1.0, Refusal::kOutOfRange},
      {"null buffer", Family::kChebyshevThird, 10, 0, 4, Form::kAngle, Accuracy::kFast, true, 1.0,
       Refusal::kInvalid},
      {"bound not finite", Family::kLobatto, 10, 0, 4, Form::kMapped, Accuracy::kFast, false, kInf,
       Refusal::kInvalid},
      {"no correctly rounded rules", Family::kRadau, 10, 0, 4, Form::kX, Accuracy::kCorrectlyRounded, false,
       1.0, Refusal::kInvalid},
  };
  for (const Refusal& r : refusals) {
    std::vector<double> nodes(4, kSentinel), w(4, kSentinel);
    double* out = r.null_buffer ? nullptr : nodes.data();
    const auto call = [&] {
      quorix::family_slice(r.family, r.n, r.first, r.count, r.form, r.accuracy, out, w.data(), 0.0, r.b);
    };
    switch (r.expected) {
      case Refusal::kDomain:
        EXPECT_THROW(call(), std::domain_error) << r.what;
        break;
      case Refusal::kOutOfRange:
        EXPECT_THROW(call(), std::out_of_range) << r.what;
        break;
      case Refusal::kInvalid:
        EXPECT_THROW(call(), std::invalid_argument) << r.what;
        break;
    }
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(nodes[i], kSentinel) << r.what;
      EXPECT_EQ(w[i], kSentinel) << r.what;
    }
  }
  EXPECT_THROW(quorix::family_node_correctly_rounded(Family::kLobatto, 3, 1), std::invalid_argument);
  EXPECT_THROW(quorix::family_rule(Family::kRadau, 0), std::domain_error);
  EXPECT_THROW(quorix::family_node(Family::kChebyshevFourth, 3, 4), std::domain_error);
}

// The families with parameters (Jacobi, Hermite, Laguerre): one row per
// family and parameters, each test a table over them. Their rules are
// computed node by node from the three-term recurrence (orders up to
// 20000); their accuracy against the high-precision reference is held by
// tests/python/test_family_parameters.py.
struct ParametricCase {
  const char* name;
  quorix::RuleFamily family;
  // The integral of the weight function and of x times it.
  double mass;
  double first_moment;
};

std::vector<ParametricCase> ParametricCases() {
  const double sqrt_pi = std::sqrt(quorix::kPi);
  // Jacobi: mass 2^(s + 1) Gamma(a + 1) Gamma(b + 1) / Gamma(s + 2), first
  // moment mass (b - a)/(s + 2); Laguerre: Gamma(a + 1) and Gamma(a + 2).
  const auto jacobi = [](const char* name, double a, double b) {
    const double mass =
        std::exp2(a + b + 1) * std::tgamma(a + 1) * std::tgamma(b + 1) / std::tgamma(a + b + 2);
    return ParametricCase{name, {Family::kJacobi, a, b}, mass, mass * (b - a) / (a + b + 2)};
  };
  const auto laguerre = [](const char* name, double a) {
    return ParametricCase{name, {Family::kLaguerre, a}, std::tgamma(a + 1), std::tgamma(a + 2)};
  };
  return {jacobi("jacobi_0_5_minus_0_3", 0.5, -0.3),
          jacobi("gegenbauer_2_5", 2.0, 2.0),
          jacobi("legendre_weight", 0.0, 0.0),
          jacobi("jacobi_near_minus_1", -0.99, 0.5),
          jacobi("jacobi_12_3", 12.0, 3.0),
          {"hermite", Family::kHermite, sqrt_pi, 0.0},
          laguerre("laguerre_0", 0.0),
          laguerre("laguerre_minus_0_9", -0.9),
          laguerre("laguerre_7_5", 7.5)};
}

std::string ParametricName(const ::testing::TestParamInfo<ParametricCase>& info) { return info.param.name; }

bool Symmetric(const quorix::RuleFamily& f) {
  return f.family == Family::kHermite ||
         (f.family == Family::kJacobi && f.parameters.alpha == f.parameters.beta);
}

// The forms a family serves: every one on [-1, 1], the node x alone on the
// real line and half of it.
std::vector<Form> FormsOf(const quorix::RuleFamily& f) {
  if (!quorix::family_has_angles(f)) return {Form::kX};
  return {Form::kX, Form::kAngle, Form::kEndAngle, Form::kMapped};
}

class ParametricFamily : public ::testing::TestWithParam<ParametricCase> {};

// Whole rules in every form and weight form, against their slices (across
// the middle, at both ends, single elements) and single elements
// (family_element) bit for bit; the nodes ascend in the x form.
TEST_P(ParametricFamily, SlicesAndElementsAreTheWholeRule) {
  const quorix::RuleFamily f = GetParam().family;
  const double a = -2.0;
  const double b = 5.0;
  for (const std::uint64_t n : {1u, 2u, 3u, 64u, 65u, 500u}) {
    for (const WeightForm weights : {WeightForm::kPlain, WeightForm::kLog}) {
      const quorix::RulePair rule = quorix::family_rule(f, n, Accuracy::kFast, weights);
      for (std::uint64_t i = 1; i < n; ++i) ASSERT_LT(rule.first[i - 1], rule.first[i]) << "n = " << n;
      for (const std::uint64_t k : {std::uint64_t{1}, n / 2 + 1, n}) {
        const quorix::FamilyElement e = quorix::family_element(f, n, k, weights);
        ASSERT_EQ(Bits(e.x), Bits(rule.first[n - k])) << "n = " << n << ", k = " << k;
        ASSERT_EQ(Bits(e.weight), Bits(rule.second[n - k])) << "n = " << n << ", k = " << k;
      }
      for (const Form form : FormsOf(f)) {
        std::vector<double> whole(n), whole_w(n);
        quorix::family_slice(f, n, 0, n, form, Accuracy::kFast, weights, whole.data(), whole_w.data(), a, b);
        if (form == Form::kX) {
          ASSERT_TRUE(quorix::testing::SameBits(whole, rule.first)) << "n = " << n;
          ASSERT_TRUE(quorix::testing::SameBits(whole_w, rule.second)) << "n = " << n;
        }
        const std::uint64_t cuts[][2] = {{0, 1}, {n - 1, 1}, {n / 3, n - n / 3 - n / 4}, {n / 2, n - n / 2}};
        for (const auto& [first, count] : cuts) {
          std::vector<double> part(count), part_w(count);
          quorix::family_slice(f, n, first, count, form, Accuracy::kFast, weights, part.data(), part_w.data(),
                               a, b);
          for (std::uint64_t j = 0; j < count; ++j) {
            ASSERT_EQ(Bits(part[j]), Bits(whole[first + j]))
                << "form " << static_cast<int>(form) << ", n = " << n << ", element " << first + j;
            ASSERT_EQ(Bits(part_w[j]), Bits(whole_w[first + j]))
                << "form " << static_cast<int>(form) << ", n = " << n << ", element " << first + j;
          }
        }
      }
    }
  }
}

// The rules integrate 1 and x exactly: the weights sum to the mass of the
// weight function, the nodes times them to its first moment; on [a, b] a
// Jacobi rule's weights sum to ((b - a)/2)^(alpha + beta + 1) times the
// mass, and its nodes lie in [a, b]. The angle forms hold the nodes: x
// and cos(theta), or -+cos(phi) from the end each element is measured from,
// within an ulp of x and the change of the cosine over two ulp of the angle
// (the angles below 0 are pi - phi, where the double pi is 0.27 ulp off).
TEST_P(ParametricFamily, RulesIntegrateTheirWeightFunction) {
  const ParametricCase& c = GetParam();
  const double a = 1.0;
  const double b = 4.0;
  for (const std::uint64_t n : {1u, 2u, 7u, 50u, 300u}) {
    const quorix::RulePair rule = quorix::family_rule(c.family, n);
    long double mass = 0.0L;
    long double moment = 0.0L;
    for (std::uint64_t i = 0; i < n; ++i) {
      mass += rule.second[i];
      moment += static_cast<long double>(rule.second[i]) * rule.first[i];
    }
    EXPECT_NEAR(static_cast<double>(mass), c.mass, 1e-14 * c.mass) << "n = " << n;
    EXPECT_NEAR(static_cast<double>(moment), c.first_moment,
                1e-14 * c.mass * std::max(1.0, std::fabs(rule.first[0])))
        << "n = " << n;
    if (!quorix::family_has_angles(c.family)) continue;
    std::vector<double> theta(n), phi(n), t(n), w(n);
    quorix::family_slice(c.family, n, 0, n, Form::kAngle, Accuracy::kFast, theta.data(), w.data());
    quorix::family_slice(c.family, n, 0, n, Form::kEndAngle, Accuracy::kFast, phi.data(), w.data());
    const std::uint64_t split = quorix::family_split(c.family, n);
    const auto ulp = [](double v) { return std::nextafter(std::fabs(v), 4.0) - std::fabs(v); };
    const auto tolerance = [&](double angle, double x) { return ulp(x) + 2 * ulp(angle) * std::sin(angle); };
    for (std::uint64_t i = 0; i < n; ++i) {
      const double x = rule.first[i];
      ASSERT_LE(std::fabs(std::cos(theta[i]) - x), tolerance(theta[i], x))
          << "n = " << n << ", element " << i;
      // x is the cosine of theta, itself pi - phi rounded once for the
      // elements measured from -1 of an unsymmetric rule: a rounding of
      // theta and one of each cosine apart from -cos(phi).
      ASSERT_LE(std::fabs((i < split ? -std::cos(phi[i]) : std::cos(phi[i])) - x),
                tolerance(theta[i], x) + ulp(x))
          << "n = " << n << ", element " << i;
    }
    quorix::family_slice(c.family, n, 0, n, Form::kMapped, Accuracy::kFast, t.data(), w.data(), a, b);
    long double mapped = 0.0L;
    for (std::uint64_t i = 0; i < n; ++i) {
      ASSERT_TRUE(t[i] >= a && t[i] <= b) << "n = " << n << ", element " << i;
      mapped += w[i];
    }
    const double degree = c.family.parameters.alpha + c.family.parameters.beta;
    const double expected = c.mass * std::pow(0.5 * (b - a), degree + 1);
    EXPECT_NEAR(static_cast<double>(mapped), expected, 1e-14 * expected) << "n = " << n;
  }
}

// Hermite rules and Jacobi rules with alpha == beta are exactly
// antisymmetric: x and -x with the same weight bit for bit, 0 at the centre
// of an odd rule; the others are not (the mirror images differ).
TEST_P(ParametricFamily, SymmetricRulesAreExactMirrorImages) {
  const quorix::RuleFamily f = GetParam().family;
  for (const std::uint64_t n : {1u, 2u, 9u, 64u, 301u}) {
    const quorix::RulePair rule = quorix::family_rule(f, n);
    bool mirrored = true;
    for (std::uint64_t i = 0; i < n; ++i) {
      // The centre of an odd rule is +0, its own mirror image.
      const bool centre = 2 * i + 1 == n;
      mirrored = mirrored && (centre || Bits(rule.first[i]) == Bits(-rule.first[n - 1 - i])) &&
                 Bits(rule.second[i]) == Bits(rule.second[n - 1 - i]);
    }
    if (Symmetric(f)) {
      EXPECT_TRUE(mirrored) << "n = " << n;
      if (n % 2 == 1) {
        EXPECT_EQ(Bits(rule.first[n / 2]), Bits(0.0)) << "n = " << n;
      }
      if (quorix::family_has_angles(f)) {
        EXPECT_EQ(quorix::family_split(f, n), n / 2) << "n = " << n;
      }
    } else if (n > 1) {
      EXPECT_FALSE(mirrored) << "n = " << n;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Parameters, ParametricFamily, ::testing::ValuesIn(ParametricCases()),
                         ParametricName);

// Rules whose weights leave the double range: the plain weights are 0
// (below half the smallest subnormal) or +infinity, the log weights finite
// everywhere and the logarithms of the plain ones where those are normal
// (within 4 ulp of max(1, |log w|)); family_weight_range is the contiguous
// range of the others. Laguerre and Hermite weights underflow at their
// largest nodes, those of a Jacobi weight with a large alpha overflow near
// -1 (its mass, 2^(alpha + 1) / (alpha + 1) for beta = 0, is beyond the
// range) and underflow near +1.
TEST(ParametricWeights, LogWeightsAreFiniteWherePlainOnesLeaveTheRange) {
  struct RangeCase {
    const char* what;
    quorix::RuleFamily family;
    std::uint64_t n;
    bool underflows, overflows;
  };
  const RangeCase cases[] = {
      {"laguerre 1000", {Family::kLaguerre, 0.0}, 1000, true, false},
      {"laguerre -0.5, 3000", {Family::kLaguerre, -0.5}, 3000, true, false},
      {"hermite 2000", Family::kHermite, 2000, true, false},
      {"jacobi 1500, 0, 2000", {Family::kJacobi, 1500.0, 0.0}, 2000, true, true},
      {"hermite 50", Family::kHermite, 50, false, false},
  };
  const double ln_max = std::log(std::numeric_limits<double>::max());
  const double ln_half_min = std::log(std::numeric_limits<double>::denorm_min()) - std::log(2.0);
  for (const RangeCase& c : cases) {
    const quorix::RulePair plain = quorix::family_rule(c.family, c.n);
    const quorix::RulePair logs = quorix::family_rule(c.family, c.n, Accuracy::kFast, WeightForm::kLog);
    const quorix::ElementRange range = quorix::family_weight_range(c.family, c.n);
    ASSERT_LE(range.first + range.count, c.n) << c.what;
    bool saw_zero = false;
    bool saw_infinity = false;
    for (std::uint64_t i = 0; i < c.n; ++i) {
      const double w = plain.second[i];
      const double lw = logs.second[i];
      ASSERT_TRUE(std::isfinite(lw)) << c.what << ", element " << i;
      const bool inside = i >= range.first && i < range.first + range.count;
      ASSERT_EQ(inside, w > 0.0 && std::isfinite(w)) << c.what << ", element " << i << ", w " << w;
      if (std::isnormal(w)) {
        ASSERT_NEAR(lw, std::log(w),
                    4 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::fabs(lw)))
            << c.what << ", element " << i;
      } else if (w == 0.0) {
        saw_zero = true;
        ASSERT_LT(lw, ln_half_min + 1e-9) << c.what << ", element " << i;
      } else if (std::isinf(w)) {
        saw_infinity = true;
        ASSERT_GT(lw, ln_max - 1e-9) << c.what << ", element " << i;
      }
    }
    EXPECT_EQ(saw_zero, c.underflows) << c.what;
    EXPECT_EQ(saw_infinity, c.overflows) << c.what;
  }
  // A family whose weights never leave the range: every element, and the
  // log weights of the whole rule are the logs of its plain ones.
  const quorix::ElementRange every = quorix::family_weight_range(Family::kLobatto, 1000);
  EXPECT_EQ(every.first, 0u);
  EXPECT_EQ(every.count, 1000u);
  const quorix::RulePair plain = quorix::family_rule(Family::kChebyshevThird, 77);
  const quorix::RulePair logs =
      quorix::family_rule(Family::kChebyshevThird, 77, Accuracy::kFast, WeightForm::kLog);
  for (std::uint64_t i = 0; i < 77; ++i) ASSERT_EQ(Bits(logs.second[i]), Bits(std::log(plain.second[i])));
}

// Log weights on [a, b] are those on [-1, 1] plus (alpha + beta + 1)
// log((b - a)/2), for a Jacobi rule, and the logs of the mapped plain
// weights for the families that do not compute their own.
TEST(ParametricWeights, MappedLogWeightsAddTheLogOfTheScale) {
  const double a = 0.5;
  const double b = 3.0;
  const std::uint64_t n = 33;
  struct MappedCase {
    quorix::RuleFamily family;
    double degree;
  };
  for (const MappedCase& c :
       {MappedCase{{Family::kJacobi, 1.5, -0.25}, 1.25}, MappedCase{Family::kLegendre, 0.0}}) {
    std::vector<double> t(n), log_w(n), plain_t(n), plain_w(n);
    quorix::family_slice(c.family, n, 0, n, Form::kMapped, Accuracy::kFast, WeightForm::kLog, t.data(),
                         log_w.data(), a, b);
    quorix::family_slice(c.family, n, 0, n, Form::kMapped, Accuracy::kFast, plain_t.data(), plain_w.data(), a,
                         b);
    const quorix::RulePair unit = quorix::family_rule(c.family, n, Accuracy::kFast, WeightForm::kLog);
    const double shift = (c.degree + 1.0) * std::log(0.5 * (b - a));
    for (std::uint64_t i = 0; i < n; ++i) {
      ASSERT_EQ(Bits(t[i]), Bits(plain_t[i])) << "element " << i;
      const double tolerance =
          4 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::fabs(log_w[i]));
      ASSERT_NEAR(log_w[i], unit.second[i] + shift, tolerance) << "element " << i;
      ASSERT_NEAR(log_w[i], std::log(plain_w[i]), tolerance) << "element " << i;
    }
  }
}

// Plain weights on [a, b] where the product of the weight on [-1, 1] and
// the scale leaves the double range on the way but not at the end: the
// Beta(10^4, 9 10^4) rule on [0, 1] has weights near e^(+32500) on [-1, 1]
// (infinite in doubles) and the scale 2^-(alpha + beta + 1), near
// e^(-69000) (0 in doubles); the mapped weights are exp of the mapped log
// weights, 0 here as their exact values, never NaN. And the symmetric rule
// of a wide weight on a short interval, whose scale is below the normal
// range. An empty interval integrates to 0: every weight 0, also where the
// scale alone would be infinite (alpha + beta + 1 < 0).
TEST(ParametricWeights, MappedPlainWeightsAreTheExpOfTheMappedLogWeights) {
  struct ScaleCase {
    const char* what;
    quorix::RuleFamily family;
    double a, b;
  };
  const std::uint64_t n = 24;
  const ScaleCase cases[] = {
      {"beta(1e4, 9e4)", {Family::kJacobi, 89999.0, 9999.0}, 0.0, 1.0},
      {"jacobi 300, 300 on a short interval", {Family::kJacobi, 300.0, 300.0}, 1.0, 1.0 + 0x1p-3},
      {"jacobi 700, 0.5 on [0, 4]", {Family::kJacobi, 700.0, 0.5}, 0.0, 4.0},
  };
  for (const ScaleCase& c : cases) {
    std::vector<double> t(n), w(n), log_t(n), log_w(n);
    quorix::family_slice(c.family, n, 0, n, Form::kMapped, Accuracy::kFast, t.data(), w.data(), c.a, c.b);
    quorix::family_slice(c.family, n, 0, n, Form::kMapped, Accuracy::kFast, WeightForm::kLog, log_t.data(),
                         log_w.data(), c.a, c.b);
    for (std::uint64_t i = 0; i < n; ++i) {
      ASSERT_EQ(Bits(t[i]), Bits(log_t[i])) << c.what << ", element " << i;
      ASSERT_FALSE(std::isnan(w[i])) << c.what << ", element " << i;
      if (std::isnormal(w[i])) {
        ASSERT_NEAR(std::log(w[i]), log_w[i], 1e-12 * std::max(1.0, std::fabs(log_w[i])))
            << c.what << ", element " << i;
      } else {
        ASSERT_EQ(Bits(w[i]), Bits(std::exp(log_w[i]))) << c.what << ", element " << i;
      }
    }
  }
  for (const quorix::RuleFamily family :
       {quorix::RuleFamily(Family::kJacobi, -0.9, -0.6), quorix::RuleFamily(Family::kJacobi, 2.0, 3.0)}) {
    std::vector<double> t(n), w(n, 1.0);
    quorix::family_slice(family, n, 0, n, Form::kMapped, Accuracy::kFast, t.data(), w.data(), 2.5, 2.5);
    for (std::uint64_t i = 0; i < n; ++i) {
      ASSERT_EQ(t[i], 2.5) << "element " << i;
      ASSERT_EQ(Bits(w[i]), Bits(0.0)) << "element " << i;
    }
  }
}

// Each refusal of the families with parameters: its exception, and a
// message that names the function, the family and the value.
TEST(ParametricRefusals, BadParametersFormsAndOrdersThrow) {
  enum Expected { kDomain, kInvalid };
  struct Refusal {
    const char* what;
    std::function<void()> call;
    Expected expected;
    const char* message;  // a part of the message
  };
  double x[4], w[4];
  const quorix::RuleFamily bad_alpha{Family::kJacobi, -1.0, 0.5};
  const quorix::RuleFamily nan_beta{Family::kJacobi, 0.5, std::nan("")};
  const quorix::RuleFamily laguerre_beta{Family::kLaguerre, 0.5, 0.5};
  const quorix::RuleFamily hermite_alpha{Family::kHermite, 0.25};
  const quorix::RuleFamily legendre_alpha{Family::kLegendre, 1.0};
  const quorix::RuleFamily infinite_alpha{Family::kLaguerre, std::numeric_limits<double>::infinity()};
  const quorix::RuleFamily huge_alpha{Family::kJacobi, 1e7};
  const Refusal refusals[] = {
      {"alpha = -1", [&] { quorix::family_rule(bad_alpha, 4); }, kDomain,
       "family_rule(jacobi, alpha = -1, beta = 0.5): alpha must be finite and greater than -1"},
      {"beta NaN", [&] { quorix::family_slice(nan_beta, 4, 0, 4, Form::kX, Accuracy::kFast, x, w); }, kDomain,
       "family_slice(jacobi, alpha = 0.5, beta = nan): beta must be finite"},
      {"alpha infinite", [&] { quorix::family_element(infinite_alpha, 4, 1); }, kDomain,
       "family_element(laguerre, alpha = inf"},
      {"alpha beyond the recurrence's bound", [&] { quorix::family_rule(huge_alpha, 4); }, kDomain,
       "family_rule(jacobi, alpha = 10000000, beta = 0): alpha must be at most 1e+06 for this family"},
      {"Laguerre with beta", [&] { quorix::family_weight_range(laguerre_beta, 4); }, kDomain,
       "family_weight_range(laguerre, alpha = 0.5, beta = 0.5): the laguerre family takes no beta"},
      {"Hermite with alpha", [&] { quorix::family_reference_rule(hermite_alpha, 4, x, w); }, kDomain,
       "family_reference_rule(hermite, alpha = 0.25, beta = 0): the hermite family takes no alpha"},
      {"Legendre with alpha", [&] { quorix::family_node(legendre_alpha, 4, 1); }, kDomain,
       "family_node(legendre, alpha = 1, beta = 0): the legendre family takes no alpha"},
      // Laguerre's rules of alpha above 10^4 come from the recurrence too.
      {"Laguerre recurrence above 20000",
       [&] { quorix::family_slice({Family::kLaguerre, 2e4}, 20001, 0, 1, Form::kX, Accuracy::kFast, x, w); },
       kDomain,
       "laguerre rules with alpha above 10000 (alpha = 20000) have at most 20000 nodes, not n = 20001"},
      {"Hermite reference above 20000", [&] { quorix::family_reference_rule(Family::kHermite, 20001, x, w); },
       kDomain, "family_reference_rule(n = 20001): the order n must be at most 20000"},
      {"reference above 20000", [&] { quorix::family_reference_rule(Family::kLaguerre, 20001, x, w); },
       kDomain, "family_reference_rule(n = 20001)"},
      {"order 0", [&] { quorix::family_rule(Family::kJacobi, 0); }, kDomain,
       "the order n must be at least 1"},
      {"node index 0", [&] { quorix::family_element(Family::kLaguerre, 4, 0); }, kDomain,
       "family_element(n = 4, k = 0): the index k must lie in 1..n"},
      {"Hermite angles",
       [&] { quorix::family_slice(Family::kHermite, 4, 0, 4, Form::kAngle, Accuracy::kFast, x, w); },
       kInvalid, "family_slice: the hermite family's nodes are not cosines of angles"},
      {"Laguerre end angles",
       [&] { quorix::family_slice(Family::kLaguerre, 4, 0, 4, Form::kEndAngle, Accuracy::kFast, x, w); },
       kInvalid, "the laguerre family's nodes are not cosines"},
      {"Laguerre on an interval",
       [&] {
         quorix::family_slice(Family::kLaguerre, 4, 0, 4, Form::kMapped, Accuracy::kFast, x, w, 0.0, 1.0);
       },
       kInvalid, "not cosines"},
      {"Hermite single node", [&] { quorix::family_node(Family::kHermite, 4, 1); }, kInvalid,
       "family_node: the hermite family's nodes are not cosines"},
      {"Laguerre split", [&] { quorix::family_split(Family::kLaguerre, 4); }, kInvalid, "family_split"},
      {"correctly rounded Jacobi",
       [&] { quorix::family_rule(Family::kJacobi, 4, Accuracy::kCorrectlyRounded); }, kInvalid,
       "the jacobi family has no correctly rounded rules"},
      {"correctly rounded Hermite node",
       [&] { quorix::family_node_correctly_rounded(Family::kHermite, 4, 1); }, kInvalid,
       "the hermite family has no correctly rounded rules"},
      {"log weights on a reversed interval",
       [&] {
         quorix::family_slice(Family::kJacobi, 4, 0, 4, Form::kMapped, Accuracy::kFast, WeightForm::kLog, x,
                              w, 1.0, -1.0);
       },
       kInvalid, "log weights need an interval with a < b"},
  };
  for (const Refusal& r : refusals) {
    try {
      r.call();
      ADD_FAILURE() << r.what << ": no exception";
    } catch (const std::domain_error& e) {
      EXPECT_EQ(r.expected, kDomain) << r.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << r.what << ": " << e.what();
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(r.expected, kInvalid) << r.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos) << r.what << ": " << e.what();
    }
  }
}

}  // namespace
