// quorix_rule_hash: one 64-bit hash of the bits of many rules and slices, the
// guard that a change to the rule loop leaves every double where it was.
//
//   quorix_rule_hash [--quick] [--threads LIST] [--expect HASH]
//                    [--expect-new HASH] [--markdown]
//
// The rules of a fixed set of orders are computed with each team size of
// LIST (comma-separated numbers or "all", default 1,4,all) and their bits
// hashed in a fixed order: nodes and weights of every order of the set in
// cosine form (roots_legendre into buffers), the same in angle form and in
// end-angle form for the orders up to 2^21 + 1, and slices of many orders up
// to 2^53 - 1 in all three forms, placed around the ends, the twenty-odd
// tabulated Bessel zeros and the middle. The program prints the hash of each
// team size; it fails if they differ, or if one differs from --expect.
//
// The set (full): every order 0 .. 4096, 2^j - 1, 2^j and 2^j + 1 for
// j = 12 .. 25, and 20 orders drawn by a fixed generator from 4097 .. 10^7.
// --quick keeps the orders up to 2^18 + 1 and 4 of the drawn ones.
//
// The Jacobi, Hermite and Laguerre rules, at parameters that reach each of
// their regions, and the O(n^2) reference rules of every family, have hashes
// of their own and a second hash over them (--expect-new), so that the hash
// over the first families (--expect) stays what it was before they came.
// Their orders are a set of their own (AddedFamilyOrders), since a node of
// theirs costs several Gauss–Legendre nodes and some of their rules are
// O(n^2). --markdown also prints the hashes as the table of
// docs/performance.md.
//
// The hash covers the results, so it also depends on the C library's sine
// and cosine, which define the nodes' last bits: it is a guard for changes
// of Quorix on one system, not a constant across systems.
#include <omp.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "families/jacobi/jacobi_recurrence.hpp"
#include "families/laguerre/laguerre_family.hpp"
#include "families/legendre/gl_pairs.hpp"
#include "families/recurrence/recurrence_family.hpp"
#include "quorix/family.hpp"
#include "quorix/quorix.hpp"

namespace {

// A 64-bit multiply-rotate hash over 64-bit words; not cryptographic, but
// any change of a bit, a length or the order of the words changes it.
class Hash {
 public:
  void Word(std::uint64_t x) {
    h_ = (h_ ^ x) * 0x9E3779B97F4A7C15u;
    h_ = (h_ << 27) | (h_ >> 37);
  }
  void Doubles(const double* p, std::uint64_t count) {
    Word(count);
    for (std::uint64_t i = 0; i < count; ++i) {
      std::uint64_t bits;
      std::memcpy(&bits, p + i, sizeof bits);
      Word(bits);
    }
  }
  std::uint64_t Value() const { return h_; }

