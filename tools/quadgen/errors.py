"""The one exception of the generators and references, and the check that raises it."""


class GeneratorError(Exception):
    """A computed or emitted value failed one of its checks."""


def require(condition, message):
    if not condition:
        raise GeneratorError(message)
