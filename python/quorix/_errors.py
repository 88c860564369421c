"""The package's refusals: every message, and the exception type of each,
written once for every function that refuses the same thing.

The functions under SciPy's names read their order as SciPy does and
refuse it in SciPy's words (quorix._legendre.scipy_order); the library's
own refusals (a single node outside its rule, an order beyond 2**53 - 1 in
quorix._ext) come in the library's words, "LobattoPair(n = 1, k = 1): the
order n must be at least 2". Everything else is here.
"""

import contextlib
from collections.abc import Iterator


def not_an_integer(name: str, value: object) -> TypeError:
    return TypeError(f"{name} must be an integer, not {type(value).__name__} {value!r}")


def order_below(minimum: int, n: int) -> ValueError:
    return ValueError(f"the order n must be at least {minimum}, got {n}")


def order_outside(least: int, n: int) -> ValueError:
    """An order of a rule handed out in pieces, outside [least, 2**53 - 1]."""
    return ValueError(f"the order n must lie in [{least}, 2**53 - 1], got {n}")


def not_positive(name: str, value: int) -> ValueError:
    return ValueError(f"{name} must be positive, got {value}")


def not_in_memory(count: int) -> MemoryError:
    """The one MemoryError of every rule, slice or part of one that cannot
    be had: the library's orders stop at 2**53 - 1, whose rule no address
    space holds, and below that the allocation itself may fail."""
    return MemoryError(
        f"{count} nodes and their weights do not fit in memory ({16 * count:.3g} bytes as float64 arrays)"
    )


@contextlib.contextmanager
def nodes_in_memory(count: int) -> Iterator[None]:
    """Raise not_in_memory(count) for any MemoryError of the allocations
    within: NumPy's ("Unable to allocate ...") and the library's
    (std::bad_alloc)."""
    try:
        yield
    except MemoryError as error:
        raise not_in_memory(count) from error


def bound_not_a_number(bound: object) -> TypeError:
    return TypeError(f"the bounds of the interval must be numbers, not {type(bound).__name__}")


def bounds_not_finite(a: object, b: object) -> ValueError:
    return ValueError(f"the bounds of the interval must be finite, got a = {a!r}, b = {b!r}")


def not_callable(func: object) -> TypeError:
    return TypeError(f"func must be callable, not {type(func).__name__}")


def not_a_real_number(name: str, value: object) -> TypeError:
    return TypeError(f"{name} must be a real number, not {type(value).__name__} {value!r}")


def parameter_not_finite(name: str, value: float) -> ValueError:
    return ValueError(f"{name} must be finite, got {value!r}")


def parameter_not_above(name: str, least: float, value: float) -> ValueError:
    """A weight's exponent at or below the value where it stops being
    integrable (or, for SciPy's parameters, below the range SciPy takes)."""
    return ValueError(f"{name} must be greater than {least:g}, got {value!r}")


def weights_beyond_range(function: str) -> OverflowError:
    """Plain weights whose exact values exceed the largest double, where the
    logarithmic form holds them all."""
    return OverflowError(
        f"weights beyond the double range (above 1.8e308): {function}(..., log_weights=True) gives their logarithms"
    )


def log_weights_need_increasing(a: float, b: float) -> ValueError:
    return ValueError(
        f"log_weights=True needs a < b (the weights are then positive), got a = {a!r}, b = {b!r}"
    )


def unknown_family(family: object, names: list[str]) -> ValueError:
    return ValueError(f"unknown family {family!r}; the families are {', '.join(names)}")


def not_a_distribution(value: object) -> TypeError:
    return TypeError(
        "dist must be a frozen scipy.stats distribution, such as scipy.stats.norm(0.0, 1.0), "
        f"not {type(value).__name__}"
    )


def not_frozen(name: str) -> TypeError:
    """A scipy.stats distribution family itself, not one of its members."""
    return TypeError(
        f"scipy.stats.{name} is a family of distributions: give one of them, with its parameters, "
        f"as scipy.stats.{name}(...)"
    )


def unsupported_distribution(name: str, supported: list[str]) -> ValueError:
    return ValueError(
        f"no Gauss rule for the distribution {name!r}: the supported ones are {', '.join(supported)}"
    )


def parameter_outside(distribution: str, name: str, value: object, condition: str) -> ValueError:
    return ValueError(f"{distribution}: the parameter {name} must be {condition}, got {value!r}")
