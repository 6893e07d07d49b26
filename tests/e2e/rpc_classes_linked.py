"""Checks that a server program registers every remote-callable class of the tree.

The room plug-in relays no call from a phone whose method hash no registered class declares, so a
class that phones use but the server does not link would have its calls dropped. A class registers
in each object file that includes its definition (CORVID_RPC_CLASS defines the inline variable
corvidRpcClassListed); its symbol in the program shows the class is registered.

    rpc_classes_linked.py PROGRAM SOURCE_ROOT
"""
import os
import pathlib
import re
import subprocess
import sys

DECLARATION = re.compile(r"^\s*CORVID_RPC_CLASS\(\s*(\w+)\s*,")
LISTED = re.compile(r"(\w+)::corvidRpcClassListed$")
SKIPPED_FOLDERS = {"build", "tests", "bench", "fuzz", ".git"}


def declared_classes(root: pathlib.Path) -> set:
    classes = set()
    for folder, subfolders, files in os.walk(root):
        if pathlib.Path(folder) == root:
            subfolders[:] = [s for s in subfolders if s not in SKIPPED_FOLDERS and not s.startswith("build")]
        for name in files:
            path = pathlib.Path(folder) / name
            # Tests and their support headers declare probes that no program links.
            if path.suffix not in (".h", ".cpp", ".inl") or path.stem.endswith("_test") or "Test" in path.stem:
                continue
            for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
                match = DECLARATION.match(line)
                if match:
                    classes.add(match.group(1))
    return classes


def registered_classes(program: str) -> set:
    symbols = subprocess.run(["nm", "-C", "--defined-only", program], check=True, capture_output=True, text=True)
    return {m.group(1) for line in symbols.stdout.splitlines() if (m := LISTED.search(line.strip()))}


def main() -> int:
    program, root = sys.argv[1], pathlib.Path(sys.argv[2])
    declared = declared_classes(root)
    registered = registered_classes(program)
    if not declared:
        print("no remote-callable class found under", root)
        return 1
    missing = sorted(declared - registered)
    if missing:
        print(f"{program} does not register these remote-callable classes: {', '.join(missing)}")
        print("link their library and include each class's header in a linked object file")
        print("(the library's component registration does); otherwise the room refuses their calls")
        return 1
    print(f"{program} registers all {len(declared)} remote-callable classes: {', '.join(sorted(declared))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
