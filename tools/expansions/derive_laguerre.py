"""Writes core/src/families/laguerre/laguerre_phase_table.inc: the
Liouville-Green expansion of the phase of the Laguerre functions, exact
rationals derived with SymPy and rounded once to doubles.

u(x) = e^(-x/2) x^((alpha+1)/2) L_n^(alpha)(x) solves u'' + Q u = 0 with
Q = -1/4 + kappa/x + (1 - alpha^2)/(4x^2), kappa = n + (alpha + 1)/2
(Whittaker's form, DLMF 13.14.1 with 18.11.2). In x = kappa y,

    u_yy + kappa^2 (f(y) + g(y)/kappa^2) u = 0,
    f = P(y)/(4y^2), P = -y^2 + 4y - a^2, a = |alpha|/kappa, g = 1/(4y^2):

Langer's split, alpha^2 in the leading term and the remaining 1/(4y^2) as a
perturbation, so that f has its two turning points y_- < y_+ (the roots of
P, y_-+ = 2 -+ sqrt(4 - a^2)) and the pole of Q at 0 does not enter the
leading phase. The phase psi of u = C sin(psi)/sqrt(psi') satisfies
psi'^2 = kappa^2 f + g - {psi, y}/2 (Kummer; {psi, y} = L' - L^2/2 with
L = (log psi')'). With psi' = kappa sqrt(f) (1 + sum_k c_k kappa^(-2k)),
order kappa^(2 - 2k) gives

    2 c_k + sum_(0<j<k) c_j c_(k-j) = [g]_(k=1) / f - [kappa^(2-2k)] {psi, y} / (2f),

and c_k = y M_k(y) / P^(3k) with M_k a polynomial in y and a^2. Its phase
integral is algebraic at every order (an ansatz with a free logarithmic and
arcsine part finds both zero):

    int sqrt(f) c_k dy = A_k(y) / P^(3k - 3/2),

A_k a polynomial in y whose coefficients are polynomials in a^2 over
(4 - a^2)^(2k - 1). The table holds, for k = 1..ORDERS, the coefficients of
y^i (lowest first) as polynomials in a^2 (lowest first):

    kPhaseTerms[k-1][i][m]:   A_k = sum_(i,m) c a^(2m) y^i / (a^2 - 4)^(2k-1)
    kDensityTerms[k-1][i][m]: M_k = sum_(i,m) c a^(2m) y^i

    tools/dev python3 tools/expansions/derive_laguerre.py [--check]
"""

import pathlib
import sys

import sympy as sp

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1]))
from quadgen import generated_file  # noqa: E402
from quadgen.errors import GeneratorError  # noqa: E402

ORDERS = 4
OUTPUT = pathlib.Path(__file__).resolve().parents[2] / "core/src/families/laguerre/laguerre_phase_table.inc"
y, a = sp.symbols("y a", positive=True)
P = -(y**2) + 4 * y - a**2
f = P / (4 * y**2)
g = 1 / (4 * y**2)


def simplified(expression):
    return sp.factor(sp.cancel(expression))


def density_terms(orders):
    """c_k, k = 1 .. orders, from the expansion of psi'^2 (log-derivative form)."""
    c = [None]
    log_derivative = [simplified(sp.diff(f, y) / (2 * f))]  # L = sum_i L_i kappa^(-2i)
    for k in range(1, orders + 1):
        i = k - 1
        schwarzian = simplified(
            sp.diff(log_derivative[i], y)
            - sum(log_derivative[j] * log_derivative[i - j] for j in range(i + 1)) / 2
        )
        right = ((g if k == 1 else 0) - schwarzian / 2) / f
        c.append(simplified((right - sum(c[j] * c[k - j] for j in range(1, k))) / 2))
        # L_k: the kappa^(-2k) term of (1 + u)'/(1 + u), u = sum c_j kappa^(-2j).
        log_derivative.append(
            simplified(sp.diff(c[k], y) - sum(c[j] * log_derivative[k - j] for j in range(1, k)))
        )
    return c[1:]


