"""textui's programs against dialog and whiptail on the same pty, keys and items, in one run:
prints every figure with each program's median and textui's ratios, then the targets."""

import argparse
import os
import re
import shutil
import statistics
import sys
import tempfile
import time

from ptyproc import PtyProgram, drawn_cells, snapshot

# The Records pull-down of menudemo; the peers get the same six items.
ITEMS = ["Patient", "Staff", "Doctors", "SUppliers", "Appointment", "Invoice"]
NAV = (["Down"] * 5 + ["Up"] * 5) * 4
TYPING = (["1", "2", "3"] + ["Backspace"] * 3) * 3
BULK_LINES = "30000"
SIZES = [(80, 25), (132, 50), (200, 60)]
PEERS = ["dialog", "whiptail"]
PROGRAMS = PEERS + ["textui"]


def menu_argv(program, build):
    # The peers' menus as a user calls them: a tag and an item per entry.
    if program == "textui":
        return [os.path.join(build, "bin", "menudemo")]
    pairs = [x for i, item in enumerate(ITEMS) for x in (str(i + 1), item)]
    return [program, "--menu", "Pick", "15", "40", "6", *pairs]


def input_argv(program, build):
    if program == "textui":
        return [os.path.join(build, "bin", "windemo")]
    return [program, "--inputbox", "Lines to display?", "8", "40", "10"]


def strace_argv(argv, out):
    return ["strace", "-f", "-y", "-ttt", "-qq", "-o", out, "--", *argv]


# --- reading an strace log
LINE = re.compile(r"^(\d+)\s+(\d+\.\d+)\s+(<\.\.\. )?(\w+)(.*)$")
RESULT = re.compile(r"\)\s+=\s+(-?\d+)")


class Syscall:
    def __init__(self, t, name, fd_path, result):
        self.t, self.name, self.fd_path, self.result = t, name, fd_path, result


def read_strace(path):
    calls, pending = [], {}
    with open(path, errors="replace") as f:
        for line in f:
            m = LINE.match(line)
            if not m:
                continue
            pid, t, resumed, name, rest = m.groups()
            r = RESULT.search(rest)
            result = int(r.group(1)) if r else None
            if resumed:
                call = pending.pop(pid, None)
                if call is not None:
                    call.result = result
                continue
            fd = re.match(r"\(\d+<([^>]*)>", rest)
            call = Syscall(float(t), name, fd.group(1) if fd else None, result)
            calls.append(call)
            if "<unfinished ...>" in rest:
                pending[pid] = call
    return calls


def terminal_writes(calls, tty, t0, t1):
    return [c for c in calls if t0 <= c.t < t1 and c.name in ("write", "writev", "pwrite64")
            and c.fd_path in ("/dev/tty", tty)]


# --- one run of a scenario
def wait_ready(p):
    ff = p.first_frame()
    if not ff.data:
        raise RuntimeError("no first frame")
    return ff


# The PC's own colours as 24-bit values, on a terminal that says it takes them.
PALETTE_ENV = {"COLORTERM": "truecolor", "TEXTUI_PALETTE": "vga"}


def menu_run(program, build, cols=80, rows=25, trace=None, idle=0.0, sync=False, keys=False,
             env=None):
    argv = menu_argv(program, build)
    env = {"FORMS": os.path.join(build, "bin"), **(env or {})}
    p = PtyProgram(strace_argv(argv, trace) if trace else argv, cols, rows, env, sync, keys)
    try:
        ff = wait_ready(p)
        res = {"first_bytes": len(ff.data), "first_cells": drawn_cells(snapshot(p.screen))}
        t_first_key = time.time()
        if program == "textui":
            p.key("Enter", quiet=0.1)  # opens the Records pull-down
        nav = [(k, p.key(k)) for k in NAV]
        res["nav"] = nav
        res["t_first_key"], res["t_nav0"], res["t_nav1"] = (
            t_first_key, nav[0][1].t_sent, max(a.t_last or a.t_sent for _, a in nav))
        if idle:
            c0 = p.cpu_ns()
            p.idle(idle)
            res["idle_cpu"] = (p.cpu_ns() - c0) / 1e6 / idle  # ms per second
        res["peak_kb"] = p.kb("status", "VmHWM")
        esc = p.key("Esc", quiet=0.2, timeout=3.0)
        res["esc"] = esc.first_byte
        res["tty"] = p.tty
    finally:
        p.close()
    return res


