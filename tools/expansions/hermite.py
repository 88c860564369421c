"""Gauss-Hermite rules (weight e^(-x^2)) in O(n), modelled in NumPy doubles.

The Hermite function phi_n(x) = H_n(x) e^(-x^2/2) / sqrt(2^n n! sqrt(pi)),
orthonormal on the real line, solves

    phi'' + (nu - x^2) phi = 0,        nu = 2n + 1,

an equation with no first-derivative term, so it has an exact
non-oscillatory phase psi (Kummer): phi = C sin(psi) / sqrt(psi'), where
psi'^2 = nu - x^2 - {psi, x} / 2 and {psi, x} is the Schwarzian derivative.
With x = sqrt(nu) t and lam = nu the equation is phi_tt + lam^2 (1 - t^2) phi
= 0, and psi_t has the Liouville-Green (WKB, Plancherel-Rotach type)
expansion in the oscillatory region |t| < 1

    psi_t = lam sqrt(q) (1 + c_1(t)/lam^2 + c_2(t)/lam^4 + ...),   q = 1 - t^2,

c_k = N_k(t^2) / q^(3k), found order by order (derive_hermite.py), and its
integral from the centre

    Psi(t) = lam (2 phi + sin 2 phi)/4 + sum_k t P_k(t^2) / (q^(3k - 3/2) lam^(2k-1)),
    t = sin phi,

is algebraic in t at every order. phi_n is even or odd, so psi(0) is
(n + 1) pi/2 modulo pi, and the zeros are exactly where

    Psi(x_m) = (m - 1/2 + (n mod 2)/2) pi          (m-th zero above 0),

or, measured from the turning point t = 1 (x = sqrt(nu) cos theta), where
lam pi/4 - Psi = (k - 1/4) pi for the k-th zero from the top. The terms
grow like Phi^(1 - 2k) in the phase Phi = lam pi/4 - Psi left to the turning
point, so the series is used where Phi is large (the bulk); the zeros nearer
the turning point are taken from the edge march below.

Weights. At a zero phi_n' = +-C sqrt(psi'), and the Christoffel number of
the Hermite weight is w = 2 e^(-x^2) / phi_n'(x)^2, so

    w_k e^(x_k^2) = (2 / C^2) / psi_x(x_k),        C^2 = 2/pi,

the scaled weight being pi over the local density of the phase. (C^2 = 2/pi
is the amplitude of the leading Plancherel-Rotach term, Szego 8.22.8; the
log weights of measure_hermite.py agree to a few ulps at every order, so it
takes no correction in 1/nu.)

Sources: G. Szego, Orthogonal Polynomials, 8.22 (Plancherel and Rotach);
F. W. J. Olver, Asymptotics and Special Functions, ch. 6 and 11 (Liouville-
Green and Airy-type expansions); DLMF 9.9 (Airy zeros), 12.10-12.11
(parabolic cylinder functions and their zeros).
"""

import math

import numpy as np

from . import hermite_coefficients as coef

LOG_2_OVER_C2 = math.log(math.pi)  # log(2 / C^2)
SHIFT = 600.0  # e^(-x^2) = e^(-(x^2 - SHIFT)) e^(-SHIFT) near underflow (plain_weight)
PI_HI, PI_LO = math.pi, 1.2246467991473532e-16  # pi = PI_HI + PI_LO to 2^-107


def horner(coefficients, z):
    """sum coefficients[i] z^i, coefficients from the lowest power."""
    total = np.zeros_like(z) + coefficients[-1]
    for value in coefficients[-2::-1]:
        total = total * z + value
    return total


def corrections(t, q, lam, terms):
    """The phase corrections sum_k t P_k(t^2)/(q^(3k-3/2) lam^(2k-1)) and the
    relative density corrections sum_k c_k(t)/lam^2k, k = 1 .. terms."""
    t2, scale = t * t, 1.0 / (lam * lam * q**3)
    phase = np.zeros_like(t)
    density = np.zeros_like(t)
    for k in range(terms, 0, -1):
        phase = phase * scale + horner(coef.PHASE[k - 1], t2)
        density = density * scale + horner(coef.DENSITY[k - 1], t2)
    return t * phase * q**1.5 * scale * lam, density * scale


