"""The tool's --stats rows read back and held against a peer's values, for the peer scripts."""
import math
import os
import subprocess


class PeerCheck:
    def __init__(self, tool, peer="scikit-learn"):
        self.tool, self.peer = tool, peer
        self.failures, self.compared = [], 0

    def stats_of(self, path, *options):
        """{(model, class, measure): value} of `TOOL path --stats`; None (a failure noted) when it fails."""
        r = subprocess.run([self.tool, path, "--stats", "--resamples", "100", *options],
                           capture_output=True, text=True)
        if r.returncode != 0:
            self.failures.append(f"{os.path.basename(path)}: exit {r.returncode}: {r.stderr.strip()}")
            return None
        rows = {}
        for line in r.stdout.splitlines()[1:]:
            model, cls, measure, value = line.split("\t")[:4]
            rows[(int(model), cls, measure)] = float(value)
        return rows

    def check(self, where, ours, theirs):
        self.compared += 1
        if ours is None or math.isnan(ours) or abs(ours - theirs) > 1e-12:
            self.failures.append(f"{where}: ours {ours!r}, {self.peer} {theirs!r}")
