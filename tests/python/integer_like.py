"""An argument that Python accepts as an integer without being an int."""


class Index:
    """An integer-like object that is not an int: it has __index__ only."""

    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value