def z_minus_sin(z):
    """z - sin z without cancellation: its Taylor series below 1."""
    z2 = z * z
    term = z * z2 / 6.0
    total = np.zeros_like(z)
    for j in range(1, 13):  # the 13th term is below 1e-17 of the sum for z < 1
        total = total + term
        term = -term * z2 / ((2 * j + 2) * (2 * j + 3))
    return np.where(z < 1.0, total, z - np.sin(z))


def bulk_from_centre(m, n, terms, steps):
    """The m-th positive zero (m = 1, 2, ...) as x = sqrt(nu) sin(phi): Newton on
    lam (2 phi + sin 2 phi)/4 + corrections = (m - 1/2 + (n mod 2)/2) pi.
    Returns x, sqrt(q) = cos(phi) and the density correction sum_k c_k/lam^2k."""
    lam = 2.0 * n + 1.0
    multiple = m - 0.5 + 0.5 * (n % 2)
    phi = multiple * math.pi / lam  # 2 phi + sin 2 phi ~ 4 phi
    for _ in range(steps):
        t, c = np.sin(phi), np.cos(phi)
        phase, density = corrections(t, c * c, lam, terms)
        # lam phi / 2 - target in two parts, then lam sin(2 phi)/4 and the series.
        value = minus_multiple_of_pi(*two_product(0.5 * lam, phi), multiple)
        value = value + (lam * np.sin(2.0 * phi) / 4.0 + phase)
        phi = phi - value / (lam * c * c * (1.0 + density))
    t, c = np.sin(phi), np.cos(phi)
    _, density = corrections(t, c * c, lam, terms)
    root_hi, root_lo = sqrt_parts(lam)
    return root_hi * t + root_lo * t, c, density


def bulk_from_top(k, n, terms, steps):
    """The k-th zero from the top as x = sqrt(nu) cos(theta): Newton on
    lam (2 theta - sin 2 theta)/4 - corrections = (k - 1/4) pi. Returns x,
    sqrt(q) = sin(theta) and the density correction."""
    lam = 2.0 * n + 1.0
    multiple = k - 0.25
    theta = np.cbrt(6.0 * 4.0 * multiple * math.pi / lam) / 2.0  # z - sin z ~ z^3/6, z = 2 theta
    for _ in range(steps):
        t, s = np.cos(theta), np.sin(theta)
        phase, density = corrections(t, s * s, lam, terms)
        value = minus_multiple_of_pi(*two_product(0.25 * lam, z_minus_sin(2.0 * theta)), multiple) - phase
        theta = theta - value / (lam * s * s * (1.0 + density))
    t, s = np.cos(theta), np.sin(theta)
    _, density = corrections(t, s * s, lam, terms)
    # sqrt(nu) in two parts; near the top x = sqrt(nu) (1 - d), d = 2 sin^2(theta/2)
    # small: three roundings (the root, the cosine, the product) cost 1.5 ulps.
    d = 2.0 * np.sin(0.5 * theta) ** 2
    root_hi, root_lo = sqrt_parts(lam)
    near_top = (root_hi - root_hi * d) + root_lo * (1.0 - d)
    return np.where(theta < 0.5, near_top, root_hi * t + root_lo * t), s, density


def log_scaled_weight(x, sqrt_q, density, n):
    """The log of the scaled weight, log(w e^(x^2)) = log pi - log psi_x,
    psi_x = sqrt(nu q) (1 + density). (Every region returns the scaled weight;
    e^(-x^2) joins it once, in plain_weight and gauss_hermite.)"""
    return LOG_2_OVER_C2 - np.log(math.sqrt(2.0 * n + 1.0) * sqrt_q * (1.0 + density))


def two_product(a, b):
    """a b = hi + lo exactly (Dekker's product; an fma in the C++ port)."""

    def halves(v):
        split = v * 134217729.0  # 2^27 + 1
        high = split - (split - v)
        return high, v - high

    (a_hi, a_lo), (b_hi, b_lo) = halves(a), halves(b)
    hi = a * b
    return hi, ((a_hi * b_hi - hi) + a_hi * b_lo + a_lo * b_hi) + a_lo * b_lo


def sqrt_parts(value):
    """sqrt(value) = hi + lo to about 2^-105 relative."""
    hi = math.sqrt(value)
    square_hi, square_lo = two_product(hi, hi)
    return hi, ((value - square_hi) - square_lo) / (2.0 * hi)


