#!/usr/bin/env python3
"""Checks the layering of the tree (docs/architecture.md): no folder depends on itself through
another, text/, pauses/, documents/ and engine/ include no POSIX, Qt or platform/ header, and outside
platform/, tests/ and the two programs' main files nothing includes an implementation folder of
platform/. Exits 1 with a line per fault."""
import collections
import re
import subprocess
import sys

IMPLEMENTATIONS = ("platform/x11/", "platform/wayland/", "platform/xdg/", "platform/qt/",
                   "platform/standin/", "platform/memory/")
MAINS = {"app/main.cpp", "tools/quillmark-read/main.cpp"}
PURE = ("text/", "pauses/", "documents/", "engine/")
FORBIDDEN_IN_PURE = re.compile(r'#include\s*[<"](Q|qt|xcb/|unistd|fcntl|poll|signal|sys/|platform/)')


def folder(path):
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def main():
    files = subprocess.check_output(["git", "ls-files", "*.cpp", "*.hpp"], text=True).split()
    faults = []
    graph = collections.defaultdict(set)
    for path in files:
        with open(path, encoding="utf-8") as source:
            lines = source.read().splitlines()
        for number, line in enumerate(lines, 1):
            include = re.match(r'#include "([^"]+)"', line)
            if path.startswith(PURE) and FORBIDDEN_IN_PURE.match(line):
                faults.append(f"{path}:{number}: {line.strip()} in a pure layer")
            if not include:
                continue
            target = include.group(1)
            if (target.startswith(IMPLEMENTATIONS) and not path.startswith(("platform/", "tests/"))
                    and path not in MAINS):
                faults.append(f"{path}:{number}: includes {target}")
            if not path.startswith(("tests/", "bench/")) and folder(target) != folder(path):
                graph[folder(path)].add(folder(target))

    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in sorted(graph[node]):
            if state.get(nxt) == "open":
                faults.append("folder cycle: " + " -> ".join(trail[trail.index(nxt):] + [nxt]))
            elif nxt not in state:
                visit(nxt, trail + [nxt])
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node, [node])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
