#!/usr/bin/env python3
"""Print a setting of a preset in CMakePresets.json, for scripts that must
use the very settings of a preset rather than a copy of them.

    cmake_preset.py binary-dir CONFIGURE_PRESET   its binaryDir, ${sourceDir} expanded
    cmake_preset.py env TEST_PRESET VARIABLE       a variable of its environment

Presets that inherit are not followed: the presets named here define these
settings themselves.
"""

import json
import sys
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parent.parent


def preset(kind, name):
    presets = json.loads((SOURCE_DIR / "CMakePresets.json").read_text())[kind]
    for candidate in presets:
        if candidate["name"] == name:
            return candidate
    sys.exit(f"cmake_preset.py: no {kind} named {name}")


def main(argv):
    if len(argv) == 2 and argv[0] == "binary-dir":
        print(preset("configurePresets", argv[1])["binaryDir"].replace("${sourceDir}", str(SOURCE_DIR)))
    elif len(argv) == 3 and argv[0] == "env":
        environment = preset("testPresets", argv[1]).get("environment", {})
        if argv[2] not in environment:
            sys.exit(f"cmake_preset.py: the test preset {argv[1]} does not set {argv[2]}")
        print(environment[argv[2]])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
