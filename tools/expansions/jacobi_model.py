"""A NumPy double-precision model of the O(n) Gauss-Jacobi rule, for every
alpha, beta > -1: the method that the C++ family will evaluate, operation
for operation, so that its accuracy is measured before it is ported
(docs/dev/jacobi-method.md derives and measures it).

    rule = jacobi_rule(n, alpha, beta)
    rule.theta, rule.w, rule.log_w, rule.region   # nodes x = cos(theta) ascending

Each node belongs to one of three regions:

- "left" / "right": the Bessel-type expansion seen from theta = 0 with
  parameters (alpha, beta), or from theta = pi (angle phi = pi - theta) with
  (beta, alpha), for the nodes on that side of the middle. Constant work per
  node: one Bessel zero and a fixed number of polynomial evaluations.
- "recurrence": orders up to small_n(alpha, beta), where the expansion in
  eps = 1/N^2 has not converged to a double: Newton's method on the
  three-term recurrence (recurrence_region.py), O(n) per node.

The Bessel zeros come from bessel_standin.py (mpmath, standing in for the
C++ special/bessel_zeros); everything else is double arithmetic on NumPy
arrays, whose sin, cos, log and exp round as the C library's do.
"""

from dataclasses import dataclass

import numpy as np

from . import bessel_standin, expansion, recurrence_region


@dataclass(frozen=True)
class ModelRule:
    """Angles descending (x = cos theta ascending), weights, log weights and
    the region of each node."""

    theta: np.ndarray
    w: np.ndarray
    log_w: np.ndarray
    region: np.ndarray


def split_index(n, alpha, beta):
    """The nodes k = 1..split, counted from theta = 0, are taken from that end.

    McMahon's first term j_{a,k} ~ (k + a/2 - 1/4) pi puts psi = pi/2, the
    middle, at k = N/2 - a/2 + 1/4 = n/2 + (beta - alpha)/4 + 1/2.
    """
    return int(min(n, max(0, np.floor(n / 2 + (beta - alpha) / 4 + 0.5))))


def side(n, a, b, ks):
    """The nodes of indexes ks from the end whose parameter is a."""
    j_high, j_low, v = bessel_standin.zeros(a, ks)
    return expansion.nodes(n, a, b, j_high, j_low, v)


def log_weights(w, log_w):
    """log w from the weight itself wherever that is a normal double: a sum of
    logarithms of the factors (log_w) has an absolute error of an ulp of its
    largest term, which near log w = 0 is many ulp of the result, while the
    logarithm of a weight within d ulp is within d ulp of 1 absolutely. The
    sum serves where the weight under- or overflows."""
    normal = (w >= np.finfo(float).tiny) & np.isfinite(w)
    return np.where(normal, np.log(np.where(normal, w, 1.0)), log_w)


def jacobi_rule(n, alpha, beta, *, small_n=None):
    """The rule; small_n overrides the largest order of the recurrence region
    (the measurements set it to find the regions' boundary)."""
    if small_n is None:
        small_n = recurrence_region.small_n(alpha, beta)
    if n <= small_n:
        theta, w, log_w = recurrence_region.rule(n, alpha, beta)
        return ModelRule(theta, w, log_weights(w, log_w), np.full(n, "recurrence"))
    split = split_index(n, alpha, beta)
    # Index k from theta = 0 is node n + 1 - k in x ascending.
    left = side(n, alpha, beta, np.arange(split, 0, -1))
    right = side(n, beta, alpha, np.arange(1, n - split + 1))
    theta = np.concatenate([expansion.angle_from_pi(right.phi), left.phi])
    w = np.concatenate([right.w, left.w])
    return ModelRule(
        theta,
        w,
        log_weights(w, np.concatenate([right.log_w, left.log_w])),
        np.array(["right"] * (n - split) + ["left"] * split),
    )


def jacobi_nodes(n, alpha, beta, index):
    """Single nodes by index (1 = leftmost, x ascending): (theta, w, log_w, region).

    Each costs O(1) in the expansion's regions; in the recurrence region the
    whole (small) rule is made.
    """
    index = np.asarray(index)
    if n <= recurrence_region.small_n(alpha, beta):
        rule = jacobi_rule(n, alpha, beta)
        i = index - 1
        return rule.theta[i], rule.w[i], rule.log_w[i], rule.region[i]
    k = n + 1 - index
    split = split_index(n, alpha, beta)
    from_left = k <= split
    theta = np.empty(index.shape)
    w = np.empty(index.shape)
    log_w = np.empty(index.shape)
    left = side(n, alpha, beta, k[from_left])
    theta[from_left], w[from_left], log_w[from_left] = left.phi, left.w, left.log_w
    right = side(n, beta, alpha, n + 1 - k[~from_left])
    theta[~from_left] = expansion.angle_from_pi(right.phi)
    w[~from_left], log_w[~from_left] = right.w, right.log_w
    return theta, w, log_weights(w, log_w), np.where(from_left, "left", "right")
