#!/usr/bin/env python3
"""Whole-process figures for scripts/bench: start-up and peak memory over a session of play.

  play.py start NAME CMD...            launch to window shown (run under Xvfb), median of 5
  play.py window SECONDS WORK CMD...   a windowed session of random taps and back keys
  play.py headless SECONDS WORK CMD... the same play as a headless script, drawn every 10 s

Play is a fixed pseudo-random walk over the whole screen: it serves customers, opens every
menu and leaves again by the back key, as a restless player would. Prints one JSON line.
"""
import json, os, random, re, statistics, subprocess, sys, tempfile, time

def peak_rss_mib(time_output):
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", time_output).group(1)) / 1024

def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=30).stdout.strip()

def launch_window(name, cmd, env):
    """Starts cmd under /usr/bin/time; returns (process, ms to the window shown, window id)."""
    t0 = time.monotonic()
    proc = subprocess.Popen(["/usr/bin/time", "-v", *cmd], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    while True:
        wid = xdotool("search", "--onlyvisible", "--name", name)
        if wid:
            return proc, (time.monotonic() - t0) * 1000, wid.split()[0]
        if proc.poll() is not None:
            raise SystemExit(f"{cmd[0]} ended before showing a window: {proc.stderr.read()[-2000:]}")
        time.sleep(0.002)

def close(proc, wid):
    xdotool("windowclose", wid)
    try:
        return proc.communicate(timeout=20)[1]
    except subprocess.TimeoutExpired:
        proc.terminate()
        return proc.communicate()[1]

def window_env():
    env = dict(os.environ, SDL_VIDEODRIVER="x11")
    env.pop("SDL_RENDER_DRIVER", None)
    return env

def start(name, cmd):
    times = []
    for _ in range(5):
        proc, ms, wid = launch_window(name, cmd, window_env())
        close(proc, wid)
        times.append(ms)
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
        peak = max(peak, peak_rss_mib(close(proc, wid) if proc.poll() is None else proc.communicate()[1]))
    print(json.dumps({"peak_rss_mib": peak}))

def headless(seconds, work, cmd):
    script = os.path.join(work, "play.txt")
    with open(script, "w") as f:
        elapsed = 0.0
        for step in steps(seconds, 640, 1136):
            f.write("key back\n" if step[0] == "back" else f"tap {step[1]:.0f} {step[2]:.0f}\n")
            f.write("wait 0.2\n")
            elapsed += 0.2
            if int(elapsed * 5) % 50 == 0:
                f.write(f"shot {os.path.join(work, 'play.png')}\n")
        f.write("quit\n")
    t0 = time.monotonic()
    r = subprocess.run(["/usr/bin/time", "-v", *cmd, "--script", script], stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        raise SystemExit(f"headless play failed: {r.stderr[-2000:]}")
    print(json.dumps({"peak_rss_mib": peak_rss_mib(r.stderr), "wall_s": time.monotonic() - t0}))

if __name__ == "__main__":
    mode, args = sys.argv[1], sys.argv[2:]
    if mode == "start":
        start(args[0], args[1:])
    elif mode == "window":
        window(float(args[0]), args[1], args[2:])
    elif mode == "headless":
        headless(float(args[0]), args[1], args[2:])
    else:
        raise SystemExit(__doc__)
