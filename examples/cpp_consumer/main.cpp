// app [N]: prints the version of Quorix and the N-point Gauss–Legendre rule
// (default 10), and uses the rule to integrate e^t over [0, 1]; exits with 1
// if the integral is not within a few units in the last place of e - 1.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include <quorix/quorix.hpp>

int main(int argc, char** argv) {
  try {
    const std::uint64_t n = argc > 1 ? std::stoull(argv[1]) : 10;
    std::printf("Quorix %d.%d.%d\n", QUORIX_VERSION_MAJOR, QUORIX_VERSION_MINOR, QUORIX_VERSION_PATCH);

    // One node at a time: node k has angle theta_k, the node is cos(theta_k).
    std::printf("%4s %24s %24s %24s\n", "k", "theta", "x", "weight");
    for (std::uint64_t k = 1; k <= n && k <= 20; ++k) {
      const quorix::QuadPair node = quorix::GLPair(n, k);
      std::printf("%4llu %24.17g %24.17g %24.17g\n", static_cast<unsigned long long>(k), node.theta, node.x(),
                  node.weight);
    }
    if (n > 20) std::printf("   ... (%llu nodes)\n", static_cast<unsigned long long>(n));

    // The whole rule at once, nodes ascending, mapped from [-1, 1] to [a, b].
    const double a = 0.0, b = 1.0;
    const double half = 0.5 * (b - a), mid = 0.5 * (a + b);
    const quorix::RulePair rule = quorix::roots_legendre(n);
    double sum = 0.0;
    for (std::size_t i = 0; i < rule.first.size(); ++i) {
      sum += rule.second[i] * std::exp(mid + half * rule.first[i]);
    }
    const double integral = half * sum;
    const double exact = std::expm1(1.0);
    const double error = std::fabs(integral - exact);
    std::printf("\nintegral of e^t over [0, 1] with n = %llu: %.17g (e - 1 = %.17g, error %.2g)\n",
                static_cast<unsigned long long>(n), integral, exact, error);

    // Seven nodes and more integrate e^t to rounding level.
    if (n >= 7 && error > 8 * 2.220446049250313e-16 * exact) {
      std::fprintf(stderr, "app: the integral is off by more than rounding\n");
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "app: %s\n", e.what());
    return 2;
  }
}
