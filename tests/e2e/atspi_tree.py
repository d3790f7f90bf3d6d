#!/usr/bin/python3
"""Prints the accessibility tree of every application on the session's accessibility bus as
assistive technology reads it over AT-SPI: one JSON object per node with its depth, role,
name, description, states and the start of its text."""
import json

import pyatspi

MAX_NODES = 20000


def walk(node, depth, out):
    if len(out) >= MAX_NODES:
        return
    try:
        states = node.getState()
        state_names = sorted(pyatspi.stateToString(s) for s in states.getStates())
        try:
            text = node.queryText().getText(0, 200)
        except NotImplementedError:
            text = ''
        out.append({
            'depth': depth,
            'role': node.getRoleName(),
            'name': node.name or '',
            'description': node.description or '',
            'states': state_names,
            'text': text,
        })
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception as error:  # a node that went away while being read
        out.append({'depth': depth, 'error': str(error)})
        return
    for child in children:
        if child is not None:
            walk(child, depth + 1, out)


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    out = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None:
            walk(app, 0, out)
    for node in out:
        print(json.dumps(node, ensure_ascii=False))


main()
