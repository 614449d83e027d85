#!/usr/bin/env python3
"""Checks the include structure of the library.

    scripts/check_layers.py [LIBRARY_DIR]

LIBRARY_DIR defaults to wordmill/ beside this script's folder. Two rules:

- Between folders: every .h and .cpp file of a layer folder (and every
  umbrella header at the top) may include headers of its own folder and of
  the folders below it, never of a folder above it. A folder or umbrella
  header missing from the tables below is an error too: a new folder gets its
  place in the order first, here and in docs/ARCHITECTURE.md.
- Inside a folder: its files include each other without a circle. A header
  and the .cpp files of the same name count as one unit, so a .cpp that
  includes a header which includes the .cpp's own header closes a circle.

Exits 1 and lists every offending line or circle on a violation.
"""

import pathlib
import re
import sys

# Lowest first.
LAYERS = ["diagnostics", "text", "stores", "format", "components", "engine", "controls",
          "editor", "widgets"]

# The umbrella headers at the top of the library and the layer they gather.
UMBRELLAS = {
    "WordmillISO.h": "text",
    "WordmillSys.h": "format",
    "WordmillCore.h": "engine",
    "WordmillCtrls.h": "controls",
    "WordmillVCLEditor.h": "editor",
    "WordmillComp.h": "widgets",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".cpp"}


def layer_of_file(library, path):
    """The layer a library file belongs to, or None for a file outside any."""
    relative = path.relative_to(library)
    if len(relative.parts) == 1:
        return UMBRELLAS.get(relative.name)
    return relative.parts[0]


def included_file(library, source, kind, name):
    """The library file an include names, or None for any other header."""
    if kind == "<":
        parts = name.split("/")
        if parts[0] != "wordmill" or len(parts) < 2:
            return None
        return library.joinpath(*parts[1:])
    # A quoted include names a file relative to the including one.
    target = (source.parent / name).resolve()
    if library not in target.parents:
        return None
    return target


def unit_of(path):
    """A header and its .cpp files form one unit: the folder and the stem
    (a private header X_p.h belongs to X.cpp)."""
    stem = path.stem
    if path.suffix == ".h" and stem.endswith("_p"):
        stem = stem[:-2]
    return (path.parent, stem)


def circles(edges):
    """The strongly connected parts of more than one unit (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        # Iterative, so a long chain cannot exhaust the recursion limit.
        work = [(node, iter(sorted(edges.get(node, ()))))]
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        while work:
            current, successors = work[-1]
            advanced = False
            for successor in successors:
                if successor not in index:
                    index[successor] = low[successor] = counter[0]
                    counter[0] += 1
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(edges.get(successor, ())))))
                    advanced = True
                    break
                if successor in on_stack:
                    low[current] = min(low[current], index[successor])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[current])
            if low[current] == index[current]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == current:
                        break
                if len(part) > 1:
                    found.append(sorted(part))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return found


def check(library):
    rank = {layer: i for i, layer in enumerate(LAYERS)}
    problems = []
    edges = {}
    for path in sorted(library.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(library)
        own = layer_of_file(library, path)
        if own not in rank:
            problems.append(f"{relative}: '{own or relative}' has no place in the layer order")
            continue
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target_file = included_file(library, path, match.group(1), match.group(2))
            if target_file is None:
                continue
            target = layer_of_file(library, target_file)
            if target not in rank:
                problems.append(f"{relative}:{number}: includes {match.group(2)}, "
                                f"which has no place in the layer order")
            elif rank[target] > rank[own]:
                problems.append(f"{relative}:{number}: {own}/ includes {match.group(2)} "
                                f"of {target}/, a layer above it")
            elif target_file.parent == path.parent and unit_of(target_file) != unit_of(path):
                edges.setdefault(unit_of(path), set()).add(unit_of(target_file))
    for part in circles(edges):
        folder = part[0][0].relative_to(library)
        names = " -> ".join(stem for _, stem in part)
        problems.append(f"{folder}/: the files {names} include each other in a circle")
    return problems


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    library = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else root / "wordmill").resolve()
    if not library.is_dir():
        print(f"check_layers: {library} is no folder", file=sys.stderr)
        return 2
    problems = check(library)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check_layers: {len(problems)} problem(s) with the layer order "
              f"{' < '.join(LAYERS)}", file=sys.stderr)
        return 1
    print(f"check_layers: {library.name}/ keeps the layer order {' < '.join(LAYERS)} "
          f"and has no circle inside a folder")
    return 0


if __name__ == "__main__":
    sys.exit(main())
