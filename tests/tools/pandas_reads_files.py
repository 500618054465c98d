"""Reads the files quillmark-report writes for a CSV table with pandas, as a modeller would: the
ROC file, Vote.csv and a CSV export are RFC 4180 tables with a header, and their values are the
table's (an id that looks like a spreadsheet formula comes back with its leading apostrophe).
"""
import pytest

from conftest import need

need("pandas")
import pandas as pd  # noqa: E402

# Seven compounds, one model; class 1 ranks 0.9, 0.8, 0.7, 0.6, -0.55, -0.7, -0.9.
TABLE = pd.DataFrame({
    "id": ["=HYPERLINK(\"http://x\",\"y\")", "b,2", "c", "-d", "e", "f", "g"],
    "y_true": [1, 1, 0, 1, 0, 1, 0],
    "y_pred": [1, 1, 1, 1, 0, 0, 0],
    "y_proba": [0.9, 0.8, 0.7, 0.6, 0.55, 0.7, 0.9],
})


def shown(text):
    """The id as the tool writes a text field: an apostrophe before what would run as a formula."""
    return "'" + text if text[:1] in ("=", "+", "-", "@", "\t", "\r") else text


@pytest.fixture
def folder(tmp_path):
    TABLE.to_csv(tmp_path / "preds.csv", index=False)
    return tmp_path


def test_roc_and_vote_files(run, folder):
    run.run("preds.csv", "--class", "1", "--vote", "all", "--out-dir", "out", cwd=folder)
    roc = pd.read_csv(folder / "out" / "ROC1.csv")
    assert list(roc.columns) == ["threshold", "sensitivity", "one_minus_specificity"]
    assert list(roc.threshold) == [0.9, 0.9, 0.8, 0.7, 0.6, -0.55, -0.7, -0.9]
    assert list(roc.sensitivity) == [0, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1]
    assert list(roc.one_minus_specificity) == pytest.approx([0, 0, 0, 1 / 3, 1 / 3, 2 / 3, 2 / 3, 1], abs=1e-12)

    vote = pd.read_csv(folder / "out" / "Vote.csv", dtype={"id": str})
    assert list(vote.columns) == ["id", "experimental", "vote", "confidence"]
    assert list(vote.id.sort_values()) == sorted(shown(i) for i in TABLE.id)
    by_id = vote.set_index("id")
    for _, row in TABLE.iterrows():
        assert by_id.loc[shown(row.id), "experimental"] == row.y_true
        assert by_id.loc[shown(row.id), "vote"] == row.y_pred
    assert not (folder / "ROC1.csv").exists()


def test_csv_export(run, folder):
    run.run("preds.csv", "--export-errors", "--out", "errors.csv", cwd=folder)
    got = pd.read_csv(folder / "errors.csv", dtype={"id": str})
    assert list(got.columns) == ["id", "experimental", "predicted", "confidence", "model"]
    wrong = TABLE[TABLE.y_true != TABLE.y_pred]
    assert sorted(got.id) == sorted(shown(i) for i in wrong.id)
    assert sorted(got.confidence) == sorted(wrong.y_proba)
    assert set(got.model) == {"y_pred"}

    run.run("preds.csv", "--export-cell", "1,1", "--out", "cell.csv", cwd=folder)
    cell = list(pd.read_csv(folder / "cell.csv", dtype={"id": str}).id)
    for text in ("'=HYPERLINK(\"http://x\",\"y\")", "b,2", "'-d"):
        assert text in cell
