#!/usr/bin/env python3
"""Random walks through menudemo, windemo and formdemo on the headless device (TEXTUI_HEADLESS), meant
for the sanitized build: every key group and clicks anywhere with both buttons, one event or a
few typed ahead at each wait. Each run walks up to SOAK_RUN_EVENTS events and then drives the
program to its exit; runs follow one another until SOAK_EVENTS events have been delivered to
each program. After every exit: no sanitizer report or leak, the program's own status, and
the patterned start screen back cell for cell (windemo's closing windows restore it).

    tests/soak/walk.py BUILD            (BUILD: the build folder with bin/, e.g. build-san)

SOAK_EVENTS (default 100000), SOAK_RUN_EVENTS (default 1000), SOAK_SEED (default 1) and
SOAK_JOBS (parallel runs, default 4) set the walk; a fault prints the run's script, which
reproduces it: TEXTUI_HEADLESS=that-file BUILD/bin/PROGRAM.
"""

import concurrent.futures
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from junit import record_env  # noqa: E402

W, H = 80, 25

LETTERS = [c for c in "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"]
DIGITS = list("0123456789")
FKEYS = [f"{m}F{n}" for m in ("", "Shift-", "Ctrl-", "Alt-") for n in range(1, 13)]
CURSOR = [f"{g}{k}" for g in ("", "Grey-") for k in ("Up", "Down", "Left", "Right", "Home",
                                                     "End", "Ins", "Del")]
CURSOR += ["Ctrl-End", "Ctrl-Home", "Ctrl-Left", "Ctrl-Right", "Grey-Ctrl-End"]
PAGES = ["PgUp", "PgDn", "Grey-PgUp", "Grey-PgDn", "Ctrl-PgUp", "Ctrl-PgDn"]
OTHERS = ["Backspace", "Tab", "Shift-Tab", "Space", "KP-Enter", "Ctrl-Backspace"]
# Key groups by weight: the ones that steer and end the programs come often.
GROUPS = [(LETTERS, 6), (DIGITS, 4), (FKEYS, 4), (CURSOR, 8), (PAGES, 2), (OTHERS, 2),
          (["Alt-M"], 1), (["Ctrl-C"], 1), (["Esc"], 1), (["Enter"], 3), (["click"], 4)]

# Keys that end each program from wherever the walk left it, and the statuses it ends with.
EXIT = {"menudemo": ["Esc"] * 4, "windemo": ["Esc", "y", "a", "b", "c"],
        "formdemo": ["Esc", "y", "Esc", "y"]}
STATUS = {"menudemo": {0}, "windemo": set(range(256)), "formdemo": {0, 2}}


def event(rng):
    keys = rng.choices([g for g, _ in GROUPS], weights=[w for _, w in GROUPS])[0]
    k = rng.choice(keys)
    if k == "click":
        return f"click {rng.choice(('left', 'right'))} {rng.randint(1, W)},{rng.randint(1, H)}"
    return f"'{k}'" if len(k) == 1 else k


def start_screen(rng):
    """Rows of code page 437 characters (as the script's UTF-8) that show a cell put back
    one place off."""
    chars = [bytes([b]).decode("cp437") for b in range(0x21, 0xFF) if b not in (0x7C, 0x7F)]
    return ["".join(rng.choice(chars) for _ in range(W)) for _ in range(H)]


def script_for(rng, program, n):
    rows = start_screen(rng)
    lines = ["screen 1E"] + [f"|{r}|" for r in rows]
    left = n
    while left > 0:
        k = min(left, rng.choice((1, 1, 1, 1, 2, 3)))  # now and then keys typed ahead
        lines.append(" ".join(event(rng) for _ in range(k)))
        left -= k
    lines += EXIT[program]
    return "\n".join(lines) + "\n", rows


