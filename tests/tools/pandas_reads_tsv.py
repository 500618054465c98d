"""Reads the tab-separated tables quillmark-report prints (--neighbours, --cliffs, --suspects,
--stats) with pandas, as a modeller would, for a table whose ids and class labels hold tabs, line
ends, quotes and spreadsheet formulas: every row reads back whole, and every id and label is the
table's (one that would run as a formula comes back with its leading apostrophe).

"""
import csv
import io
import re
import subprocess

import pytest

from conftest import need

need("pandas")
import pandas as pd  # noqa: E402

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


@pytest.fixture(scope="module")
def folder(tmp_path_factory):
    d = tmp_path_factory.mktemp("tsv")
    # Every field quoted: pandas leaves a lone CR unquoted otherwise.
    pd.DataFrame(ROWS, columns=["id", "y_true", "y_pred", "y_proba", "smiles"]).to_csv(
        d / "t.csv", index=False, quoting=csv.QUOTE_ALL)
    pd.DataFrame(TRAINING, columns=["id", "smiles", "label"]).to_csv(d / "train.csv", index=False, quoting=csv.QUOTE_ALL)
    return d


@pytest.fixture(scope="module")
def run_tool(tool, folder):
    def run(*args):
        # Bytes, not text: universal newlines would turn a quoted CR into LF.
        r = subprocess.run([tool, "t.csv", *args], cwd=folder, capture_output=True)
        assert r.returncode == 0, f"{args}: {r.stderr.decode()}"
        return r.stdout.decode("utf-8")
    return run


def test_cliffs(run_tool):
    t = read(run_tool("--cliffs", "--similarity", "1"))
    assert list(t.columns) == ["id_a", "id_b", "similarity", "experimental_a", "experimental_b",
                               "predicted_a", "predicted_b"]
    index = {shown(i): k for k, i in enumerate(IDS)}
    assert {(index[a], index[b]) for a, b in zip(t["id_a"], t["id_b"])} == CLIFFS
    for _, row in t.iterrows():
        a, b = ROWS[index[row["id_a"]]], ROWS[index[row["id_b"]]]
        assert (row["experimental_a"], row["experimental_b"]) == (shown(a[1]), shown(b[1]))
        assert (row["predicted_a"], row["predicted_b"]) == (shown(a[2]), shown(b[2]))


def test_suspects(run_tool):
    t = read(run_tool("--suspects"))
    assert list(t["id"]) == [shown(IDS[k]) for k in SUSPECTS]
    assert list(t["experimental"]) == [shown(ROWS[k][1]) for k in SUSPECTS]
    assert list(t["predicted"]) == [shown(ROWS[k][2]) for k in SUSPECTS]


def test_neighbours_in_the_table_and_in_a_training_set(run_tool):
    t = read(run_tool("--neighbours", IDS[0], "--k", "9"))
    assert len(t) == 9
    assert set(t["id"]) == {shown(IDS[0])}
    assert sorted(t["neighbour"]) == sorted(shown(i) for i in IDS[1:])
    for _, row in t.iterrows():
        k = [shown(i) for i in IDS].index(row["neighbour"])
        assert (row["experimental"], row["predicted"]) == (shown(ROWS[k][1]), shown(ROWS[k][2]))
    t = read(run_tool("--neighbours", IDS[7], "--train", "train.csv", "--k", "3"))
    assert len(t) == 3
    assert set(t["id"]) == {shown(IDS[7])}
    labels = {shown(i): shown(label) for i, _, label in TRAINING}
    assert {n: e for n, e in zip(t["neighbour"], t["experimental"])} == labels
    assert set(t["predicted"]) == {""}


def test_stats_rows(run_tool):
    t = read(run_tool("--stats", "--resamples", "100"))
    assert list(t.columns) == ["model", "class", "measure", "value", "low", "high", "n"]
    assert set(t["class"]) == {"all", shown(A), shown(B)}
    assert len(t[t["measure"] == "support"]) == 2
