"""Holds quillmark-report's --neighbours, --cliffs and --slices against RDKit on real molecules:
Morgan fingerprints (radius 2, 2048 bits) compared with DataStructs.BulkTanimotoSimilarity, the
scaffold slices counted from MurckoScaffoldSmiles; SMILES tables, SD tables and SD training sets.
"""
import collections
import os
import types

import pytest

from conftest import need

need("rdkit")
from rdkit import Chem, DataStructs, RDLogger  # noqa: E402
from rdkit.Chem import AllChem  # noqa: E402
from rdkit.Chem.Scaffolds import MurckoScaffold  # noqa: E402

RDLogger.DisableLog("rdApp.*")
CLASSES = ("active", "inactive", "weak")


def fingerprint(mol):
    return AllChem.GetMorganFingerprintAsBitVect(mol, 2, nBits=2048)


def neighbours(fps, query, k, skip):
    sims = DataStructs.BulkTanimotoSimilarity(fps[query], fps)
    order = sorted((i for i in range(len(fps)) if i != skip), key=lambda i: (-sims[i], i))
    return [(i, f"{sims[i]:.4f}") for i in order[:k]]


@pytest.fixture(scope="module")
def nci(fixtures, tmp_path_factory):
    """200 NCI molecules as a SMILES table, with classes and predictions that vary with the row,
    so that cliffs and errors occur."""
    folder = tmp_path_factory.mktemp("nci")
    with open(os.path.join(fixtures, "nci200.smi")) as f:
        lines = [line.split() for line in f]
    t = types.SimpleNamespace(dir=folder, smiles=[line[0] for line in lines], ids=["NSC" + line[1] for line in lines])
    t.exp = [CLASSES[(7 * i) % 3] for i in range(len(lines))]
    t.pred = [CLASSES[(5 * i + (i // 4)) % 3] for i in range(len(lines))]
    with open(folder / "nci.csv", "w") as f:
        f.write("id,class,pred,smiles\n")
        for row in zip(t.ids, t.exp, t.pred, t.smiles):
            f.write(",".join(row) + "\n")
    t.mols = [Chem.MolFromSmiles(s) for s in t.smiles]
    t.fps = [fingerprint(m) for m in t.mols]
    return t


@pytest.mark.parametrize("q", [0, 17, 101, 199])
def test_neighbours(q, nci, run):
    rows = run.rows("nci.csv", "--neighbours", nci.ids[q], "--k", "7", cwd=nci.dir)
    assert rows[0] == ["id", "neighbour", "similarity", "experimental", "predicted"]
    assert rows[1:] == [[nci.ids[q], nci.ids[i], s, nci.exp[i], nci.pred[i]] for i, s in neighbours(nci.fps, q, 7, q)]


@pytest.mark.parametrize("t", ["0.5", "0.7"])
def test_cliffs(t, nci, run):
    rows = run.rows("nci.csv", "--cliffs", "--similarity", t, cwd=nci.dir)
    want = []
    for a in range(len(nci.fps)):
        sims = DataStructs.BulkTanimotoSimilarity(nci.fps[a], nci.fps[a + 1:])
        for j, s in enumerate(sims):
            b = a + 1 + j
            if s >= float(t) and nci.exp[a] != nci.exp[b]:
                want.append((-s, a, b))
    want.sort()
    assert len(want) > 3, "the fixture should hold cliffs"
    assert rows[1:] == [[nci.ids[a], nci.ids[b], f"{-s:.4f}", nci.exp[a], nci.exp[b], nci.pred[a], nci.pred[b]]
                        for s, a, b in want]


def test_scaffold_slices(nci, run):
    rows = run.rows("nci.csv", "--slices", "scaffold", "--min-size", "1", cwd=nci.dir)
    got = {r[1]: (int(r[2]), int(r[3])) for r in rows[1:]}
    want = collections.defaultdict(lambda: [0, 0])
    for m, e, p in zip(nci.mols, nci.exp, nci.pred):
        key = MurckoScaffold.MurckoScaffoldSmiles(mol=m) or "(none)"
        want[key][0] += 1
        want[key][1] += e == p
    assert got == {k: tuple(v) for k, v in want.items()}


def test_sd_table_and_sd_training_set(nci, run, examples, fixtures):
    # The tagged example table reads its structures from demo.sdf, record N for compound N.
    with open(os.path.join(examples, "demo.sdf")) as f:
        records = [b for b in f.read().split("$$$$\n") if b.strip()]
    mols = [Chem.MolFromMolBlock(b.split("M  END")[0] + "M  END\n") for b in records]
    fps = [fingerprint(m) for m in mols]
    rows = run.rows(os.path.join(examples, "demo.txt"), "--neighbours", "6", "--k", "4", cwd=nci.dir)
    assert [(r[1], r[2]) for r in rows[1:]] == [(str(i + 1), s) for i, s in neighbours(fps, 5, 4, 5)]
    # A training set in SD form: the label is the data item "Cluster".
    train = os.path.join(fixtures, "cdk2_12.sdf")
    tmols = list(Chem.SDMolSupplier(train))
    tfps = [fingerprint(m) for m in tmols]
    rows = run.rows("nci.csv", "--neighbours", nci.ids[3], "--train", train, "--train-label", "Cluster", "--k", "3",
                    cwd=nci.dir)
    sims = DataStructs.BulkTanimotoSimilarity(nci.fps[3], tfps)
    order = sorted(range(len(tfps)), key=lambda i: (-sims[i], i))[:3]
    # Training compounds are named by their id item, as a table's rows are.
    assert rows[1:] == [[nci.ids[3], tmols[i].GetProp("id"), f"{sims[i]:.4f}", tmols[i].GetProp("Cluster"), ""]
                        for i in order]


@pytest.fixture(scope="module")
def nci_sd(nci):
    """The NCI rows as a table without SMILES, their structures in an SD file whose records (titled
    by the ids) stand in another order: the answers must be RDKit's on the records the ids name."""
    order = [(i * 37 + 11) % len(nci.ids) for i in range(len(nci.ids))]
    sd = os.path.join(nci.dir, "shuffled.sdf")
    writer = Chem.SDWriter(sd)
    for i in order:
        mol = Chem.Mol(nci.mols[i])
        AllChem.Compute2DCoords(mol)
        mol.SetProp("_Name", nci.ids[i])
        writer.write(mol)
    writer.close()
    by_id = {m.GetProp("_Name"): fingerprint(m) for m in Chem.SDMolSupplier(sd)}
    with open(nci.dir / "nci-sd.csv", "w") as f:
        f.write("id,class,pred\n")
        for row in zip(nci.ids, nci.exp, nci.pred):
            f.write(",".join(row) + "\n")
    return types.SimpleNamespace(sd=sd, fps=[by_id[i] for i in nci.ids])


@pytest.mark.parametrize("q", [0, 17, 101])
def test_neighbours_of_sd_records_in_another_order(q, nci, nci_sd, run):
    rows = run.rows("nci-sd.csv", "--sdf", nci_sd.sd, "--neighbours", nci.ids[q], "--k", "7", cwd=nci.dir)
    assert rows[1:] == [[nci.ids[q], nci.ids[i], s, nci.exp[i], nci.pred[i]]
                        for i, s in neighbours(nci_sd.fps, q, 7, q)]


def test_cliffs_of_sd_records_in_another_order(nci, nci_sd, run):
    rows = run.rows("nci-sd.csv", "--sdf", nci_sd.sd, "--cliffs", "--similarity", "0.5", cwd=nci.dir)
    fps = nci_sd.fps
    want = []
    for a in range(len(fps)):
        for j, s in enumerate(DataStructs.BulkTanimotoSimilarity(fps[a], fps[a + 1:])):
            b = a + 1 + j
            if s >= 0.5 and nci.exp[a] != nci.exp[b]:
                want.append((-s, a, b))
    want.sort()
    assert len(want) > 3
    assert rows[1:] == [[nci.ids[a], nci.ids[b], f"{-s:.4f}", nci.exp[a], nci.exp[b], nci.pred[a], nci.pred[b]]
                        for s, a, b in want]
