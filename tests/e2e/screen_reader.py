#!/usr/bin/python3
"""The panel as a screen reader reads it, over AT-SPI.

Run inside a session bus of its own (dbus-run-session) on an X display:
starts the panel with Qt's accessibility bridge on, finds its application on
the AT-SPI bus, shows the Mixer page and then the Wirefield page by pressing
their header buttons, lists every shown control of each (role, name, value,
description), sets the fader named FADER through the Value interface,
listens for the value-change event a qlnmsg volume request makes, and for
the focus event of the Wirefield page's part the Tab key reaches.

    screen_reader.py PANEL QLNMSG FADER VALUE

Prints the listings, then one line per check; ends with status 0 when every
check holds, 1 when one fails, 77 when the AT-SPI bus cannot be reached.
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

WAIT_S = 60
failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)


def wait_for(probe, seconds=WAIT_S):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = probe()
        if found:
            return found
        time.sleep(0.2)
    return None


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find(node, test, depth=0):
    if test(node):
        return node
    if depth > 8:
        return None
    for child in children(node):
        found = find(child, test, depth + 1)
        if found:
            return found
    return None


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def page_area(app, name):
    return find(app, lambda n: n.getRole() == pyatspi.ROLE_PANEL and n.name == name)


def value_of(node):
    state = node.getState()
    if state.contains(pyatspi.STATE_CHECKABLE):
        return "checked" if state.contains(pyatspi.STATE_CHECKED) else "unchecked"
    try:
        value = node.queryValue()
        return "%g (%g..%g)" % (value.currentValue, value.minimumValue, value.maximumValue)
    except NotImplementedError:
        return ""


def listing(area):
    rows = []
    for child in children(area):
        if showing(child):
            rows.append(child)
            print("  %-12s %-26s %-20s %s" % (child.getRoleName(), child.name, value_of(child),
                                              child.description), flush=True)
    return rows


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "Press", "click"):
            return action.doAction(i)
    return False


def show_page(app, name):
    for area in [page_area(app, n) for n in ("Mixer", "Wirefield", "Hardware", "DVD Output")]:
        if area is None:
            continue
        button = next((c for c in children(area) if c.name == name and showing(c)
                       and c.getRole() == pyatspi.ROLE_PUSH_BUTTON), None)
        if button is not None:
            press(button)
            break
    return wait_for(lambda: page_area(app, name), 10)


def hears_focus_of_tabbed_part(area, environment):
    """Clicks the Wirefield page button (the page shown: the click changes
    nothing but gives the page area the focus), presses Tab twice and
    listens for the focus events of the parts Tab reaches."""
    button = next((c for c in children(area) if c.name == "Wirefield"), None)
    if button is None:
        return []
    x, y, width, height = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    heard = []

    def on_focus(event):
        if event.detail1 == 1 and event.source.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            heard.append(event.source.name)
            if len(heard) >= 2:
                pyatspi.Registry.stop()

    def keys():
        subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                        "click", "1", "sleep", "0.5", "key", "Tab", "sleep", "0.5", "key", "Tab"],
                       env=environment, check=False)
        return False

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(500, keys)
    GLib.timeout_add(15000, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
    return heard


def main():
    panel, qlnmsg, fader_name, fader_value = sys.argv[1:5]
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([panel], env=environment)
    try:
        app = wait_for(lambda: application(process.pid))
        if app is None:
            print("the panel's application is not on the AT-SPI bus", flush=True)
            return 77
        check(True, "the panel's application is on the bus: %s" % app.name)

        for page in ("Mixer", "Wirefield"):
            area = show_page(app, page)
            check(area is not None, "the %s page is shown, its page area named so" % page)
            if area is None:
                continue
            print("%s page:" % page, flush=True)
            rows = listing(area)
            check(len(rows) > 8, "the %s page lists %d controls" % (page, len(rows)))
            unnamed = [r.getRoleName() for r in rows if not r.name.strip()]
            check(not unnamed, "every control of the %s page has a name %s" % (page, unnamed))

            if page == "Wirefield":
                heard = hears_focus_of_tabbed_part(area, environment)
                check(heard[-2:] == ["Wirefield", "Mixer"],
                      "Tab's parts are heard as they take the focus: %s" % heard)
            if page != "Mixer":
                continue
            fader = next((r for r in rows if r.name == fader_name), None)
            check(fader is not None and fader.getRole() == pyatspi.ROLE_SLIDER,
                  "%s is a slider" % fader_name)
            if fader is None:
                continue
            fader.queryValue().currentValue = float(fader_value)
            check(wait_for(lambda: fader.queryValue().currentValue == float(fader_value), 10),
                  "%s set to %s through the Value interface" % (fader_name, fader_value))

            # A qlnmsg request moves the fader: the screen reader hears of it.
            heard = []

            def on_value(event):
                if event.source.name == fader_name:
                    heard.append(event.source.queryValue().currentValue)
                    pyatspi.Registry.stop()

            pyatspi.Registry.registerEventListener(on_value,
                                                   "object:property-change:accessible-value")

            def request():
                subprocess.run([qlnmsg, "volume", "1", "Wave 1", "left", "-3"], env=environment,
                               check=False)
                return False

            GLib.timeout_add(500, request)
            GLib.timeout_add(15000, lambda: pyatspi.Registry.stop() or False)
            pyatspi.Registry.start()
            pyatspi.Registry.deregisterEventListener(on_value,
                                                     "object:property-change:accessible-value")
            check(heard and heard[-1] == -3.0,
                  "a qlnmsg volume request is heard as a value change: %s" % heard)
    finally:
        process.terminate()
        try:
            process.wait(20)
        except subprocess.TimeoutExpired:
            process.kill()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
