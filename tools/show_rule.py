#!/usr/bin/env python3
"""Print the n-point Gauss-Legendre rule computed by _quorix.

Usage: show_rule.py [N]   (default 10)

Prints the nodes in ascending order with their weights, each as the shortest
decimal that reads back as the same double, then the sum of the weights,
which is 2 (the length of [-1, 1]) up to rounding.
"""

import sys

import _quorix


def main(argv: list[str]) -> int:
    n = int(argv[1]) if len(argv) > 1 else 10
    try:
        x, w = _quorix.roots_legendre(n)
    except (TypeError, ValueError, MemoryError) as error:
        print(f"show_rule: {error}", file=sys.stderr)
        return 1
    print(f"Gauss-Legendre rule of order {n}")
    print(f"{'i':>8} {'x':>24} {'w':>24}")
    for i, (node, weight) in enumerate(zip(x.tolist(), w.tolist(), strict=True)):
        print(f"{i:>8} {node!r:>24} {weight!r:>24}")
    print(f"sum of the weights: {float(w.sum())!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
