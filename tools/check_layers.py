#!/usr/bin/env python3
"""Fails when the project's libraries depend on each other in a cycle.

Reads the dependency graph CMake writes with --graphviz:
    cmake -S . -B BUILD --graphviz=DIR/deps.dot && tools/check_layers.py DIR/deps.dot
"""
import re
import sys


def main(path):
    text = open(path, encoding="utf-8").read()
    labels = dict(re.findall(r'"(node\d+)" \[ label = "([^"]+)"', text))
    graph = {}
    for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', text):
        graph.setdefault(labels[a], set()).add(labels[b])
    state, cycles = {}, []

    def visit(node, path):
        state[node] = 1
        for dep in sorted(graph.get(node, ())):
            if state.get(dep) == 1:
                cycles.append(path[path.index(dep):] + [dep])
            elif dep not in state:
                visit(dep, path + [dep])
        state[node] = 2

    for node in sorted(graph):
        if node not in state:
            visit(node, [node])
    for cycle in cycles:
        print("dependency cycle: " + " -> ".join(cycle))
    return 1 if cycles else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