def startup_run(argv, build):
    """Spawn to the last byte of the first frame, and the CPU time spent to it, in seconds."""
    p = PtyProgram(argv, 80, 25, {"FORMS": os.path.join(build, "bin")})
    try:
        latency = wait_ready(p).latency
        cpu = p.cpu_ns()
        return latency, cpu / 1e9 if cpu is not None else None
    finally:
        p.close()


def click_run(program, build):
    """A click on the third item of the open menu: the time to its answer's first byte."""
    p = PtyProgram(menu_argv(program, build), 80, 25, {"FORMS": os.path.join(build, "bin")})
    try:
        wait_ready(p)
        if program == "textui":
            p.key("Enter", quiet=0.1)
        where = p.find(ITEMS[2])
        click = p.click_bytes(*where) if where else None
        if click is None:
            return None
        # ncurses holds a click for its mouse interval (a double click may follow).
        return p.key(click, quiet=0.3, timeout=2.0).first_byte
    finally:
        p.close()


def input_run(program, build, trace=None, bulk=False):
    argv = input_argv(program, build)
    p = PtyProgram(strace_argv(argv, trace) if trace else argv, 80, 25)
    try:
        wait_ready(p)
        typed = [(k, p.key(k)) for k in TYPING]
        res = {"typed": typed, "tty": p.tty}
        if bulk:
            for ch in BULK_LINES:
                p.key(ch)
            t = time.time()
            a = p.key("Enter", quiet=0.5, timeout=60.0)
            res["bulk_bytes"], res["bulk_time"] = len(a.data), (a.t_last or t) - a.t_sent
            res["bulk_window"] = (a.t_sent, (a.t_last or t) + 0.001)
    finally:
        p.close()
    return res


# --- figures
def mean(xs):
    xs = [x for x in xs if x is not None]
    return sum(xs) / len(xs) if xs else None


def median(xs):
    xs = [x for x in xs if x is not None]
    return statistics.median(xs) if xs else None


def pct(xs, q):
    xs = sorted(x for x in xs if x is not None)
    if not xs:
        return None
    return xs[min(len(xs) - 1, int(round(q * (len(xs) - 1))))]


def bytes_of(answers, keys):
    return mean(len(a.data) for k, a in answers if k in keys)


def unanswered(answers):
    return sum(not a.data for _, a in answers)


def rounds(runs, job, log):
    """job(program, i) for every run and program, the programs taking turns within each run so
    that a change in the machine's load falls on all of them alike; results per program."""
    out = {p: [] for p in PROGRAMS}
    for i in range(runs):
        for program in PROGRAMS:
            out[program].append(job(program, i))
        log(".")
    return out


def trace_figures(program, build, out):
    r = menu_run(program, build, trace=out)
    calls = read_strace(out)
    nav = [c for c in calls if r["t_nav0"] <= c.t < r["t_nav1"]]
    empty = sum(c.name == "read" and c.result is not None and c.result <= 0 for c in nav)
    return {"first_writes": len(terminal_writes(calls, r["tty"], 0, r["t_first_key"])),
            "syscalls": len(nav) / len(NAV), "empty_reads": empty / len(NAV)}


def per_cell(run):
    nav = run["nav"]
    return sum(len(a.data) for _, a in nav) / max(1, sum(a.cells for _, a in nav))


