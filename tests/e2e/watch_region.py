#!/usr/bin/env python3
"""Watches a region of an X window for a while and prints, as JSON, how many frames it read,
how many different pictures they showed, and when the region changed: [CLOCK_MONOTONIC ms,
picture number] per change, the pictures numbered in the order first seen.

One process reads the region again and again through Xlib, so that the sampling keeps up on a
loaded machine, where starting an image tool per frame takes longer than a short clip plays.
The region is read off the screen (the root window), where a video drawn into a subwindow of
its own shows too.
It prints "watching" once the first frame is read, so that what should change the region can
start after the watch did.
Usage: watch_region.py WINDOW_ID X Y WIDTH HEIGHT MILLISECONDS [EVERY_MS [live]]
WINDOW_ID 0 is the screen itself, for a window not yet shown; EVERY_MS (default 20) is the pause
between reads. With "live", each change is also printed when it is seen, as a line "changed",
so that a test can wait for the region to settle. SIGTERM ends the watch early, its figures
still printed.
"""
import ctypes
import hashlib
import json
import signal
import sys
import time

ALL_PLANES = ctypes.c_ulong(~0 & 0xFFFFFFFFFFFFFFFF)
Z_PIXMAP = 2


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as the pixel data.
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
        ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
    ]


def main():
    window, x, y, width, height, ms = (int(arg, 0) for arg in sys.argv[1:7])
    every_ms = float(sys.argv[7]) if len(sys.argv) > 7 else 20
    live = sys.argv[8:9] == ["live"]
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XGetImage.restype = ctypes.POINTER(XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                           ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                           ctypes.POINTER(ctypes.c_ulong)]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    root = xlib.XDefaultRootWindow(display)
    screen_x, screen_y, child = ctypes.c_int(x), ctypes.c_int(y), ctypes.c_ulong()
    if window and not xlib.XTranslateCoordinates(display, window, root, x, y, screen_x, screen_y, child):
        sys.exit(f"window {window:#x} is not on the screen")
    seen, changes, frames = {}, [], 0
    end = time.monotonic() + ms / 1000
    stopped = []
    signal.signal(signal.SIGTERM, lambda *_: stopped.append(True))
    while time.monotonic() < end and not stopped:
        image = xlib.XGetImage(display, root, screen_x.value, screen_y.value, width, height, ALL_PLANES, Z_PIXMAP)
        if not image:
            sys.exit(f"cannot read {width}x{height}+{x}+{y} of window {window:#x}")
        read_at = time.monotonic()
        pixels = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * image.contents.height)
        picture = seen.setdefault(hashlib.sha1(pixels).digest(), len(seen))
        if not changes or changes[-1][1] != picture:
            changes.append([round(read_at * 1000, 1), picture])
            if live and frames > 0:
                print("changed", flush=True)
        xlib.XDestroyImage(image)
        if frames == 0:
            print("watching", flush=True)
        frames += 1
        time.sleep(every_ms / 1000)
    print(json.dumps({"frames": frames, "pictures": len(seen), "changes": changes}))


main()
