"""C++ arrays of doubles: emitted with exact literals and read back.

Every double is written as its repr(), the shortest decimal string that
reads back to that very double (in Python and, by the same correctly
rounded conversion, in any conforming C++ compiler). The generators parse
the text they emit and compare what it says with the doubles they computed
before they use it, so a formatting slip cannot go unnoticed.
"""

import re

from .errors import require

MAX_LINE = 100


def literal(value):
    """The exact literal of a double (repr) or of an integer."""
    return repr(value) if isinstance(value, float) else str(value)


def format_array(declaration, items, max_line=MAX_LINE):
    """A braced initializer, on one line if it fits, else packed lines."""
    one_line = f"{declaration} = {{{', '.join(items)}}};"
    if len(one_line) <= max_line:
        return [one_line]
    lines, current = [f"{declaration} = {{"], "   "
    for item in items:
        if len(current) + len(item) + 2 > max_line:
            lines.append(current)
            current = "   "
        current += f" {item},"
    lines.append(current)
    lines.append("};")
    return lines


def render_arrays(header, arrays, is_integer):
    """A generated C++ file: the header's comment lines, then each array of
    arrays (name -> values, in order) as `inline constexpr double name[size]`
    (std::uint32_t where is_integer(name)), its values exact literals."""
    lines = list(header)
    for name, values in arrays.items():
        kind = "std::uint32_t" if is_integer(name) else "double"
        lines += format_array(f"inline constexpr {kind} {name}[{len(values)}]", [literal(v) for v in values])
    return "\n".join(lines) + "\n"


def array_pattern(prefix):
    """The regular expression of `<prefix> name[size] = {items};`: groups name, size, items."""
    return re.compile(rf"{prefix} (\w+)\[(\d+)\] = \{{([^}}]*)\}};")


def parse_items(body):
    return [item.strip() for item in body.split(",") if item.strip()]


def as_double(name, item):
    return float(item)


def read_arrays(text, prefix, convert=as_double):
    """{name: [convert(name, item), ...]} of every array declared with prefix,
    in file order; each must hold as many items as its declared size."""
    arrays = {}
    for name, size, body in array_pattern(prefix).findall(text):
        items = parse_items(body)
        require(len(items) == int(size), f"{name}: {len(items)} values for size {size}")
        arrays[name] = [convert(name, item) for item in items]
    return arrays


def require_read_back(text, prefix, expected, convert=as_double, what="arrays"):
    """The arrays declared with prefix in text must be exactly expected."""
    require(
        read_arrays(text, prefix, convert) == expected, f"the emitted {what} do not read back as computed"
    )


def require_line_length(text, max_line=MAX_LINE):
    require(max(len(line) for line in text.splitlines()) <= max_line, "line too long")
