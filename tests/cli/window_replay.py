#!/usr/bin/env python3
"""Record in a real window, replay headless: the same digests and the same save.

  window_replay.py BIN WORK SECONDS

Under Xvfb (started here when no display is set) the window game is played by
real mouse clicks through xdotool: the opening's pages, the tutorial's dialogs and pointers,
then a fixed pseudo-random walk over the screen (customers, dishes, the footer's screens).
It records; SIGTERM closes it as the window's close button does (status 128 + 15). The recording is replayed
headless into a fresh folder: every digest must match and the save must be the same bytes.
Then a headless recording killed mid-run must replay up to its last complete frame.
"""
import os, random, re, shutil, signal, subprocess, sys, time

import xvfb

DESIGN_W, DESIGN_H = 640, 1136

def fail(message):
    sys.exit("window_replay: " + message)

def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=30).stdout.strip()

def errors_of(proc):
    return open(proc.err_path, errors="replace").read()[-3000:]

def find_window(proc):
    for _ in range(6000):
        wid = xdotool("search", "--onlyvisible", "--pid", str(proc.pid), "--name", "Beef Bowl Days")
        if wid:
            return wid.split()[0]
        if proc.poll() is not None:
            fail(f"the game ended before showing its window ({proc.returncode}): {errors_of(proc)}")
        time.sleep(0.01)
    fail("no window in 60 s")

def design_to_window(wid, proc):
    """Design points (y up) to window pixels, as the letterboxed view shows them."""
    for _ in range(500):
        g = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", wid).splitlines() if "=" in line)
        if "WIDTH" in g:
            break
        if proc.poll() is not None:
            fail(f"the game ended with {proc.returncode} as its window opened: {errors_of(proc)}")
        time.sleep(0.02)
    else:
        fail("the window has no size")
    w, h = int(g["WIDTH"]), int(g["HEIGHT"])
    k = min(w / DESIGN_W, h / DESIGN_H)
    ox, oy = (w - DESIGN_W * k) / 2, (h - DESIGN_H * k) / 2
    return lambda x, y: (int(ox + x * k), int(oy + (DESIGN_H - y) * k))

