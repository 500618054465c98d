"""Every measure quillmark-report prints, held against scikit-learn's on the same files.

Usage: sklearn_measures.py QUILLMARK_REPORT DATA_DIR WORK_DIR

The tables are written the way pandas writes them: small hand-made ones (ties, classes absent
from a model, compounds without a prediction, float labels next to integers, text labels, a
class only predicted) and the predictions of a Morgan-fingerprint kNN and a logistic model on
benzodiazepine receptor ligands (a copy of part of RDKit's bzr.sdf). For each table and model,
`--stats` and the class report must equal scikit-learn to 1e-12.
"""
import math
import os
import subprocess
import sys
import warnings

try:
    import numpy as np
    import pandas as pd
    from rdkit import Chem, RDLogger
    from rdkit.Chem import AllChem
    from sklearn import metrics
    from sklearn.linear_model import LogisticRegression
    from sklearn.neighbors import KNeighborsClassifier
except ImportError as e:
    print(f"missing python module: {e} (Debian python3-sklearn, python3-pandas, python3-rdkit)")
    # Under CI a missing module is a failure, elsewhere the test is skipped.
    sys.exit(1 if os.environ.get("CI") == "true" else 77)

TOOL, DATA, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
TOLERANCE = 1e-12
failures = []
compared = 0
# scikit-learn warns about exactly the undefined cases the tables hold on purpose.
warnings.filterwarnings("ignore")


def label_text(v):
    """The label as the tool shows it: numbers in their shortest form, text as it stands."""
    if isinstance(v, (float, np.floating, int, np.integer)):
        v = float(v)
        return str(int(v)) if v.is_integer() else repr(v)
    return str(v)


def run(*args):
    r = subprocess.run([TOOL, *args], capture_output=True, text=True)
    if r.returncode != 0:
        raise SystemExit(f"{' '.join(args)}: exit {r.returncode}\n{r.stderr}")
    return r.stdout, r.stderr


def same(ours, theirs):
    if isinstance(theirs, float) and math.isnan(theirs):
        return math.isnan(ours)
    return not math.isnan(ours) and abs(ours - theirs) <= TOLERANCE


def check(where, ours, theirs):
    global compared
    compared += 1
    if not same(ours, theirs):
        failures.append(f"{where}: ours {ours!r}, scikit-learn {theirs!r}")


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


def check_table(name, df, exp, models, extra=()):
    """models: (prediction column, confidence column or None) per model, in the table's order."""
    path = os.path.join(WORK, name + ".csv")
    df.to_csv(path, index=False)
    labels = set(df[exp].dropna().map(label_text))
    for pred, _ in models:
        labels |= set(df[pred].dropna().map(label_text))
    columns = ["--exp", exp, "--pred", ",".join(m for m, _ in models), *extra]
    if all(c for _, c in models):
        columns += ["--conf", ",".join(c for _, c in models)]
    stats, stats_err = run(path, "--stats", "--resamples", "100", *columns)
    ours = {}
    for line in stats.splitlines()[1:]:
        model, cls, measure, value = line.split("\t")[:4]
        ours[(int(model), cls, measure)] = float(value)
    for m, (pred, conf) in enumerate(models, 1):
        want, without, all_rows = expected(df, exp, pred, conf, sorted(labels))
        for (cls, measure), value in want.items():
            key = (m, cls, measure)
            if key not in ours:
                failures.append(f"{name} model {m}: no row {cls} {measure}")
                continue
            check(f"{name} model {m} {cls} {measure}", ours[key], float(value))
        notice = f"Compounds without a prediction (model {m}): {without} of {all_rows}"
        if (notice in stats_err) != (without > 0):
            failures.append(f"{name}: standard error {stats_err!r}, expected {notice!r} only when some")
        # The memo's lines: the undefined ROC area shows as 0 there.
        report, _ = run(path, "--model", str(m), "--class", "all", *columns)
        memo = dict(line.split("=", 1) for line in report.splitlines() if "=" in line)
        memo.update(line.split(": ", 1) for line in report.splitlines() if line.startswith(("Accuracy", "Balanced")))
        check(f"{name} model {m} memo accuracy", float(memo["Accuracy"]), want[("all", "accuracy")])
        check(f"{name} model {m} memo balanced accuracy", float(memo["Balanced Accuracy"]),
              want[("all", "balanced_accuracy")])
        for k in sorted(labels):
            for line, measure in (("Recall", "recall"), ("Precision", "precision"), ("F-measure", "f_measure"),
                                  ("MCC", "mcc"), ("ROC AUC", "roc_auc")):
                theirs = float(want[(k, measure)])
                check(f"{name} model {m} memo {line}({k})", float(memo[f"{line}({k})"]),
                      0.0 if math.isnan(theirs) else theirs)


