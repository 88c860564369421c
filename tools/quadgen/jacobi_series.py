"""Large-degree expansions of the zeros of Jacobi polynomials, as power series.

For a Jacobi polynomial P_m^(a,b) the function

    u(theta) = sin(theta/2)^(a + 1/2) cos(theta/2)^(b + 1/2) P_m^(a,b)(cos theta)

solves u'' + (N^2 + q(theta)) u = 0 with N = m + (a + b + 1)/2 and

    q(theta) = A / (4 sin^2(theta/2)) + B / (4 cos^2(theta/2)),
    A = 1/4 - a^2,  B = 1/4 - b^2

(Szego, Orthogonal Polynomials, (4.24.2)).  Its comparison equation is
Bessel's: W(z) = sqrt(z) J_a(N z) solves W'' + (N^2 + A/z^2) W = 0.  A
Liouville transformation u = (zeta')^(-1/2) W(zeta(theta)) turns one into
the other when

    zeta'^2 (N^2 + A / zeta^2) + {zeta, theta} / 2 = N^2 + q(theta),     (*)

{zeta, theta} = zeta'''/zeta' - (3/2) (zeta''/zeta')^2 being the Schwarzian
derivative (Olver, Asymptotics and Special Functions, chapter 12; Frenzen and
Wong, Canad. J. Math. 37 (1985), for Jacobi polynomials).  With eps = 1/N^2,
(*) has the formal solution zeta = theta + sum_i eps^i zeta_i(theta), each
zeta_i odd and analytic for |theta| < pi, found order by order: at order
eps^i the unknown enters only as 2 zeta_i', everything else being known.

The zeros of u are then exactly where N zeta(theta) is a zero j of J_a: the
k-th zero counted from theta = 0 solves zeta(theta_k) = psi = j_{a,k}/N.
Inverting the series gives

    theta_k = psi (1 + sum_i eps^i f_i(psi^2)),

and the Christoffel numbers follow from u' at the zero (J_a'(j) = -J_{a+1}(j)
there), with the normalisation of u fixed by its value at theta = 0:

    lambda_k = C_m s^(2a+1) c^(2b+1) 2 (N zeta'(0))^(2a)
               / (P_m(1)^2 Gamma(a+1)^2 N^2 psi zeta'(theta_k) J_{a+1}(j)^2),

where s, c are sin and cos of theta_k/2 and C_m the Gauss-Jacobi weight
constant.  The weight of a Lobatto or Radau rule is lambda_k divided by the
factor of the Jacobi weight function, and comes to

    w_k = (constant of the rule) sin(psi) h(psi) / (psi J_{a+1}(j)^2),
    h = (sin(theta_k) / sin(psi)) zeta'(0)^(2a) / zeta'(theta_k)
      = 1 + sum_i eps^i h_i(psi^2).

This module computes the f_i and h_i as power series with mpmath numbers;
tools/gen_lobatto_radau.py fits them by polynomials in psi^2. For real
(non-integer) a, expansion_pieces leaves out the factor zeta'(0)^(2a) and
gives zeta'(0) instead; tools/gen_jacobi_expansion.py takes its series on a
grid of parameters to polynomials in A and B.
"""

import mpmath
from mpmath import mpf

# ---------------------------------------------------------------------------
# Truncated power series in one variable: a list of coefficients c[0..D].


def s_zero(d):
    return [mpf(0)] * (d + 1)


def s_add(x, y):
    return [a + b for a, b in zip(x, y, strict=True)]


def s_scale(x, c):
    return [a * c for a in x]


def s_mul(x, y):
    d = len(x) - 1
    out = s_zero(d)
    nonzero_x = [(i, a) for i, a in enumerate(x) if a]
    nonzero_y = [(j, b) for j, b in enumerate(y) if b]
    for i, a in nonzero_x:
        for j, b in nonzero_y:
            if i + j > d:
                break
            out[i + j] += a * b
    return out


def s_inv(x):
    """1/x for x[0] != 0."""
    d = len(x) - 1
    out = s_zero(d)
    out[0] = 1 / x[0]
    for n in range(1, d + 1):
        acc = mpf(0)
        for i in range(1, n + 1):
            if x[i]:
                acc += x[i] * out[n - i]
        out[n] = -acc * out[0]
    return out


def s_deriv(x):
    return [i * x[i] for i in range(1, len(x))] + [mpf(0)]