def play(proc, seconds, opening):
    deadline = time.monotonic() + seconds
    time.sleep(7)  # the splash and the loading screen
    # Found again: SDL may replace its first window as the renderer starts.
    wid = find_window(proc)
    to_window = design_to_window(wid, proc)
    def tap(x, y):
        px, py = to_window(x, y)
        xdotool("mousemove", "--window", wid, str(px), str(py), "click", "1")
    def drag(x1, y1, x2, y2):
        px, py = to_window(x1, y1)
        qx, qy = to_window(x2, y2)
        xdotool("mousemove", "--window", wid, str(px), str(py), "mousedown", "1")
        for i in range(1, 6):
            xdotool("mousemove", "--window", wid, str(px + (qx - px) * i // 5), str(py + (qy - py) * i // 5))
            time.sleep(0.03)
        xdotool("mouseup", "1")
    if opening:
        # The opening's pages and the tutorial's dialogs go on by taps in the middle.
        while time.monotonic() < deadline:
            tap(320, 568)
            time.sleep(0.4)
        return
    # On the shop floor: a fixed pseudo-random walk serves customers, opens dishes and the
    # footer's screens, scrolls their lists and leaves them by the back key.
    rng = random.Random(24)
    while time.monotonic() < deadline:
        r = rng.random()
        if r < 0.1:
            drag(320, 300, 320, 700)
        elif r < 0.15:
            xdotool("key", "--window", wid, "Escape")
        else:
            tap(rng.uniform(20, 620), rng.uniform(20, 1116))
        time.sleep(0.25)

def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=600, **kw)

def last_frame(path):
    frames = re.findall(rb"^frame (\d+) \S+\n", open(path, "rb").read(), re.M)
    return int(frames[-1]) if frames else 0

def same_file(a, b):
    return os.path.exists(a) == os.path.exists(b) and (not os.path.exists(a) or open(a, "rb").read() == open(b, "rb").read())

def window_to_headless(game, work, name, seconds, save_from=None):
    """One window session recorded and replayed; save_from: a data folder to start from."""
    data, rec = os.path.join(work, name + "-data"), os.path.join(work, name + ".rec")
    if save_from:
        shutil.copytree(save_from, data)
    env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy", BEEFBOWL_RECORD=rec, BEEFBOWL_LOG="debug")
    env.pop("SDL_RENDER_DRIVER", None)
    # Standard error to a file: a pipe nobody reads could fill and stall the game.
    with open(os.path.join(work, name + ".err"), "w") as err_file:
        proc = subprocess.Popen([game, "--data-dir", data], env=env, stdout=subprocess.DEVNULL, stderr=err_file)
    proc.err_path = err_file.name
    find_window(proc)
    try:
        play(proc, seconds, opening=save_from is None)
    finally:
        proc.send_signal(signal.SIGTERM)  # the game closes as from the window's close button
        proc.wait(timeout=120)
    # 0 when the walk's back keys ended the game first.
    if proc.returncode not in (0, 128 + signal.SIGTERM):
        fail(f"{name}: the window game ended with {proc.returncode}: {errors_of(proc)}")
    # Xvfb renders nothing directly: OpenGL there is a software rasterizer the game does without.
    if "the window is drawn in software" not in open(proc.err_path).read():
        fail(f"{name}: the window on Xvfb was not drawn by the software renderer")
    text = open(rec).read()
    if not text.endswith("end\n"):
        fail(f"{name}: the window's recording has no end line: " + text[-300:])
    frames = last_frame(rec)
    touches = len(re.findall(r"^down ", text, re.M))
    if frames < 60 * seconds // 10 or touches < 20:
        fail(f"{name}: too little was recorded: {frames} frames, {touches} touches")
    replay_data = os.path.join(work, name + "-replay-data")
    r = run([game, "--headless", "--data-dir", replay_data, "--replay", rec])
    if r.returncode != 0:
        fail(f"{name}: the replay parted ({r.returncode}): {r.stderr}")
    for file in ("data.plist", "UserDefault.plist"):
        if not same_file(os.path.join(data, file), os.path.join(replay_data, file)):
            fail(f"{name}: {file} differs between the window and the replay")
    game_seconds = sum(float.fromhex(s) for s in re.findall(r"^frame \d+ (\S+)$", text, re.M))
    print(f"{name}: {frames} frames, {game_seconds:.1f} s of game time, {touches} touches; "
          f"{r.stderr.strip().splitlines()[-1]}")

def killed_recording(bin_dir, work):
    """A headless recording killed while its script waits on input replays to its last frame."""
    game = os.path.join(bin_dir, "beefbowl")
    rec = os.path.join(work, "killed.rec")
    proc = subprocess.Popen([game, "--headless", "--script", "-", "--record", rec], stdin=subprocess.PIPE,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True)
    proc.stdin.write("wait 8\ntap 320 568\nwait 2\n")
    proc.stdin.flush()
    for _ in range(6000):
        if os.path.exists(rec) and last_frame(rec) >= 600:
            break
        time.sleep(0.01)
    time.sleep(0.2)
    proc.kill()
    proc.wait()
    frames = last_frame(rec)
    if frames < 600 or open(rec).read().endswith("end\n"):
        fail(f"the killed recording is not what was asked for ({frames} frames)")
    # A line half written when the kill came.
    with open(rec, "a") as f:
        f.write("down 0x1.4p+8 0x1")
    r = run([game, "--headless", "--replay", rec])
    want = f"replayed up to its last complete frame, {frames}"
    if r.returncode != 0 or want not in r.stderr:
        fail(f"the killed recording's replay ({r.returncode}): {r.stderr}")

def main():
    bin_dir, work, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    server = None
    if not os.environ.get("DISPLAY"):
        server, os.environ["DISPLAY"] = xvfb.start()
        if not server:
            fail("Xvfb did not start")
    try:
        sessions(bin_dir, work, seconds)
    finally:
        xvfb.stop(server)

def sessions(bin_dir, work, seconds):
    game = os.path.join(bin_dir, "beefbowl")
    # A fresh start: splash, loading, the opening and the tutorial's first steps.
    window_to_headless(game, work, "opening", seconds * 0.4)
    # A played save (the tutorial done, as the soak bot leaves it): serving and the screens.
    bot = os.path.join(work, "bot-data")
    r = run([game, "--headless", "--bot", "0.02", "--data-dir", bot])
    if r.returncode != 0:
        fail(f"the soak bot's save ({r.returncode}): {r.stdout[-2000:]}")
    window_to_headless(game, work, "shop", seconds * 0.6, save_from=bot)
    if not os.path.exists(os.path.join(work, "shop-data", "data.plist")):
        fail("the shop session left no save")
    killed_recording(bin_dir, work)

main()
