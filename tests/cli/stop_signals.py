#!/usr/bin/env python3
"""Every way a desktop game is ended from outside saves first.

  stop_signals.py BIN WORK

Each host (the window under Xvfb, started here when no display is set; the headless runner
waiting for its script's next line) gets each stop signal: SIGTERM, SIGINT, SIGHUP (the
terminal closed) and SIGQUIT. It must end with status 128 + the signal, the save written on
the way out, its recording closed with its last line, no temporary file left, and the window
its place kept, as closing the window does.
"""
import os, shutil, signal, subprocess, sys, time

import xvfb

SAVE = ('<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>'
        '<key>_tutorialState</key><integer>48</integer><key>_startNum</key><integer>1</integer>'
        '<key>_coinNum</key><string>123456</string><key>_deposit</key><string>500</string></dict></plist>\n')
SIGNALS = [signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT]
UP_SECONDS = 6  # splash and loading, on to the shop floor (sanitizer build)


def fail(message):
    sys.exit("stop_signals: " + message)


def version(path):
    st = os.stat(path)
    return st.st_ino, st.st_mtime_ns, st.st_ctime_ns


def one_run(game, work, host, sig):
    name = f"{host} {sig.name}"
    data = os.path.join(work, f"{host}-{sig.name}")
    os.makedirs(data)
    with open(os.path.join(data, "data.plist"), "w") as f:
        f.write(SAVE)
    recording = os.path.join(work, f"{host}-{sig.name}.recording")
    before = version(os.path.join(data, "data.plist"))
    args = [game, "--data-dir", data, "--record", recording]
    if host == "headless":
        # The script waits for a line that never comes: the signal must end the read.
        args += ["--headless", "--script", "-"]
    env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True, env=env)
    if host == "headless":
        proc.stdin.write("wait 7\n")
        proc.stdin.flush()
    time.sleep(UP_SECONDS)
    if proc.poll() is not None:
        fail(f"{name}: ended before its signal ({proc.returncode}): {proc.stderr.read()[-2000:]}")
    proc.send_signal(sig)
    try:
        _, errors = proc.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        proc.kill()
        fail(f"{name}: not ended within 60 s of its signal")
    if proc.returncode != 128 + sig:
        fail(f"{name}: status {proc.returncode}, not {128 + sig}: {errors[-2000:]}")
    if version(os.path.join(data, "data.plist")) == before:
        fail(f"{name}: the save was not written on the way out")
    left = [n for n in os.listdir(data) if ".tmp-" in n]
    if left:
        fail(f"{name}: left {left}")
    with open(recording) as f:
        lines = f.read().splitlines()
    if not lines or lines[-1] != "end":
        fail(f"{name}: the recording is not closed: {lines[-3:]}")
    if host == "window" and not os.path.exists(os.path.join(data, "window.txt")):
        fail(f"{name}: the window's place was not kept")
    print(f"{name}: status {proc.returncode}, saved, recording closed")


def main():
    bin_dir, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    game = os.path.join(bin_dir, "beefbowl")
    server = None
    if not os.environ.get("DISPLAY"):
        server, os.environ["DISPLAY"] = xvfb.start()
        if not server:
            fail("Xvfb did not start")
    try:
        for host in ("headless", "window"):
            for sig in SIGNALS:
                one_run(game, work, host, sig)
    finally:
        xvfb.stop(server)


main()