def screens(dump):
    out, lines = [], dump.split("\n")
    for i, line in enumerate(lines):
        if line.startswith("--- "):
            text = [r[r.index("|") + 1:r.rindex("|")] for r in lines[i + 3:i + 3 + H]]
            attrs = [r[r.index("|") + 1:r.rindex("|")] for r in lines[i + 4 + H:i + 4 + 2 * H]]
            out.append((line, text, attrs))
    return out


def one_run(bin_dir, program, seed, run, n, work):
    rng = random.Random(f"{seed}/{program}/{run}")
    script, rows = script_for(rng, program, n)
    path = os.path.join(work, f"{program}-{run}.script")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    dump = path + ".dump"
    env = {k: v for k, v in os.environ.items() if not k.startswith("TEXTUI_")}
    env.update(TEXTUI_HEADLESS=path, TEXTUI_SCREEN=f"{W}x{H}", TEXTUI_DUMP_FILE=dump,
               FORMS=bin_dir, ASAN_OPTIONS="detect_leaks=1",
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
    p = subprocess.run([os.path.join(bin_dir, program)], env=env, cwd=work,
                       stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=600)
    with open(dump, encoding="utf-8") as f:
        got = screens(f.read())
    faults = []
    if "Sanitizer" in p.stderr or "runtime error" in p.stderr:
        faults.append("sanitizer report:\n" + p.stderr[-4000:])
    events = 0
    if not got:
        faults.append(f"no screen written, status {p.returncode}")
    else:
        head, text, attrs = got[-1]
        events = int(head.split(", ")[-1].split()[0])
        # windemo's status is a key's code, 86 ('V') among them: the dump says how it ended.
        if head.startswith("--- script ran out"):
            faults.append("the exit keys did not end it")
        elif p.returncode not in STATUS[program]:
            faults.append(f"status {p.returncode}")
        elif (text != rows or attrs != ["1E" * W] * H):
            bad = [y + 1 for y in range(H) if text[y] != rows[y] or attrs[y] != "1E" * W]
            faults.append(f"the start screen is not back at exit (rows {bad[:8]})")
    if events == 0 and not faults:
        # Else the walk would never get on.
        faults.append(f"ended before taking any input, status {p.returncode}: {p.stderr.strip()}")
    if faults:
        return events, f"{program} run {run}: " + "; ".join(faults) + f"\n  script: {path}"
    os.remove(path)
    os.remove(dump)
    return events, None


def walk(bin_dir, program, total, per_run, seed, jobs, work):
    walked, runs, faults, run = 0, 0, [], 0
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        while walked < total and len(faults) < 5:
            batch = [pool.submit(one_run, bin_dir, program, seed, run + i, per_run, work)
                     for i in range(jobs)]
            run += jobs
            for f in batch:
                events, fault = f.result()
                walked += events
                runs += 1
                if fault:
                    faults.append(fault)
    return walked, runs, faults


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-san")
    bin_dir = os.path.join(build, "bin")
    total = int(os.environ.get("SOAK_EVENTS", "100000"))
    per_run = int(os.environ.get("SOAK_RUN_EVENTS", "1000"))
    seed = os.environ.get("SOAK_SEED", "1")
    jobs = int(os.environ.get("SOAK_JOBS", "4"))
    work = tempfile.mkdtemp(prefix="textui-soak-")
    failed = False
    for program in EXIT:
        if not os.access(os.path.join(bin_dir, program), os.X_OK):
            continue
        t0 = time.monotonic()
        walked, runs, faults = walk(bin_dir, program, total, per_run, seed, jobs, work)
        print(f"soak walk {program}: {walked} events in {runs} runs (seed {seed}), "
              f"{time.monotonic() - t0:.0f} s: {'FAILED' if faults else 'ok'}")
        for f in faults:
            print("  " + f)
        record_env(f"soak walk {program}", "failed" if faults else "passed",
                   time.monotonic() - t0, "\n".join(faults))
        failed = failed or bool(faults)
    if not failed:
        os.rmdir(work)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
