#!/usr/bin/env python3
"""The test command's results as JUnit files, and its closing line computed from them.

    scripts/junit.py record FILE NAME STATUS SECONDS [LOG]
        adds to FILE (made when missing; its suite is named after it) the test case NAME that
        passed, failed or was skipped, with the last lines of LOG as a failure's message

The runners that are not ctest or pytest add their cases with record (record_env from
Python: into the file TEXTUI_JUNIT names, when it is set).
    scripts/junit.py close FILE NAME STATUS [LOG]
        after a runner that wrote FILE ended with exit STATUS: a failure no case of FILE
        shows, or no case at all, becomes the failed case NAME
    scripts/junit.py summary DIR
        counts every test case of every DIR/*.xml (ctest's, pytest's and recorded ones): one
        line per file, then "textui: N passed, F failed, S skipped"; status 1 when a case
        failed or DIR holds no results
"""

import glob
import os
import sys
import xml.etree.ElementTree as ET

LOG_LINES = 60


def record(path, name, status, seconds, log=None, text=None):
    """Adds the test case NAME (passed, failed or skipped, in SECONDS) to the JUnit file at
    path, made when missing; a failure carries text, or the last lines of the file log."""
    if status not in ("passed", "failed", "skipped"):
        raise SystemExit(f"junit.py: status {status!r} is not passed, failed or skipped")
    suite_name = os.path.splitext(os.path.basename(path))[0]
    if os.path.exists(path):
        root = ET.parse(path).getroot()
    else:
        root = ET.Element("testsuites")
        ET.SubElement(root, "testsuite", name=suite_name)
    suite = root.find("testsuite")
    case = ET.SubElement(suite, "testcase", classname=suite_name, name=name,
                         time=f"{float(seconds):.3f}")
    if status == "failed":
        if text is None and log and os.path.exists(log):
            with open(log, encoding="utf-8", errors="replace") as f:
                text = "".join(f.readlines()[-LOG_LINES:])
        ET.SubElement(case, "failure", message=f"{name} failed").text = text or ""
    elif status == "skipped":
        ET.SubElement(case, "skipped")
    tally = {"passed": 0, "failed": 0, "skipped": 0}
    for c in suite.iter("testcase"):
        tally[outcome(c)] += 1
    suite.set("tests", str(sum(tally.values())))
    suite.set("failures", str(tally["failed"]))
    suite.set("skipped", str(tally["skipped"]))
    suite.set("errors", "0")
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    ET.ElementTree(root).write(path, encoding="utf-8", xml_declaration=True)


def record_env(name, status, seconds, text=None):
    """record() into the file TEXTUI_JUNIT names, when the test command set it."""
    path = os.environ.get("TEXTUI_JUNIT")
    if path:
        record(path, name, status, seconds, text=text)


def close(path, name, status, log=None):
    """After a runner that wrote its cases into path ended with exit status: a failing run
    whose failure no case shows (a crash, a build error), or a run that wrote no cases, is
    counted as the failed case NAME."""
    tally = counts(path) if os.path.exists(path) else None
    if int(status) != 0 and (tally is None or tally["failed"] == 0):
        record(path, name, "failed", 0, log)
    elif tally is None or sum(tally.values()) == 0:
        record(path, name, "failed", 0, text="the run wrote no test results")


def outcome(case):
    """passed, failed or skipped: pytest marks a case by its children, ctest also by status."""
    if case.find("failure") is not None or case.find("error") is not None:
        return "failed"
    if case.get("status") == "fail":
        return "failed"
    if case.find("skipped") is not None or case.get("status") in ("notrun", "disabled"):
        return "skipped"
    return "passed"


def counts(path):
    tally = {"passed": 0, "failed": 0, "skipped": 0}
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        print(f"{path}: not a JUnit file ({e})")
        tally["failed"] += 1
        return tally
    for case in root.iter("testcase"):
        tally[outcome(case)] += 1
    return tally


def summary(folder):
    files = sorted(glob.glob(os.path.join(folder, "*.xml")))
    total = {"passed": 0, "failed": 0, "skipped": 0}
    for path in files:
        tally = counts(path)
        for k in total:
            total[k] += tally[k]
        print(f"  {os.path.splitext(os.path.basename(path))[0]}: {tally['passed']} passed, "
              f"{tally['failed']} failed, {tally['skipped']} skipped")
    print(f"textui: {total['passed']} passed, {total['failed']} failed, {total['skipped']} skipped"
          f" ({sum(total.values())} test cases in {len(files)} result files)")
    return 1 if total["failed"] or not files else 0


def main(argv):
    if len(argv) in (5, 6) and argv[0] == "record":
        record(*argv[1:])
        return 0
    if len(argv) in (4, 5) and argv[0] == "close":
        close(*argv[1:])
        return 0
    if len(argv) == 2 and argv[0] == "summary":
        return summary(argv[1])
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
