"""What quillmark-report takes from per-class probabilities, held against scikit-learn.

Tables written as pandas writes them (`proba_<label>`, `<model>_proba_<label>` columns): the
predict_proba of a kNN (many tied probabilities) and a logistic model on benzodiazepine receptor
ligands, and small hand-made ones (probabilities on the bins' edges, a zero for the true class,
rows that do not sum to 1). Compared to 1e-12:
  --calibration: calibration_curve(y == c, P[:, c], n_bins, strategy='uniform') per class;
  --stats: brier_score_loss per class, log_loss, the multiclass Brier score and the ECE over
           calibration_curve's bins;
  --optimise: the best of every distinct score by f1_score, matthews_corrcoef,
           balanced_accuracy_score, recall + specificity - 1 and the cost of confusion_matrix's
           FP and FN (ties to the largest threshold), and the matrix at it;
  --vote: the soft vote's means, argmax and confidence.
"""
import os
import types

import pytest

from conftest import need

need("numpy", "pandas", "sklearn", "rdkit")
import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402
from rdkit import Chem, RDLogger  # noqa: E402
from rdkit.Chem import AllChem  # noqa: E402
from sklearn import metrics  # noqa: E402
from sklearn.calibration import calibration_curve  # noqa: E402
from sklearn.linear_model import LogisticRegression  # noqa: E402
from sklearn.neighbors import KNeighborsClassifier  # noqa: E402

pytestmark = pytest.mark.filterwarnings("ignore")


@pytest.fixture
def ctx(run, agreement, tmp_path):
    """The tool run in a scratch folder, and our values against scikit-learn's."""
    return types.SimpleNamespace(run=lambda *args: run.run(*args, cwd=tmp_path).stdout, check=agreement.check,
                                 note=agreement.note, folder=tmp_path, agreement=agreement)


def write(ctx, name, df):
    path = str(ctx.folder / (name + ".csv"))
    df.to_csv(path, index=False)
    return path


def check_calibration(ctx, name, path, y, proba, classes, model=1):
    for bins in (10, 7, 5):
        out = ctx.run(path, "--calibration", "--bins", str(bins), "--model", str(model))
        rows = [line.split("\t") for line in out.splitlines()[1:]]
        if len(rows) != bins * len(classes):
            ctx.note(f"{name} bins {bins}: {len(rows)} rows")
            continue
        for k, c in enumerate(classes):
            ours = rows[k * bins:(k + 1) * bins]
            prob_true, prob_pred = calibration_curve(y == c, proba[:, k], n_bins=bins, strategy="uniform")
            full = [r for r in ours if int(r[5]) > 0]
            if len(full) != len(prob_true):
                ctx.note(f"{name} {c} bins {bins}: {len(full)} non-empty bins, scikit-learn {len(prob_true)}")
                continue
            if sum(int(r[5]) for r in ours) != len(y):
                ctx.note(f"{name} {c} bins {bins}: the counts do not add up to {len(y)}")
            for r, t, p in zip(full, prob_true, prob_pred):
                ctx.check(f"{name} {c} bins {bins} bin {r[2]} mean_predicted", float(r[6]), p)
                ctx.check(f"{name} {c} bins {bins} bin {r[2]} observed", float(r[7]), t)


def expected_ece(y, p, bins):
    prob_true, prob_pred = calibration_curve(y, p, n_bins=bins, strategy="uniform")
    edges = np.linspace(0.0, 1.0, bins + 1)
    counts = np.bincount(np.searchsorted(edges[1:-1], p), minlength=bins)
    counts = counts[counts > 0]
    return float(np.sum(counts / len(p) * np.abs(prob_true - prob_pred)))


def check_statistics(ctx, name, path, y, proba, classes, model=1):
    for bins in (10, 4):
        out = ctx.run(path, "--stats", "--resamples", "100", "--model", str(model), "--bins", str(bins))
        ours = {}
        for line in out.splitlines()[1:]:
            _, cls, measure, value = line.split("\t")[:4]
            ours[(cls, measure)] = float(value)
        onehot = np.array([[1.0 if t == c else 0.0 for c in classes] for t in y])
        want = {
            # Debian 12's scikit-learn clips at eps="auto" (2.2e-16 for float64); the tool at 1e-15,
            # the clip of scikit-learn before 1.2 (docs/measures.md).
            ("all", "log_loss"): metrics.log_loss(y, proba, labels=classes, eps=1e-15),
            ("all", "brier"): float(np.mean(np.sum((proba - onehot) ** 2, axis=1))),
        }
        for k, c in enumerate(classes):
            want[(str(c), "brier")] = metrics.brier_score_loss(y == c, proba[:, k])
            want[(str(c), "ece")] = expected_ece(y == c, proba[:, k], bins)
        for key, value in want.items():
            if key not in ours:
                ctx.note(f"{name}: no row {key}")
                continue
            ctx.check(f"{name} bins {bins} {key}", ours[key], value)