def measure(build, runs, log, smoke=False):
    """Every program's figures; a smoke run leaves out the other sizes and the bulk output."""
    figs = {p: {} for p in PROGRAMS}
    idle = 0.0 if smoke else 1.0
    menus = rounds(runs, lambda p, i: menu_run(p, build, idle=idle if i == 0 else 0.0), log)
    # Startup varies most with the machine's load: three times the samples.
    starts = rounds(3 * runs, lambda p, i: startup_run(menu_argv(p, build), build), log)
    clicks = rounds(runs, lambda p, i: click_run(p, build), log)
    inputs = rounds(runs, lambda p, i: input_run(p, build), log)
    sizes = {} if smoke else {
        (c, r): rounds(runs, lambda p, i, c=c, r=r: menu_run(p, build, c, r), log)
        for c, r in SIZES}
    synced = {} if smoke else rounds(runs, lambda p, i: menu_run(p, build, sync=True), log)
    keyed = {} if smoke else rounds(runs, lambda p, i: menu_run(p, build, keys=True), log)
    rgb = {} if smoke else rounds(runs, lambda p, i: menu_run(p, build, env=PALETTE_ENV), log)
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "strace")
        traces = rounds(max(1, min(runs, 3)), lambda p, i: trace_figures(p, build, out), log)
        if not smoke:
            r = input_run("textui", build, trace=out, bulk=True)
            figs["textui"]["bulk_writes"] = len(
                terminal_writes(read_strace(out), r["tty"], *r["bulk_window"]))
            r = input_run("textui", build, bulk=True)
            figs["textui"]["bulk_bytes"] = r["bulk_bytes"]
            figs["textui"]["bulk_time"] = r["bulk_time"] * 1e3

    ms = lambda x: x * 1e3 if x is not None else None
    digits = set("0123456789")
    for program, fig in figs.items():
        menu, typed = menus[program], inputs[program]
        fig["down"] = median(bytes_of(r["nav"], {"Down"}) for r in menu)
        fig["down_floor"] = median(mean(a.floor for k, a in r["nav"] if k == "Down") for r in menu)
        fig["down_over_floor"] = fig["down"] / fig["down_floor"] if fig["down_floor"] else None
        fig["per_cell"] = median(per_cell(r) for r in menu)
        fig["first_bytes"] = median(r["first_bytes"] for r in menu)
        fig["first_cells"] = median(r["first_cells"] for r in menu)
        fig["first_per_cell"] = (fig["first_bytes"] / fig["first_cells"]
                                 if fig["first_cells"] else None)
        fig["startup"] = ms(median(s for s, _ in starts[program]))
        fig["startup_cpu"] = ms(median(c for _, c in starts[program]))
        fig["peak"] = median(r["peak_kb"] for r in menu) / 1024
        lat = [a.latency for r in menu for _, a in r["nav"]]
        fig["lat_med"], fig["lat_p95"] = ms(median(lat)), ms(pct(lat, 0.95))
        fig["esc"] = ms(median(r["esc"] for r in menu))
        fig["idle_cpu"] = menu[0].get("idle_cpu")
        fig["click"] = ms(median(clicks[program]))
        fig["typed"] = median(bytes_of(r["typed"], digits) for r in typed)
        fig["backspace"] = median(bytes_of(r["typed"], {"Backspace"}) for r in typed)
        fig["unanswered"] = (sum(unanswered(r["nav"]) for r in menu) +
                             sum(unanswered(r["typed"]) for r in typed))
        if synced:
            fig["down_sync"] = median(bytes_of(r["nav"], {"Down"}) for r in synced[program])
        if rgb:
            fig["per_cell_rgb"] = median(per_cell(r) for r in rgb[program])
        if keyed:
            fig["esc_keys"] = ms(median(r["esc"] for r in keyed[program]))
        for (c, r), res in sizes.items():
            fig[f"down_{c}x{r}"] = median(bytes_of(x["nav"], {"Down"}) for x in res[program])
        for key in ("first_writes", "syscalls", "empty_reads"):
            fig[key] = median(t[key] for t in traces[program])
    return figs


