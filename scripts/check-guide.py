#!/usr/bin/env python3
"""Checks that the documentation's code is the code the test command builds and runs.

In docs/guide.md every fenced code block follows a line <!-- from PATH --> (the whole file)
or <!-- from PATH#NAME --> (the lines between "[guide NAME]" and "[/guide]" in that file,
without their common indentation); in README.md only the blocks so marked are checked.
Every region marked in examples/ must be quoted somewhere, so none is left behind.

    scripts/check-guide.py            check
    scripts/check-guide.py --update   rewrite the marked blocks from their sources
"""

import os
import re
import sys
import textwrap

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCS = {"docs/guide.md": True, "README.md": False}  # file: every block must be marked
MARK = re.compile(r"^<!-- from (\S+?)(?:#(\S+))? -->$")
BEGIN = re.compile(r"\[guide (\S+)\]")


def regions(path):
    """The file's marked regions: name -> text."""
    out, name, lines = {}, None, []
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if name is None:
                m = BEGIN.search(line)
                if m:
                    name, lines = m.group(1), []
            elif "[/guide]" in line:
                out[name] = textwrap.dedent("\n".join(lines))
                name = None
            else:
                lines.append(line)
    if name is not None:
        raise ValueError(f"{path}: region {name} has no [/guide]")
    return out


def source(path, name):
    if name is None:
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            return f.read().rstrip("\n")
    found = regions(path)
    if name not in found:
        raise ValueError(f"{path} has no region {name}")
    return found[name].rstrip("\n")


def blocks(doc):
    """(line number, marker or None, text) of each fenced block."""
    with open(os.path.join(ROOT, doc), encoding="utf-8") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        if lines[i].startswith("```"):
            start = i
            i += 1
            while i < len(lines) and not lines[i].startswith("```"):
                i += 1
            prev = lines[start - 1] if start > 0 else ""
            yield start + 1, MARK.match(prev), "\n".join(lines[start + 1:i])
        i += 1


def update(doc):
    """Rewrites each marked block of doc with its source."""
    with open(os.path.join(ROOT, doc), encoding="utf-8") as f:
        lines = f.read().split("\n")
    out, i = [], 0
    while i < len(lines):
        mark = MARK.match(lines[i])
        if mark and i + 1 < len(lines) and lines[i + 1].startswith("```"):
            out += lines[i:i + 2]
            i += 2
            while i < len(lines) and not lines[i].startswith("```"):
                i += 1
            out.append(source(mark.group(1), mark.group(2)))
            continue
        out.append(lines[i])
        i += 1
    with open(os.path.join(ROOT, doc), "w", encoding="utf-8") as f:
        f.write("\n".join(out))


def main():
    if sys.argv[1:] == ["--update"]:
        for doc in DOCS:
            update(doc)
    failures, matched, used = [], 0, set()
    for doc, all_marked in DOCS.items():
        for line, mark, text in blocks(doc):
            if mark is None:
                if all_marked:
                    failures.append(f"{doc}:{line}: code block without <!-- from ... -->")
                continue
            path, name = mark.group(1), mark.group(2)
            used.add((path, name))
            try:
                want = source(path, name)
            except (OSError, ValueError) as e:
                failures.append(f"{doc}:{line}: {e}")
                continue
            if text == want:
                matched += 1
            else:
                failures.append(f"{doc}:{line}: differs from {path}{'#' + name if name else ''}"
                                f"\n--- {doc}\n{text}\n--- {path}\n{want}")
    for folder, _, files in os.walk(os.path.join(ROOT, "examples")):
        for f in sorted(files):
            if f.endswith(".md"):
                continue
            path = os.path.relpath(os.path.join(folder, f), ROOT)
            try:
                names = regions(path)
            except UnicodeDecodeError:
                continue  # not text
            except ValueError as e:
                failures.append(str(e))
                continue
            failures += [f"{path}: region {n} is quoted nowhere" for n in names
                         if (path, n) not in used]
    for f in failures:
        print("FAIL", f)
    print(f"guide: {matched} code blocks match their sources, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
