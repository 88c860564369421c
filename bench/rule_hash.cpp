// quorix_rule_hash: one 64-bit hash of the bits of many rules and slices, the
// guard that a change to the rule loop leaves every double where it was.
//
//   quorix_rule_hash [--quick] [--threads LIST] [--expect HASH]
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
// The hash covers the results, so it also depends on the C library's sine
// and cosine, which define the nodes' last bits: it is a guard for changes
// of Quorix on one system, not a constant across systems.
#include <omp.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "families/legendre/gl_pairs.hpp"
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

template <class SliceFill>
void HashSlices(Hash& hash, std::uint64_t min_order, SliceFill fill, std::vector<double>& nodes,
                std::vector<double>& w) {
  for (std::uint64_t n : SliceOrders()) {
    if (n < min_order) continue;
    for (const Slice& s : SlicesOf(n)) {
      fill(n, s.first, s.count, nodes.data(), w.data());
      hash.Word(n);
      hash.Word(s.first);
      hash.Doubles(nodes.data(), s.count);
      hash.Doubles(w.data(), s.count);
    }
  }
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

std::vector<FamilyHash> HashWithThreads(int threads, bool quick) {
  omp_set_num_threads(threads);
  const std::vector<std::uint64_t> orders = WholeRuleOrders(quick);
  std::uint64_t largest = 0;
  for (std::uint64_t n : orders) largest = n > largest ? n : largest;
  std::vector<double> nodes(largest > 100000 ? largest : 100000);
  std::vector<double> w(nodes.size());
  return {{"legendre", LegendreHash(orders, nodes, w)},
          {"correctly rounded", CorrectlyRoundedHash(orders, nodes, w)},
          {"lobatto", EndRuleHash(orders, 2, quorix::roots_lobatto, quorix::lobatto_end_angles,
                                  quorix::lobatto_end_angles_slice, nodes, w)},
          {"radau", EndRuleHash(orders, 1, quorix::roots_radau, quorix::radau_end_angles,
                                quorix::radau_end_angles_slice, nodes, w)},
          {"mapped", MappedHash(nodes, w)},
          {"pair batches", PairBatchHash()},
          {"chebyshev", ChebyshevHash(orders, nodes, w)}};
}

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

int Usage() {
  std::fprintf(stderr, "usage: quorix_rule_hash [--quick] [--threads 1,4,all] [--expect HASH]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  std::string threads_arg = "1,4,all";
  std::string expect;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--quick") {
      quick = true;
    } else if (arg == "--threads" && a + 1 < argc) {
      threads_arg = argv[++a];
    } else if (arg == "--expect" && a + 1 < argc) {
      expect = argv[++a];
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
  std::vector<FamilyHash> first;
  bool ok = true;
  for (int threads : teams) {
    const std::vector<FamilyHash> hashes = HashWithThreads(threads, quick);
    Hash all_families;
    for (const FamilyHash& f : hashes) all_families.Word(f.value);
    const std::string overall = Hex(all_families.Value());
    std::printf("  %2d threads: %s\n", threads, overall.c_str());
    for (std::size_t i = 0; i < hashes.size(); ++i) {
      const bool same = first.empty() || first[i].value == hashes[i].value;
      std::printf("      %-18s %s%s\n", hashes[i].name, Hex(hashes[i].value).c_str(),
                  same ? "" : "  differs");
      ok = ok && same;
    }
    std::fflush(stdout);
    if (first.empty()) first = hashes;
    if (!expect.empty() && overall != expect) ok = false;
  }
  if (!ok) {
    std::printf("MISMATCH%s%s\n", expect.empty() ? "" : ": expected ", expect.c_str());
    return 1;
  }
  return 0;
}
