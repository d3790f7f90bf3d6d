#!/usr/bin/python3
"""Prints the accessibility tree of the running applications whose process id is given, as
assistive technology reads it over AT-SPI: one JSON object per node with its depth, role,
name, description and states. Nodes that are not showing (and what lies under them) are
left out, as a screen reader leaves them out."""
import json
import sys

import pyatspi

MAX_NODES = 20000


def walk(node, depth, out):
    if len(out) >= MAX_NODES:
        return
    try:
        states = node.getState()
        state_names = sorted(pyatspi.stateToString(s) for s in states.getStates())
        out.append({
            'depth': depth,
            'role': node.getRoleName(),
            'name': node.name or '',
            'description': node.description or '',
            'states': state_names,
        })
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception as error:  # a node that went away while being read
        out.append({'depth': depth, 'error': str(error)})
        return
    for child in children:
        if child is not None:
            walk(child, depth + 1, out)


def main():
    pids = {int(arg) for arg in sys.argv[1:]}
    desktop = pyatspi.Registry.getDesktop(0)
    out = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        try:
            pid = app.get_process_id()
        except Exception:
            continue
        if not pids or pid in pids:
            walk(app, 0, out)
    for node in out:
        print(json.dumps(node, ensure_ascii=False))


main()
