"""Probabilities in every layout modelling tools write, held against scikit-learn.

Usage: sklearn_layouts.py QUILLMARK_REPORT WORK_DIR

A logistic model's predict_proba on a small three-class set (and a binary one) is written as
scikit-learn with pandas, AutoGluon, KNIME, H2O, Orange and Chemprop write it, and as a
European-locale spreadsheet saves it. For each file `--stats` must give the accuracy of the
predicted classes and, per class c, roc_auc_score(y == c, P[:, c]) and
average_precision_score(y == c, P[:, c]), to 1e-12.
"""
import os
import subprocess
import sys

from tool_stats import PeerCheck
import warnings

try:
    import numpy as np
    import pandas as pd
    from sklearn import metrics
    from sklearn.datasets import make_classification
    from sklearn.linear_model import LogisticRegression
except ImportError as e:
    print(f"missing python module: {e} (Debian python3-sklearn, python3-pandas)")
    sys.exit(1 if os.environ.get("CI") == "true" else 77)

TOOL, WORK = sys.argv[1], sys.argv[2]
os.makedirs(WORK, exist_ok=True)
warnings.filterwarnings("ignore")
peer = PeerCheck(TOOL)


def run(*args):
    r = subprocess.run([TOOL, *args], capture_output=True, text=True)
    return r.returncode, r.stdout, r.stderr


def expect(name, df, options, models):
    """models: per model (1-based order), (y, predicted classes, P as n x k, class labels)."""
    path = os.path.join(WORK, name)
    if name.endswith(".semicolon.csv"):
        df.to_csv(path, index=False, sep=";", decimal=",")
    else:
        df.to_csv(path, index=False)
    ours = peer.stats_of(path, *options)
    if ours is None:
        return
    for m, (y, pred, P, labels) in enumerate(models, 1):
        peer.check(f"{name} model {m} accuracy", ours.get((m, "all", "accuracy")), metrics.accuracy_score(y, pred))
        for k, label in enumerate(labels):
            positive = np.asarray(y) == label
            peer.check(f"{name} model {m} roc_auc({label})", ours.get((m, str(label), "roc_auc")),
                  metrics.roc_auc_score(positive, P[:, k]))
            peer.check(f"{name} model {m} pr_auc({label})", ours.get((m, str(label), "pr_auc")),
                  metrics.average_precision_score(positive, P[:, k]))


