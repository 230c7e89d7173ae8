#!/usr/bin/env python3
"""Resident memory of the headless program through a session, step by step.

bench/headless_memory.py BUILD_DIR [SCRATCH_DIR]

Drives `daubery --headless` through a pipe and reads the process's resident memory
(/proc/PID/status VmRSS, and VmHWM for the peak) after each step:
  - fifty short pen strokes on a 6000 x 4000 picture;
  - a stroke on a 10000 x 10000 picture and its recovery copy;
  - Select All, two moves and Copy on that picture, then Fit, timed against Fit on
    the picture as opened (wall time of the line, from the driver).
Pictures are written into SCRATCH_DIR (default a temporary folder) and removed.
"""
import json
import os
import subprocess
import sys
import tempfile
import time


def write_bmp(path, width, height):
    stride = (width * 3 + 3) & ~3
    with open(path, "wb") as f:
        size = 54 + stride * height
        f.write(b"BM" + size.to_bytes(4, "little") + b"\0\0\0\0" + (54).to_bytes(4, "little"))
        f.write((40).to_bytes(4, "little") + width.to_bytes(4, "little") + height.to_bytes(4, "little"))
        f.write((1).to_bytes(2, "little") + (24).to_bytes(2, "little") + bytes(24))
        for y in range(height):
            row = bytes(((x * 7 + y) & 0xFF) for x in range(256)) * (stride // 256 + 1)
            f.write(row[:stride])


class Session:
    def __init__(self, build, env):
        self.p = subprocess.Popen([os.path.join(build, "src", "daubery"), "--headless", "--script", "-"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, text=True)

    def run(self, lines):
        """Sends the lines and a state line; returns the wall time until the state came."""
        t = time.perf_counter()
        self.p.stdin.write(lines + "\nstate\n")
        self.p.stdin.flush()
        self.state = json.loads(self.p.stdout.readline())
        return time.perf_counter() - t

    def mb(self, key="VmRSS"):
        with open(f"/proc/{self.p.pid}/status") as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1]) / 1024.0
        return 0.0

    def close(self):
        self.p.stdin.write("answer message no\nquit\n")
        self.p.stdin.close()
        self.p.wait()


def stroke(n):
    x, y = 20 + (n * 37) % 400, 20 + (n * 53) % 500
    return f"view down {x} {y}\nview move {x + 10} {y + 4}\nview move {x + 20} {y + 6}\nview up {x + 20} {y + 6}"


def main():
    build = sys.argv[1]
    scratch = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp()
    env = dict(os.environ, XDG_STATE_HOME=os.path.join(scratch, "state"))
    small, big = os.path.join(scratch, "small.bmp"), os.path.join(scratch, "big.bmp")
    write_bmp(small, 6000, 4000)
    write_bmp(big, 10000, 10000)
    try:
        s = Session(build, env)
        s.run(f"start {small}\ncommand ID_TOOL_PEN\n" + stroke(0) + "\nwait 5000")
        before = s.mb()
        for n in range(1, 51):
            s.run(stroke(n))
        s.run("wait 5000")
        print(f"6000 x 4000 (72 MB): fifty strokes and their recovery copy added {s.mb() - before:.1f} MB "
              f"resident; history {s.state['history']['undo']} steps, {s.state['history']['bytes'] / 1e6:.2f} MB")
        s.close()

        s = Session(build, env)
        s.run(f"start {big}")
        opened = s.mb()
        fit_plain = s.run("command ID_VIEW_FIT")
        s.run("command ID_VIEW_ACTUAL_SIZE\ncommand ID_TOOL_PEN\n" + stroke(1))
        s.run("wait 10000")
        print(f"10000 x 10000 (300 MB): opened {opened:.0f} MB; after a stroke and its recovery copy "
              f"{s.mb():.0f} MB, peak {s.mb('VmHWM'):.0f} MB")
        s.run("command ID_EDIT_SELECT_ALL")
        lifted = s.mb()
        s.run("view down 100 100\nview move 110 105\nview move 120 110\nview up 120 110")
        s.run("view down 120 110\nview move 110 120\nview move 100 130\nview up 100 130")
        moved = s.mb()
        s.run("command ID_EDIT_COPY")
        copied, copy_peak = s.mb(), s.mb("VmHWM")
        fit_after = s.run("command ID_VIEW_FIT")
        fitted = s.mb()
        s.run("wait 10000")
        print(f"Select All {lifted:.0f} MB, moved twice {moved:.0f} MB, copied {copied:.0f} MB (peak so far "
              f"{copy_peak:.0f} MB), after Fit {fitted:.0f} MB, after its recovery copy {s.mb():.0f} MB, "
              f"peak {s.mb('VmHWM'):.0f} MB")
        print(f"Fit as opened {fit_plain * 1000:.0f} ms; after Select All, moves and Copy {fit_after * 1000:.0f} ms")
        s.close()
    finally:
        for f in (small, big):
            if os.path.exists(f):
                os.remove(f)


if __name__ == "__main__":
    main()
