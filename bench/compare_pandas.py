#!/usr/bin/python3
"""Whole-process time of `quillmark-report TABLE.csv --class 0` against pandas.read_csv plus
scikit-learn's confusion_matrix and roc_curve on the same file, side by side.

    /usr/bin/python3 bench/compare_pandas.py build [ROWS] [--proba]

Generates the table with build/bench/results/results_tabletool (1,000,000 rows of 3 models by
default), runs each side three times and prints the best wall-clock time of each. With --proba
the table holds per-class probabilities (3 models x 3 classes, about 100 MB) and both sides do
the same work, printed and nothing written: ours is `results_tabletool startproba TABLE.csv`
(read, classes, the first matrix and one ROC AUC per class, through the session as Start runs
it), theirs read_csv, argmax, confusion_matrix and one roc_auc_score per class. The tool's
`--class all` does more (a ROC file per class) and is timed beside them."""
import os
import resource
import subprocess
import sys
import tempfile
import time

PANDAS_SIDE = r"""
import sys
import numpy as np
import pandas as pd
from sklearn.metrics import confusion_matrix, roc_curve, auc
t = pd.read_csv(sys.argv[1])
labels = sorted(set(t["y_true"].dropna()) | set(t["m1_pred"].dropna()))
t = t.dropna(subset=["y_true"])
pred = t["m1_pred"].fillna("?")
print(confusion_matrix(t["y_true"], pred, labels=labels))
cls = labels[0]
known = t["m1_pred"].notna()
score = np.where(pred == cls, t["m1_proba"], -t["m1_proba"])[known]
fpr, tpr, _ = roc_curve((t["y_true"] == cls)[known], score)
print("ROC AUC", auc(fpr, tpr))
"""

PROBA_SIDE = r"""
import sys
import numpy as np
import pandas as pd
from sklearn.metrics import confusion_matrix, roc_auc_score
t = pd.read_csv(sys.argv[1])
labels = ["high", "low", "mid"]
p = t[[f"m1_proba_{c}" for c in labels]].to_numpy()
given = ~np.isnan(p).all(axis=1)
y = t["y_true"].to_numpy()
pred = np.array(labels)[np.argmax(np.nan_to_num(p[given], nan=-1), axis=1)]
print(confusion_matrix(y[given], pred, labels=labels))
for k, c in enumerate(labels):
    print("ROC AUC", c, roc_auc_score(y[given] == c, p[given, k]))
"""


CPU = {}


def best_of(cmd, runs=3):
    """The best wall-clock time of runs; CPU[cmd[0]]: the best CPU time (user + system)."""
    best = None
    for _ in range(runs):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
        best = elapsed if best is None else min(best, elapsed)
        CPU[cmd[0]] = min(CPU.get(cmd[0], cpu), cpu)
    return best


def main():
    args = [a for a in sys.argv[1:] if a != "--proba"]
    proba = "--proba" in sys.argv[1:]
    build = args[0] if args else "build"
    rows = args[1] if len(args) > 1 else "1000000"
    with tempfile.TemporaryDirectory() as folder:
        table = os.path.join(folder, "table.csv")
        subprocess.run([os.path.join(build, "bench/results/results_tabletool"), "genproba" if proba else "gencsv",
                        table, rows, "3"], check=True)
        script = os.path.join(folder, "side.py")
        with open(script, "w") as f:
            f.write(PROBA_SIDE if proba else PANDAS_SIDE)
        size = os.path.getsize(table) / 1e6
        if proba:
            ours = best_of([os.path.join(build, "bench/results/results_tabletool"), "startproba", table])
            tool = best_of([os.path.join(build, "tools/quillmark-report"), table, "--class", "all"])
        else:
            ours = best_of([os.path.join(build, "tools/quillmark-report"), table, "--class", "0"])
        theirs = best_of(["/usr/bin/python3", script, table])
    if proba:
        print(f"table: {rows} rows x 3 models x 3 class probabilities, {size:.1f} MB")
        ours_cpu = CPU[os.path.join(build, "bench/results/results_tabletool")]
        print(f"read + classes + matrix + 3 ROC AUC (startproba)   : {ours:.3f} s (CPU {ours_cpu:.3f} s)")
        print(f"read_csv + argmax + confusion_matrix + 3 roc_auc   : {theirs:.3f} s (CPU {CPU['/usr/bin/python3']:.3f} s)")
        print(f"(quillmark-report TABLE.csv --class all, 3 ROC files: {tool:.3f} s)")
        print(f"CPU ratio: {CPU['/usr/bin/python3'] / ours_cpu:.1f}x")
    else:
        print(f"table: {rows} rows x 3 models, {size:.1f} MB")
        print(f"quillmark-report TABLE.csv --class 0      : {ours:.3f} s")
        print(f"pandas.read_csv + confusion_matrix + roc  : {theirs:.3f} s")
    print(f"ratio: {theirs / ours:.1f}x")


if __name__ == "__main__":
    main()