def main():
    x, yi = make_classification(n_samples=240, n_features=8, n_informative=5, n_classes=3,
                                n_clusters_per_class=1, random_state=7)
    labels = np.array(["high", "low", "mid"])  # sorted: the tool's class order
    y = labels[yi]
    train = np.arange(len(y)) % 2 == 0
    xt, yt = x[~train], y[~train]
    rf = LogisticRegression(max_iter=1000, C=0.3).fit(x[train], y[train])
    svm = LogisticRegression(max_iter=1000, C=3.0).fit(x[train][:, :4], y[train])
    P1, P2 = rf.predict_proba(xt), svm.predict_proba(xt[:, :4])
    # Probabilities written with few decimals tie, as tools' exports often do.
    P1 = np.round(P1, 2)
    pred1 = rf.predict(xt)
    argmax1 = labels[np.argmax(P1, axis=1)]
    argmax2 = labels[np.argmax(P2, axis=1)]
    classes = list(rf.classes_)
    assert classes == list(labels)

    def frame(**cols):
        return pd.DataFrame(cols)

    proba = {f"proba_{c}": P1[:, k] for k, c in enumerate(classes)}
    expect("sklearn.csv", frame(id=np.arange(len(yt)), y_true=yt, y_pred=pred1, **proba), [],
           [(yt, pred1, P1, classes)])
    both = {**{f"rf_proba_{c}": P1[:, k] for k, c in enumerate(classes)},
            **{f"svm_proba_{c}": P2[:, k] for k, c in enumerate(classes)}}
    expect("two_models.csv", frame(y_true=yt, **both), [], [(yt, argmax1, P1, classes), (yt, argmax2, P2, classes)])
    expect("autogluon.csv", frame(y_true=yt, y_pred=pred1, **{c: P1[:, k] for k, c in enumerate(classes)}), [],
           [(yt, pred1, P1, classes)])
    knime = {"activity": yt, "Prediction (activity)": pred1,
             **{f"P (activity={c})": P1[:, k] for k, c in enumerate(classes)},
             "Prediction (activity) (#1)": argmax2,
             **{f"P (activity={c}) (#1)": P2[:, k] for k, c in enumerate(classes)}}
    expect("knime.csv", pd.DataFrame(knime), [], [(yt, pred1, P1, classes), (yt, argmax2, P2, classes)])
    expect("h2o.csv", frame(y_true=yt, predict=pred1, **{f"p{c}": P1[:, k] for k, c in enumerate(classes)}), [],
           [(yt, pred1, P1, classes)])
    orange = {"class": yt, "Logistic Regression": pred1,
              **{f"Logistic Regression ({c})": P1[:, k] for k, c in enumerate(classes)}}
    expect("orange.csv", pd.DataFrame(orange), [], [(yt, pred1, P1, classes)])
    expect("europe.semicolon.csv", frame(y_true=yt, y_pred=pred1, **proba), [], [(yt, pred1, P1, classes)])
    chosen = {f"score {c}": P1[:, k] for k, c in enumerate(classes)}
    expect("chosen.csv", frame(truth=yt, guess=pred1, **chosen),
           ["--exp", "truth", "--pred", "guess", "--proba", "score {class}"], [(yt, pred1, P1, classes)])
    # Chemprop: class indices 0..k-1 and one quoted field of their probabilities.
    joined = [",".join(repr(float(v)) for v in row) for row in P2]
    expect("chemprop_multiclass.csv", frame(smiles=["C"] * len(yt), activity=yi[~train], activity_prob=joined), [],
           [(yi[~train], np.argmax(P2, axis=1), P2, [0, 1, 2])])

    # Weka's listing with -distribution and an attribute column, classes in the order declared.
    path = os.path.join(WORK, "weka.out")
    index = {c: k + 1 for k, c in enumerate(classes)}
    with open(path, "w") as f:
        f.write("=== Predictions on test data ===\n\ninst#,actual,predicted,error,distribution,,,name\n")
        for i, (t, row) in enumerate(zip(yt, P1), 1):
            best = int(np.argmax(row))
            dist = ",".join(("*" if k == best else "") + repr(float(v)) for k, v in enumerate(row))
            err = "+" if classes[best] != t else ""
            f.write(f"{i},{index[t]}:{t},{best + 1}:{classes[best]},{err},{dist},c{i}\n")
    ours = peer.stats_of(path)
    if ours is not None:
        peer.check("weka.out accuracy", ours.get((1, "all", "accuracy")), metrics.accuracy_score(yt, argmax1))
        for k, c in enumerate(classes):
            peer.check(f"weka.out roc_auc({c})", ours.get((1, c, "roc_auc")), metrics.roc_auc_score(yt == c, P1[:, k]))

    # Binary: one P(positive) column, the positive class by its label or by --positive.
    xb, yb = make_classification(n_samples=160, n_features=6, random_state=3)
    model = LogisticRegression(max_iter=1000).fit(xb[::2], yb[::2])
    p = model.predict_proba(xb[1::2])[:, 1]
    yb = yb[1::2]
    Pb = np.column_stack([1 - p, p])
    expect("chemprop_binary.csv", frame(smiles=["C"] * len(yb), y=yb, activity=p), ["--exp", "y"],
           [(yb, (p >= 0.5).astype(int), Pb, [0, 1])])
    words = np.array(["inactive", "active"])[yb]
    expect("chemprop_words.csv", frame(y=words, activity=p), ["--exp", "y"],
           [(words, np.where(p >= 0.5, "active", "inactive"), np.column_stack([p, 1 - p]), ["active", "inactive"])])
    other = np.array(["x", "z"])[yb]
    path = os.path.join(WORK, "chemprop_unnamed.csv")
    frame(y=other, activity=p).to_csv(path, index=False)
    code, _, err = run(path, "--exp", "y")
    if code != 2 or "--positive" not in err:
        peer.failures.append(f"chemprop_unnamed.csv without --positive: exit {code}, {err.strip()!r}")
    ours = peer.stats_of(path, "--exp", "y", "--positive", "z")
    if ours is not None:
        peer.check("chemprop_unnamed.csv roc_auc(z)", ours.get((1, "z", "roc_auc")), metrics.roc_auc_score(other == "z", p))
        peer.check("chemprop_unnamed.csv accuracy", ours.get((1, "all", "accuracy")),
              metrics.accuracy_score(other, np.where(p >= 0.5, "z", "x")))

    if peer.failures:
        print("\n".join(peer.failures[:40]))
        print(f"{len(peer.failures)} of {peer.compared} comparisons differ")
        sys.exit(1)
    print(f"{peer.compared} values equal scikit-learn's")


main()
