#!/usr/bin/env python3
"""Watches a region of an X window for a while and prints, as JSON, how many frames it read
and how many different pictures they showed.

One process reads the region again and again through Xlib, so that the sampling keeps up on a
loaded machine, where starting an image tool per frame takes longer than a short clip plays.
The region is read off the screen (the root window), where a video drawn into a subwindow of
its own shows too.
It prints "watching" once the first frame is read, so that what should change the region can
start after the watch did.
Usage: watch_region.py WINDOW_ID X Y WIDTH HEIGHT MILLISECONDS
"""
import ctypes
import hashlib
import json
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
    screen_x, screen_y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
    if not xlib.XTranslateCoordinates(display, window, root, x, y, screen_x, screen_y, child):
        sys.exit(f"window {window:#x} is not on the screen")
    seen, frames = set(), 0
    end = time.monotonic() + ms / 1000
    while time.monotonic() < end:
        image = xlib.XGetImage(display, root, screen_x.value, screen_y.value, width, height, ALL_PLANES, Z_PIXMAP)
        if not image:
            sys.exit(f"cannot read {width}x{height}+{x}+{y} of window {window:#x}")
        pixels = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * image.contents.height)
        seen.add(hashlib.sha1(pixels).digest())
        xlib.XDestroyImage(image)
        if frames == 0:
            print("watching", flush=True)
        frames += 1
        time.sleep(0.02)
    print(json.dumps({"frames": frames, "pictures": len(seen)}))


main()
