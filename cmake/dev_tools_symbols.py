"""Checks which programs carry the development tools.

    dev_tools_symbols.py absent  TOOLS_FOLDER PROGRAM...   no class of the tools in any program
    dev_tools_symbols.py present TOOLS_FOLDER PROGRAM...   every component of the tools in each program

The classes are those defined in the headers of TOOLS_FOLDER; a class is found in a program by its
defined symbols (members, vtable, type information) under the game's namespace. Components (classes
with a base) always leave symbols once linked; plain records may not, so `present` asks only for them.
"""
import pathlib
import re
import subprocess
import sys

DEFINITION = re.compile(r"^(?:class|struct)\s+(\w+)(\s*(?:final\s*)?:\s*public\b)?[^;]*$")
SYMBOL = re.compile(r"\bWobbly::(\w+)")


def tool_classes(folder: pathlib.Path):
    classes, components = set(), set()
    for header in sorted(folder.glob("*.h")):
        for line in header.read_text(encoding="utf-8", errors="replace").splitlines():
            match = DEFINITION.match(line)
            if match:
                classes.add(match.group(1))
                if match.group(2):
                    components.add(match.group(1))
    return classes, components


def classes_in(program: str, names: set) -> set:
    symbols = subprocess.run(["nm", "-C", "--defined-only", program], check=True, capture_output=True, text=True)
    return {m.group(1) for m in SYMBOL.finditer(symbols.stdout) if m.group(1) in names}


def main() -> int:
    mode, folder, programs = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3:]
    classes, components = tool_classes(folder)
    if not components:
        print("no tool component found under", folder)
        return 1
    failed = False
    for program in programs:
        found = classes_in(program, classes)
        if mode == "absent" and found:
            print(f"{program} carries development tools: {', '.join(sorted(found))}")
            failed = True
        elif mode == "present" and components - found:
            print(f"{program} lacks development tools: {', '.join(sorted(components - found))}")
            failed = True
        else:
            print(f"{program}: {len(found)} of {len(classes)} tool classes")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
