// lobatto_radau_sweep: the worst errors of LobattoPair and RadauPair against
// the high-precision reference over every node of every order of a range,
// and over samples of larger orders, printed per range of orders.
//
//   lobatto_radau_sweep [--to N] [--no-samples] [--check]
//
// The ranges: the tables (orders up to 100, every node), every order from
// 101 to N (2000 by default), every node; and, unless --no-samples, about
// 280 orders spaced by about 5 % from 2001 to 10^9 with powers of two and
// their neighbours, each with the first 104 nodes from either end, the
// middle and 256 random nodes (end_rule_errors.hpp). Errors are in ulps of
// the correctly rounded exact value: theta from +1, the end angle phi and
// the weight. With --check the program fails if a range exceeds its bound in
// lobatto_radau_bounds.hpp, or if a pair and its end-angle rule disagree.
// OpenMP threads (OMP_NUM_THREADS) share the nodes.
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "end_rule_errors.hpp"
#include "lobatto_radau_bounds.hpp"

namespace {

using quorix::end_rule_errors::EndRule;
using quorix::end_rule_errors::Errors;
using quorix::end_rule_errors::Name;
using quorix::lobatto_radau_bounds::Bounds;

struct Node {
  std::uint64_t n;
  std::uint64_t k;
};

struct Range {
  std::string name;
  Bounds bounds;
  std::vector<Node> nodes;
};

void AddEveryNode(std::vector<Node>& nodes, std::uint64_t first_order, std::uint64_t last_order) {
  for (std::uint64_t n = first_order; n <= last_order; ++n) {
    for (std::uint64_t k = 1; k <= n; ++k) nodes.push_back({n, k});
  }
}

// Orders from 2001 to 10^9, each about 5 % above the one before, with the
// powers of two from 2^11 and their neighbours.
std::vector<std::uint64_t> SampledOrders() {
  constexpr std::uint64_t kFirst = 2001;
  constexpr std::uint64_t kLast = 1'000'000'000;
  std::vector<std::uint64_t> orders;
  for (double n = kFirst; n < kLast; n *= 1.05) orders.push_back(static_cast<std::uint64_t>(n));
  orders.push_back(kLast);
  for (std::uint64_t p = std::uint64_t{1} << 11; p < kLast; p <<= 1) {
    orders.insert(orders.end(), {p - 1, p, p + 1});
  }
  std::sort(orders.begin(), orders.end());
  orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
  return orders;
}

std::vector<Range> Ranges(EndRule rule, std::uint64_t last_order, bool samples) {
  namespace b = quorix::lobatto_radau_bounds;
  std::vector<Range> ranges;
  const std::uint64_t min_order = rule == EndRule::kLobatto ? 2 : 1;
  ranges.push_back({"orders " + std::to_string(min_order) + "-100 (tables)", b::Tables(rule), {}});
  AddEveryNode(ranges.back().nodes, min_order, 100);
  if (last_order > 100) {
    ranges.push_back(
        {"orders 101-" + std::to_string(last_order) + " (every order)", b::EveryOrder(rule), {}});
    AddEveryNode(ranges.back().nodes, 101, last_order);
  }
  if (samples) {
    const std::vector<std::uint64_t> orders = SampledOrders();
    ranges.push_back(
        {"orders 2001-10^9 (" + std::to_string(orders.size()) + " sampled orders)", b::Sampled(rule), {}});
    for (const std::uint64_t n : orders) {
      for (const std::uint64_t k : quorix::end_rule_errors::SampledNodes(n, b::kSampledEndNodes)) {
        ranges.back().nodes.push_back({n, k});
      }
    }
  }
  return ranges;
}

struct Measured {
  Errors errors;
  std::uint64_t disagreements = 0;  // pairs whose end-angle rule holds another node
};

Measured Measure(EndRule rule, const std::vector<Node>& nodes) {
  Measured total;
  // The cost of a node grows with n: the largest first, in small chunks.
#pragma omp parallel
  {
    Measured mine;
#pragma omp for schedule(dynamic, 16) nowait
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const Node& node = nodes[nodes.size() - 1 - i];
      const auto e = quorix::end_rule_errors::MeasureNode(rule, node.n, node.k);
      mine.errors.Add(node.n, node.k, e);
      if (!e.forms_agree) ++mine.disagreements;
    }
#pragma omp critical
    {
      total.errors.Add(mine.errors);
      total.disagreements += mine.disagreements;
    }
  }
  return total;
}

std::string Where(const quorix::end_rule_errors::WorstError& e) {
  char text[96];
  std::snprintf(text, sizeof text, "%+.3f at (%llu, %llu)", e.ulps, static_cast<unsigned long long>(e.n),
                static_cast<unsigned long long>(e.k));
  return text;
}

bool Within(const Measured& m, const Bounds& bound) {
  return std::fabs(m.errors.theta.ulps) <= bound.theta && std::fabs(m.errors.phi.ulps) <= bound.phi &&
         std::fabs(m.errors.weight.ulps) <= bound.weight && m.disagreements == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t last_order = 2000;
  bool samples = true;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--to") == 0 && i + 1 < argc) {
      last_order = std::strtoull(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--no-samples") == 0) {
      samples = false;
    } else if (std::strcmp(argv[i], "--check") == 0) {
      check = true;
    } else {
      std::fprintf(stderr, "usage: %s [--to N] [--no-samples] [--check]\n", argv[0]);
      return 2;
    }
  }
  std::printf("worst errors in ulps of the correctly rounded value, at (n, k); %d threads\n",
              omp_get_max_threads());
  std::printf("| rule | orders | nodes | theta | phi from its end | weight | bound theta, phi, w |\n");
  std::printf("|---|---|---:|---|---|---|---|\n");
  bool ok = true;
  for (const EndRule rule : {EndRule::kLobatto, EndRule::kRadau}) {
    for (const Range& range : Ranges(rule, last_order, samples)) {
      const auto start = std::chrono::steady_clock::now();
      const Measured m = Measure(rule, range.nodes);
      const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
      const bool within = Within(m, range.bounds);
      ok = ok && within;
      std::printf("| %s | %s | %llu | %s | %s | %s | %.1f, %.1f, %.1f%s |\n", Name(rule), range.name.c_str(),
                  static_cast<unsigned long long>(m.errors.nodes), Where(m.errors.theta).c_str(),
                  Where(m.errors.phi).c_str(), Where(m.errors.weight).c_str(), range.bounds.theta,
                  range.bounds.phi, range.bounds.weight, within ? "" : " EXCEEDED");
      std::fprintf(stderr, "%s, %s: %.0f s, %llu forms disagreeing\n", Name(rule), range.name.c_str(),
                   seconds.count(), static_cast<unsigned long long>(m.disagreements));
      std::fflush(stdout);
    }
  }
  return check && !ok ? 1 : 0;
}
