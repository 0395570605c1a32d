"""An X server of the tests' own: Xvfb on a free display, no window manager."""
import os
import subprocess
import time


def _answers(display):
    r = subprocess.run(["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=display),
                       capture_output=True, timeout=30)
    return r.returncode == 0


def start(size="1280x1024"):
    """The server and its DISPLAY value once it answers a client; None and "" when none did.
    -displayfd picks a free display without the race of xvfb-run -a; a server that then does
    not answer (seen with several starting at once) is replaced."""
    for _ in range(3):
        r, w = os.pipe()
        server = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", f"{size}x24", "-nolisten", "tcp"],
                                  pass_fds=(w,), stderr=subprocess.DEVNULL)
        os.close(w)
        number = os.read(r, 64).decode().strip()
        os.close(r)
        if number:
            display = ":" + number
            for _ in range(50):
                if _answers(display):
                    return server, display
                time.sleep(0.1)
        server.kill()
        server.wait()
    return None, ""


def stop(server):
    if server:
        server.terminate()
        server.wait()
