#!/usr/bin/env python3
"""The recovery round trip with a real kill: a change, a wait, SIGKILL, a new start
(while the killed process is still a zombie) answered Yes, and the picture with its
change, for a new picture and an opened file; the same after a session end, which
leaves an opened file's changes in the copy; a copy another start holds (as one does
while it asks), which is not offered until that start lets go; and a kill right after a
save, which leaves nothing to offer."""
import fcntl
import json
import os
import signal
import subprocess
import sys
import tempfile

exe = sys.argv[1]


def states(text):
    return [json.loads(line) for line in text.splitlines() if line.startswith("{")]


def run(env, script):
    done = subprocess.run([exe, "--headless", "--script", "-"], input=script, env=env,
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        sys.exit(f"script failed: {done.stderr}")
    return states(done.stdout)


with tempfile.TemporaryDirectory(prefix="daubery-kill-") as tmp:
    env = dict(os.environ, HOME=os.path.join(tmp, "home"), XDG_STATE_HOME=os.path.join(tmp, "state"))
    os.makedirs(env["HOME"])
    folder = os.path.join(tmp, "state", "daubery", "recovery")
    opened = os.path.join(tmp, "opened.bmp")
    run(env, f'start\npicture "{opened}"\n')
    with open(opened, "rb") as f:
        original = f.read()

    cases = (("start", "Untitled", "kill"), (f'start "{opened}"', "opened.bmp", "kill"),
             (f'start "{opened}"', "opened.bmp", "session-end"))
    for start, title, end in cases:
        before, after = os.path.join(tmp, "before.bmp"), os.path.join(tmp, "after.bmp")
        if end == "session-end":
            # No wait: the session end itself writes the copy, and the program ends.
            run(env, f'{start}\ncommand ID_TOOL_PEN\nview drag 10 10 60 40\npicture "{before}"\nsession-end\n')
            if len(os.listdir(folder)) != 1:
                sys.exit(f"session end: no recovery copy kept: {os.listdir(folder)}")
        else:
            child = subprocess.Popen([exe, "--headless", "--script", "-"], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, env=env, text=True)
            child.stdin.write(f'{start}\ncommand ID_TOOL_PEN\nview drag 10 10 60 40\nwait 2500\n'
                              f'picture "{before}"\nstate\n')
            child.stdin.flush()
            line = child.stdout.readline()
            while line and not line.startswith("{"):
                line = child.stdout.readline()
            copy = json.loads(line)["recoveryCopy"]
            if not copy or not os.path.exists(copy):
                sys.exit(f"{title}: no recovery copy after the wait: {line}")
            # The program waits for its next line; it is killed there, as a crash would end it.
            # It stays a zombie, unreaped, while the next start looks for its copy.
            os.kill(child.pid, signal.SIGKILL)
            os.waitid(os.P_PID, child.pid, os.WEXITED | os.WNOWAIT)

        last = run(env, f'answer message yes\nstart\npicture "{after}"\nstate\n')[-1]
        if end == "kill":
            child.wait()
        problems = []
        if last["messages"] != [f"Recover the unsaved picture from {title}?"]:
            problems.append(f"messages {last['messages']}")
        if not last["modified"] or last["title"] != title:
            problems.append(f"modified {last['modified']}, title {last['title']}")
        if title != "Untitled" and last["path"] != opened:
            problems.append(f"path {last['path']}")
        with open(before, "rb") as b, open(after, "rb") as a:
            if b.read() != a.read():
                problems.append("the recovered picture is not the changed one")
        with open(opened, "rb") as f:
            if f.read() != original:
                problems.append("the opened file was written")
        # That run ended normally with the picture unsaved: nothing is left for later.
        left = os.listdir(folder)
        if left:
            problems.append(f"left in the recovery folder: {left}")
        if problems:
            sys.exit(f"{title} after {end}: " + "; ".join(problems))
    # The history survives the kill: the copy was written whole after stroke A, and
    # strokes B and C were appended as they happened; after the recovery Undo takes
    # C, then B, then A back.
    shots = [os.path.join(tmp, f"history-{n}.bmp") for n in range(4)]
    child = subprocess.Popen([exe, "--headless", "--script", "-"], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, env=env, text=True)
    child.stdin.write(f'start\npicture "{shots[0]}"\ncommand ID_TOOL_PEN\nview drag 10 10 60 40\n'
                      f'picture "{shots[1]}"\nwait 2500\nview drag 10 50 60 80\npicture "{shots[2]}"\n'
                      f'view drag 70 10 90 90\npicture "{shots[3]}"\nwait 10\nstate\n')
    child.stdin.flush()
    line = child.stdout.readline()
    while line and not line.startswith("{"):
        line = child.stdout.readline()
    if not json.loads(line)["recoveryCopy"]:
        sys.exit(f"history: no recovery copy: {line}")
    os.kill(child.pid, signal.SIGKILL)
    child.wait()
    undone = [os.path.join(tmp, f"undone-{n}.bmp") for n in range(4)]
    script = f'answer message yes\nstart\npicture "{undone[3]}"\n'
    for n in (2, 1, 0):
        script += f'command ID_EDIT_UNDO\npicture "{undone[n]}"\n'
    last = run(env, script + "state\n")[-1]
    for n in range(4):
        with open(shots[n], "rb") as want, open(undone[n], "rb") as got:
            if want.read() != got.read():
                sys.exit(f"history after a kill: the state after {n} strokes did not come back")
    if last["history"]["undo"] != 1 or last["history"]["redo"] != 3:
        sys.exit(f"history after a kill: {last['history']}")
# A copy in another start's hands (it holds the lock while its question is open) is not
# offered: no answer is queued, so a question would end the run with an error.
child = subprocess.Popen([exe, "--headless", "--script", "-"], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, env=env, text=True)
child.stdin.write('start\ncommand ID_TOOL_PEN\nview drag 10 10 60 40\nwait 2500\nstate\n')
child.stdin.flush()
copy = next(json.loads(l) for l in iter(child.stdout.readline, "") if l.startswith("{"))["recoveryCopy"]
os.kill(child.pid, signal.SIGKILL)
child.wait()
with open(copy, "rb") as held:
    fcntl.flock(held, fcntl.LOCK_EX)
    if run(env, "start\nstate\n")[-1]["messages"]:
        sys.exit("a copy held by another start was offered")
last = run(env, "answer message no\nstart\nstate\n")[-1]
if last["messages"] != ["Recover the unsaved picture from Untitled?"] or os.listdir(folder):
    sys.exit(f"let go, the copy was not offered: {last['messages']}, left {os.listdir(folder)}")

# Killed as soon as a save has finished: the saved picture's copy is not offered.
saved, marker = os.path.join(tmp, "saved.bmp"), os.path.join(tmp, "marker.bmp")
child = subprocess.Popen([exe, "--headless", "--script", "-"], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, env=env, text=True)
child.stdin.write(f'start\ncommand ID_TOOL_PEN\nview drag 10 10 60 40\nwait 2500\nstate\n'
                  f'answer file "{saved}"\ncommand ID_FILE_SAVE_AS\npicture "{marker}"\n')
child.stdin.flush()
while not os.path.exists(marker):
    if child.poll() is not None:
        sys.exit("the save run ended early")
os.kill(child.pid, signal.SIGKILL)
child.wait()
last = run(env, "start\nstate\n")[-1]
if last["messages"] or os.listdir(folder):
    sys.exit(f"after a save and a kill: messages {last['messages']}, left {os.listdir(folder)}")
print("recovered after a kill (a new picture, an opened file) and after a session end")
