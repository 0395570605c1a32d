#!/usr/bin/env python3
"""Whole-process figures for scripts/bench: start-up and peak memory over a session of play.

  play.py start NAME CMD...            launch to window shown and to the first frame presented
                                       (the line "first frame shown" on stderr; under Xvfb),
                                       median of 5, and whether the game drew in software
  play.py start-headless WORK CMD...   launch to the first frame drawn and written by `shot`,
                                       median of 5
  play.py window SECONDS WORK CMD...   a windowed session of random taps and back keys
  play.py headless SECONDS WORK CMD... the same play as headless scripts, drawn every 10 s, the
                                       game started again when the back key ended it
  play.py rest SECONDS SAVE WORK CMD... the window on the shop floor of SAVE left alone: the
                                       game's share of one core shown, then hidden (unmapped)

Play is a fixed pseudo-random walk over the whole screen: it serves customers, opens every
menu and leaves again by the back key, as a restless player would. Prints one JSON line.
"""
import json, os, random, re, statistics, subprocess, sys, tempfile, threading, time

def peak_rss_mib(time_output):
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", time_output).group(1)) / 1024

def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=30).stdout.strip()

def launch_window(name, cmd, env):
    """Starts cmd under /usr/bin/time; returns (process, ms to the window shown, window id). The
    process's stderr is read as it comes: proc.first_frame_ms is when it said "first frame shown"."""
    t0 = time.monotonic()
    proc = subprocess.Popen(["/usr/bin/time", "-v", *cmd], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    proc.first_frame_ms, proc.err = None, []
    def read():
        for line in proc.stderr:
            if proc.first_frame_ms is None and "first frame shown" in line:
                proc.first_frame_ms = (time.monotonic() - t0) * 1000
            proc.err.append(line)
    proc.reader = threading.Thread(target=read, daemon=True)
    proc.reader.start()
    while True:
        wid = xdotool("search", "--onlyvisible", "--name", name)
        if wid:
            return proc, (time.monotonic() - t0) * 1000, wid.split()[0]
        if proc.poll() is not None:
            raise SystemExit(f"{cmd[0]} ended before showing a window: {finish(proc)[-2000:]}")
        time.sleep(0.002)

def finish(proc):
    """Waits for the process to end; its whole stderr."""
    try:
        proc.wait(timeout=20)
    except subprocess.TimeoutExpired:
        proc.terminate()
        proc.wait()
    # A helper the process started (a session bus) may keep its stderr open.
    proc.reader.join(timeout=5)
    return "".join(proc.err)

def close(proc, wid):
    xdotool("windowclose", wid)
    return finish(proc)

def window_env():
    env = dict(os.environ, SDL_VIDEODRIVER="x11")
    env.pop("SDL_RENDER_DRIVER", None)
    return env

def start(name, cmd):
    shown, presented, software = [], [], False
    # The game says "first frame shown" in its debug log.
    env = dict(window_env(), BEEFBOWL_LOG="debug")
    for _ in range(5):
        proc, ms, wid = launch_window(name, cmd, env)
        deadline = time.monotonic() + 30
        while proc.first_frame_ms is None and proc.poll() is None and time.monotonic() < deadline:
            time.sleep(0.002)
        if proc.first_frame_ms is None:
            raise SystemExit(f"{cmd[0]} never said first frame shown: {close(proc, wid)[-2000:]}")
        presented.append(proc.first_frame_ms)
        software = "drawn in software" in close(proc, wid)
        shown.append(ms)
    print(json.dumps({"start_ms": statistics.median(shown), "first_frame_ms": statistics.median(presented),
                      "drawn_in_software": software}))

def start_headless(work, cmd):
    """The script draws one frame into a shot, then prints the tree: its first output marks the
    frame drawn."""
    script = os.path.join(work, "start.txt")
    with open(script, "w") as f:
        f.write(f"shot {os.path.join(work, 'start.png')}\ndump -\nquit\n")
    times = []
    for _ in range(5):
        t0 = time.monotonic()
        proc = subprocess.Popen([*cmd, "--script", script], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        if not proc.stdout.read(1):
            raise SystemExit("headless start drew no frame")
        times.append((time.monotonic() - t0) * 1000)
        proc.communicate()
    print(json.dumps({"start_ms": statistics.median(times)}))

def steps(seconds, width, height):
    rng = random.Random(19)
    t = 0.0
    while t < seconds:
        if rng.random() < 0.05:
            yield ("back",)
        else:
            yield ("tap", rng.uniform(0, width), rng.uniform(0, height))
        t += 0.2

def window(seconds, work, cmd):
    """The back key on the title screen ends the game, as on a phone: it is started again."""
    peak, deadline = 0.0, time.monotonic() + seconds
    walk = steps(float("inf"), 1, 1)
    while time.monotonic() < deadline:
        proc, _, wid = launch_window("Beef Bowl Days", cmd, window_env())
        time.sleep(2)
        size = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", wid).splitlines())
        w, h = int(size["WIDTH"]), int(size["HEIGHT"])
        while time.monotonic() < deadline and proc.poll() is None:
            step = next(walk)
            if step[0] == "back":
                xdotool("key", "--window", wid, "Escape")
            else:
                xdotool("mousemove", "--window", wid, str(int(step[1] * w)), str(int(step[2] * h)), "click", "1")
            time.sleep(0.2)
        peak = max(peak, peak_rss_mib(close(proc, wid) if proc.poll() is None else finish(proc)))
    print(json.dumps({"peak_rss_mib": peak}))

def cpu_seconds(pid):
    """User and system time of a process so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

def rest(seconds, save, work, cmd):
    """The shop floor drawn for SECONDS with nobody at the controls, then as long unmapped."""
    data = os.path.join(work, "rest")
    os.makedirs(data, exist_ok=True)
    with open(save, "rb") as f, open(os.path.join(data, "data.plist"), "wb") as out:
        out.write(f.read())
    proc, _, wid = launch_window("Beef Bowl Days", [*cmd, "--data-dir", data + "/"], window_env())
    with open(f"/proc/{proc.pid}/task/{proc.pid}/children") as f:
        game = int(f.read().split()[0])  # under /usr/bin/time
    time.sleep(15)  # the splash, the loading, the customers seated
    def share():
        c0, t0 = cpu_seconds(game), time.monotonic()
        time.sleep(seconds)
        return 100 * (cpu_seconds(game) - c0) / (time.monotonic() - t0)
    shown = share()
    xdotool("windowunmap", wid)
    time.sleep(1)
    hidden = share()
    xdotool("windowmap", wid)
    time.sleep(1)
    close(proc, wid)
    print(json.dumps({"shown_cpu_pct": shown, "hidden_cpu_pct": hidden}))

def headless(seconds, work, cmd):
    """The walk in blocks of 10 s of game time, each ending in a numbered shot. The back key on
    the title screen ends the game, as in the window: it is started again on the same data
    folder from the block after the last shot written."""
    blocks, block = [], []
    for step in steps(seconds, 640, 1136):
        block.append("key back\n" if step[0] == "back" else f"tap {step[1]:.0f} {step[2]:.0f}\n")
        block.append("wait 0.2\n")
        if len(block) == 100:
            blocks.append(block)
            block = []
    if block:
        blocks.append(block)
    shot = lambda k: os.path.join(work, f"play-{k}.png")
    script = os.path.join(work, "play.txt")
    peak, runs, first, t0 = 0.0, 0, 0, time.monotonic()
    while first < len(blocks):
        with open(script, "w") as f:
            for k in range(first, len(blocks)):
                f.writelines(blocks[k])
                f.write(f"shot {shot(k)}\n")
            f.write("quit\n")
        r = subprocess.run(["/usr/bin/time", "-v", *cmd, "--script", script], stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, text=True)
        if r.returncode != 0:
            raise SystemExit(f"headless play failed: {r.stderr[-2000:]}")
        peak, runs = max(peak, peak_rss_mib(r.stderr)), runs + 1
        done = [k for k in range(first, len(blocks)) if os.path.exists(shot(k))]
        # A game ended inside a block plays it again in the next run; one that ended before
        # its first shot skips that block rather than play it again.
        first = (max(done) if done else first) + 1
        for k in done:
            os.remove(shot(k))
    print(json.dumps({"peak_rss_mib": peak, "wall_s": time.monotonic() - t0, "runs": runs}))

if __name__ == "__main__":
    mode, args = sys.argv[1], sys.argv[2:]
    if mode == "start":
        start(args[0], args[1:])
    elif mode == "start-headless":
        start_headless(args[0], args[1:])
    elif mode == "window":
        window(float(args[0]), args[1], args[2:])
    elif mode == "headless":
        headless(float(args[0]), args[1], args[2:])
    elif mode == "rest":
        rest(float(args[0]), args[1], args[2], args[3:])
    else:
        raise SystemExit(__doc__)
