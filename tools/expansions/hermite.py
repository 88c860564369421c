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
the turning point are taken from the Airy region (edge below).

Weights. At a zero phi_n' = +-C sqrt(psi'), and the Christoffel number of
the Hermite weight is w = 2 e^(-x^2) / phi_n'(x)^2, so

    w_k e^(x_k^2) = (2 / C^2) / psi_x(x_k),        C^2 = 2/pi,

the scaled weight being pi over the local density of the phase. (C^2 = 2/pi
is the amplitude of the leading Plancherel-Rotach term, Szego 8.22.8;
the measurement below shows no correction in 1/nu.)

Sources: G. Szego, Orthogonal Polynomials, 8.22 (Plancherel and Rotach);
F. W. J. Olver, Asymptotics and Special Functions, ch. 6 and 11 (Liouville-
Green and Airy-type expansions); DLMF 9.9 (Airy zeros), 12.10-12.11
(parabolic cylinder functions and their zeros).
"""

import math

import numpy as np

from . import hermite_coefficients as coef

LOG_2_OVER_C2 = math.log(math.pi)  # log(2 / C^2)


def horner(coefficients, z):
    """sum coefficients[i] z^i, coefficients from the lowest power."""
    total = np.zeros_like(z) + coefficients[-1]
    for value in coefficients[-2::-1]:
        total = total * z + value
    return total


def corrections(t, q, lam, terms):
    """The phase corrections sum_k t P_k(t^2)/(q^(3k-3/2) lam^(2k-1)) and the
    relative density corrections sum_k c_k(t)/lam^2k, k = 1 .. terms."""
    t2 = t * t
    phase = np.zeros_like(t)
    density = np.zeros_like(t)
    for k in range(terms, 0, -1):
        scale = 1.0 / (lam * lam * q**3)
        phase = phase * scale + horner(coef.PHASE[k - 1], t2)
        density = density * scale + horner(coef.DENSITY[k - 1], t2)
    scale = 1.0 / (lam * lam * q**3)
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
    Returns x and the scaled density psi_x / sqrt(nu) ... as (x, sqrt_q, density)."""
    lam = 2.0 * n + 1.0
    target = (m - 0.5 + 0.5 * (n % 2)) * math.pi
    phi = target / lam  # 2 phi + sin 2 phi ~ 4 phi
    for _ in range(steps):
        t, c = np.sin(phi), np.cos(phi)
        phase, density = corrections(t, c * c, lam, terms)
        value = lam * (2.0 * phi + np.sin(2.0 * phi)) / 4.0 + phase - target
        phi = phi - value / (lam * c * c * (1.0 + density))
    t, c = np.sin(phi), np.cos(phi)
    _, density = corrections(t, c * c, lam, terms)
    return math.sqrt(lam) * t, c, density


def bulk_from_top(k, n, terms, steps):
    """The k-th zero from the top as x = sqrt(nu) cos(theta): Newton on
    lam (2 theta - sin 2 theta)/4 - corrections = (k - 1/4) pi."""
    lam = 2.0 * n + 1.0
    target = (k - 0.25) * math.pi
    theta = np.cbrt(6.0 * 4.0 * target / lam) / 2.0  # z - sin z ~ z^3/6, z = 2 theta
    for _ in range(steps):
        t, s = np.cos(theta), np.sin(theta)
        phase, density = corrections(t, s * s, lam, terms)
        value = lam * z_minus_sin(2.0 * theta) / 4.0 - phase - target
        theta = theta - value / (lam * s * s * (1.0 + density))
    t, s = np.cos(theta), np.sin(theta)
    _, density = corrections(t, s * s, lam, terms)
    return math.sqrt(lam) * t, s, density


def log_weight(x, sqrt_q, density, n):
    """log w = log pi - x^2 - log psi_x, psi_x = sqrt(nu q) (1 + density)."""
    return LOG_2_OVER_C2 - x * x - np.log(math.sqrt(2.0 * n + 1.0) * sqrt_q * (1.0 + density))
