"""What one menudemo session costs when many run on one host, as on a server with a session
per user: N concurrent sessions, each in its own pty and driven with keys; resident memory
(RSS, and PSS, which shares the common pages out among the sessions), CPU while idle and while
navigating, and where one session's memory goes."""

import argparse
import collections
import os
import select
import statistics
import time

from ptyproc import PtyProcess

DOWN = {False: b"\x1b[B", True: b"\x1bOB"}
UP = {False: b"\x1b[A", True: b"\x1bOA"}
KEYS_PER_SESSION = 20


class Session(PtyProcess):
    def __init__(self, argv, env, cols, rows):
        super().__init__(argv, cols, rows, env)
        self.app_keys = False  # the program asked for application cursor keys
        self.got = 0

    def take(self):
        data = self.read_some()
        if b"\x1b[?1h" in data:
            self.app_keys = True
        if b"\x1b[?1l" in data:
            self.app_keys = False
        self.got += len(data)
        return data


def settle(sessions, quiet, timeout):
    """Reads from every session until each has answered and all were quiet for `quiet` s;
    the time of the last byte."""
    by_fd = {s.master: s for s in sessions}
    start = {s.master: s.got for s in sessions}
    deadline = time.time() + timeout
    last = time.time()
    while time.time() < deadline:
        r, _, _ = select.select(list(by_fd), [], [], quiet / 4)
        now = time.time()
        for fd in r:
            by_fd[fd].take()
            last = now
        if all(by_fd[fd].got > start[fd] for fd in by_fd) and now - last >= quiet:
            break
    return last


def cpu(sessions):
    return sum(s.cpu_ns() or 0 for s in sessions)


def measure(build, n, cols=80, rows=25):
    argv = [os.path.join(build, "bin", "menudemo")]
    env = {"FORMS": os.path.join(build, "bin")}
    sessions = [Session(argv, env, cols, rows) for _ in range(n)]
    try:
        settle(sessions, 0.3, 30)
        for s in sessions:
            os.write(s.master, b"\r")  # opens the Records pull-down
        settle(sessions, 0.2, 30)
        rss = sum(s.kb("status", "VmRSS") or 0 for s in sessions) / n
        pss = sum(s.kb("smaps_rollup", "Pss") or 0 for s in sessions) / n
        c0, t0 = cpu(sessions), time.time()
        time.sleep(3.0)
        idle = (cpu(sessions) - c0) / n / (time.time() - t0) / 1e6  # ms per s
        c0, rounds = cpu(sessions), []
        for i in range(KEYS_PER_SESSION):
            keys = DOWN if i % 10 < 5 else UP
            t_sent = time.time()
            for s in sessions:
                os.write(s.master, keys[s.app_keys])
            rounds.append(settle(sessions, 0.02, 10) - t_sent)
        per_key = (cpu(sessions) - c0) / n / KEYS_PER_SESSION / 1e3  # us per key
        return {"n": n, "size": f"{cols}x{rows}", "rss": rss, "pss": pss, "idle": idle, "per_key": per_key,
                "round": statistics.median(rounds) * 1e3, "pid": sessions[0].pid,
                "smaps": sessions[0].proc("smaps")}
    finally:
        for s in sessions:
            s.close()


def breakdown(smaps):
    """One session's resident memory by mapping: libraries, heap, stack, the rest."""
    rss, pss = collections.Counter(), collections.Counter()
    name = None
    for line in smaps.splitlines():
        parts = line.split()
        if parts and "-" in parts[0] and len(parts) >= 5 and not parts[0].endswith(":"):
            name = os.path.basename(parts[5]) if len(parts) > 5 else "[anonymous]"
        elif parts and parts[0] == "Rss:":
            rss[name] += int(parts[1])
        elif parts and parts[0] == "Pss:":
            pss[name] += int(parts[1])
    rows = ["| mapping | RSS kB | PSS kB |", "|---|---:|---:|"]
    small = [m for m, kb in rss.items() if kb < 16]
    for m in small:
        rss["(smaller mappings)"] += rss.pop(m)
        pss["(smaller mappings)"] += pss.pop(m)
    for mapping, kb in rss.most_common():
        rows.append(f"| {mapping} | {kb} | {pss[mapping]} |")
    rows.append(f"| total | {sum(rss.values())} | {sum(pss.values())} |")
    return "\n".join(rows)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--build", required=True)
    ap.add_argument("--sessions", default="1,10,100", help="comma-separated session counts")
    args = ap.parse_args()
    results = [measure(args.build, int(n)) for n in args.sessions.split(",")]
    # The screen's size is what grows a session's own memory.
    results.append(measure(args.build, 1, 200, 60))
    print("| sessions | screen | RSS per session (MB) | PSS per session (MB) | idle CPU per session "
          "(ms per s) | CPU per key per session (us) | all sessions answer a key (ms) |")
    print("|---:|---|---:|---:|---:|---:|---:|")
    for r in results:
        print(f"| {r['n']} | {r['size']} | {r['rss'] / 1024:.2f} | {r['pss'] / 1024:.2f} | {r['idle']:.3f} | "
              f"{r['per_key']:.0f} | {r['round']:.1f} |")
    most = results[-2]
    verdict = "met" if most["pss"] / 1024 <= 0.3 else "MISSED"
    print(f"\n- [{verdict}] PSS per session at {most['n']} sessions <= 0.3 MB: "
          f"{most['pss'] / 1024:.2f}")
    print(f"\nOne session's resident memory ({most['n']} running, {most['size']}):\n")
    print(breakdown(most["smaps"]))


if __name__ == "__main__":
    main()
