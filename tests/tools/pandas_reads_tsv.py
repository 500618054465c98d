"""Reads the tab-separated tables quillmark-report prints (--neighbours, --cliffs, --suspects,
--stats) with pandas, as a modeller would, for a table whose ids and class labels hold tabs, line
ends, quotes and spreadsheet formulas: every row reads back whole, and every id and label is the
table's (one that would run as a formula comes back with its leading apostrophe).

Usage: pandas_reads_tsv.py QUILLMARK_REPORT
Without pandas the test is skipped (status 77), except under CI=true, where it fails.
"""
import csv
import io
import os
import re
import subprocess
import sys
import tempfile
import unittest

try:
    import pandas as pd
except ImportError:
    print("pandas cannot be imported (Debian python3-pandas)", file=sys.stderr)
    sys.exit(1 if os.environ.get("CI") == "true" else 77)

TOOL = os.path.abspath(sys.argv[1])

A, B = "=A", 'b"B'  # the classes: a formula and a quote
# Pairs of one molecule with different classes are cliffs; confident wrong predictions suspects.
ROWS = [  # id, class, prediction, confidence, SMILES
    ("tab\there", A, A, 0.95, "CCO"),
    ("new\nline", B, A, 0.95, "OCC"),
    ('quote"d', A, B, 0.97, "c1ccccc1"),
    ('=HYPERLINK("x")', B, B, 0.6, "c1ccccc1"),
    ("+1", A, A, 0.8, "CCN"),
    ("-2.5", B, A, 0.99, "NCC"),
    ("@SUM(A1)", A, A, 0.9, "CCCl"),
    ("cr\rid", B, A, 0.91, "ClCC"),
    ("-x", A, B, 0.95, "CCBr"),
    ("plain", A, A, 0.9, "BrCC"),
]
IDS = [r[0] for r in ROWS]
CLIFFS = {(0, 1), (2, 3), (4, 5), (6, 7)}
SUSPECTS = [1, 2, 5, 7, 8]
TRAINING = [("t\t1", "CCO", "x\ty"), ("=t2", "c1ccccc1", "@z"), ('t"3', "CCN", "w")]

NUMBER = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")


def shown(text):
    """A text field as the tool writes it: an apostrophe before what would run as a formula."""
    formula = text[:1] in ("=", "+", "-", "@", "\t", "\r") and not NUMBER.fullmatch(text)
    return "'" + text if formula else text


def read(tsv):
    return pd.read_csv(io.StringIO(tsv), sep="\t", dtype=str, keep_default_na=False)


class TsvReadByPandas(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.dir = cls.tmp.name
        # Every field quoted: pandas leaves a lone CR unquoted otherwise.
        pd.DataFrame(ROWS, columns=["id", "y_true", "y_pred", "y_proba", "smiles"]).to_csv(
            os.path.join(cls.dir, "t.csv"), index=False, quoting=csv.QUOTE_ALL)
        pd.DataFrame(TRAINING, columns=["id", "smiles", "label"]).to_csv(
            os.path.join(cls.dir, "train.csv"), index=False, quoting=csv.QUOTE_ALL)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def run_tool(self, *args):
        # Bytes, not text: universal newlines would turn a quoted CR into LF.
        r = subprocess.run([TOOL, "t.csv", *args], cwd=self.dir, capture_output=True)
        self.assertEqual(r.returncode, 0, f"{args}: {r.stderr.decode()}")
        return r.stdout.decode("utf-8")

    def test_cliffs(self):
        t = read(self.run_tool("--cliffs", "--similarity", "1"))
        self.assertEqual(list(t.columns), ["id_a", "id_b", "similarity", "experimental_a", "experimental_b",
                                           "predicted_a", "predicted_b"])
        index = {shown(i): k for k, i in enumerate(IDS)}
        pairs = {(index[a], index[b]) for a, b in zip(t["id_a"], t["id_b"])}
        self.assertEqual(pairs, CLIFFS)
        for _, row in t.iterrows():
            a, b = ROWS[index[row["id_a"]]], ROWS[index[row["id_b"]]]
            self.assertEqual((row["experimental_a"], row["experimental_b"]), (shown(a[1]), shown(b[1])))
            self.assertEqual((row["predicted_a"], row["predicted_b"]), (shown(a[2]), shown(b[2])))

    def test_suspects(self):
        t = read(self.run_tool("--suspects"))
        self.assertEqual(list(t["id"]), [shown(IDS[k]) for k in SUSPECTS])
        self.assertEqual(list(t["experimental"]), [shown(ROWS[k][1]) for k in SUSPECTS])
        self.assertEqual(list(t["predicted"]), [shown(ROWS[k][2]) for k in SUSPECTS])

    def test_neighbours_in_the_table_and_in_a_training_set(self):
        t = read(self.run_tool("--neighbours", IDS[0], "--k", "9"))
        self.assertEqual(len(t), 9)
        self.assertEqual(set(t["id"]), {shown(IDS[0])})
        self.assertEqual(sorted(t["neighbour"]), sorted(shown(i) for i in IDS[1:]))
        for _, row in t.iterrows():
            k = [shown(i) for i in IDS].index(row["neighbour"])
            self.assertEqual((row["experimental"], row["predicted"]), (shown(ROWS[k][1]), shown(ROWS[k][2])))
        t = read(self.run_tool("--neighbours", IDS[7], "--train", "train.csv", "--k", "3"))
        self.assertEqual(len(t), 3)
        self.assertEqual(set(t["id"]), {shown(IDS[7])})
        labels = {shown(i): shown(label) for i, _, label in TRAINING}
        self.assertEqual({n: e for n, e in zip(t["neighbour"], t["experimental"])}, labels)
        self.assertEqual(set(t["predicted"]), {""})

    def test_stats_rows(self):
        t = read(self.run_tool("--stats", "--resamples", "100"))
        self.assertEqual(list(t.columns), ["model", "class", "measure", "value", "low", "high", "n"])
        self.assertEqual(set(t["class"]), {"all", shown(A), shown(B)})
        self.assertEqual(len(t[t["measure"] == "support"]), 2)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
