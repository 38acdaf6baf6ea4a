"""Checks on the picture tools' modules (tools/art): their imports form no circle, and loading
the families registers a painter for every picture family the table names."""
import ast
import os
import subprocess
import sys
import unittest

ART = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "art"))


def local_imports(path, modules):
    """The tools/art modules a file imports, at any depth of the file."""
    with open(path, encoding="utf-8") as f:
        tree = ast.parse(f.read(), path)
    found = set()
    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            found.update(a.name.split(".")[0] for a in node.names)
        elif isinstance(node, ast.ImportFrom) and node.module and node.level == 0:
            found.add(node.module.split(".")[0])
    return sorted(found & modules)


def import_graph(folder):
    modules = {f[:-3] for f in os.listdir(folder) if f.endswith(".py")}
    return {m: local_imports(os.path.join(folder, m + ".py"), modules) for m in sorted(modules)}


def first_circle(graph):
    """One import circle as a list of modules (first repeated at the end), or None."""
    state = {}

    def visit(m, trail):
        state[m] = "open"
        trail.append(m)
        for n in graph[m]:
            if state.get(n) == "open":
                return trail[trail.index(n):] + [n]
            if n not in state:
                found = visit(n, trail)
                if found:
                    return found
        trail.pop()
        state[m] = "done"
        return None

    for m in graph:
        if m not in state:
            found = visit(m, [])
            if found:
                return found
    return None


class PainterModules(unittest.TestCase):
    def test_circle_finder_sees_a_circle_of_two_and_of_three(self):
        self.assertEqual(first_circle({"a": ["b"], "b": ["a"]}), ["a", "b", "a"])
        self.assertEqual(first_circle({"a": ["b"], "b": ["c"], "c": ["a"], "d": []}), ["a", "b", "c", "a"])
        self.assertIsNone(first_circle({"a": ["b", "c"], "b": ["c"], "c": []}))

    def test_no_module_imports_back_one_that_imports_it(self):
        circle = first_circle(import_graph(ART))
        self.assertIsNone(circle, "import circle: " + " -> ".join(circle or []))

    def test_every_family_the_table_names_has_a_painter(self):
        probe = ("import sys; sys.path.insert(0, sys.argv[1]);"
                 "from families import PAINTERS; from table import SPRITES;"
                 "print(' '.join(sorted({e['paint'] for e in SPRITES} - set(PAINTERS))))")
        out = subprocess.run([sys.executable, "-c", probe, ART], capture_output=True, text=True, check=True)
        self.assertEqual(out.stdout.strip(), "", "families without a painter")


if __name__ == "__main__":
    unittest.main()
