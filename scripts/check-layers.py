#!/usr/bin/env python3
"""Fails, naming each file and line, when an #include in src/ breaks the layer ladder,
or a command number is written out where its name from the ids layer belongs.

Usage: check-layers.py [ROOT]   (default: this repository)

The ladder is read from src/CMakeLists.txt: every daubery_library / daubery_header_layer
call names a layer, its folder and the layers it links. A layer must link only layers
declared above it in that file (lower on the ladder), and a file may include only
headers of its own layer and of the layers its layer links, directly or through them,
whether the include is quoted or angled, by its layer path or relative to the file.
An angled include may not climb with "..": from the include trees it reaches any
folder. Toolkit headers (<Q...>) belong to the layers that link Qt.
"""

import os
import re
import sys

# The tree to check: the repository, or the one given (the check's own test gives a
# small tree with known faults).
ROOT = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.normpath(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
)
SRC = os.path.join(ROOT, "src")

CALL = re.compile(r"^\s*(daubery_library|daubery_header_layer)\(([^)]*)\)", re.M)
PROGRAM_LINKS = re.compile(r"^\s*target_link_libraries\(daubery\s+PRIVATE\s+([^)]*)\)", re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Za-z]+|Qt[A-Za-z]+/)")

# Where a command id goes, each with the place of the id in a match: outside the ids
# layer it must be a name (or an expression on one), never a bare number; 0 is "no
# command" (a popup, a separator).
NUMBER = re.compile(r"^(0[xX][0-9a-fA-F]+|[0-9]+)[uUlL]*$")
COMMAND_PLACES = (
    ("command map entry", re.compile(r"\bCmd(?:Entry|Update)\s*\(\s*(?P<id>[^,()]+)")),
    ("command map range", re.compile(r"\bCmdRange\s*\(\s*(?P<id>[^,()]+)")),
    ("command map range", re.compile(r"\bCmdRange\s*\(\s*[^,()]+,\s*(?P<id>[^,()]+)")),
    ("menu item", re.compile(r'\bitem\s*\(\s*"(?:[^"\\]|\\.)*"\s*,\s*(?P<id>[^,()]+)')),
    ("menu item", re.compile(r'\bMenuItem\s*\{\s*"(?:[^"\\]|\\.)*"\s*,\s*(?P<id>[^,{}]+)')),
    ("accelerator", re.compile(r"\{[^{},]+,\s*MOD_\w+(?:\s*\|\s*MOD_\w+)*\s*,\s*(?P<id>[^{},]+)\}")),
    ("command", re.compile(r"\bOnCommand\s*\(\s*(?P<id>[^,()]+)\s*,")),
)
# Lists of command ids, each element one: a bar's buttons.
COMMAND_LISTS = (("bar button", re.compile(r"\w*Buttons\[\]\s*=\s*\{(?P<ids>[^{}]*)\}")),)


def read_ladder(cmake_file):
    """Layers in declaration order: name -> (folder, linked layers, links Qt)."""
    text = open(cmake_file, encoding="utf-8").read()
    layers = {}
    order = []
    problems = []
    for match in CALL.finditer(text):
        words = match.group(2).split()
        name, folder = words[0], words[1]
        deps = []
        if "DEPS" in words:
            rest = words[words.index("DEPS") + 1 :]
            for word in rest:
                if word in ("EXCLUDE",):
                    break
                deps.append(word)
        layer_deps = [d for d in deps if "::" not in d]
        uses_qt = any(d.startswith("Qt6::") for d in deps)
        for dep in layer_deps:
            if dep not in layers:
                problems.append(f"src/CMakeLists.txt: layer {name} links {dep}, which is not declared below it")
        layers[name] = (folder, layer_deps, uses_qt)
        order.append(name)
    if "ids" in layers:
        # Every layer links the ids (cmake/DauberyLibrary.cmake).
        for name in order:
            if name != "ids":
                layers[name][1].append("ids")
    program = []
    for match in PROGRAM_LINKS.finditer(text):
        program += [w for w in match.group(1).split() if "::" not in w]
    return layers, program, problems


def reachable(layers, start):
    seen = set()
    stack = list(start)
    while stack:
        name = stack.pop()
        if name in seen or name not in layers:
            continue
        seen.add(name)
        stack.extend(layers[name][1])
    return seen


def owner(layers, rel_path):
    """The layer whose folder holds rel_path (relative to src/), longest folder first."""
    best = None
    for name, (folder, _, _) in layers.items():
        if rel_path == folder or rel_path.startswith(folder + "/"):
            if best is None or len(folder) > len(layers[best][0]):
                best = name
    return best


def raw_command_numbers(line, where):
    """A problem for each command id written as a bare number on the line."""
    code = line.split("//", 1)[0]
    values = []
    for place, pattern in COMMAND_PLACES:
        values += [(place, match.group("id")) for match in pattern.finditer(code)]
    for place, pattern in COMMAND_LISTS:
        for match in pattern.finditer(code):
            values += [(place, value) for value in match.group("ids").split(",")]
    found = []
    for place, value in values:
        value = value.strip()
        digits = NUMBER.match(value)
        if digits and int(digits.group(1), 16 if digits.group(1)[:2].lower() == "0x" else 10) != 0:
            found.append(f"{where}: {place} with the number {value}; name it in the ids header")
    return found


def main():
    layers, program, problems = read_ladder(os.path.join(SRC, "CMakeLists.txt"))
    if not layers:
        print("src/CMakeLists.txt declares no layers")
        return 1
    for directory, folders, files in os.walk(SRC):
        folders.sort()
        for file_name in sorted(files):
            if not file_name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, file_name)
            rel = os.path.relpath(path, SRC)
            layer = owner(layers, rel)
            if layer is None:
                allowed = reachable(layers, program)
                uses_qt = "platform-qt" in program
                who = "the program"
            else:
                allowed = reachable(layers, [layer])
                uses_qt = layers[layer][2]
                who = f"layer {layer}"
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    if layer != "ids":
                        problems += raw_command_numbers(line, f"src/{rel}:{number}")
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    kind, target = match.groups()
                    where = f"src/{rel}:{number}"
                    shown = f"<{target}>" if kind == "<" else f'"{target}"'
                    if kind == "<":
                        if QT_HEADER.match(target):
                            if not uses_qt:
                                problems.append(f"{where}: includes <{target}>, but {who} does not link Qt")
                            continue
                        if ".." in target.split("/"):
                            problems.append(f"{where}: includes <{target}>, which climbs out of the include trees")
                            continue
                        # Else it is found, as a quoted one not beside the file, under an
                        # include tree: by its layer path.
                        resolved = os.path.normpath(target)
                    else:
                        beside = os.path.normpath(os.path.join(directory, target))
                        if os.path.exists(beside):
                            resolved = os.path.relpath(beside, SRC)
                        else:
                            resolved = os.path.normpath(target)
                    if resolved.startswith(".."):
                        problems.append(f"{where}: includes {shown}, which lies outside src/")
                        continue
                    target_layer = owner(layers, resolved)
                    if target_layer is None:
                        if os.path.exists(os.path.join(SRC, resolved)):
                            problems.append(f"{where}: includes {shown}, which belongs to no layer")
                        continue
                    if target_layer not in allowed:
                        problems.append(
                            f"{where}: includes {shown} of layer {target_layer}, "
                            f"but {who} sees only {', '.join(sorted(allowed))}"
                        )
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