def youden(y, p):
    tn, fp, fn, tp = metrics.confusion_matrix(y, p, labels=[False, True]).ravel()
    return metrics.recall_score(y, p, zero_division=0) + (tn / (tn + fp) if tn + fp else 0.0) - 1


CRITERIA = {
    "youden": youden,
    "f1": lambda y, p: metrics.f1_score(y, p, zero_division=0),
    "mcc": metrics.matthews_corrcoef,
    "balanced_accuracy": metrics.balanced_accuracy_score,
}


def check_optimum(ctx, name, path, y, proba, classes, k, model=1):
    """The best threshold on P(classes[k]) by each criterion, and the matrix it gives."""
    positive = y == classes[k]
    scores = proba[:, k]
    candidates = sorted(set(scores.tolist()), reverse=True)
    runs = [(c, [], None) for c in CRITERIA] + [("cost", ["--cost-fp", "1", "--cost-fn", "3"], (1, 3)),
                                                  ("cost", ["--cost-fp", "2.5", "--cost-fn", "1"], (2.5, 1))]
    for criterion, extra, costs in runs:
        best_t, best_v = None, None
        for t in candidates:
            p = scores >= t
            if costs:
                tn, fp, fn, tp = metrics.confusion_matrix(positive, p, labels=[False, True]).ravel()
                v = -(costs[0] * fp + costs[1] * fn)
            else:
                v = CRITERIA[criterion](positive, p)
            if best_v is None or v > best_v:
                best_t, best_v = t, v
        if costs:
            best_v = -best_v
        args = [path, "--model", str(model), "--optimise", criterion, *extra]
        if len(classes) > 2 or k != 1:
            args += ["--class", str(classes[k])]
        out = ctx.run(*args).splitlines()
        first = out[0]
        if not first.startswith("Threshold: ") or f" ({criterion}=" not in first:
            ctx.note(f"{name} {criterion}: first line {first!r}")
            continue
        t_text, v_text = first[len("Threshold: "):].rstrip(")").split(f" ({criterion}=")
        ctx.check(f"{name} {classes[k]} {criterion} {extra} threshold", float(t_text), best_t)
        ctx.check(f"{name} {classes[k]} {criterion} {extra} value", float(v_text), best_v)
        # The report's accuracy is that of the matrix at the threshold.
        # With --model the report of the model comes last, after Start's of model 1.
        accuracy = [line for line in out if line.startswith("Accuracy: ")][-1]
        ctx.check(f"{name} {classes[k]} {criterion} accuracy at the threshold", float(accuracy.split(": ")[1]),
              metrics.accuracy_score(positive, scores >= best_t))


def check_soft_vote(ctx, name, path, y, probas, classes):
    ctx.run(path, "--vote", "all")
    vote = pd.read_csv(ctx.folder / "Vote.csv", dtype={"id": str})
    mean = np.mean(np.stack(probas), axis=0)
    by_id = {str(i): row for i, row in zip(range(1, len(y) + 1), mean)}
    for _, r in vote.iterrows():
        want = by_id[str(r["id"])]
        for k, c in enumerate(classes):
            ctx.check(f"{name} vote {r['id']} proba_{c}", float(r[f"proba_{c}"]), want[k])
        winner = classes[int(np.argmax(want))]
        if str(r["vote"]) != str(winner):
            ctx.note(f"{name} vote {r['id']}: {r['vote']}, argmax {winner}")
        if abs(float(r["confidence"]) - float(np.max(want))) > 5e-6:
            ctx.note(f"{name} vote {r['id']}: confidence {r['confidence']}, mean {np.max(want)}")