 private:
  std::uint64_t h_ = 0x243F6A8885A308D3u;
};

// A fixed 64-bit linear congruential generator, so that the "random" orders
// are the same on every run and every system.
std::uint64_t NextDraw(std::uint64_t& state) {
  state = state * 6364136223846793005u + 1442695040888963407u;
  return state >> 11;
}

std::vector<std::uint64_t> WholeRuleOrders(bool quick) {
  std::vector<std::uint64_t> orders;
  for (std::uint64_t n = 0; n <= 4096; ++n) orders.push_back(n);
  const int top = quick ? 18 : 25;
  for (int j = 12; j <= top; ++j) {
    const std::uint64_t p = std::uint64_t{1} << j;
    for (std::uint64_t n : {p - 1, p, p + 1}) {
      if (n > 4096) orders.push_back(n);
    }
  }
  std::uint64_t state = 12;
  const int draws = quick ? 4 : 20;
  for (int d = 0; d < draws; ++d) orders.push_back(4097 + NextDraw(state) % (10000000 - 4096));
  return orders;
}

constexpr std::uint64_t kAllFormsUpTo = (std::uint64_t{1} << 21) + 1;

enum class Form { kCosine, kAngle, kEndAngle };
constexpr Form kForms[] = {Form::kCosine, Form::kAngle, Form::kEndAngle};

void Fill(Form form, std::uint64_t n, std::uint64_t first, std::uint64_t count, double* nodes, double* w) {
  switch (form) {
    case Form::kCosine:
      return quorix::roots_legendre_slice(n, first, count, nodes, w);
    case Form::kAngle:
      return quorix::legendre_angles_slice(n, first, count, nodes, w);
    case Form::kEndAngle:
      return quorix::legendre_end_angles_slice(n, first, count, nodes, w);
  }
}

void FillCorrectlyRounded(Form form, std::uint64_t n, std::uint64_t first, std::uint64_t count, double* nodes,
                          double* w) {
  switch (form) {
    case Form::kCosine:
      return quorix::roots_legendre_correctly_rounded_slice(n, first, count, nodes, w);
    case Form::kAngle:
      return quorix::legendre_angles_correctly_rounded_slice(n, first, count, nodes, w);
    case Form::kEndAngle:
      return quorix::legendre_end_angles_correctly_rounded_slice(n, first, count, nodes, w);
  }
}

struct Slice {
  std::uint64_t first;
  std::uint64_t count;
};

// Slices of the n-point rule: from anchors near both ends (where the first
// twenty-one Bessel zeros are tabulated or special) and near the middle,
// each with counts that cut through the pairs of mirror images in every way:
// one element, a few, lengths on both sides of the vector widths 2, 4 and 8,
// and longer ones.
std::vector<Slice> SlicesOf(std::uint64_t n) {
  std::vector<Slice> slices;
  if (n == 0) return {{0, 0}};
  const std::uint64_t h = n / 2;
  const std::uint64_t anchors[] = {0,      1,      7,      19,     20,     21,    22,    23,
                                   h - 40, h - 9,  h - 4,  h - 1,  h,      h + 1, h + 3, n - 40,
                                   n - 30, n - 23, n - 22, n - 21, n - 20, n - 8, n - 1};
  const std::uint64_t counts[] = {0, 1, 2, 3, 5, 8, 9, 17, 31, 64, 81, 1000};
  for (std::uint64_t a : anchors) {
    if (a >= n) continue;  // also the anchors that wrapped below zero
    for (std::uint64_t c : counts) {
      if (c <= n - a) slices.push_back({a, c});
    }
  }
  // Slices about the middle, symmetric and lopsided, and the whole rule.
  for (std::uint64_t left : {0u, 1u, 5u, 50u}) {
    for (std::uint64_t right : {0u, 1u, 6u, 49u, 50u, 51u}) {
      if (left <= h && h + right <= n && left + right > 0) slices.push_back({h - left, left + right});
    }
  }
  if (n <= 100000) slices.push_back({0, n});
  return slices;
}

std::vector<std::uint64_t> SliceOrders() {
  std::vector<std::uint64_t> orders = {1,
                                       2,
                                       3,
                                       4,
                                       5,
                                       40,
                                       41,
                                       42,
                                       43,
                                       44,
                                       45,
                                       99,
                                       100,
                                       101,
                                       102,
                                       103,
                                       137,
                                       1000,
                                       1001,
                                       12345,
                                       1000000,
                                       1000001,
                                       10000000000000,
                                       10000000000001,
                                       quorix::kMaxOrder - 1,
                                       quorix::kMaxOrder};
  return orders;
}

// The hashes of one team size: one per family of rules, in this order.
struct FamilyHash {
  const char* name;
  std::uint64_t value;
};

// Slices of the orders of SliceOrders() that keep(n) admits.
template <class SliceFill, class Keep>
void HashSlicesOf(Hash& hash, Keep keep, SliceFill fill, std::vector<double>& nodes, std::vector<double>& w) {
  for (std::uint64_t n : SliceOrders()) {
    if (!keep(n)) continue;
    for (const Slice& s : SlicesOf(n)) {
      fill(n, s.first, s.count, nodes.data(), w.data());
      hash.Word(n);
      hash.Word(s.first);
      hash.Doubles(nodes.data(), s.count);
      hash.Doubles(w.data(), s.count);
    }
  }
}

template <class SliceFill>
void HashSlices(Hash& hash, std::uint64_t min_order, SliceFill fill, std::vector<double>& nodes,
                std::vector<double>& w) {
  HashSlicesOf(hash, [min_order](std::uint64_t n) { return n >= min_order; }, fill, nodes, w);
}

template <class RuleFill>
void HashRules(Hash& hash, const std::vector<std::uint64_t>& orders, std::uint64_t min_order,
               std::uint64_t max_order, RuleFill fill, std::vector<double>& nodes, std::vector<double>& w) {
  for (std::uint64_t n : orders) {
    if (n < min_order || n > max_order) continue;
    fill(n, nodes.data(), w.data());
    hash.Word(n);
    hash.Doubles(nodes.data(), n);
    hash.Doubles(w.data(), n);
  }
}

std::uint64_t LegendreHash(const std::vector<std::uint64_t>& orders, std::vector<double>& nodes,
                           std::vector<double>& w) {
  Hash hash;
  for (Form form : kForms) {
    HashRules(
        hash, orders, 0, form == Form::kCosine ? quorix::kMaxOrder : kAllFormsUpTo,
        [form](std::uint64_t n, double* x, double* v) {
          if (form == Form::kCosine) return quorix::roots_legendre(n, x, v);
          Fill(form, n, 0, n, x, v);
        },
        nodes, w);
  }
  for (Form form : kForms) {
    HashSlices(
        hash, 0,
        [form](std::uint64_t n, std::uint64_t first, std::uint64_t count, double* x, double* v) {
          Fill(form, n, first, count, x, v);
        },
        nodes, w);
  }
  return hash.Value();
}

std::uint64_t CorrectlyRoundedHash(const std::vector<std::uint64_t>& orders, std::vector<double>& nodes,
                                   std::vector<double>& w) {
  Hash hash;
  for (Form form : kForms) {
    HashRules(
        hash, orders, 0, kAllFormsUpTo,
        [form](std::uint64_t n, double* x, double* v) {
          if (form == Form::kCosine) return quorix::roots_legendre_correctly_rounded(n, x, v);
          FillCorrectlyRounded(form, n, 0, n, x, v);
        },
        nodes, w);
    HashSlices(
        hash, 0,
        [form](std::uint64_t n, std::uint64_t first, std::uint64_t count, double* x, double* v) {
          FillCorrectlyRounded(form, n, first, count, x, v);
        },
        nodes, w);
  }
  return hash.Value();
}

// A rule with fixed ends (Lobatto, Radau) from its least order: whole rules
// in cosine and in end-angle form, then slices in end-angle form.
using WholeRuleFn = void (*)(std::uint64_t n, double* x, double* w);
using SliceFn = void (*)(std::uint64_t n, std::uint64_t first, std::uint64_t count, double* x, double* w);

std::uint64_t EndRuleHash(const std::vector<std::uint64_t>& orders, std::uint64_t min_order, WholeRuleFn rule,
                          WholeRuleFn end_angles, SliceFn end_angle_slice, std::vector<double>& nodes,
                          std::vector<double>& w) {
  Hash hash;
  HashRules(hash, orders, min_order, kAllFormsUpTo, rule, nodes, w);
  HashRules(hash, orders, min_order, kAllFormsUpTo, end_angles, nodes, w);
  HashSlices(hash, min_order, end_angle_slice, nodes, w);
  return hash.Value();
}

// Rules on intervals: the ordinary one, a reversed one, one far from zero
// and one of tiny width, where the map's rounding shows.
std::uint64_t MappedHash(std::vector<double>& nodes, std::vector<double>& w) {
  Hash hash;
  const double intervals[][2] = {{0.0, 1.0}, {3.0, -2.0}, {1e6, 1e6 + 3.0}, {-1e-300, 2e-300}};
  for (const auto& ab : intervals) {
    HashSlices(
        hash, 0,
        [&ab](std::uint64_t n, std::uint64_t first, std::uint64_t count, double* t, double* v) {
          quorix::gauss_legendre_slice(n, first, count, ab[0], ab[1], t, v);
        },
        nodes, w);
  }
  return hash.Value();
}

// Batches of single nodes of mixed orders, as the gl_pair ufunc makes them:
// orders drawn from the tabulated ones up to 2^53 - 1, indices uniform.
std::uint64_t PairBatchHash() {
  constexpr std::size_t kCount = 1 << 16;
  std::vector<std::uint64_t> n(kCount), k(kCount);
  std::vector<double> theta(kCount), w(kCount);
  std::uint64_t state = 7;
  for (std::size_t i = 0; i < kCount; ++i) {
    const std::uint64_t bits = 1 + NextDraw(state) % 53;
    n[i] = 1 + NextDraw(state) % (bits >= 53 ? quorix::kMaxOrder : (std::uint64_t{1} << bits));
    k[i] = 1 + NextDraw(state) % n[i];
  }
  quorix::detail::FillGLPairs(kCount, n.data(), k.data(), theta.data(), w.data());
  Hash hash;
  hash.Doubles(theta.data(), kCount);
  hash.Doubles(w.data(), kCount);
  return hash.Value();
}

// The Gauss–Chebyshev rules of the four kinds through the family interface,
// in every form (the mapped one on [0, 1]); their values are correctly
// rounded whatever the accuracy asked for.
std::uint64_t ChebyshevHash(const std::vector<std::uint64_t>& orders, std::vector<double>& nodes,
                            std::vector<double>& w) {
  using quorix::Family;
  Hash hash;
  for (Family family : {Family::kChebyshevFirst, Family::kChebyshevSecond, Family::kChebyshevThird,
                        Family::kChebyshevFourth}) {
    for (quorix::Form form :
         {quorix::Form::kX, quorix::Form::kAngle, quorix::Form::kEndAngle, quorix::Form::kMapped}) {
      const auto fill = [family, form](std::uint64_t n, std::uint64_t first, std::uint64_t count, double* x,
                                       double* v) {
        quorix::family_slice(family, n, first, count, form, quorix::Accuracy::kCorrectlyRounded, x, v, 0.0,
                             1.0);
      };
      HashRules(
          hash, orders, 1, kAllFormsUpTo,
          [&fill](std::uint64_t n, double* x, double* v) { fill(n, 0, n, x, v); }, nodes, w);
      HashSlices(hash, 1, fill, nodes, w);
    }
  }
  return hash.Value();
}

// The families added with parameters (Jacobi, Laguerre), Hermite, and the
// O(n^2) reference rules of every family.
//
// A rule of one of them at fixed parameters, with the largest order it
// serves and the largest order computed in O(n^2) work (0 where the rule
// is O(n) at every order): a Jacobi rule with large parameters below the
// order N = 11 max(|alpha|, |beta|) from which its expansion holds, and a
// Laguerre rule with alpha beyond the march's range at every order, from
// the three-term recurrence.
struct AddedRule {
  quorix::RuleFamily family;
  std::uint64_t max_order;
  std::uint64_t quadratic_up_to;
};

// Jacobi: moderate pairs, asymmetric and not; the four Chebyshev pairs,
// which take the closed forms of the Chebyshev rows; symmetric ones
// (Gegenbauer), computed by mirror pairs; large ones, whose small orders
// come from the recurrence.
std::vector<AddedRule> JacobiRules() {
  const double pairs[][2] = {{0.9, -0.1}, {0.0, 0.0},  {3.0, 7.0}, {-0.5, 0.5},    {-0.5, -0.5},
                             {0.5, 0.5},  {0.5, -0.5}, {5.0, 5.0}, {100.0, 100.0}, {1000.0, 10.0}};
  std::vector<AddedRule> rules;
  for (const auto& ab : pairs) {
    const quorix::RuleFamily family(quorix::Family::kJacobi, ab[0], ab[1]);
    rules.push_back(
        {family, quorix::family_max_order(family), quorix::detail::jacobi::RecurrenceMaxOrder(ab[0], ab[1])});
  }
  return rules;
}

// Laguerre: alpha near -1 and 0 and moderate ones, whose lowest zeros are
// marched up from the origin (alpha below 50); 10^3, whose lowest zeros are
// marched down from the bulk and whose rules of up to some alpha/30 nodes
// are marched whole; and 2 10^4, past the march, from the recurrence up to
// its most order; the other orders up to the family's most, 2^51.
std::vector<AddedRule> LaguerreRules() {
  std::vector<AddedRule> rules;
  for (double alpha : {-0.5, 0.0, 3.0, 30.0, 1e3, 2e4}) {
    const quorix::RuleFamily family(quorix::Family::kLaguerre, alpha);
    const bool recurrence = alpha > quorix::detail::laguerre::kMaxAlpha;
    const std::uint64_t max_order = quorix::family_max_order(family);
    rules.push_back({family, recurrence ? quorix::detail::recurrence::kMaxOrder : max_order,
                     recurrence ? quorix::detail::recurrence::kMaxOrder : 0});
  }
  return rules;
}

std::vector<AddedRule> HermiteRules() {
  return {{quorix::Family::kHermite, quorix::family_max_order(quorix::Family::kHermite), 0}};
}

// The orders of the added families' whole rules: every order up to 64
// (1000), 2^j - 1, 2^j and 2^j + 1 for j = 7 .. 12 (20), and 2 (8) orders
// drawn from 65 .. 10^5 (10^6); the full set's in parentheses.
std::vector<std::uint64_t> AddedFamilyOrders(bool quick) {
  const std::uint64_t every = quick ? 64 : 1000;
  std::vector<std::uint64_t> orders;
  for (std::uint64_t n = 1; n <= every; ++n) orders.push_back(n);
  for (int j = 7; j <= (quick ? 12 : 20); ++j) {
    const std::uint64_t p = std::uint64_t{1} << j;
    for (std::uint64_t n : {p - 1, p, p + 1}) {
      if (n > every) orders.push_back(n);
    }
  }
  const std::uint64_t top = quick ? 100000 : 1000000;
  std::uint64_t state = 21;
  for (int d = 0; d < (quick ? 2 : 8); ++d) orders.push_back(every + 1 + NextDraw(state) % (top - every));
  return orders;
}

// Which orders of a rule are hashed: those it serves, and of its O(n^2)
// ones only the cheap: up to 200 (1100), whole rules only of the orders up
// to 64 and next to a power of two; and in the full set the last one, where
// the method changes.
bool IsNextToPowerOfTwo(std::uint64_t n) {
  const auto power = [](std::uint64_t m) { return m != 0 && (m & (m - 1)) == 0; };
  return power(n - 1) || power(n) || power(n + 1);
}

bool Served(const AddedRule& rule, std::uint64_t n) {
  return n >= quorix::family_min_order(rule.family) && n <= rule.max_order;
}

bool SliceHashed(const AddedRule& rule, std::uint64_t n, bool quick) {
  return Served(rule, n) && (n > rule.quadratic_up_to || n <= (quick ? 200 : 1100));
}

bool RuleHashed(const AddedRule& rule, std::uint64_t n, bool quick) {
  if (!Served(rule, n)) return false;
  if (n > rule.quadratic_up_to) return true;
  if (n <= (quick ? 200 : 1100) && (n <= 64 || IsNextToPowerOfTwo(n))) return true;
  return !quick && n == rule.quadratic_up_to;
}

// The orders of SliceOrders() whose slices the quick set hashes: the
// smallest, both parities about 40 and 100, and one of each larger size.
bool IsQuickSliceOrder(std::uint64_t n) {
  for (std::uint64_t m : {1u, 2u, 3u, 41u, 44u, 100u, 101u, 137u, 1001u, 12345u, 1000001u}) {
    if (n == m) return true;
  }
  return n == 10000000000001u || n == quorix::kMaxOrder;
}

// How a rule is written: the form of its nodes (x, and the angle where
// x = cos(theta)) and of its weights.
struct Writing {
  quorix::Form form;
  quorix::WeightForm weights;
};

std::vector<Writing> WritingsOf(const quorix::RuleFamily& family) {
  std::vector<Writing> writings;
  for (quorix::Form form : {quorix::Form::kX, quorix::Form::kAngle}) {
    if (form == quorix::Form::kAngle && !quorix::family_has_angles(family)) continue;
    for (quorix::WeightForm weights : {quorix::WeightForm::kPlain, quorix::WeightForm::kLog}) {
      writings.push_back({form, weights});
    }
  }
  return writings;
}

// The orders of the set, then the first order past the recurrence, where
// the method changes, and slices if asked.
void HashAddedRule(Hash& hash, const AddedRule& rule, Writing writing, bool quick, bool slices,
                   std::vector<double>& nodes, std::vector<double>& w) {
  const auto fill = [&rule, writing](std::uint64_t n, std::uint64_t first, std::uint64_t count, double* x,
                                     double* v) {
    quorix::family_slice(rule.family, n, first, count, writing.form, quorix::Accuracy::kFast, writing.weights,
                         x, v);
  };
  std::vector<std::uint64_t> orders = AddedFamilyOrders(quick);
  orders.push_back(rule.quadratic_up_to + 1);
  for (std::uint64_t n : orders) {
    if (!RuleHashed(rule, n, quick)) continue;
    fill(n, 0, n, nodes.data(), w.data());
    hash.Word(n);
    hash.Doubles(nodes.data(), n);
    hash.Doubles(w.data(), n);
  }
  if (slices) {
    HashSlicesOf(
        hash,
        [&rule, quick](std::uint64_t n) {
          return SliceHashed(rule, n, quick) && (!quick || IsQuickSliceOrder(n));
        },
        fill, nodes, w);
  }
}

// Whole rules of each rule of a family in each of its writings, and slices:
// in the full set in each writing, in the quick one in one writing per rule,
// rule r taking writing r modulo their number (a family of one rule: all).
std::uint64_t AddedFamilyHash(const std::vector<AddedRule>& rules, bool quick, std::vector<double>& nodes,
                              std::vector<double>& w) {
  Hash hash;
  for (std::size_t r = 0; r < rules.size(); ++r) {
    const std::vector<Writing> writings = WritingsOf(rules[r].family);
    for (std::size_t i = 0; i < writings.size(); ++i) {
      const bool slices = !quick || rules.size() == 1 || i == r % writings.size();
      HashAddedRule(hash, rules[r], writings[i], quick, slices, nodes, w);
    }
  }
  return hash.Value();
}

// The reference rules (Newton's method on the three-term recurrence) of
// every family, the added ones at each of their parameters, for the orders
// 1 .. 40 (100) and a few larger ones.
std::uint64_t ReferenceHash(bool quick, std::vector<double>& nodes, std::vector<double>& w) {
  std::vector<quorix::RuleFamily> families;
  for (quorix::Family family : quorix::kFamilies) {
    if (family != quorix::Family::kJacobi && family != quorix::Family::kLaguerre) families.push_back(family);
  }
  for (const auto& rules : {JacobiRules(), LaguerreRules()}) {
    for (const AddedRule& rule : rules) families.push_back(rule.family);
  }
  std::vector<std::int32_t> orders;
  for (std::int32_t n = 1; n <= (quick ? 40 : 100); ++n) orders.push_back(n);
  for (std::int32_t n : {137, 500, 1000}) {
    if (!quick || n < 1000) orders.push_back(n);
  }
  Hash hash;
  for (const quorix::RuleFamily& family : families) {
    for (std::int32_t n : orders) {
      const auto order = static_cast<std::uint64_t>(n);
      if (order < quorix::family_min_order(family) || order > quorix::family_reference_max_order(family))
        continue;
      quorix::family_reference_rule(family, n, nodes.data(), w.data());
      hash.Word(order);
      hash.Doubles(nodes.data(), order);
      hash.Doubles(w.data(), order);
    }
  }
  return hash.Value();
}

// The hashes of one team size: the first families', whose hash over all
// (--expect) is the one recorded before the added families came, and the
// added families' with their own hash over all (--expect-new).
struct TeamHashes {
  std::vector<FamilyHash> first;
  std::vector<FamilyHash> added;
};

std::uint64_t HashOverAll(const std::vector<FamilyHash>& hashes) {
  Hash all_families;
  for (const FamilyHash& f : hashes) all_families.Word(f.value);
  return all_families.Value();
}

TeamHashes HashWithThreads(int threads, bool quick) {
  omp_set_num_threads(threads);
  const std::vector<std::uint64_t> orders = WholeRuleOrders(quick);
  std::uint64_t largest = 100000;
  for (const auto& set : {orders, AddedFamilyOrders(quick)}) {
    for (std::uint64_t n : set) largest = n > largest ? n : largest;
  }
  std::vector<double> nodes(largest);
  std::vector<double> w(nodes.size());
  TeamHashes hashes;
  hashes.first = {{"legendre", LegendreHash(orders, nodes, w)},
                  {"correctly rounded", CorrectlyRoundedHash(orders, nodes, w)},
                  {"lobatto", EndRuleHash(orders, 2, quorix::roots_lobatto, quorix::lobatto_end_angles,
                                          quorix::lobatto_end_angles_slice, nodes, w)},
                  {"radau", EndRuleHash(orders, 1, quorix::roots_radau, quorix::radau_end_angles,
                                        quorix::radau_end_angles_slice, nodes, w)},
                  {"mapped", MappedHash(nodes, w)},
                  {"pair batches", PairBatchHash()},
                  {"chebyshev", ChebyshevHash(orders, nodes, w)}};
  hashes.added = {{"jacobi", AddedFamilyHash(JacobiRules(), quick, nodes, w)},
                  {"hermite", AddedFamilyHash(HermiteRules(), quick, nodes, w)},
                  {"laguerre", AddedFamilyHash(LaguerreRules(), quick, nodes, w)},
                  {"reference", ReferenceHash(quick, nodes, w)}};
  return hashes;
}

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

int Usage() {
  std::fprintf(stderr,
               "usage: quorix_rule_hash [--quick] [--threads 1,4,all] [--expect HASH] [--expect-new HASH] "
               "[--markdown]\n");
  return 2;
}

// Prints one group's lines, marking those that differ from the first team
// size's (reference, empty for the first team); false if any does.
bool PrintGroup(const std::vector<FamilyHash>& hashes, const std::vector<FamilyHash>& reference) {
  bool same_all = true;
  for (std::size_t i = 0; i < hashes.size(); ++i) {
    const bool same = reference.empty() || reference[i].value == hashes[i].value;
    std::printf("      %-18s %s%s\n", hashes[i].name, Hex(hashes[i].value).c_str(), same ? "" : "  differs");
    same_all = same_all && same;
  }
  return same_all;
}

// The hashes as the table of docs/performance.md, to paste there.
void PrintMarkdown(const TeamHashes& hashes, bool quick, const std::vector<int>& teams) {
  std::string team_list;
  for (std::size_t i = 0; i < teams.size(); ++i) {
    team_list += (i == 0 ? "" : i + 1 == teams.size() ? " and " : ", ") + std::to_string(teams[i]);
  }
  std::printf("\n| family | %s set (%s threads) |\n|---|---|\n", quick ? "`--quick`" : "full",
              team_list.c_str());
  for (const auto* group : {&hashes.first, &hashes.added}) {
    for (const FamilyHash& f : *group) std::printf("| %s | `%s` |\n", f.name, Hex(f.value).c_str());
    std::printf("| %s | `%s` |\n", group == &hashes.first ? "over all" : "over the added families",
                Hex(HashOverAll(*group)).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  bool markdown = false;
  std::string threads_arg = "1,4,all";
  std::string expect;
  std::string expect_new;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--quick") {
      quick = true;
    } else if (arg == "--markdown") {
      markdown = true;
    } else if (arg == "--threads" && a + 1 < argc) {
      threads_arg = argv[++a];
    } else if (arg == "--expect" && a + 1 < argc) {
      expect = argv[++a];
    } else if (arg == "--expect-new" && a + 1 < argc) {
      expect_new = argv[++a];
    } else {
      return Usage();
    }
  }
  const int all = omp_get_max_threads();
  std::vector<int> teams;
  try {
    std::size_t start = 0;
    while (start <= threads_arg.size()) {
      const std::size_t comma = threads_arg.find(',', start);
      const std::string item = threads_arg.substr(start, comma - start);
      teams.push_back(item == "all" ? all : std::stoi(item));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  } catch (const std::exception&) {
    return Usage();
  }

  std::printf("rule hash (%s set)\n", quick ? "quick" : "full");
  TeamHashes first;
  bool ok = true;
  for (int threads : teams) {
    const TeamHashes hashes = HashWithThreads(threads, quick);
    const std::string overall = Hex(HashOverAll(hashes.first));
    const std::string overall_added = Hex(HashOverAll(hashes.added));
    std::printf("  %2d threads: %s\n", threads, overall.c_str());
    ok = PrintGroup(hashes.first, first.first) && ok;
    std::printf("    added families: %s\n", overall_added.c_str());
    ok = PrintGroup(hashes.added, first.added) && ok;
    std::fflush(stdout);
    if (first.first.empty()) first = hashes;
    if (!expect.empty() && overall != expect) ok = false;
    if (!expect_new.empty() && overall_added != expect_new) ok = false;
  }
  if (markdown) PrintMarkdown(first, quick, teams);
  if (!ok) {
    std::printf("MISMATCH%s%s%s%s\n", expect.empty() ? "" : ": expected ", expect.c_str(),
                expect_new.empty() ? "" : ", added families ", expect_new.c_str());
    return 1;
  }
  return 0;
}