def hand_made():
    nan = float("nan")
    # Ties: few distinct probabilities, tied across classes; model 2 never predicts class 2 and
    # predicts class 3, which no compound is.
    check_table("ties", pd.DataFrame({
        "y_true": [0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 1, 2],
        "m1": [0, 0, 1, 1, 1, 0, 2, 2, 1, 0, 2, 2],
        "m1_p": [0.8, 0.8, 0.6, 0.8, 0.6, 0.6, 0.8, 0.6, 0.6, 0.6, 0.8, 0.8],
        "m2": [0, 1, 1, 1, 3, 0, 0, 1, 3, 0, 1, 0],
        "m2_p": [0.5, 0.5, 0.7, 0.7, 0.5, 0.7, 0.5, 0.5, 0.7, 0.7, 0.5, 0.5],
    }), "y_true", [("m1", "m1_p"), ("m2", "m2_p")])
    # Missing predictions make pandas write the column as floats: 1.0 against the integers 1.
    check_table("floats", pd.DataFrame({
        "y_true": [1, 0, 1, 1, 0, 0, 1, 0, 2, 2],
        "y_pred": [1.0, 0.0, nan, 1.0, 1.0, nan, 0.0, 0.0, 2.0, 1.0],
        "y_proba": [0.9, 0.7, nan, 0.55, 0.6, nan, 0.8, 0.95, 0.5, 0.51],
    }), "y_true", [("y_pred", "y_proba")])
    # Text labels; the model predicts "weak", which no compound is: that class's ROC and PR areas
    # are undefined.
    check_table("text", pd.DataFrame({
        "activity": ["active", "inactive", "active", "active", "inactive", "active", "inactive", "active"],
        "pred": ["active", "weak", "active", "weak", "active", None, "weak", "active"],
        "conf": [0.9, 0.6, 0.7, 0.8, 0.55, None, 0.65, 0.7],
    }), "activity", [("pred", "conf")])
    # One class among the predicted compounds: kappa's chance agreement is 1, the areas undefined.
    check_table("one_class", pd.DataFrame({
        "y_true": ["a", "a", "a", "b"], "pred": ["a", "a", "a", None], "proba": [0.9, 0.8, 0.9, None],
    }), "y_true", [("pred", "proba")])
    # No confidences: every score is 1 or -1.
    check_table("no_confidence", pd.DataFrame({
        "y_true": [0, 1, 1, 0, 1, 0, 1, 1], "y_pred": [0, 1, 0, 0, 1, 1, 1, 1],
    }), "y_true", [("y_pred", None)])


def fingerprint_models():
    """kNN (many tied probabilities) and logistic regression on Morgan fingerprints."""
    RDLogger.DisableLog("rdApp.*")
    data = pd.read_csv(os.path.join(DATA, "bzr80.csv"))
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
    check_table("bzr", out, "y_true", [("knn_pred", "knn_proba"), ("logreg_pred", "logreg_proba")],
                ["--id", "name", "--smiles", "smiles"])


os.makedirs(WORK, exist_ok=True)
hand_made()
fingerprint_models()
for f in failures:
    print(f)
print(f"{len(failures)} of {compared} values differ from scikit-learn's" if failures
      else f"all {compared} values equal scikit-learn's")
sys.exit(1 if failures else 0)
