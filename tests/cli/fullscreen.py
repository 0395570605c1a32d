#!/usr/bin/env python3
"""F11 on a bare X server (Xvfb, no window manager): the window covers the display itself.

  fullscreen.py BIN WORK

Nobody there honours a fullscreen request, so the window must place and size itself to the
display, draw for the size it really has (its F12 screenshot of the design area fits the
window's height), come back to its windowed place and size on the second F11, and keep that
windowed place for the next start.
"""
import os, shutil, struct, subprocess, sys, time

import xvfb

DISPLAY_W, DISPLAY_H = 1280, 900
DESIGN_W, DESIGN_H = 640, 1136


def fail(message):
    sys.exit("fullscreen: " + message)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=30).stdout.strip()


def geometry(wid):
    g = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", wid).splitlines() if "=" in line)
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def png_size(path):
    with open(path, "rb") as f:
        return struct.unpack(">II", f.read(24)[16:24])


def screenshot(wid, data, taken):
    """F12; the new screenshot's size. A second apart: the names carry the second."""
    time.sleep(1.1)
    xdotool("key", "--window", wid, "F12")
    for _ in range(500):
        shots = sorted(n for n in os.listdir(data) if n.startswith("screenshot-") and n not in taken)
        if shots:
            taken.add(shots[0])
            time.sleep(0.2)
            return png_size(os.path.join(data, shots[0]))
        time.sleep(0.02)
    fail("no screenshot")


def settle(wid, want):
    for _ in range(250):
        if geometry(wid)[2:] == want:
            return
        time.sleep(0.02)


def fits(shot, window, name):
    """The design area letterboxed into the window: as high as it, or as wide."""
    w, h = window
    k = min(w / DESIGN_W, h / DESIGN_H)
    want = (int(DESIGN_W * k), int(DESIGN_H * k))
    if abs(shot[0] - want[0]) > 1 or abs(shot[1] - want[1]) > 1:
        fail(f"{name}: the game draws {shot[0]}x{shot[1]} for a window of {w}x{h} (wanted {want[0]}x{want[1]})")


def main():
    bin_dir, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "data")
    os.makedirs(data)
    server, display = xvfb.start(f"{DISPLAY_W}x{DISPLAY_H}")
    if not server:
        fail("Xvfb did not start")
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
    game = subprocess.Popen([os.path.join(bin_dir, "beefbowl"), "--data-dir", data], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ["DISPLAY"] = env["DISPLAY"]
    try:
        wid = ""
        for _ in range(1500):
            wid = xdotool("search", "--onlyvisible", "--pid", str(game.pid), "--name", "Beef Bowl Days")
            if wid or game.poll() is not None:
                break
            time.sleep(0.02)
        if not wid:
            fail(f"no window ({game.poll()})")
        wid = wid.split()[0]
        time.sleep(3)
        taken = set()
        windowed = geometry(wid)
        fits(screenshot(wid, data, taken), windowed[2:], "windowed")

        xdotool("key", "--window", wid, "F11")
        settle(wid, (DISPLAY_W, DISPLAY_H))
        full = geometry(wid)
        if full != (0, 0, DISPLAY_W, DISPLAY_H):
            fail(f"F11: the window is {full}, not the display's {DISPLAY_W}x{DISPLAY_H} at 0,0")
        fits(screenshot(wid, data, taken), full[2:], "fullscreen")

        xdotool("key", "--window", wid, "F11")
        settle(wid, windowed[2:])
        back = geometry(wid)
        if back != windowed:
            fail(f"second F11: the window is {back}, not its windowed {windowed}")
        fits(screenshot(wid, data, taken), back[2:], "windowed again")

        xdotool("key", "--window", wid, "F11")  # left fullscreen: the windowed place is kept
        settle(wid, (DISPLAY_W, DISPLAY_H))
        game.terminate()
        game.wait(timeout=60)
        with open(os.path.join(data, "window.txt")) as f:
            kept = tuple(int(v) for v in f.read().split())
        if kept != windowed:
            fail(f"window.txt keeps {kept}, not the windowed {windowed}")
        print(f"windowed {windowed}, fullscreen {full}, kept {kept}")
    finally:
        if game.poll() is None:
            game.kill()
        xvfb.stop(server)


main()