def square(x):
    """x^2 = hi + lo exactly."""
    return two_product(x, x)


def minus_multiple_of_pi(hi, lo, multiple):
    """hi + lo - multiple pi, with multiple pi in two parts: the zeros' phase
    targets are exact multiples of pi/4, and the rounding of the target alone
    would move a zero by about an ulp."""
    target_hi, target_lo = two_product(multiple, PI_HI)
    return ((hi - target_hi) + (lo - target_lo)) - multiple * PI_LO


def plain_weight(x, log_scaled):
    """w = e^(-x^2) e^(log_scaled), with x^2 exact as hi + lo: exp(log w)
    itself would carry the rounding of log w ~ -x^2, |log w| eps/2 relative
    (some 350 ulps at the smallest normal weights)."""
    hi, lo = square(x)
    scaled = np.exp(log_scaled)
    # Near underflow e^(-hi) = e^(-(hi - 600)) e^(-600), the difference exact
    # (Sterbenz) below hi = 1200, past which every weight is 0.
    shift = np.where(hi > 700.0, SHIFT, 0.0)
    body = np.exp(-(hi - shift)) * scaled * np.where(hi > 700.0, math.exp(-SHIFT), 1.0)
    return body * (1.0 - lo)


# The edge: the zeros next to the turning point x = sqrt(nu), where the phase
# series loses its accuracy (its terms grow like Phi^(1 - 2k)). There phi_n is
# continued from the last bulk zero by Taylor series of the differential
# equation itself, (j + 2)(j + 1) y_(j+2) = (x0^2 - nu) y_j + 2 x0 y_(j-1) + y_(j-2)
# about each point x0, in substeps short enough that the series has no
# cancellation, and each zero is found by Newton's method from its Airy-type
# start: near the turning point lam (2 theta - sin 2 theta)/4 = (2/3)|a_k|^(3/2)
# (Olver, ch. 11; a_k the k-th zero of Ai, DLMF 9.9: mpmath's airyaizero,
# rounded into hermite_coefficients.py by derive_hermite.py, stands in for the
# port's table; DLMF 9.9.6 gives the large-k expansion, not needed for 20).
# The work per zero is fixed: EDGE_NEWTON steps of EDGE_SUBSTEPS series of
# EDGE_ORDER terms each, whatever n.

EDGE_ZEROS = 20  # from the top; 14 leave 7 ulps at n = 115 (measure_hermite.py)
EDGE_ORDER = 30
EDGE_SUBSTEPS = 4
EDGE_NEWTON = 5


def taylor_step(x0, y, dy, h, nu):
    """phi and phi' at x0 + h from their values at x0, one Taylor series."""
    # x0^2 - nu from x0^2 = hi + lo exactly: hi - nu is exact (Sterbenz) near
    # the turning point, where a rounded x0^2 would perturb nu by an ulp per step.
    hi, lo = square(x0)
    a, h2 = (hi - nu) + lo, h * h
    c = [y, dy * h, 0.0]  # c_j = y_j h^j; the third is set below
    c[2] = a * h2 * y / 2.0
    for j in range(1, EDGE_ORDER - 1):
        before = h * c[j - 2] if j >= 2 else 0.0
        c.append(h2 * (a * c[j] + h * (2.0 * x0 * c[j - 1] + before)) / ((j + 2) * (j + 1)))
    value = sum(c)
    slope = sum(j * cj for j, cj in enumerate(c)) / h
    return value, slope


def march(x0, y, dy, x1, nu):
    """phi and phi' at x1 from x0 in EDGE_SUBSTEPS Taylor steps."""
    h = (x1 - x0) / EDGE_SUBSTEPS
    for i in range(EDGE_SUBSTEPS):
        y, dy = taylor_step(x0 + i * h, y, dy, h, nu)
    return y, dy


def airy_start(k, n):
    """x of the k-th zero from the top at leading Airy order."""
    lam = 2.0 * n + 1.0
    target = 2.0 / 3.0 * (-coef.AIRY_ZEROS[k - 1]) ** 1.5
    theta = np.cbrt(6.0 * 4.0 * target / lam) / 2.0
    for _ in range(6):
        theta -= (lam * z_minus_sin(np.array(2.0 * theta)) / 4.0 - target) / (lam * math.sin(theta) ** 2)
    return math.sqrt(lam) * math.cos(theta)


