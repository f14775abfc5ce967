#!/usr/bin/env python3
"""Reports every include that breaks the house rules, naming both files and the rule.

The engine's folders are floors: a folder of engine/ includes only itself and the folders before it
(the order comes from engine/CMakeLists.txt, which builds one library per floor). Box2D is included only
by engine/physics/. The game (src/) reaches no back end (engine/platform/), no harness and no SDL or
Box2D header; only src/main.cpp, which picks the back ends, may.

usage: check_layers.py ROOT LAYER[,LAYER...]    exit status 1 when anything is reported
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".h", ".hpp", ".cpp", ".cc")


def includes(path):
    for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1) == "<", match.group(2)


def engine_problems(root, layers):
    for path in sorted((root / "engine").rglob("*")):
        if path.suffix not in SOURCES:
            continue
        parts = path.relative_to(root).parts
        layer = parts[1] if len(parts) > 2 else None
        if layer not in layers:
            yield f"{path.relative_to(root)}: lies outside the engine's floors ({', '.join(layers)})"
            continue
        allowed = layers[: layers.index(layer) + 1]
        for number, system, target in includes(path):
            where = f"{path.relative_to(root)}:{number} includes {target}"
            if system:
                if target.startswith("box2d/") and layer != "physics":
                    yield f"{where}: only engine/physics/ includes Box2D"
                continue
            if target.startswith("src/"):
                yield f"{where}: the engine never includes the game"
                continue
            target_parts = target.split("/")
            if target_parts[0] != "engine":
                continue
            if len(target_parts) < 3 or target_parts[1] not in layers:
                yield f"{where}: not a file of an engine floor"
            elif target_parts[1] not in allowed:
                yield (f"{where}: engine/{layer}/ may include only {', '.join(allowed)}; "
                       f"engine/{target_parts[1]}/ is a floor above it")


def game_problems(root):
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in SOURCES or path.relative_to(root).as_posix() == "src/main.cpp":
            continue
        for number, system, target in includes(path):
            where = f"{path.relative_to(root)}:{number} includes {target}"
            if system and (target.startswith("SDL") or target.startswith("box2d/")):
                yield f"{where}: no game file includes an SDL or Box2D header"
            elif not system and target.startswith(("engine/platform/", "engine/harness/")):
                yield (f"{where}: only src/main.cpp reaches the harness and the back ends; "
                       "the game asks the runtime (engine/runtime/App.h)")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    root = pathlib.Path(sys.argv[1])
    layers = sys.argv[2].replace(";", ",").split(",")
    problems = list(engine_problems(root, layers)) + list(game_problems(root))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the layering of design.md §3")
        return 1
    print("every include keeps to the layering")
    return 0


if __name__ == "__main__":
    sys.exit(main())
