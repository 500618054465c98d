"""Every measure quillmark-report prints, held against scikit-learn's on the same files.

The tables are written the way pandas writes them: small hand-made ones (ties, classes absent
from a model, compounds without a prediction, float labels next to integers, text labels, a
class only predicted) and the predictions of a Morgan-fingerprint kNN and a logistic model on
benzodiazepine receptor ligands (a copy of part of RDKit's bzr.sdf). For each table and model,
`--stats` and the class report must equal scikit-learn to 1e-12.
"""
import math
import os

import pytest

from conftest import need

need("numpy", "pandas", "sklearn", "rdkit")
import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402
from rdkit import Chem, RDLogger  # noqa: E402
from rdkit.Chem import AllChem  # noqa: E402
from sklearn import metrics  # noqa: E402
from sklearn.linear_model import LogisticRegression  # noqa: E402
from sklearn.neighbors import KNeighborsClassifier  # noqa: E402

# scikit-learn warns about exactly the undefined cases the tables hold on purpose.
pytestmark = pytest.mark.filterwarnings("ignore")


def label_text(v):
    """The label as the tool shows it: numbers in their shortest form, text as it stands."""
    if isinstance(v, (float, np.floating, int, np.integer)):
        v = float(v)
        return str(int(v)) if v.is_integer() else repr(v)
    return str(v)


def defined_area(fn, positive, score):
    """An area of the class against the rest; nan without a compound of either."""
    if positive.all() or not positive.any():
        return float("nan")
    return float(fn(positive, score))


def expected(df, exp, pred, conf, classes):
    """scikit-learn's measures of one model over the compounds it predicts."""
    rows = df[df[exp].notna()]
    kept = rows[rows[pred].notna()]
    y = kept[exp].map(label_text).to_numpy()
    p = kept[pred].map(label_text).to_numpy()
    c = kept[conf].to_numpy(dtype=float) if conf else np.ones(len(kept))
    out = {
        ("all", "accuracy"): metrics.accuracy_score(y, p),
        ("all", "balanced_accuracy"): metrics.balanced_accuracy_score(y, p),
        ("all", "mcc"): metrics.matthews_corrcoef(y, p),
        ("all", "coverage"): len(kept) / len(rows),
    }
    with np.errstate(divide="ignore", invalid="ignore"):
        out[("all", "kappa")] = float(metrics.cohen_kappa_score(y, p))
    for average in ("macro", "weighted"):
        pr, rc, f, _ = metrics.precision_recall_fscore_support(y, p, average=average, zero_division=0)
        out[("all", f"{average}_f_measure")] = f
        if average == "macro":
            out[("all", "macro_precision")], out[("all", "macro_recall")] = pr, rc
    for k in classes:
        pr, rc, f, s = metrics.precision_recall_fscore_support(y, p, labels=[k], zero_division=0)
        tn, fp, fn, tp = metrics.confusion_matrix(y == k, p == k, labels=[False, True]).ravel()
        score = np.where(p == k, c, -c)
        out.update({
            (k, "recall"): rc[0], (k, "precision"): pr[0], (k, "f_measure"): f[0], (k, "support"): s[0],
            (k, "mcc"): metrics.matthews_corrcoef(y == k, p == k),
            (k, "specificity"): tn / (tn + fp) if tn + fp else 0.0,
            (k, "npv"): tn / (tn + fn) if tn + fn else 0.0,
            (k, "roc_auc"): defined_area(metrics.roc_auc_score, y == k, score),
            (k, "pr_auc"): defined_area(metrics.average_precision_score, y == k, score),
        })
    return out, len(rows) - len(kept), len(rows)


def check_table(run, agreement, path, df, exp, models, extra=()):
    """models: (prediction column, confidence column or None) per model, in the table's order."""
    name = os.path.basename(path)[:-4]
    df.to_csv(path, index=False)
    labels = set(df[exp].dropna().map(label_text))
    for pred, _ in models:
        labels |= set(df[pred].dropna().map(label_text))
    columns = ["--exp", exp, "--pred", ",".join(m for m, _ in models), *extra]
    if all(c for _, c in models):
        columns += ["--conf", ",".join(c for _, c in models)]
    stats = run.run(path, "--stats", "--resamples", "100", *columns)
    ours = {}
    for line in stats.stdout.splitlines()[1:]:
        model, cls, measure, value = line.split("\t")[:4]
        ours[(int(model), cls, measure)] = float(value)
    for m, (pred, conf) in enumerate(models, 1):
        want, without, all_rows = expected(df, exp, pred, conf, sorted(labels))
        for (cls, measure), value in want.items():
            agreement.check(f"{name} model {m} {cls} {measure}", ours.get((m, cls, measure)), value)
        notice = f"Compounds without a prediction (model {m}): {without} of {all_rows}"
        if (notice in stats.stderr) != (without > 0):
            agreement.note(f"{name}: standard error {stats.stderr!r}, expected {notice!r} only when some")
        # The memo's lines: the undefined ROC area shows as 0 there.
        report = run.run(path, "--model", str(m), "--class", "all", *columns).stdout
        memo = dict(line.split("=", 1) for line in report.splitlines() if "=" in line)
        memo.update(line.split(": ", 1) for line in report.splitlines() if line.startswith(("Accuracy", "Balanced")))
        agreement.check(f"{name} model {m} memo accuracy", float(memo["Accuracy"]), want[("all", "accuracy")])
        agreement.check(f"{name} model {m} memo balanced accuracy", float(memo["Balanced Accuracy"]),
                        want[("all", "balanced_accuracy")])
        for k in sorted(labels):
            for line, measure in (("Recall", "recall"), ("Precision", "precision"), ("F-measure", "f_measure"),
                                  ("MCC", "mcc"), ("ROC AUC", "roc_auc")):
                theirs = float(want[(k, measure)])
                agreement.check(f"{name} model {m} memo {line}({k})", float(memo[f"{line}({k})"]),
                                0.0 if math.isnan(theirs) else theirs)
    agreement.assert_all_equal()


