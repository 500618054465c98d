"""Probabilities in every layout modelling tools write, held against scikit-learn.

A logistic model's predict_proba on a small three-class set (and a binary one) is written as
scikit-learn with pandas, AutoGluon, KNIME, H2O, Orange and Chemprop write it, and as a
European-locale spreadsheet saves it. For each file `--stats` must give the accuracy of the
predicted classes and, per class c, roc_auc_score(y == c, P[:, c]) and
average_precision_score(y == c, P[:, c]), to 1e-12.
"""
import types

import pytest

from conftest import need

need("numpy", "pandas", "sklearn")
import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402
from sklearn import metrics  # noqa: E402
from sklearn.datasets import make_classification  # noqa: E402
from sklearn.linear_model import LogisticRegression  # noqa: E402

pytestmark = pytest.mark.filterwarnings("ignore")


@pytest.fixture(scope="module")
def fit():
    """Two models' probabilities on the test half of a three-class set, labels in the tool's order."""
    x, yi = make_classification(n_samples=240, n_features=8, n_informative=5, n_classes=3,
                                n_clusters_per_class=1, random_state=7)
    labels = np.array(["high", "low", "mid"])  # sorted: the tool's class order
    y = labels[yi]
    train = np.arange(len(y)) % 2 == 0
    xt, yt = x[~train], y[~train]
    rf = LogisticRegression(max_iter=1000, C=0.3).fit(x[train], y[train])
    svm = LogisticRegression(max_iter=1000, C=3.0).fit(x[train][:, :4], y[train])
    assert list(rf.classes_) == list(labels)
    # Probabilities written with few decimals tie, as tools' exports often do.
    P1, P2 = np.round(rf.predict_proba(xt), 2), svm.predict_proba(xt[:, :4])
    return types.SimpleNamespace(
        yt=yt, yi=yi[~train], P1=P1, P2=P2, pred1=rf.predict(xt), classes=list(labels),
        argmax1=labels[np.argmax(P1, axis=1)], argmax2=labels[np.argmax(P2, axis=1)])


def columns(prefix, P, classes, suffix=""):
    return {f"{prefix}{c}{suffix}": P[:, k] for k, c in enumerate(classes)}


# name: the file as its writer writes it, the tool's options, and per model (y, predicted, P, labels).
def sklearn_csv(f):
    return (pd.DataFrame({"id": np.arange(len(f.yt)), "y_true": f.yt, "y_pred": f.pred1,
                          **columns("proba_", f.P1, f.classes)}), [], [(f.yt, f.pred1, f.P1, f.classes)])


def two_models(f):
    return (pd.DataFrame({"y_true": f.yt, **columns("rf_proba_", f.P1, f.classes),
                          **columns("svm_proba_", f.P2, f.classes)}), [],
            [(f.yt, f.argmax1, f.P1, f.classes), (f.yt, f.argmax2, f.P2, f.classes)])


def autogluon(f):
    return (pd.DataFrame({"y_true": f.yt, "y_pred": f.pred1, **columns("", f.P1, f.classes)}), [],
            [(f.yt, f.pred1, f.P1, f.classes)])


def knime(f):
    return (pd.DataFrame({"activity": f.yt, "Prediction (activity)": f.pred1,
                          **columns("P (activity=", f.P1, f.classes, ")"),
                          "Prediction (activity) (#1)": f.argmax2,
                          **columns("P (activity=", f.P2, f.classes, ") (#1)")}), [],
            [(f.yt, f.pred1, f.P1, f.classes), (f.yt, f.argmax2, f.P2, f.classes)])


def h2o(f):
    return (pd.DataFrame({"y_true": f.yt, "predict": f.pred1, **columns("p", f.P1, f.classes)}), [],
            [(f.yt, f.pred1, f.P1, f.classes)])


def orange(f):
    return (pd.DataFrame({"class": f.yt, "Logistic Regression": f.pred1,
                          **columns("Logistic Regression (", f.P1, f.classes, ")")}), [],
            [(f.yt, f.pred1, f.P1, f.classes)])


def europe(f):
    return sklearn_csv(f)


def chosen(f):
    return (pd.DataFrame({"truth": f.yt, "guess": f.pred1, **columns("score ", f.P1, f.classes)}),
            ["--exp", "truth", "--pred", "guess", "--proba", "score {class}"], [(f.yt, f.pred1, f.P1, f.classes)])


def chemprop_multiclass(f):
    # Class indices 0..k-1 and one quoted field of their probabilities.
    joined = [",".join(repr(float(v)) for v in row) for row in f.P2]
    return (pd.DataFrame({"smiles": ["C"] * len(f.yt), "activity": f.yi, "activity_prob": joined}), [],
            [(f.yi, np.argmax(f.P2, axis=1), f.P2, [0, 1, 2])])


