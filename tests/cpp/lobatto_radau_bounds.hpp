// The bounds on the errors of LobattoPair and RadauPair, in ulps of the
// correctly rounded exact value, per range of orders: each is the worst
// error that lobatto_radau_sweep measured over that range (every node of
// every order up to 2000, samples to 10^9; docs/lobatto-radau.md has the
// figures and the command) plus about 0.1 ulp. The accuracy test asserts
// them on its listed orders, the sweep over the whole range.
#ifndef QUORIX_TESTS_LOBATTO_RADAU_BOUNDS_HPP
#define QUORIX_TESTS_LOBATTO_RADAU_BOUNDS_HPP

#include <cstdint>

#include "reference.hpp"

namespace quorix::lobatto_radau_bounds {

struct Bounds {
  double theta;  // the angle from +1
  double phi;    // the angle from the end the node is measured from
  double weight;
};

using reference::EndRule;

// Orders up to 100: the stored angles and weights are correctly rounded;
// theta = pi - phi, one rounded subtraction, for the nodes measured from -1.
inline Bounds Tables(EndRule) { return {1.1, 0.5, 0.5}; }

// Every order from 101 to 2000. Measured: Lobatto 2.687 (354, 180), 2.503
// (1071, 908), 5.176 (988, 783); Radau 2.613 (374, 211), 2.617 (550, 376),
// 5.268 (1790, 1633).
inline Bounds EveryOrder(EndRule rule) {
  return rule == EndRule::kLobatto ? Bounds{2.8, 2.6, 5.3} : Bounds{2.8, 2.8, 5.4};
}

// Orders above 2000, sampled to 10^9 (the accuracy test adds 10^12 and
// 2^53 - 1, well inside). Measured: Lobatto 2.596, 2.297, 4.485; Radau
// 2.498, 2.477, 4.526.
inline Bounds Sampled(EndRule rule) {
  return rule == EndRule::kLobatto ? Bounds{2.7, 2.4, 4.6} : Bounds{2.6, 2.6, 4.7};
}

// Nodes from either end in each sampled order: past the switch from the
// tabulated Bessel zeros to their series at k = 100.
constexpr std::uint64_t kSampledEndNodes = 104;

}  // namespace quorix::lobatto_radau_bounds

#endif  // QUORIX_TESTS_LOBATTO_RADAU_BOUNDS_HPP
