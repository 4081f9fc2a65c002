#!/usr/bin/env python3
"""Lists the include edges between the core folders of src/.

Each line is "from -> to  file: included header"; with --summary only the
folder pairs and their counts. Files in gui/ sub-folders are windows, not
core, and are left out.
"""
import os
import re
import sys

CORE = ["common", "geo", "rds", "tuner", "sources", "stations", "config", "logbook", "map"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([a-z]+)/([^"]+)"')


def edges(src):
    for folder in CORE:
        root = os.path.join(src, folder)
        for dirpath, dirnames, filenames in os.walk(root):
            dirnames[:] = [d for d in dirnames if d != "gui"]
            for name in sorted(filenames):
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="latin-1") as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if m and m.group(1) != folder:
                            yield folder, m.group(1), os.path.relpath(path, src), m.group(1) + "/" + m.group(2)


def main():
    src = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    found = sorted(edges(src))
    if "--summary" in sys.argv:
        pairs = {}
        for a, b, _, _ in found:
            pairs[(a, b)] = pairs.get((a, b), 0) + 1
        for (a, b), n in sorted(pairs.items()):
            print(f"{a} -> {b}  {n}")
    else:
        for a, b, path, header in found:
            print(f"{a} -> {b}  {path}: {header}")


if __name__ == "__main__":
    main()