@pytest.fixture(scope="module")
def bzr(data):
    """kNN and logistic regression probabilities on Morgan fingerprints of bzr ligands."""
    RDLogger.DisableLog("rdApp.*")
    table = pd.read_csv(os.path.join(data, "bzr80.csv"))
    table["class"] = pd.cut(table["activity"], [-np.inf, 6.5, 7.5, np.inf], right=False,
                            labels=["low", "medium", "high"]).astype(str)
    x = np.array([np.array(list(AllChem.GetMorganFingerprintAsBitVect(Chem.MolFromSmiles(s), 2, nBits=1024)),
                           dtype=np.uint8) for s in table["smiles"]])
    train = np.arange(len(table)) % 2 == 0
    test = table[~train].reset_index(drop=True)
    out = pd.DataFrame({"id": np.arange(1, len(test) + 1), "y_true": test["class"]})
    probas = []
    for name, model in (("knn", KNeighborsClassifier(n_neighbors=5, metric="jaccard")),
                        ("logreg", LogisticRegression(C=0.5, max_iter=2000))):
        model.fit(x[train].astype(bool) if name == "knn" else x[train], table["class"][train])
        xt = x[~train].astype(bool) if name == "knn" else x[~train]
        out[f"{name}_pred"] = model.predict(xt)
        proba = model.predict_proba(xt)
        for k, label in enumerate(model.classes_):
            out[f"{name}_proba_{label}"] = proba[:, k]
        probas.append(proba)
    # Sorted, as the tool orders text labels.
    return types.SimpleNamespace(table=out, y=out["y_true"].to_numpy(), probas=probas, classes=list(model.classes_))


@pytest.mark.parametrize("m", [1, 2])
def test_fingerprint_model(m, bzr, ctx):
    path = write(ctx, "bzr_proba", bzr.table)
    proba = bzr.probas[m - 1]
    check_calibration(ctx, f"bzr model {m}", path, bzr.y, proba, bzr.classes, m)
    check_statistics(ctx, f"bzr model {m}", path, bzr.y, proba, bzr.classes, m)
    for k in range(len(bzr.classes)):
        check_optimum(ctx, f"bzr model {m}", path, bzr.y, proba, bzr.classes, k, m)
    ctx.agreement.assert_all_equal()


def test_soft_vote(bzr, ctx):
    check_soft_vote(ctx, "bzr", write(ctx, "bzr_proba", bzr.table), bzr.y, bzr.probas, bzr.classes)
    ctx.agreement.assert_all_equal()


def test_probabilities_on_the_bins_edges(ctx):
    # 0.3, 0.7, 5/7, 0 and 1 on the edges, a zero for the true class.
    p1 = np.array([0.0, 0.3, 0.7, 5 / 7, 1.0, 0.5, 0.1, 0.9, 0.6, 0.30000000000000004, 0.2, 0.8])
    y = np.array([0, 0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 0])
    proba = np.column_stack([1 - p1, p1])
    path = write(ctx, "edges", pd.DataFrame({"y_true": y, "proba_0": proba[:, 0], "proba_1": proba[:, 1]}))
    check_calibration(ctx, "edges", path, y, proba, [0, 1])
    check_statistics(ctx, "edges", path, y, proba, [0, 1])
    check_optimum(ctx, "edges", path, y, proba, [0, 1], 1)
    ctx.agreement.assert_all_equal()


def test_rows_that_do_not_sum_to_one(ctx):
    """log_loss divides each row by its sum."""
    raw = np.array([[0.2, 0.2, 0.1], [0.5, 0.3, 0.4], [0.1, 0.1, 0.1], [0.7, 0.1, 0.1], [0.05, 0.3, 0.6]])
    y3 = np.array(["a", "b", "c", "a", "c"])
    path = write(ctx, "unnormalised", pd.DataFrame({"y_true": y3, "proba_a": raw[:, 0], "proba_b": raw[:, 1],
                                                  "proba_c": raw[:, 2]}))
    out = ctx.run(path, "--stats", "--resamples", "100")
    ours = {tuple(line.split("\t")[1:3]): float(line.split("\t")[3]) for line in out.splitlines()[1:]}
    ctx.check("unnormalised log_loss", ours[("all", "log_loss")], metrics.log_loss(y3, raw, labels=["a", "b", "c"], eps=1e-15))
    ctx.agreement.assert_all_equal()
