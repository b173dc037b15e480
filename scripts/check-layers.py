#!/usr/bin/env python3
"""Fails when a file of src/ includes a header of a layer its own layer does not use, when core
code includes Qt, or when an include climbs out of its folder ("../"): headers are named by their
path below src/, so that what a file uses shows in its include lines.

The compiler already refuses an include of another layer's header named by its path below src/
in a file it compiles (every layer sees only its own and its dependencies' folders); it finds a
"../" include beside the including file and compiles it, so only this check refuses that one. The
check covers the headers too, which are compiled only as part of the files that include them. The layers and what each uses come from the build:

    scripts/check-layers.py <build folder>/layers/map.txt

Program entries (*_main.cpp) belong to no layer: they may use every layer.
"""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Za-z]*|Qt.*|Q[A-Za-z]+/.*)$")


def read_map(path):
    layers = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.strip():
                continue
            name, folder, kind, deps, _exclude = line.rstrip("\n").split(" ")
            layers[name] = (folder, kind, [d for d in deps.split(",") if d])
    return layers


def visible(layers, name):
    seen, todo = set(), [name]
    while todo:
        n = todo.pop()
        if n in seen or n not in layers:
            continue
        seen.add(n)
        todo.extend(layers[n][2])
    return seen


def owner(layers, rel):
    """The layer whose folder holds `rel` (a path below the checkout); the deepest folder wins."""
    best = None
    for name, (folder, _kind, _deps) in layers.items():
        if rel.startswith(folder + "/") and (best is None or len(folder) > len(layers[best][0])):
            best = name
    return best


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check-layers.py <build folder>/layers/map.txt")
    layers = read_map(sys.argv[1])
    sees = {name: visible(layers, name) for name in layers}
    problems = []
    for folder, _dirs, files in os.walk(os.path.join(ROOT, "src")):
        for file in sorted(files):
            if not file.endswith((".h", ".cpp")) or file.endswith("_main.cpp"):
                continue
            path = os.path.join(folder, file)
            rel = os.path.relpath(path, ROOT)
            own = owner(layers, rel)
            if own is None:
                problems.append(f"{rel}: folder is not a known layer")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for num, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    inc = match.group(1)
                    if ".." in inc.split("/"):
                        problems.append(f"{rel}:{num}: includes {inc}, which climbs out of its folder "
                                        "(name the header by its path below src/)")
                        continue
                    beside = os.path.normpath(os.path.join(os.path.dirname(rel), inc))
                    if os.path.exists(os.path.join(ROOT, beside)):
                        target = beside
                    elif os.path.exists(os.path.join(ROOT, "src", inc)):
                        target = os.path.join("src", inc)
                    else:
                        if layers[own][1] == "core" and QT_HEADER.match(inc):
                            problems.append(f"{rel}:{num}: core code includes Qt ({inc})")
                        continue
                    used = owner(layers, target)
                    if used not in sees[own]:
                        problems.append(f"{rel}:{num}: layer {own} includes {inc} of layer {used}, "
                                        "which it does not use")
    for p in problems:
        print(p)
    if problems:
        sys.exit(1)
    print("layers: every include is of the layer's own or a used layer, no Qt in core code")


if __name__ == "__main__":
    main()