def s_integ(x):
    """The antiderivative that vanishes at 0."""
    return [mpf(0)] + [x[i] / (i + 1) for i in range(len(x) - 1)]


def s_shift_down(x, k):
    """x / t^k, for a series whose first k coefficients vanish."""
    for i in range(k):
        if abs(x[i]) > mpf(10) ** (-mpmath.mp.dps // 2):
            raise ArithmeticError(f"coefficient {i} is {x[i]}, not 0")
    return x[k:] + [mpf(0)] * k


def s_shift_up(x, k):
    return [mpf(0)] * k + x[: len(x) - k]


def s_eval(x, t):
    acc = mpf(0)
    for c in reversed(x):
        acc = acc * t + c
    return acc


# ---------------------------------------------------------------------------
# Series in eps whose coefficients are series in t: a list over the powers of
# eps, each a truncated series in t.


def b_zero(orders, d):
    return [s_zero(d) for _ in range(orders + 1)]


def b_add(x, y):
    return [s_add(a, b) for a, b in zip(x, y, strict=True)]


def b_scale(x, c):
    return [s_scale(a, c) for a in x]


def b_mul(x, y):
    orders = len(x) - 1
    d = len(x[0]) - 1
    out = b_zero(orders, d)
    for p in range(orders + 1):
        for r in range(orders + 1 - p):
            out[p + r] = s_add(out[p + r], s_mul(x[p], y[r]))
    return out


def b_inv(x):
    orders = len(x) - 1
    out = [s_inv(x[0])]
    for i in range(1, orders + 1):
        acc = s_zero(len(x[0]) - 1)
        for p in range(1, i + 1):
            acc = s_add(acc, s_mul(x[p], out[i - p]))
        out.append(s_scale(s_mul(acc, out[0]), -1))
    return out


def b_map(x, f):
    return [f(a) for a in x]


def b_raise_order(x):
    """eps * x."""
    return [s_zero(len(x[0]) - 1)] + x[:-1]


def b_const(orders, d, series):
    out = b_zero(orders, d)
    out[0] = list(series)
    return out


# ---------------------------------------------------------------------------
# Elementary series.


def sin_half(d):
    """sin(t/2)."""
    out = s_zero(d)
    for k in range(0, d + 1, 2):
        if k + 1 <= d:
            out[k + 1] = (-1) ** (k // 2) / (mpmath.factorial(k + 1) * mpf(2) ** (k + 1))
    return out


def cos_half(d):
    """cos(t/2)."""
    out = s_zero(d)
    for k in range(0, d + 1, 2):
        out[k] = (-1) ** (k // 2) / (mpmath.factorial(k) * mpf(2) ** k)
    return out


def t_cot_t(d):
    """t cot t = sum (-4)^k B_2k t^2k / (2k)!."""
    out = s_zero(d)
    for k in range(0, d // 2 + 1):
        out[2 * k] = (-4) ** k * mpmath.bernoulli(2 * k) / mpmath.factorial(2 * k)
    return out


# ---------------------------------------------------------------------------
# The expansion.


def liouville_map(a, b, orders, d):
    """zeta(t) = t + sum_i eps^i zeta_i(t), solving (*) to the given order."""
    big_a = mpf(1) / 4 - mpf(a) ** 2
    big_b = mpf(1) / 4 - mpf(b) ** 2
    sh = sin_half(d)
    ch = cos_half(d)
    # 1/(4 cos^2(t/2)) and r = 1/t^2 - 1/(4 sin^2(t/2)), both analytic at 0.
    inv_cos2 = s_inv(s_scale(s_mul(ch, ch), 4))
    sinc2 = s_scale(s_mul(s_shift_down(sh, 1), s_shift_down(sh, 1)), 4)  # (sin(t/2)/(t/2))^2
    one = s_zero(d)
    one[0] = mpf(1)
    r = s_shift_down(s_add(one, s_scale(s_inv(sinc2), -1)), 2)

    zeta = b_zero(orders, d)
    zeta[0][1] = mpf(1)
    for i in range(1, orders + 1):
        dz = b_map(zeta, s_deriv)
        ddz = b_map(dz, s_deriv)
        dddz = b_map(ddz, s_deriv)
        big_z = b_map(zeta, lambda s: s_shift_down(s, 1))  # zeta / t
        dz2 = b_mul(dz, dz)
        inv_dz = b_inv(dz)
        ratio = b_mul(dz, b_inv(big_z))  # zeta' / Z
        # (zeta'^2/Z^2 - 1)/t^2 + r
        bessel_part = b_add(b_mul(ratio, ratio), b_const(orders, d, s_scale(one, -1)))
        bessel_part = b_map(bessel_part, lambda s: s_shift_down(s, 2))
        bessel_part = b_add(bessel_part, b_const(orders, d, r))
        z2 = b_mul(ddz, inv_dz)
        schwarzian = b_add(b_mul(dddz, inv_dz), b_scale(b_mul(z2, z2), mpf(-3) / 2))
        bracket = b_add(b_scale(bessel_part, big_a), b_const(orders, d, s_scale(inv_cos2, -big_b)))
        bracket = b_add(bracket, b_scale(schwarzian, mpf(1) / 2))
        residual = b_add(b_add(dz2, b_const(orders, d, s_scale(one, -1))), b_raise_order(bracket))
        for p in range(i):
            assert max(abs(c) for c in residual[p][: d // 2]) < mpf(10) ** (-mpmath.mp.dps // 2)
        zeta[i] = s_scale(s_integ(residual[i]), mpf(-1) / 2)
    return zeta


def compose(series_by_order, delta, orders):
    """sum_i eps^i g_i(t + delta) for g given as a bivariate series, delta = O(eps)."""
    d = len(delta[0]) - 1
    out = b_zero(orders, d)
    power = b_const(orders, d, [mpf(1)] + [mpf(0)] * d)  # delta^p / p!
    for p in range(orders + 1):
        for i in range(orders + 1 - p):
            g = series_by_order[i]
            for _ in range(p):
                g = s_deriv(g)
            term = b_zero(orders, d)
            term[i] = g
            out = b_add(out, b_mul(term, power))
        power = b_scale(b_mul(power, delta), mpf(1) / (p + 1))
    return out


def expansion_pieces(a, b, orders, d):
    """The series of the expansion for any real a, b > -1, i = 0..orders.

    Returns (f, g, dzeta_at_zero, zeta): theta = psi (1 + sum eps^i f_i(psi)),
    g = (sin(theta_k) / sin(psi)) / zeta'(theta_k) = 1 + sum eps^i g_i(psi),
    both even in psi, and dzeta_at_zero[i] the coefficient of eps^i in
    zeta'(0). The ODE holds a and b only through A and B, so every f_i and g_i
    is a polynomial of degree i in A and B; the factor zeta'(0)^(2a) of the
    weight is left to the caller.
    """
    zeta = liouville_map(a, b, orders, d)
    corrections = [s_zero(d)] + zeta[1:]
    delta = b_zero(orders, d)
    for _ in range(orders):
        delta = b_scale(compose(corrections, delta, orders), -1)
    # sin(psi + delta)/sin(psi) = cos(delta) + (psi cot psi) (sin(delta)/psi).
    cos_delta = b_zero(orders, d)
    sin_delta = b_zero(orders, d)
    power = b_const(orders, d, [mpf(1)] + [mpf(0)] * d)
    for p in range(orders + 1):
        sign = (-1) ** (p // 2)
        term = b_scale(power, mpf(sign) / mpmath.factorial(p))
        if p % 2 == 0:
            cos_delta = b_add(cos_delta, term)
        else:
            sin_delta = b_add(sin_delta, term)
        power = b_mul(power, delta)
    sine_ratio = b_add(
        cos_delta, b_mul(b_const(orders, d, t_cot_t(d)), b_map(sin_delta, lambda s: s_shift_down(s, 1)))
    )
    dzeta = b_map(zeta, s_deriv)
    dzeta_at_node = compose(dzeta, delta, orders)
    dzeta_at_zero = [s[0] for s in dzeta]
    g = b_mul(sine_ratio, b_inv(dzeta_at_node))
    f = b_map(delta, lambda s: s_shift_down(s, 1))
    return f, g, dzeta_at_zero, zeta


def node_expansion(a, b, orders, d):
    """The series f_i (angle) and h_i (weight) in t = psi, i = 0..orders, for
    integer a.

    theta = psi (1 + sum eps^i f_i(psi)) and h = 1 + sum eps^i h_i(psi), both
    even in psi.
    """
    f, h, dzeta_at_zero, zeta = expansion_pieces(a, b, orders, d)
    scale = b_zero(orders, d)
    for i in range(orders + 1):
        scale[i][0] = dzeta_at_zero[i]
    for _ in range(2 * a):
        h = b_mul(h, scale)
    return f, h, zeta
