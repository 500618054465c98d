"""What the peer checks share: the tool and the folders they are given, one way to run the tool,
and one rule for a peer module that cannot be imported: the check is skipped, but under CI=true
it fails, so that a CI machine never passes by skipping.

ctest runs each file as `python3 -m pytest FILE --tool QUILLMARK_REPORT [--examples-dir DIR]
[--data-dir DIR] [--fixture-dir DIR]`; a run that skipped everything ends with status 77, which ctest
shows as skipped.
"""
import importlib
import math
import os
import subprocess

import pytest

SKIPPED_STATUS = 77


def pytest_addoption(parser):
    parser.addoption("--tool", required=True, help="the quillmark-report to run")
    parser.addoption("--examples-dir", help="the project's examples folder")
    parser.addoption("--data-dir", help="tests/tools/data")
    parser.addoption("--fixture-dir", help="tests/molview/data")


def need(*names):
    """The peer modules a check imports: skips the file without one, fails under CI=true."""
    for name in names:
        try:
            importlib.import_module(name)
        except ImportError as e:
            why = f"python module {name} cannot be imported ({e}); scripts/deps.sh --tests installs it"
            if os.environ.get("CI") == "true":
                pytest.fail(why, pytrace=False)
            pytest.skip(why, allow_module_level=True)


def _folder(config, option):
    value = config.getoption(option)
    if not value:
        pytest.fail(f"--{option.replace('_', '-')} FOLDER is needed by this check", pytrace=False)
    return os.path.abspath(value)


@pytest.fixture(scope="session")
def tool(pytestconfig):
    return os.path.abspath(pytestconfig.getoption("tool"))


@pytest.fixture(scope="session")
def examples(pytestconfig):
    return _folder(pytestconfig, "examples_dir")


@pytest.fixture(scope="session")
def data(pytestconfig):
    return _folder(pytestconfig, "data_dir")


@pytest.fixture(scope="session")
def fixtures(pytestconfig):
    return _folder(pytestconfig, "fixture_dir")


class Tool:
    def __init__(self, path):
        self.path = path

    def run(self, *args, cwd=None, status=0, env=None):
        """The finished run; a status other than the one expected fails with standard error."""
        r = subprocess.run([self.path, *map(str, args)], cwd=cwd, capture_output=True, text=True, env=env)
        if status is not None and r.returncode != status:
            pytest.fail(f"{' '.join(map(str, args))}: status {r.returncode}\n{r.stderr}", pytrace=False)
        return r

    def rows(self, *args, cwd=None):
        """Standard output split into tab-separated fields."""
        return [line.split("\t") for line in self.run(*args, cwd=cwd).stdout.splitlines()]

    def stats(self, path, *options):
        """{(model, class, measure): value} of `--stats` (100 resamples: the values do not depend on them)."""
        rows = {}
        for model, cls, measure, value, *_ in self.rows(path, "--stats", "--resamples", "100", *options)[1:]:
            rows[(int(model), cls, measure)] = float(value)
        return rows


@pytest.fixture(scope="session")
def run(tool):
    """The tool: run(...), rows(...), stats(...)."""
    return Tool(tool)


class Agreement:
    """Our values against a peer's, every difference kept, so that one failure lists them all."""

    def __init__(self, peer="scikit-learn", tolerance=1e-12):
        self.peer, self.tolerance = peer, tolerance
        self.differences, self.compared = [], 0

    def check(self, where, ours, theirs):
        self.compared += 1
        theirs = float(theirs)
        if ours is None:
            self.differences.append(f"{where}: no value of ours, {self.peer} {theirs!r}")
        elif math.isnan(theirs):
            if not math.isnan(ours):
                self.differences.append(f"{where}: ours {ours!r}, {self.peer} nan")
        elif math.isnan(ours) or abs(ours - theirs) > self.tolerance:
            self.differences.append(f"{where}: ours {ours!r}, {self.peer} {theirs!r}")

    def note(self, difference):
        self.differences.append(difference)

    def assert_all_equal(self):
        assert self.compared > 0, "nothing was compared"
        shown = "\n".join(self.differences[:40])
        assert not self.differences, f"{len(self.differences)} of {self.compared} differ from {self.peer}:\n{shown}"


@pytest.fixture
def agreement():
    return Agreement()


def pytest_sessionfinish(session, exitstatus):
    reporter = session.config.pluginmanager.get_plugin("terminalreporter")
    # A file skipped whole collects no tests (status 5).
    if exitstatus in (pytest.ExitCode.OK, pytest.ExitCode.NO_TESTS_COLLECTED) and reporter is not None:
        if reporter.stats.get("skipped") and not reporter.stats.get("passed"):
            session.exitstatus = SKIPPED_STATUS