NAN = float("nan")
# name: (table, experimental column, models)
HAND_MADE = {
    # Ties: few distinct probabilities, tied across classes; model 2 never predicts class 2 and
    # predicts class 3, which no compound is.
    "ties": (pd.DataFrame({
        "y_true": [0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 1, 2],
        "m1": [0, 0, 1, 1, 1, 0, 2, 2, 1, 0, 2, 2],
        "m1_p": [0.8, 0.8, 0.6, 0.8, 0.6, 0.6, 0.8, 0.6, 0.6, 0.6, 0.8, 0.8],
        "m2": [0, 1, 1, 1, 3, 0, 0, 1, 3, 0, 1, 0],
        "m2_p": [0.5, 0.5, 0.7, 0.7, 0.5, 0.7, 0.5, 0.5, 0.7, 0.7, 0.5, 0.5],
    }), "y_true", [("m1", "m1_p"), ("m2", "m2_p")]),
    # Missing predictions make pandas write the column as floats: 1.0 against the integers 1.
    "floats": (pd.DataFrame({
        "y_true": [1, 0, 1, 1, 0, 0, 1, 0, 2, 2],
        "y_pred": [1.0, 0.0, NAN, 1.0, 1.0, NAN, 0.0, 0.0, 2.0, 1.0],
        "y_proba": [0.9, 0.7, NAN, 0.55, 0.6, NAN, 0.8, 0.95, 0.5, 0.51],
    }), "y_true", [("y_pred", "y_proba")]),
    # Text labels; the model predicts "weak", which no compound is: that class's ROC and PR areas
    # are undefined.
    "text": (pd.DataFrame({
        "activity": ["active", "inactive", "active", "active", "inactive", "active", "inactive", "active"],
        "pred": ["active", "weak", "active", "weak", "active", None, "weak", "active"],
        "conf": [0.9, 0.6, 0.7, 0.8, 0.55, None, 0.65, 0.7],
    }), "activity", [("pred", "conf")]),
    # One class among the predicted compounds: kappa's chance agreement is 1, the areas undefined.
    "one_class": (pd.DataFrame({
        "y_true": ["a", "a", "a", "b"], "pred": ["a", "a", "a", None], "proba": [0.9, 0.8, 0.9, None],
    }), "y_true", [("pred", "proba")]),
    # No confidences: every score is 1 or -1.
    "no_confidence": (pd.DataFrame({
        "y_true": [0, 1, 1, 0, 1, 0, 1, 1], "y_pred": [0, 1, 0, 0, 1, 1, 1, 1],
    }), "y_true", [("y_pred", None)]),
}


@pytest.mark.parametrize("name", HAND_MADE)
def test_hand_made_table(name, run, agreement, tmp_path):
    df, exp, models = HAND_MADE[name]
    check_table(run, agreement, str(tmp_path / f"{name}.csv"), df, exp, models)


def test_fingerprint_models(run, agreement, data, tmp_path):
    """kNN (many tied probabilities) and logistic regression on Morgan fingerprints."""
    RDLogger.DisableLog("rdApp.*")
    data = pd.read_csv(os.path.join(data, "bzr80.csv"))
    data["class"] = pd.cut(data["activity"], [-np.inf, 6.5, 7.5, np.inf], right=False,
                           labels=["low", "medium", "high"]).astype(str)
    fps = []
    for s in data["smiles"]:
        fp = AllChem.GetMorganFingerprintAsBitVect(Chem.MolFromSmiles(s), 2, nBits=1024)
        fps.append(np.array(list(fp), dtype=np.uint8))
    x = np.array(fps)
    train = np.arange(len(data)) % 2 == 0
    test = data[~train].reset_index(drop=True)
    out = pd.DataFrame({"name": test["name"], "smiles": test["smiles"], "y_true": test["class"]})
    for name, model in (("knn", KNeighborsClassifier(n_neighbors=5, metric="jaccard")),
                        ("logreg", LogisticRegression(C=0.5, max_iter=2000))):
        model.fit(x[train].astype(bool) if name == "knn" else x[train], data["class"][train])
        xt = x[~train].astype(bool) if name == "knn" else x[~train]
        out[f"{name}_pred"] = model.predict(xt)
        out[f"{name}_proba"] = model.predict_proba(xt).max(axis=1)
    check_table(run, agreement, str(tmp_path / "bzr.csv"), out, "y_true", [("knn_pred", "knn_proba"), ("logreg_pred", "logreg_proba")],
                ["--id", "name", "--smiles", "smiles"])