def edge(n, x_start, slope_start, zeros):
    """The zeros above x_start (a zero with phi' = slope_start) up to the
    largest, ascending, with phi_n' at each. Each march starts from phi and
    phi' at the last zero as rounded to a double, phi there not quite 0:
    restarting from 0 would move the phase by up to half an ulp per zero,
    which adds up over the march (5 ulps at the top zero of n = 650)."""
    nu = 2.0 * n + 1.0
    xs, slopes = [], []
    x0, y0, dy0 = x_start, 0.0, slope_start
    for k in range(zeros, 0, -1):
        x = airy_start(k, n)
        for _ in range(EDGE_NEWTON):
            y, dy = march(x0, y0, dy0, x, nu)
            x -= y / dy
        y, dy = march(x0, y0, dy0, x, nu)
        xs.append(x)
        slopes.append(dy)
        x0, y0, dy0 = x, y, dy
    return np.array(xs), np.array(slopes)


# Small n: Newton's method on the three-term recurrence of the Hermite functions,
#   phi_0 = pi^(-1/4) e^(-x^2/2),  phi_(j+1) = sqrt(2/(j+1)) x phi_j - sqrt(j/(j+1)) phi_(j-1),
# phi_n' = sqrt(2n) phi_(n-1) - x phi_n, and w e^(x^2) = 2/phi_n'^2 (the
# Christoffel number 2 e^(-x^2)/phi_n'^2). e^(-x^2/2) is taken with x^2
# exact as hi + lo, so that it cancels the plain weight's e^(-x^2) to the ulp.
# O(n) per node, used while the rule has too few zeros for a bulk zero below
# the edge.
SMALL_N = 2 * EDGE_ZEROS + 2
RECURRENCE_NEWTON = 6


def recurrence(x, n):
    """phi_n(x) and phi_(n-1)(x)."""
    hi, lo = square(x)
    previous, current = np.zeros_like(x), math.pi**-0.25 * np.exp(-0.5 * hi) * (1.0 - 0.5 * lo)
    for j in range(n):
        previous, current = (
            current,
            math.sqrt(2.0 / (j + 1)) * x * current - math.sqrt(j / (j + 1)) * previous,
        )
    return current, previous


def small(n, start):
    """Zeros by Newton on the recurrence from start, and their log(w e^(x^2))."""
    x = start
    for _ in range(RECURRENCE_NEWTON):
        value, below = recurrence(x, n)
        x = x - value / (math.sqrt(2.0 * n) * below)
    # phi_n' = sqrt(2n) phi_(n-1) - x phi_n is stationary at a zero (phi_n'' =
    # (x^2 - nu) phi_n = 0 there), so the weight does not inherit the node's error.
    value, below = recurrence(x, n)
    return x, math.log(2.0) - 2.0 * np.log(np.abs(math.sqrt(2.0 * n) * below - x * value))


def centre_side(m, n):
    """Whether the m-th positive zero is taken from the centre: where its
    phase is below half the phase to the turning point (phi < 0.416). A phase
    error of one ulp moves a zero by (2 phi + sin 2 phi)/(2 sin 2 phi) ulps
    from the centre and by (2 theta - sin 2 theta)/(2 sin 2 theta) from the
    top; the two factors cross (at 1.06) where the phases are equal."""
    return (m - 0.5 + 0.5 * (n % 2)) * math.pi <= (2.0 * n + 1.0) * math.pi / 8.0


REGIONS = ("recurrence", "bulk from the centre", "bulk from the top", "edge")
TERMS = 4
NEWTON = 4  # Newton steps in the bulk from its crude start; 3 leave 10^6 ulps near the top (--steps 3)


def regions(n):
    """The region (an index into REGIONS) of each zero above 0, ascending."""
    half = n // 2
    m = np.arange(1, half + 1, dtype=float)
    k = half + 1 - m
    if n <= SMALL_N:
        return np.zeros(half, dtype=int)
    return np.where(k <= EDGE_ZEROS, 3, np.where(centre_side(m, n), 1, 2))


