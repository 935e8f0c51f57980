#!/usr/bin/env python3
"""The layers of the tree keep one direction: what each top folder's code may include.

game/ (the rules) includes nothing of the program's other folders; store/ and app/ stand on
game/ alone; ui/ on those three; program/ on everything. A header is known by its name
(the build's include paths are flat), so every header name of the tree must be unique to
one folder for this to be read right.
"""
import os
import re
import sys

ALLOWED = {
    "game": {"game"},
    "store": {"game", "store"},
    "app": {"game", "app"},
    "ui": {"game", "store", "app", "ui"},
    "program": {"game", "store", "app", "ui", "program"},
}

root = sys.argv[1] if len(sys.argv) > 1 else "."
owner = {}
for top in ALLOWED:
    for dirpath, _, files in os.walk(os.path.join(root, top)):
        for f in files:
            if f.endswith(".h"):
                owner.setdefault(f, set()).add(top)

faults = [
    f"{name}: a header of this name in {', '.join(sorted(tops))}/: give one another name"
    for name, tops in sorted(owner.items())
    if len(tops) > 1
]
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
for top, allowed in ALLOWED.items():
    for dirpath, _, files in os.walk(os.path.join(root, top)):
        for f in files:
            if not f.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, f)
            with open(path, encoding="utf-8") as src:
                for n, line in enumerate(src, 1):
                    m = include.match(line)
                    if not m:
                        continue
                    name = os.path.basename(m.group(1))
                    if name.endswith(".moc"):
                        continue
                    tops = owner.get(name)
                    if tops is None:
                        continue  # generated, or the system's
                    if not tops & allowed:
                        rel = os.path.relpath(path, root)
                        faults.append(f"{rel}:{n}: {top}/ includes {m.group(1)} of {'/'.join(sorted(tops))}/")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
