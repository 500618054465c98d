"""Every examples/proba-* file, read by detection, held against scikit-learn.

Each file is read here as its writer's own readers would (pandas for the CSV layouts, the Weka
listing split by hand) and `--stats` must give the accuracy of the predicted classes and, per
class c, roc_auc_score(y == c, P[:, c]), to 1e-12. A proba-* file without an entry below fails:
every example is checked.
"""
import os

import pytest

from conftest import need

need("numpy", "pandas", "sklearn")
import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402
from sklearn import metrics  # noqa: E402


def model(y, pred, P, labels):
    """y, predicted labels, P (n x k, column k = labels[k])."""
    return np.asarray(y).astype(str), np.asarray(pred).astype(str), np.asarray(P, dtype=float), [str(c) for c in labels]


def argmax_labels(P, labels):
    return np.asarray(labels)[np.argmax(np.asarray(P, dtype=float), axis=1)]


def sklearn_style(path):
    d = pd.read_csv(path, dtype={"y_true": str, "rf_pred": str, "svm_pred": str})
    out = []
    for m in ("rf", "svm"):
        labels = [c[len(m) + 7:] for c in d.columns if c.startswith(f"{m}_proba_")]
        out.append(model(d.y_true, d[f"{m}_pred"], d[[f"{m}_proba_{c}" for c in labels]], labels))
    return out


def knime(path):
    d = pd.read_csv(path)
    labels = [c[len("P (activity="):-1] for c in d.columns if c.startswith("P (activity=")]
    return [model(d.activity, d["Prediction (activity)"], d[[f"P (activity={c})" for c in labels]], labels)]


def binary_words(path):
    d = pd.read_csv(path)
    p = d.p_active.to_numpy()
    # The positive class by its label ("yes"); a compound is predicted positive at P >= 0.5.
    return [model(d.active, np.where(p >= 0.5, "yes", "no"), np.column_stack([1 - p, p]), ["no", "yes"])]


def h2o(path):
    d = pd.read_csv(path)
    labels = [c[1:] for c in d.columns if c.startswith("p") and c[1:] in set(d["class"])]
    return [model(d["class"], d.predict, d[[f"p{c}" for c in labels]], labels)]


def orange(path, tab):
    # A .tab's second and third rows are the types and flags.
    d = pd.read_csv(path, sep="\t", skiprows=[1, 2]) if tab else pd.read_csv(path).rename(columns={"class": "activity"})
    labels = sorted(set(d.activity))
    return [model(d.activity, d["Logistic Regression"], d[[f"Logistic Regression ({c})" for c in labels]], labels)]


def chemprop_multiclass(path):
    d = pd.read_csv(path)
    P = np.array([[float(v) for v in field.split(",")] for field in d.activity_prob])
    labels = list(range(P.shape[1]))
    return [model(d.activity, argmax_labels(P, labels), P, labels)]


def chemprop_binary(path):
    d = pd.read_csv(path)
    p = d.is_high.to_numpy()
    return [model(d.measured, (p >= 0.5).astype(int), np.column_stack([1 - p, p]), [0, 1])]


def weka(path):
    with open(path) as f:
        lines = f.read().splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith("inst#,"))
    y, pred, P, labels = [], [], [], {}
    for line in lines[start + 1:]:
        if not line.strip():
            break
        # inst#, actual, predicted, error, then one probability per class (the predicted one
        # marked *), then the attributes.
        fields = line.split(",")
        actual, predicted = fields[1], fields[2]
        for v in (actual, predicted):
            index, label = v.split(":", 1)
            labels[int(index) - 1] = label
        y.append(actual.split(":", 1)[1])
        pred.append(predicted.split(":", 1)[1])
        P.append([float(v.lstrip("*")) for v in fields[4:4 + 3]])
    return [model(y, pred, P, [labels[k] for k in range(len(labels))])]


def excel(path):
    d = pd.read_csv(path, sep=";", decimal=",", encoding="utf-8-sig", dtype={"y_true": str})
    out = []
    for m in ("rf", "svm"):
        labels = [c[len(m) + 7:] for c in d.columns if c.startswith(f"{m}_proba_")]
        out.append(model(d.y_true, d[f"{m}_pred"], d[[f"{m}_proba_{c}" for c in labels]], labels))
    return out


# file: (the tool's options, the peer's reading)
EXAMPLES_READ = {
    "proba-sklearn.csv": ([], sklearn_style),
    "proba-knime.csv": ([], knime),
    "proba-binary.csv": (["--exp", "active"], binary_words),
    "proba-h2o.csv": ([], h2o),
    "proba-orange.tab": ([], lambda p: orange(p, True)),
    "proba-orange.csv": ([], lambda p: orange(p, False)),
    "proba-chemprop-multiclass.csv": ([], chemprop_multiclass),
    "proba-chemprop-binary.csv": (["--exp", "measured"], chemprop_binary),
    "proba-weka.out": ([], weka),
    "proba-excel.csv": ([], excel),
}


def test_every_example_has_a_reading(examples):
    names = {n for n in os.listdir(examples) if n.startswith("proba-")}
    assert names == set(EXAMPLES_READ), "add a reading of each new proba-* file to EXAMPLES_READ"


@pytest.mark.parametrize("name", sorted(EXAMPLES_READ))
def test_example_equals_scikit_learn(name, run, examples, agreement):
    options, read = EXAMPLES_READ[name]
    path = os.path.join(examples, name)
    ours = run.stats(path, *options)
    for m, (y, pred, P, labels) in enumerate(read(path), 1):
        agreement.check(f"{name} model {m} accuracy", ours.get((m, "all", "accuracy")), metrics.accuracy_score(y, pred))
        for k, label in enumerate(labels):
            agreement.check(f"{name} model {m} roc_auc({label})", ours.get((m, label, "roc_auc")),
                            metrics.roc_auc_score(y == label, P[:, k]))
    agreement.assert_all_equal()