# --- the table
ROWS = [
    ("bytes per Down in a menu", "down", "{:.1f}"),
    ("floor per Down: the fewest bytes for its cells", "down_floor", "{:.1f}"),
    ("bytes per Down over its floor", "down_over_floor", "{:.2f}"),
    ("bytes per changed cell (menu move)", "per_cell", "{:.2f}"),
    ("bytes per changed cell, PC colours as 24-bit (TEXTUI_PALETTE=vga)", "per_cell_rgb",
     "{:.2f}"),
    ("bytes per typed character in a line input", "typed", "{:.1f}"),
    ("bytes per Backspace in a line input", "backspace", "{:.1f}"),
    ("first frame: bytes", "first_bytes", "{:.0f}"),
    ("first frame: write() calls to the terminal", "first_writes", "{:.0f}"),
    ("first frame: cells drawn", "first_cells", "{:.0f}"),
    ("first frame: bytes per cell drawn", "first_per_cell", "{:.2f}"),
    ("startup to first frame (ms)", "startup", "{:.2f}"),
    ("startup to first frame less the harness floor (ms)", "startup_net", "{:.2f}"),
    ("CPU to first frame (ms)", "startup_cpu", "{:.2f}"),
    ("peak resident memory (MB)", "peak", "{:.2f}"),
    ("key latency median (ms)", "lat_med", "{:.3f}"),
    ("key latency p95 (ms)", "lat_p95", "{:.3f}"),
    ("system calls per key", "syscalls", "{:.1f}"),
    ("empty reads per key", "empty_reads", "{:.1f}"),
    ("bytes per Down at 80x25", "down_80x25", "{:.1f}"),
    ("bytes per Down at 132x50", "down_132x50", "{:.1f}"),
    ("bytes per Down at 200x60", "down_200x60", "{:.1f}"),
    ("bytes per Down, terminal with synchronized output", "down_sync", "{:.1f}"),
    ("Esc in a menu to first byte of the answer (ms)", "esc", "{:.1f}"),
    ("Esc, terminal with the progressive keyboard protocol (ms)", "esc_keys", "{:.1f}"),
    ("click on a menu item to first byte of the answer (ms)", "click", "{:.1f}"),
    ("CPU while idle (ms per s)", "idle_cpu", "{:.2f}"),
    ("bulk output, 30000 lines: bytes", "bulk_bytes", "{:.0f}"),
    ("bulk output, 30000 lines: write() calls", "bulk_writes", "{:.0f}"),
    ("bulk output, 30000 lines: time (ms)", "bulk_time", "{:.1f}"),
]


def fmt(v, f):
    return "-" if v is None else f.format(v)


def ratio(a, b):
    if a is None or b is None or b == 0:
        return "-"
    return f"{a / b:.2f}"


def table(figs):
    lines = ["| figure | dialog | whiptail | textui | textui/dialog | textui/whiptail |",
             "|---|---:|---:|---:|---:|---:|"]
    for label, key, f in ROWS:
        v = [figs[p].get(key) for p in PROGRAMS]
        lines.append(f"| {label} | " + " | ".join(fmt(x, f) for x in v) +
                     f" | {ratio(v[2], v[0])} | {ratio(v[2], v[1])} |")
    return "\n".join(lines)


