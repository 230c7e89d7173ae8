#!/usr/bin/python3
"""What a screen reader sees of the running program through AT-SPI: finds it on the
accessibility bus, prints every control's role and name, checks the bars' buttons, the
canvas and the menus, then opens Attributes from its menu item and checks the dialog's
controls, and closes it with its Cancel button, all through AT-SPI as Orca would.
Exits 1 with the tree printed when something a reader needs is missing."""
import sys
import time

import pyatspi

DEADLINE = time.monotonic() + float(sys.argv[1] if len(sys.argv) > 1 else 60)


def wait_for(what, find):
    while time.monotonic() < DEADLINE:
        try:
            found = find()
        except Exception:  # the bus answers only once the program is up
            found = None
        if found:
            return found
        time.sleep(0.2)
    sys.exit(f"not seen in time: {what}")


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def walk(node, depth=0, out=None):
    out = [] if out is None else out
    out.append((depth, node.getRoleName(), node.name or "", node))
    if node.getRoleName() != "menu bar" or depth < 4:
        for c in children(node):
            if c is not None:
                walk(c, depth + 1, out)
    return out


def dump(tree):
    return "\n".join(f"{'  ' * d}{role}: {name!r}" for d, role, name, _ in tree)


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.name in ("daubery", "Daubery"):
            return app
    return None


failures = []


def expect(cond, message):
    if not cond:
        failures.append(message)


app = wait_for("the program on the accessibility bus", program)
main = wait_for("the main window", lambda: next((w for w in children(app) if w.getRoleName() == "frame"), None))
tree = wait_for("the bars' buttons", lambda: (lambda t: t if any(n == "Pen" for _, _, n, _ in t) else None)(walk(main)))
print(dump(tree))
named = {(role, name) for _, role, name, _ in tree}
for bar in ("Commands", "Colours", "Tools"):
    expect(("tool bar", bar) in named, f"no tool bar {bar!r}")
for tool in ("Pen", "Brush", "Eraser", "Fill", "Text", "Line", "Rectangle", "Ellipse"):
    expect(("radio button", tool) in named, f"no tool button {tool!r} read as a radio button")
for colour in ("Black", "Red", "Dark grey", "Light grey", "Orange"):
    expect(("radio button", colour) in named, f"no colour {colour!r} read as a radio button")
def has_state(node, state):
    return node is not None and node.getState().contains(state)


brush = next((node for _, role, name, node in tree if name == "Brush"), None)
expect(has_state(brush, pyatspi.STATE_CHECKED), "the chosen tool does not read as checked")
undo = next((node for _, role, name, node in tree if name == "Undo" and role != "menu item"), None)
expect(undo is not None and not has_state(undo, pyatspi.STATE_ENABLED), "Undo with nothing to undo reads as enabled")
canvas = next((node for _, role, name, node in tree if name == "Picture"), None)
expect(canvas is not None and "pixels" in (canvas.description or ""), "the canvas says no size")
menu_items = [(name, node) for _, role, name, node in tree if role == "menu item"]
expect(any(n == "New" for n, _ in menu_items), "no menu item 'New'")
expect(all("\t" not in n for n, _ in menu_items), "a menu item's name holds its key")
new_item = next((node for n, node in menu_items if n == "New"), None)
if new_item is not None:
    action = new_item.queryAction()
    keys = action.getKeyBinding(0) if action.nActions else ""
    expect("Ctrl+N" in keys or "<Control>n" in keys.replace("N", "n"), f"New's key is not read apart: {keys!r}")

# A tool pressed through the reader: the program tells it that the button is now checked.
heard = []


def on_checked(event):
    if event.source is not None and event.source.name == "Pen" and event.detail1 == 1:
        heard.append(event)
        pyatspi.Registry.stop()


pen = next((node for _, role, name, node in tree if name == "Pen" and role != "menu item"), None)
expect(pen is not None, "no Pen button to press")
if pen is not None:
    from gi.repository import GLib

    pyatspi.Registry.registerEventListener(on_checked, "object:state-changed:checked")
    GLib.timeout_add(100, lambda: pen.queryAction().doAction(0) and False)
    GLib.timeout_add(5000, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_checked, "object:state-changed:checked")
    expect(heard, "pressing Pen told no checked state")
    expect(has_state(pen, pyatspi.STATE_CHECKED), "Pen pressed through the reader is not checked")

# The dialog, opened and closed through the reader's actions.
attributes = next((node for n, node in menu_items if n.startswith("Attributes")), None)
expect(attributes is not None, "no menu item 'Attributes...'")
if attributes is not None:
    attributes.queryAction().doAction(0)
    dialog = wait_for(
        "the Attributes dialog",
        lambda: next((w for w in children(app) if w.getRoleName() in ("dialog", "frame") and "Attributes" in (w.name or "")), None),
    )
    dtree = wait_for(
        "the dialog's controls",
        lambda: (lambda t: t if any(n == "Cancel" for _, _, n, _ in t) else None)(walk(dialog)),
    )
    print(dump(dtree))
    fields = [name for _, role, name, _ in dtree if role in ("text", "entry", "password text")]
    for label in ("Width:", "Height:", "File name:", "Size on disk:"):
        expect(label in fields, f"no field named {label!r} in Attributes")
    width = next(node for _, role, name, node in dtree if name == "Width:" and role != "label")
    expect(has_state(width, pyatspi.STATE_FOCUSED), "the first field does not read as focused")
    text = width.queryText()
    expect(text.getText(0, -1).isdigit(), f"the width field reads {text.getText(0, -1)!r}")
    cancel = next(node for _, role, name, node in dtree if name == "Cancel" and role == "push button")
    cancel.queryAction().doAction(0)
    wait_for(
        "the dialog closed by its Cancel button",
        lambda: not any("Attributes" in (w.name or "") for w in children(app) if w is not None),
    )

if failures:
    print("\n".join(failures), file=sys.stderr)
    sys.exit(1)
print("every control has its role and name")
