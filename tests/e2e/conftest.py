"""pytest's view of the end-to-end tests: the test_* functions of each file as pytest finds
them, and each case of a file's CASES list (the tmux_harness.run_cases style) as a test of
its own, run by the file's run(*case) and named by the case's first item, so that -k picks
cases by what they check and every case is counted."""

import pytest


class CaseModule(pytest.Module):
    def collect(self):
        yield from super().collect()
        cases, run = getattr(self.obj, "CASES", None), getattr(self.obj, "run", None)
        if cases is None or not callable(run):
            return
        seen = {}
        for case in cases:
            name = str(case[0])
            seen[name] = seen.get(name, 0) + 1
            if seen[name] > 1:
                name = f"{name} ({seen[name]})"
            yield Case.from_parent(self, name=name, run=run, case=case)


class Case(pytest.Item):
    def __init__(self, *, run, case, **kwargs):
        super().__init__(**kwargs)
        self.run_case, self.case = run, case

    def runtest(self):
        self.run_case(*self.case)

    def repr_failure(self, excinfo):
        if isinstance(excinfo.value, AssertionError):
            return f"{self.name}\n{excinfo.value}"
        return super().repr_failure(excinfo)

    def reportinfo(self):
        return self.path, None, self.name


def pytest_pycollect_makemodule(module_path, parent):
    return CaseModule.from_parent(parent, path=module_path)