LAYOUTS = {
    "sklearn.csv": sklearn_csv,
    "two_models.csv": two_models,
    "autogluon.csv": autogluon,
    "knime.csv": knime,
    "h2o.csv": h2o,
    "orange.csv": orange,
    "europe.semicolon.csv": europe,
    "chosen.csv": chosen,
    "chemprop_multiclass.csv": chemprop_multiclass,
}


def expect(agreement, run, path, options, models):
    """models: per model (1-based order), (y, predicted classes, P as n x k, class labels)."""
    ours = run.stats(path, *options)
    name = path.name
    for m, (y, pred, P, labels) in enumerate(models, 1):
        agreement.check(f"{name} model {m} accuracy", ours.get((m, "all", "accuracy")), metrics.accuracy_score(y, pred))
        for k, label in enumerate(labels):
            positive = np.asarray(y) == label
            agreement.check(f"{name} model {m} roc_auc({label})", ours.get((m, str(label), "roc_auc")),
                            metrics.roc_auc_score(positive, P[:, k]))
            agreement.check(f"{name} model {m} pr_auc({label})", ours.get((m, str(label), "pr_auc")),
                            metrics.average_precision_score(positive, P[:, k]))
    agreement.assert_all_equal()


@pytest.mark.parametrize("name", LAYOUTS)
def test_layout_equals_scikit_learn(name, fit, run, tmp_path, agreement):
    df, options, models = LAYOUTS[name](fit)
    path = tmp_path / name
    if name.endswith(".semicolon.csv"):
        df.to_csv(path, index=False, sep=";", decimal=",")
    else:
        df.to_csv(path, index=False)
    expect(agreement, run, path, options, models)


def test_weka_listing_with_distribution(fit, run, tmp_path, agreement):
    """-distribution and an attribute column, classes in the order declared."""
    path = tmp_path / "weka.out"
    index = {c: k + 1 for k, c in enumerate(fit.classes)}
    with open(path, "w") as f:
        f.write("=== Predictions on test data ===\n\ninst#,actual,predicted,error,distribution,,,name\n")
        for i, (t, row) in enumerate(zip(fit.yt, fit.P1), 1):
            best = int(np.argmax(row))
            dist = ",".join(("*" if k == best else "") + repr(float(v)) for k, v in enumerate(row))
            err = "+" if fit.classes[best] != t else ""
            f.write(f"{i},{index[t]}:{t},{best + 1}:{fit.classes[best]},{err},{dist},c{i}\n")
    ours = run.stats(path)
    agreement.check("weka.out accuracy", ours.get((1, "all", "accuracy")), metrics.accuracy_score(fit.yt, fit.argmax1))
    for k, c in enumerate(fit.classes):
        agreement.check(f"weka.out roc_auc({c})", ours.get((1, c, "roc_auc")), metrics.roc_auc_score(fit.yt == c, fit.P1[:, k]))
    agreement.assert_all_equal()


@pytest.fixture(scope="module")
def binary():
    """One P(positive) column of a binary model."""
    xb, yb = make_classification(n_samples=160, n_features=6, random_state=3)
    p = LogisticRegression(max_iter=1000).fit(xb[::2], yb[::2]).predict_proba(xb[1::2])[:, 1]
    return yb[1::2], p


def test_binary_positive_by_number_or_label(binary, run, tmp_path, agreement):
    yb, p = binary
    pd.DataFrame({"smiles": ["C"] * len(yb), "y": yb, "activity": p}).to_csv(tmp_path / "chemprop_binary.csv", index=False)
    expect(agreement, run, tmp_path / "chemprop_binary.csv", ["--exp", "y"],
           [(yb, (p >= 0.5).astype(int), np.column_stack([1 - p, p]), [0, 1])])
    words = np.array(["inactive", "active"])[yb]
    pd.DataFrame({"y": words, "activity": p}).to_csv(tmp_path / "chemprop_words.csv", index=False)
    expect(agreement, run, tmp_path / "chemprop_words.csv", ["--exp", "y"],
           [(words, np.where(p >= 0.5, "active", "inactive"), np.column_stack([p, 1 - p]), ["active", "inactive"])])


def test_binary_unnamed_positive_needs_the_option(binary, run, tmp_path, agreement):
    yb, p = binary
    other = np.array(["x", "z"])[yb]
    path = tmp_path / "chemprop_unnamed.csv"
    pd.DataFrame({"y": other, "activity": p}).to_csv(path, index=False)
    refused = run.run(path, "--exp", "y", status=2)
    assert "--positive" in refused.stderr
    ours = run.stats(path, "--exp", "y", "--positive", "z")
    agreement.check("chemprop_unnamed.csv roc_auc(z)", ours.get((1, "z", "roc_auc")), metrics.roc_auc_score(other == "z", p))
    agreement.check("chemprop_unnamed.csv accuracy", ours.get((1, "all", "accuracy")),
                    metrics.accuracy_score(other, np.where(p >= 0.5, "z", "x")))
    agreement.assert_all_equal()
