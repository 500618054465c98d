#!/usr/bin/python3
"""Whole-process time of `quillmark-report TABLE.csv --class 0` against pandas.read_csv plus
scikit-learn's confusion_matrix and roc_curve on the same file, side by side.

    /usr/bin/python3 bench/compare_pandas.py build [ROWS]

Generates the table with build/bench/results/results_tabletool (1,000,000 rows of 3 models by
default), runs each side three times and prints the best wall-clock time of each."""
import os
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


def best_of(cmd, runs=3):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    rows = sys.argv[2] if len(sys.argv) > 2 else "1000000"
    with tempfile.TemporaryDirectory() as folder:
        table = os.path.join(folder, "table.csv")
        subprocess.run([os.path.join(build, "bench/results/results_tabletool"), "gencsv", table, rows, "3"],
                       check=True)
        script = os.path.join(folder, "side.py")
        with open(script, "w") as f:
            f.write(PANDAS_SIDE)
        size = os.path.getsize(table) / 1e6
        ours = best_of([os.path.join(build, "tools/quillmark-report"), table, "--class", "0"])
        theirs = best_of(["/usr/bin/python3", script, table])
    print(f"table: {rows} rows x 3 models, {size:.1f} MB")
    print(f"quillmark-report TABLE.csv --class 0      : {ours:.3f} s")
    print(f"pandas.read_csv + confusion_matrix + roc  : {theirs:.3f} s")
    print(f"ratio: {theirs / ours:.1f}x")


if __name__ == "__main__":
    main()