def phase_term(k, numerator):
    """A_k with d/dy [A_k P^(-m)] = numerator / P^(m + 1), m = 3k - 3/2."""
    m = sp.Rational(6 * k - 3, 2)
    unknowns = sp.symbols(f"u0:{6 * k - 1}")
    logarithmic, arcsine = sp.symbols("logarithmic arcsine")
    poly = sum(u * y**i for i, u in enumerate(unknowns))
    # Multiplied by y: the antiderivatives of 1/(y sqrt(P)) and 1/sqrt(P) may enter.
    residual = sp.expand(
        y * (sp.diff(poly, y) * P - m * poly * sp.diff(P, y))
        + (logarithmic + arcsine * y) * P ** (3 * k - 1)
        - y * numerator
    )
    solution = sp.solve(sp.Poly(residual, y).all_coeffs(), [*unknowns, logarithmic, arcsine], dict=True)
    if len(solution) != 1 or solution[0].get(logarithmic, 1) != 0 or solution[0].get(arcsine, 1) != 0:
        raise GeneratorError(f"no algebraic phase integral at order {k}")
    return sp.expand(poly.subs(solution[0]).subs({u: 0 for u in unknowns}))


def rows(polynomial_in_y):
    """[[c_m of a^(2m)] for each power of y], lowest first."""
    poly = sp.Poly(polynomial_in_y, y)
    out = []
    for i in range(poly.degree() + 1):
        in_a = sp.Poly(poly.coeff_monomial(y**i), a)
        degree = max(in_a.degree(), 0)
        coefficients = [in_a.coeff_monomial(a ** (2 * m)) for m in range(degree // 2 + 1)]
        if any(in_a.coeff_monomial(a ** (2 * m + 1)) != 0 for m in range(degree // 2 + 1)):
            raise GeneratorError("an odd power of a")
        out.append([sp.Rational(c) for c in coefficients])
    return out


def cpp_block(name, tables):
    width_i = max(len(t) for t in tables)
    width_m = max(len(r) for t in tables for r in t)
    lines = [f"inline constexpr double {name}[{len(tables)}][{width_i}][{width_m}] = {{"]
    for t in tables:
        lines.append("    {")
        for r in t:
            values = ", ".join(float(c).hex() for c in r)
            lines.append(f"        {{{values}}},")
        lines.append("    },")
    lines.append("};")
    return "\n".join(lines), width_i, width_m


def generate():
    c = density_terms(ORDERS)
    density = [sp.expand(sp.cancel(ck * P ** (3 * k) / y)) for k, ck in enumerate(c, 1)]
    phase = []
    for k, mk in enumerate(density, 1):
        # sqrt(f) c_k = M_k / (2 P^(3k - 1/2)); the table holds A_k (a^2 - 4)^(2k - 1).
        phase.append(sp.expand(sp.cancel(phase_term(k, sp.expand(mk / 2)) * (a**2 - 4) ** (2 * k - 1))))
    phase_text, phase_i, phase_m = cpp_block("kPhaseTerms", [rows(p) for p in phase])
    density_text, density_i, density_m = cpp_block("kDensityTerms", [rows(m) for m in density])
    text = (
        "// Generated by tools/expansions/derive_laguerre.py (do not edit): the\n"
        "// Liouville-Green phase of the Laguerre functions, that script's docstring\n"
        "// has the derivation. Row k - 1 holds order k; kPhaseTerms[k-1][i][m] is the\n"
        "// coefficient of a^(2m) y^i in A_k (a^2 - 4)^(2k - 1), kDensityTerms[k-1][i][m]\n"
        "// that of a^(2m) y^i in M_k; exact rationals rounded once to doubles.\n"
        f"inline constexpr int kPhaseOrders = {ORDERS};\n"
        f"inline constexpr int kPhaseDegrees = {phase_i};\n"
        f"inline constexpr int kPhaseParameterDegrees = {phase_m};\n"
        f"inline constexpr int kDensityDegrees = {density_i};\n"
        f"inline constexpr int kDensityParameterDegrees = {density_m};\n"
        f"{phase_text}\n{density_text}\n"
    )
    return [text], [f"{ORDERS} orders"]


if __name__ == "__main__":
    sys.exit(
        generated_file.main(
            "expansions/derive_laguerre.py",
            __doc__.splitlines()[0],
            [("--output", OUTPUT, "the phase table")],
            generate,
        )
    )