def targets(figs):
    t, w, d = figs["textui"], figs["whiptail"], figs["dialog"]

    def faster(k):
        xs = [x for x in (w.get(k), d.get(k)) if x is not None]
        return min(xs) if xs else None

    sizes = [t.get(f"down_{c}x{r}") for c, r in SIZES]
    spread = (max(sizes) / min(sizes) - 1) * 100 if None not in sizes and min(sizes) else None
    scaled = lambda x, k: x * k if x is not None else None
    # (target, value, limit): met when value <= limit.
    checks = [
        ("bytes per changed cell <= 0.9 x whiptail's", t["per_cell"],
         scaled(w["per_cell"], 0.9)),
        ("bytes per typed character <= 2", t["typed"], 2),
        ("bytes per Backspace <= 4", t["backspace"], 4),
        ("bytes per Down within 2% at 80x25, 132x50, 200x60 (spread in %)", spread, 2),
        ("first frame in 1 write()", t.get("first_writes"), 1),
        ("first frame bytes per cell drawn <= whiptail's", t["first_per_cell"],
         w["first_per_cell"]),
        ("startup (ms) <= 0.9 x the faster peer's", t["startup"], scaled(faster("startup"), 0.9)),
        ("peak resident memory (MB) <= dialog's", t["peak"], d["peak"]),
        ("peak resident memory (MB) <= 0.9 x dialog's", t["peak"], scaled(d["peak"], 0.9)),
        ("CPU to first frame (ms) <= 0.8 x the faster peer's", t["startup_cpu"],
         scaled(faster("startup_cpu"), 0.8)),
        ("bytes per Down <= 1.03 x its floor", t["down_over_floor"], 1.03),
        ("key latency median (ms) <= the faster peer's", t["lat_med"], faster("lat_med")),
        ("key latency p95 (ms) <= the faster peer's", t["lat_p95"], faster("lat_p95")),
        ("system calls per key <= 6", t.get("syscalls"), 6),
        ("empty reads per key: none", t.get("empty_reads"), 0),
        ("idle CPU (ms per s): none", t.get("idle_cpu"), 0.5),
        # What was already ahead stays so: the figures before textui's own writer.
        ("Esc closes a menu (ms) within its 25 ms delay and 5 ms", t.get("esc"), 30),
        ("Esc closes a menu (ms) within 1 ms where the terminal reports Esc unambiguously",
         t.get("esc_keys"), 1),
        ("a click is answered (ms) within 1 ms", t.get("click"), 1),
        ("bulk output in one write()", t.get("bulk_writes"), 1),
        ("bulk output bytes no more than before (572)", t.get("bulk_bytes"), 572),
    ]
    lines = []
    for name, value, limit in checks:
        if value is None or limit is None:
            lines.append(f"- [not measured] {name}")
        else:
            verdict = "met" if value <= limit else "MISSED"
            lines.append(f"- [{verdict}] {name}: {value:.3g} against {limit:.3g}")
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--build", required=True, help="the build tree with bin/menudemo")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--smoke", action="store_true",
                    help="one run of each, without other sizes and bulk output")
    args = ap.parse_args()
    if args.smoke:
        args.runs = 1
    for tool in ("dialog", "whiptail", "strace"):
        if not shutil.which(tool):
            sys.exit(f"bench: {tool} is missing (scripts/setup installs it)")
    log = lambda s: (sys.stderr.write(s), sys.stderr.flush())
    load = os.getloadavg()[0]
    floor = median(startup_run(["printf", "x"], args.build)[0] for _ in range(5))
    figs = measure(args.build, args.runs, log, args.smoke)
    for fig in figs.values():
        fig["startup_net"] = fig["startup"] - floor * 1e3 if fig["startup"] else None
    log("\n")
    print(f"80 x 25 xterm-256color pty, medians of {args.runs} runs; menu: {len(ITEMS)} items, "
          f"(Down x5, Up x5) x4; load average {load:.1f} at the start, on {os.cpu_count()} CPUs; the harness's "
          f"startup floor (printf x): {floor * 1e3:.2f} ms\n")
    print(table(figs))
    print("\nTargets:")
    print(targets(figs))
    missing = {p: figs[p]["unanswered"] for p in PROGRAMS if figs[p]["unanswered"]}
    if missing:
        print(f"\nkeys that got no answer: {missing}")
    untraced = [p for p in PROGRAMS if not figs[p]["first_writes"]]
    if untraced:
        print(f"\nno write() to the terminal found in the trace of: {', '.join(untraced)}")
    if missing or untraced:
        sys.exit(1)


if __name__ == "__main__":
    main()
