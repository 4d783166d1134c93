"""The keys of scripts/accessibility-tour, and what AT-SPI reports after each."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

heard = []


def describe(obj):
    try:
        text = f"{obj.getRoleName()} '{obj.name}'"
        states = obj.getState()
        for state, word in ((pyatspi.STATE_CHECKED, "checked"), (pyatspi.STATE_SELECTED, "selected"),
                            (pyatspi.STATE_FOCUSED, "focused")):
            if states.contains(state):
                text += " " + word
        try:
            text += f" value {obj.queryValue().currentValue:g}"
        except NotImplementedError:
            pass
        if obj.description:
            text += f" ({obj.description})"
        return text
    except Exception as error:  # an object gone meanwhile
        return f"<{error}>"


def listen(event):
    if event.type.startswith("object:state-changed:") and event.type.split(":")[-1] not in (
            "focused", "checked", "selected"):
        return
    if event.type.startswith("object:state-changed:") and not event.detail1 and event.type.endswith("focused"):
        return
    heard.append(f"{event.type} -> {describe(event.source)}")


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for app in desktop:
            if app is not None and app.name == "Tovin":
                return app
        time.sleep(0.2)
    raise SystemExit("the editor did not appear on the accessibility bus")


def walk(obj, depth=0, out=None):
    out = [] if out is None else out
    for child in obj:
        if child is None:
            continue
        states = child.getState()
        if states.contains(pyatspi.STATE_SHOWING):
            out.append(("  " * depth) + describe(child))
            walk(child, depth + 1, out)
    return out


def unnamed_interactive(obj, out=None):
    out = [] if out is None else out
    for child in obj:
        if child is None:
            continue
        states = child.getState()
        if states.contains(pyatspi.STATE_SHOWING):
            if states.contains(pyatspi.STATE_FOCUSABLE) and not child.name:
                out.append(describe(child))
            unnamed_interactive(child, out)
    return out


STEPS = [
    ("wait for the synchronisation", None, 6.0),
    # Xvfb has no window manager to give the window the keyboard focus as a desktop does.
    ("focus the window", "@focus", 0.8),
    ("library shown", None, 0.5),
    ("Right", "Right", 0.8), ("Right", "Right", 0.8), ("Down", "Down", 0.8), ("Left", "Left", 0.8),
    ("Tab (toolbar first)", "Tab", 0.5),
    ("Ctrl+Tab to the offset screen", "ctrl+Tab", 0.8), ("Up (offset +1)", "Up", 0.8),
    ("Ctrl+Tab to the MIDI screen", "ctrl+Tab", 0.8), ("Right (channel)", "Right", 0.8),
    ("Tab to the first control", "Tab", 0.5), ("Space on a pedal arrow? (Tab on)", "Tab", 0.5),
    ("Down (routing switch)", "Down", 0.8), ("Space (toggle it)", "space", 0.8), ("Space (back)", "space", 0.8),
    ("3 (memory 3)", "3", 0.8), ("1 (memory 1)", "1", 0.8),
    ("Shift+Tab to the power indicator", "shift+Tab", 0.5), ("Space (auto power-off menu)", "space", 1.0),
    ("Escape (menu closed)", "Escape", 0.5),
    ("Ctrl+I (about)", "ctrl+i", 1.5), ("Tab in the about dialog", "Tab", 0.5), ("Escape", "Escape", 0.8),
]


def main():
    app = application()
    pyatspi.Registry.registerEventListener(
        listen, "focus:", "object:state-changed", "object:property-change:accessible-value",
        "object:property-change:accessible-name", "object:property-change:accessible-description",
        "object:selection-changed")
    steps = list(STEPS)
    seen_sync = []

    def step():
        if not steps:
            pyatspi.Registry.stop()
            return False
        name, key, wait = steps.pop(0)
        if key == "@focus":
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^QJX Editor$"],
                                   capture_output=True, text=True, check=False).stdout.split()
            if found:
                subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], check=False)
        elif key:
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=False)
        GLib.timeout_add(int(wait * 1000), lambda: report(name))
        return False

    def report(name):
        print(f"== {name}")
        for line in heard:
            print("   heard: " + line)
            if "progress" in line.lower() or "Receiving" in line or "Complete" in line:
                seen_sync.append(line)
        heard.clear()
        if name in ("library shown", "Tab in the MIDI screen") or name.startswith("Ctrl+Tab") or name.startswith(
                "Ctrl+I"):
            windows = [w for w in app if w is not None and w.getState().contains(pyatspi.STATE_ACTIVE)]
            for window in windows:
                print(f"   window: {describe(window)}")
                for line in walk(window, 2):
                    print(line)
                missing = unnamed_interactive(window)
                print(f"   focusable without a name: {missing if missing else 'none'}")
        GLib.idle_add(step)
        return False

    GLib.idle_add(step)
    pyatspi.Registry.start()
    return 0


sys.exit(main())
