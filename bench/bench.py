"""The speed figures of the package, each measured side by side with its
yardstick in one run: interleaved runs, medians; instruction counts from
callgrind when valgrind is installed; terminal bytes from a session recorded
through a pseudo-terminal; wake-ups of an idle lesson frame from the
process's context switches."""
import os
import pty
import random
import re
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import fcntl
import time

SRC, BUILD, RUNS = sys.argv[1], sys.argv[2], int(sys.argv[3])
WORK = tempfile.mkdtemp(prefix="tmm-bench-")
VERANT = f"{BUILD}/shell/verant"
MINIMAL = f"{BUILD}/bench/bench_minimal"
CALC = {name: f"{BUILD}/{family}/{name}/{name}"
        for family, name in [("kinematics", "kinem14"), ("dynamics", "dynam34"), ("forces", "forces34")]}
LESSON = f"{WORK}/lesson"
subprocess.run([f"{SRC}/bench/make_lesson.sh", SRC, f"{BUILD}/tools/coursebuild/coursebuild", LESSON], check=True)
LESSON_KEYS = open(f"{LESSON}/keys.txt").read()
FRAMES = 100


class Run:
    """One command: its arguments, folder, environment and standard input."""

    def __init__(self, name, argv, cwd=WORK, env=None, stdin=None):
        self.name, self.argv, self.cwd, self.stdin = name, argv, cwd, stdin
        self.env = dict(os.environ)
        self.env.update(env or {})

    def once(self, prefix=()):
        inp = open(self.stdin, "rb") if self.stdin else subprocess.DEVNULL
        start = time.perf_counter()
        p = subprocess.run(list(prefix) + self.argv, cwd=self.cwd, env=self.env, stdin=inp,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
        if self.stdin:
            inp.close()
        return elapsed, p.stderr.decode(errors="replace")


def headless(name, keys):
    return Run(name, [VERANT], cwd=LESSON, env={"PC_FRONTEND": "headless", "PC_KEYS": keys})


# The calculation programs write their reports into a folder in memory (a
# tmpfs), so that their figure is the programs' own cost; each report is still
# synced to its file system before it is renamed into place. The same runs with
# the folder on the disk are measured beside them: the difference is the disk's
# sync latency.
def memory_folder():
    for candidate in (os.environ.get("TMPDIR"), "/dev/shm", "/run/shm"):
        if not candidate or not os.path.isdir(candidate) or not os.access(candidate, os.W_OK):
            continue
        probe = subprocess.run(["stat", "-f", "-c", "%T", candidate], stdout=subprocess.PIPE, text=True)
        if probe.stdout.strip() in ("tmpfs", "ramfs"):
            return tempfile.mkdtemp(prefix="tmm-bench-", dir=candidate)
    return None


MEMORY = memory_folder()
# A folder on the disk for the reference rows: beside the build.
DISK = tempfile.mkdtemp(prefix="tmm-bench-disk-", dir=BUILD)


def calc(name, base, suffix=""):
    drive = f"{base}/{name}"
    os.makedirs(drive, exist_ok=True)
    return Run(name + suffix, [CALC[name]], cwd=drive, env={"CALC_PAUSE": "0", "PC_DRIVE_B": drive},
               stdin=f"{SRC}/bench/{name}.txt")


runs = [
    Run("true", [shutil.which("true")]),
    Run("minimal", [MINIMAL]),
    headless("startup", ""),
    headless("lesson", LESSON_KEYS),
]
runs += [calc(name, MEMORY or WORK) for name in CALC]
runs += [calc(name, DISK, " on disk") for name in CALC] if MEMORY else []

# Wall time: every command once per round, in a new order each round.
times = {r.name: [] for r in runs}
for _ in range(RUNS):
    order = runs[:]
    random.shuffle(order)
    for r in order:
        times[r.name].append(r.once()[0])
median = {name: statistics.median(t) for name, t in times.items()}

# Instructions (deterministic: one run each).
instructions = {}
if shutil.which("valgrind"):
    for r in runs:
        if r.name.endswith(" on disk"):
            continue
        out = f"{WORK}/callgrind.out"
        _, err = r.once(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"])
        m = re.search(r"Collected : (\d+)", err)
        if m:
            instructions[r.name] = int(m.group(1))


# The terminal front end in a pseudo-terminal of 80x25.
class Terminal:
    def __init__(self, argv, cwd):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            env = dict(os.environ, TERM="xterm-256color")
            for k in ("PC_FRONTEND", "PC_KEYS", "PC_SCREEN"):
                env.pop(k, None)
            os.execve(argv[0], argv, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.kill(self.pid, 28)  # SIGWINCH: the size is set

    def settle(self, quiet=0.3, limit=10.0):
        """The bytes written until the terminal has been quiet for `quiet` s."""
        data, end = b"", time.time() + limit
        while time.time() < end:
            ready, _, _ = select.select([self.fd], [], [], quiet)
            if not ready:
                break
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
        return data

    def send(self, text):
        os.write(self.fd, text.encode())
        return self.settle()

    def counters(self):
        with open(f"/proc/{self.pid}/status") as f:
            status = f.read()
        switches = sum(int(v) for v in re.findall(r"_ctxt_switches:\s+(\d+)", status))
        with open(f"/proc/{self.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        return switches, cpu

    def close(self):
        try:
            os.kill(self.pid, 15)
            os.waitpid(self.pid, 0)
        except OSError:
            pass


REGISTRATION = ["\r", "BENCH\r", "\r", "PETROV\r", "TM-21\r"]
TYPED = list("12345")
term = Terminal([VERANT], LESSON)
term.settle(quiet=0.5)
for item in REGISTRATION:
    term.send(item)
typed_bytes = [len(term.send(c)) for c in TYPED]
frame_bytes = [len(term.send("\r"))]
for n in range(2, 5):
    for c in str(n):
        term.send(c)
    frame_bytes.append(len(term.send("\r")))
term.send("1")
time.sleep(1.0)
s0, c0 = term.counters()
t0 = time.time()
time.sleep(5.0)
s1, c1 = term.counters()
idle_seconds = time.time() - t0
term.close()
wakeups = (s1 - s0) / idle_seconds
idle_cpu = 100 * (c1 - c0) / idle_seconds


# What the same changes need at least, from headless snapshots of the same keys:
# for each run of changed cells in a row a cursor move, its characters, a
# colour sequence where the colour changes; a move of the cursor to its place.
def screens(keys):
    path = f"{WORK}/screens.txt"
    env = dict(os.environ, PC_FRONTEND="headless", PC_KEYS=keys, PC_SCREEN=path)
    subprocess.run([VERANT], cwd=LESSON, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    lines = open(path, encoding="utf-8").read().split("\n")
    blocks, i = [], 0
    while i < len(lines):
        if lines[i].startswith("--- snap"):
            blocks.append((lines[i + 1:i + 26], lines[i + 26:i + 51]))
            i += 51
        else:
            i += 1
    return blocks


def needed(before, after):
    total = 0
    for row in range(25):
        cb, ab = before[0][row], before[1][row]
        ca, aa = after[0][row], after[1][row]
        col, attr = 0, None
        while col < 80:
            if cb[col] == ca[col] and ab[2 * col:2 * col + 2] == aa[2 * col:2 * col + 2]:
                col += 1
                continue
            total += len(f"\x1b[{row + 1};{col + 1}H")
            while col < 80 and (cb[col] != ca[col] or ab[2 * col:2 * col + 2] != aa[2 * col:2 * col + 2]):
                if aa[2 * col:2 * col + 2] != attr:
                    attr = aa[2 * col:2 * col + 2]
                    total += len("\x1b[97;44m")
                total += len(ca[col].encode())
                col += 1
    return total


def key_items(text):
    return "\n".join({"\r": "Enter"}.get(t, "text:" + t) for t in text)


script = "\n".join(key_items(k) for k in REGISTRATION) + "\nsnap\n"
script += "".join(f"text:{c}\nsnap\n" for c in TYPED) + "Enter\nsnap\n"
for n in range(2, 5):
    script += f"text:{n}\nEnter\nsnap\n"
snaps = screens(script)
typed_needed = [needed(snaps[i], snaps[i + 1]) for i in range(len(TYPED))]
frames_needed = [needed(snaps[len(TYPED)], snaps[len(TYPED) + 1])]
# Each later frame change: from the frame with its answer typed, which the
# snapshots do not hold; the frame before it is close enough for the estimate.
frames_needed += [needed(snaps[len(TYPED) + k], snaps[len(TYPED) + k + 1]) for k in range(1, 4)]

# The test suite.
start = time.perf_counter()
suite = subprocess.run(["ctest", f"-j{os.cpu_count()}"], cwd=BUILD, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
suite_seconds = time.perf_counter() - start
suite_ok = suite.returncode == 0

shutil.rmtree(WORK, ignore_errors=True)
shutil.rmtree(DISK, ignore_errors=True)
if MEMORY:
    shutil.rmtree(MEMORY, ignore_errors=True)

# The table.
rows = []


def row(figure, now, goal, ok):
    rows.append((figure, now, goal, "yes" if ok else "NO"))


r_lesson = median["lesson"] / median["true"]
row("100-frame lesson / true", f"{r_lesson:.1f}x", "<= 3x", r_lesson <= 3)
if "lesson" in instructions and "startup" in instructions:
    per_frame = (instructions["lesson"] - instructions["startup"]) / FRAMES
    row("instructions per frame", f"{per_frame:,.0f}", "<= 100,000", per_frame <= 100000)
    row("lesson instructions", f"{instructions['lesson']:,}", "", True)
r_start = median["startup"] / median["minimal"]
row("verant start-up / minimal C++", f"{r_start:.1f}x", "<= 2x", r_start <= 2)
if "startup" in instructions and "minimal" in instructions:
    ri = instructions["startup"] / instructions["minimal"]
    row("start-up instructions / minimal C++", f"{ri:.1f}x ({instructions['startup']:,})", "<= 2x", ri <= 2)
where = "" if MEMORY else " (reports on disk: no tmpfs found)"
for name in CALC:
    r = median[name] / median["true"]
    extra = f" ({instructions[name]:,} instr.)" if name in instructions else ""
    row(f"{name} through a pipe / true{where}", f"{r:.1f}x{extra}", "<= 2x", r <= 2)
for name in CALC if MEMORY else ():
    r = median[name + " on disk"] / median["true"]
    rows.append((f"{name}, reports on disk / true", f"{r:.1f}x", "(for reference)", ""))
row("idle lesson frame: wake-ups a second", f"{wakeups:.1f}", "<= 20", wakeups <= 20)
row("idle lesson frame: CPU", f"{idle_cpu:.2f} %", "nothing measurable", idle_cpu < 0.5)
for i, (sent, need) in enumerate(zip(typed_bytes, typed_needed)):
    row(f"typed character {i + 1}: bytes sent / needed", f"{sent} / {need}", "<= 1.2x", sent <= 1.2 * need)
for i, (sent, need) in enumerate(zip(frame_bytes, frames_needed)):
    row(f"frame change {i + 1}: bytes sent / needed (estimate)", f"{sent} / {need}", "<= 1.2x", sent <= 1.2 * need)
row("test suite, ctest wall" + ("" if suite_ok else " (FAILED)"), f"{suite_seconds:.1f} s", "<= 5 s",
    suite_seconds <= 5 and suite_ok)

print(f"medians of {RUNS} interleaved runs: " + ", ".join(f"{k} {v * 1000:.1f} ms" for k, v in median.items()))
width = max(len(r[0]) for r in rows)
print(f"{'figure':<{width}}  {'now':>28}  {'goal':>18}  met")
for figure, now, goal, ok in rows:
    print(f"{figure:<{width}}  {now:>28}  {goal:>18}  {ok}")
