#!/usr/bin/python3
"""Whole-process time of `quillmark-report TABLE.csv --cliffs` against RDKit in Python on the same
compounds: Morgan fingerprints (radius 2, 2048 bits), then DataStructs.BulkTanimotoSimilarity
over all pairs, keeping those with similarity >= 0.7 and different classes.

    /usr/bin/python3 bench/compare_rdkit_cliffs.py build [ROWS]

Generates the table with build/bench/molview/molview_molgen_table (20,000 rows by default) and
prints the tool's best of two runs, RDKit's fingerprint time and its all-pairs time (the Bulk
calls alone, and with the threshold applied), and the ratios. Both sides find the same pairs."""
import csv
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from rdkit import Chem, DataStructs, RDLogger
from rdkit.Chem import AllChem

THRESHOLD = 0.7


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    RDLogger.DisableLog("rdApp.*")
    with tempfile.TemporaryDirectory() as tmp:
        table = os.path.join(tmp, "cliffs.csv")
        subprocess.run([os.path.join(build, "bench/molview/molview_molgen_table"), str(rows), table], check=True)
        tool = os.path.join(build, "tools/quillmark-report")
        best, out = None, None
        for _ in range(2):
            start = time.perf_counter()
            r = subprocess.run([tool, table, "--cliffs"], check=True, capture_output=True, text=True)
            elapsed = time.perf_counter() - start
            best = elapsed if best is None else min(best, elapsed)
            out = r.stdout
        tool_pairs = len(out.splitlines()) - 1

        with open(table) as f:
            records = list(csv.DictReader(f))
        start = time.perf_counter()
        fps = [AllChem.GetMorganFingerprintAsBitVect(Chem.MolFromSmiles(r["smiles"]), 2, nBits=2048)
               for r in records]
        fp_time = time.perf_counter() - start
        classes = np.array([r["class"] for r in records])
        bulk_time, pairs = 0.0, 0
        start = time.perf_counter()
        for a in range(len(fps) - 1):
            t0 = time.perf_counter()
            sims = DataStructs.BulkTanimotoSimilarity(fps[a], fps[a + 1:])
            bulk_time += time.perf_counter() - t0
            s = np.asarray(sims)
            hit = np.nonzero((s >= THRESHOLD) & (classes[a + 1:] != classes[a]))[0]
            pairs += len(hit)
        pair_time = time.perf_counter() - start

    print(f"{rows} compounds, similarity >= {THRESHOLD}, different classes")
    print(f"quillmark-report --cliffs (whole process): {best:.2f} s, {tool_pairs} pairs")
    print(f"RDKit fingerprints: {fp_time:.2f} s")
    print(f"RDKit BulkTanimotoSimilarity all pairs: {bulk_time:.2f} s in the calls, "
          f"{pair_time:.2f} s with the threshold, {pairs} pairs")
    print(f"ratio, RDKit all pairs (calls only) / whole tool: {bulk_time / best:.1f}x")
    print(f"ratio, RDKit fingerprints + all pairs / whole tool: {(fp_time + pair_time) / best:.1f}x")
    if pairs != tool_pairs:
        print("the pair counts differ", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
