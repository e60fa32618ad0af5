#!/usr/bin/python3
"""The running copy's tray menu as a StatusNotifierItem host reads it, over
the session bus: the item the program registered with the host's watcher,
and the menu it exports (com.canonical.dbusmenu).

  sni_menu.py items          every item, depth first, one a line:
                             "DEPTH enabled|disabled LABEL" (mnemonic marks
                             taken off; separators left out)
  sni_menu.py click LABEL    what a host sends when the user clicks the item

Exits 1 when no item of the program is registered.
"""

import sys

from gi.repository import Gio, GLib

WATCHER = "org.kde.StatusNotifierWatcher"


def bus():
    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(conn, name, path, interface, method, args, reply):
    return conn.call_sync(name, path, interface, method, args, GLib.VariantType(reply),
                          Gio.DBusCallFlags.NONE, 5000, None).unpack()


def prop(conn, name, path, interface, key):
    return call(conn, name, path, "org.freedesktop.DBus.Properties", "Get",
                GLib.Variant("(ss)", (interface, key)), "(v)")[0]


def menu_of_program(conn):
    items = prop(conn, WATCHER, "/StatusNotifierWatcher", WATCHER, "RegisteredStatusNotifierItems")
    for item in items:
        # "service/path", the service a well-known or a unique name.
        name, _, path = item.partition("/")
        path = "/" + path if path else "/StatusNotifierItem"
        try:
            if prop(conn, name, path, "org.kde.StatusNotifierItem", "Title") != "Kirimo":
                continue
            return name, prop(conn, name, path, "org.kde.StatusNotifierItem", "Menu")
        except GLib.Error:
            continue
    return None


def layout(conn, name, menu):
    # What a host asks before it shows the menu.
    try:
        call(conn, name, menu, "com.canonical.dbusmenu", "AboutToShow",
             GLib.Variant("(i)", (0,)), "(b)")
    except GLib.Error:
        pass
    _, root = call(conn, name, menu, "com.canonical.dbusmenu", "GetLayout",
                   GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
    return root


def walk(root):
    """The items below the root, depth first, with their depth."""
    def items(node, depth):
        ident, props, children = node
        if props.get("type") != "separator" and props.get("visible", True):
            yield depth, ident, props
        for child in children:
            yield from items(child, depth + 1)
    for child in root[2]:
        yield from items(child, 0)


def label(props):
    return props.get("label", "").replace("_", "")


def main():
    conn = bus()
    found = menu_of_program(conn)
    if not found:
        print("no tray item of the program is registered", file=sys.stderr)
        return 1
    name, menu = found
    root = layout(conn, name, menu)
    if sys.argv[1] == "items":
        for depth, _, props in walk(root):
            state = "enabled" if props.get("enabled", True) else "disabled"
            print(depth, state, label(props))
        return 0
    if sys.argv[1] == "click":
        for _, ident, props in walk(root):
            if label(props) == sys.argv[2]:
                call(conn, name, menu, "com.canonical.dbusmenu", "Event",
                     GLib.Variant("(isvu)", (ident, "clicked", GLib.Variant("s", ""), 0)), "()")
                return 0
        print(f"no item {sys.argv[2]!r}", file=sys.stderr)
        return 1
    return 2


if __name__ == "__main__":
    sys.exit(main())
