#!/usr/bin/env python3
"""Reports every C++ file of the tree that clang-format (the .clang-format at the root) would change.

The files are the ones git tracks (every .h and .cpp below the root when the tree is not a git checkout).
Fix a file with `clang-format -i FILE`.

usage: check_format.py ROOT [CLANG_FORMAT]    exit status 1 when a file would change
"""
import pathlib
import subprocess
import sys

SOURCES = (".h", ".cpp")


def sources(root):
    try:
        listed = subprocess.run(["git", "-C", str(root), "ls-files", "-z"], capture_output=True, check=True)
        names = [n for n in listed.stdout.decode().split("\0") if n]
    except (OSError, subprocess.CalledProcessError):
        names = [str(p.relative_to(root)) for p in root.rglob("*") if p.is_file()]
    return sorted(n for n in names if n.endswith(SOURCES) and not n.startswith("build/"))


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    tool = sys.argv[2] if len(sys.argv) > 2 else "clang-format"
    unformatted = []
    names = sources(root)
    for start in range(0, len(names), 50):
        batch = names[start:start + 50]
        run = subprocess.run([tool, "--dry-run", "--Werror", *batch], cwd=root, capture_output=True, text=True)
        if run.returncode != 0:
            unformatted += sorted({line.split(":", 1)[0] for line in run.stderr.splitlines()
                                   if ": error:" in line})
    for name in unformatted:
        print(f"{name}: not formatted as .clang-format says; run clang-format -i {name}")
    print(f"format: {len(names)} files checked, {len(unformatted)} not formatted")
    return 1 if unformatted else 0


if __name__ == "__main__":
    sys.exit(main())
