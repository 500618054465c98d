"""Reads the files quillmark-report writes for a CSV table with pandas, as a modeller would: the
ROC file, Vote.csv and a CSV export are RFC 4180 tables with a header, and their values are the
table's (an id that looks like a spreadsheet formula comes back with its leading apostrophe).

Usage: pandas_reads_files.py QUILLMARK_REPORT
Without pandas the test is skipped (status 77), except under CI=true, where it fails.
"""
import os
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

# Seven compounds, one model; class 1 ranks 0.9, 0.8, 0.7, 0.6, -0.55, -0.7, -0.9.
TABLE = pd.DataFrame({
    "id": ["=HYPERLINK(\"http://x\",\"y\")", "b,2", "c", "-d", "e", "f", "g"],
    "y_true": [1, 1, 0, 1, 0, 1, 0],
    "y_pred": [1, 1, 1, 1, 0, 0, 0],
    "y_proba": [0.9, 0.8, 0.7, 0.6, 0.55, 0.7, 0.9],
})


def run(args, cwd):
    r = subprocess.run([TOOL] + args, cwd=cwd, capture_output=True, text=True)
    if r.returncode != 0:
        raise AssertionError(f"{args}: status {r.returncode}\n{r.stderr}")
    return r


def shown(text):
    """The id as the tool writes a text field: an apostrophe before what would run as a formula."""
    return "'" + text if text[:1] in ("=", "+", "-", "@", "\t", "\r") else text


class FilesReadByPandas(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        TABLE.to_csv(os.path.join(self.dir, "preds.csv"), index=False)

    def tearDown(self):
        self.tmp.cleanup()

    def test_roc_and_vote_files(self):
        run(["preds.csv", "--class", "1", "--vote", "all", "--out-dir", "out"], self.dir)
        roc = pd.read_csv(os.path.join(self.dir, "out", "ROC1.csv"))
        self.assertEqual(list(roc.columns), ["threshold", "sensitivity", "one_minus_specificity"])
        self.assertEqual(list(roc.threshold), [0.9, 0.9, 0.8, 0.7, 0.6, -0.55, -0.7, -0.9])
        self.assertEqual(list(roc.sensitivity), [0, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1])
        for got, want in zip(roc.one_minus_specificity, [0, 0, 0, 1 / 3, 1 / 3, 2 / 3, 2 / 3, 1]):
            self.assertAlmostEqual(got, want, places=12)

        vote = pd.read_csv(os.path.join(self.dir, "out", "Vote.csv"), dtype={"id": str})
        self.assertEqual(list(vote.columns), ["id", "experimental", "vote", "confidence"])
        self.assertEqual(list(vote.id.sort_values()), sorted(shown(i) for i in TABLE.id))
        by_id = vote.set_index("id")
        for _, row in TABLE.iterrows():
            self.assertEqual(by_id.loc[shown(row.id), "experimental"], row.y_true)
            self.assertEqual(by_id.loc[shown(row.id), "vote"], row.y_pred)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "ROC1.csv")))

    def test_csv_export(self):
        run(["preds.csv", "--export-errors", "--out", "errors.csv"], self.dir)
        got = pd.read_csv(os.path.join(self.dir, "errors.csv"), dtype={"id": str})
        self.assertEqual(list(got.columns), ["id", "experimental", "predicted", "confidence", "model"])
        wrong = TABLE[TABLE.y_true != TABLE.y_pred]
        self.assertEqual(sorted(got.id), sorted(shown(i) for i in wrong.id))
        self.assertEqual(sorted(got.confidence), sorted(wrong.y_proba))
        self.assertEqual(set(got.model), {"y_pred"})

        run(["preds.csv", "--export-cell", "1,1", "--out", "cell.csv"], self.dir)
        cell = pd.read_csv(os.path.join(self.dir, "cell.csv"), dtype={"id": str})
        self.assertIn("'=HYPERLINK(\"http://x\",\"y\")", list(cell.id))
        self.assertIn("b,2", list(cell.id))
        self.assertIn("'-d", list(cell.id))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
