// Prints the n-point Gauss–Legendre rule, node by node: index, angle, node
// and weight, each as the shortest decimal that reads back as the same double.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "quorix/quorix.hpp"

namespace {

std::string Shortest(double value) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  return std::string(buf, end);
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10;
  try {
    std::printf("%8s %24s %24s %24s\n", "k", "theta", "x", "weight");
    for (std::uint64_t k = 1; k <= n; ++k) {
      const quorix::QuadPair p = quorix::GLPair(n, k);
      std::printf("%8llu %24s %24s %24s\n", static_cast<unsigned long long>(k),
                  Shortest(p.theta).c_str(), Shortest(p.x()).c_str(), Shortest(p.weight).c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "show_rule: %s\n", e.what());
    return 1;
  }
  return 0;
}
