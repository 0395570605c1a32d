"""An X server of the tests' own: Xvfb on a free display, no window manager."""
import os
import subprocess


def start(size="1280x1024"):
    """The server and its DISPLAY value; None and "" when it did not start. -displayfd picks a
    free display without the race of xvfb-run -a."""
    r, w = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", f"{size}x24", "-nolisten", "tcp"],
                              pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    number = os.read(r, 64).decode().strip()
    os.close(r)
    if not number:
        server.kill()
        server.wait()
        return None, ""
    return server, ":" + number


def stop(server):
    if server:
        server.terminate()
        server.wait()