def positive_zeros(n, terms=TERMS, steps=NEWTON):
    """The zeros above 0, ascending, and their log(w e^(x^2))."""
    half = n // 2
    m = np.arange(1, half + 1, dtype=float)
    k = half + 1 - m  # the index from the top
    if n <= SMALL_N:
        start, _, _ = bulk_from_top(k, n, terms, steps)
        return small(n, start)
    x, log_scaled = np.empty(half), np.empty(half)
    inner = centre_side(m, n) & (k > EDGE_ZEROS)
    outer = ~inner & (k > EDGE_ZEROS)
    xi, sqi, deni = bulk_from_centre(m[inner], n, terms, steps)
    xo, sqo, deno = bulk_from_top(k[outer], n, terms, steps)
    x[inner], log_scaled[inner] = xi, log_scaled_weight(xi, sqi, deni, n)
    x[outer], log_scaled[outer] = xo, log_scaled_weight(xo, sqo, deno, n)
    # The march starts at the last bulk zero with phi_n' = C sqrt(psi_x),
    # psi_x = sqrt(nu q) (1 + density), C^2 = 2/pi (its own formulation's).
    last = half - EDGE_ZEROS - 1
    if inner[last]:
        _, sqrt_q, density = bulk_from_centre(m[last : last + 1], n, terms, steps)
    else:
        _, sqrt_q, density = bulk_from_top(k[last : last + 1], n, terms, steps)
    slope = math.sqrt(2.0 / math.pi * math.sqrt(2.0 * n + 1.0) * sqrt_q[0] * (1.0 + density[0]))
    xe, slopes = edge(n, x[last], slope, EDGE_ZEROS)
    x[last + 1 :] = xe
    log_scaled[last + 1 :] = math.log(2.0) - 2.0 * np.log(np.abs(slopes))
    return x, log_scaled


def gauss_hermite(n, steps=NEWTON):
    """Nodes ascending, weights and log weights of the n-point rule, exactly
    antisymmetric, the centre of an odd rule exactly 0."""
    x_pos, scaled_pos = positive_zeros(n, TERMS, steps)
    centre_x, centre_scaled = np.array([]), np.array([])
    if n % 2:
        centre_x = np.array([0.0])
        centre_scaled = centre_log_scaled_weight(n)
    x = np.concatenate([-x_pos[::-1], centre_x, x_pos])
    log_scaled = np.concatenate([scaled_pos[::-1], centre_scaled, scaled_pos])
    return x, plain_weight(x, log_scaled), log_scaled - x * x


def centre_log_scaled_weight(n):
    """log w (= log(w e^(x^2))) at x = 0 for odd n: the bulk formula at
    phi = 0 (the recurrence for small n)."""
    if n <= SMALL_N:
        return small(n, np.array([0.0]))[1]
    _, density = corrections(np.zeros(1), np.ones(1), 2.0 * n + 1.0, 4)
    return log_scaled_weight(np.zeros(1), np.ones(1), density, n)


def positive_zero(m, n):
    """The m-th zero above 0 alone and its log(w e^(x^2)): constant work in
    the bulk, the march of the EDGE_ZEROS top zeros at the edge."""
    k = n // 2 + 1 - m
    if n <= SMALL_N or k <= EDGE_ZEROS:
        x, log_scaled = positive_zeros(n)
        return x[m - 1], log_scaled[m - 1]
    mm = np.array([float(m)])
    if centre_side(mm, n)[0]:
        x, sqrt_q, density = bulk_from_centre(mm, n, TERMS, NEWTON)
    else:
        x, sqrt_q, density = bulk_from_top(np.array([float(k)]), n, TERMS, NEWTON)
    return x[0], log_scaled_weight(x, sqrt_q, density, n)[0]


def nonzero_weights(n):
    """How many plain weights are nonzero (the subsampled rule). The weights
    fall off monotonically from the centre, so bisection on the index of the
    zeros above 0 finds the last nonzero one in O(log n) single evaluations."""
    kept, beyond = 0, n // 2 + 1  # plain w > 0 at m <= kept, = 0 at m >= beyond
    while beyond - kept > 1:
        middle = (kept + beyond) // 2
        if plain_weight(*positive_zero(middle, n)) > 0.0:
            kept = middle
        else:
            beyond = middle
    return 2 * kept + n % 2
