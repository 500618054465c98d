"""Holds quillmark-report --map against scikit-learn's trustworthiness on real molecules: the
NCI fixture's SMILES plus three series made from three of them (each atom with a hydrogen in
turn given a methyl, a fluorine or a hydroxyl), Morgan fingerprints (radius 2, 2048 bits) by
RDKit, k = 10 and Jaccard distance as the benchmark measures it. Also: the rows are the
compounds RDKit can read, in table order, and the map does not depend on the thread count
(the tool is run with one and with two CPUs allowed).
"""
import csv
import os
import subprocess
import types

import pytest

from conftest import need

need("numpy", "sklearn", "rdkit")
import numpy as np  # noqa: E402
from rdkit import Chem, DataStructs, RDLogger  # noqa: E402
from rdkit.Chem import AllChem  # noqa: E402
from sklearn.manifold import trustworthiness  # noqa: E402

RDLogger.DisableLog("rdApp.*")


def series(smiles):
    """Variants of one molecule: a substituent on each atom that has a hydrogen."""
    mol = Chem.MolFromSmiles(smiles)
    out = []
    for atom in mol.GetAtoms():
        if atom.GetTotalNumHs() == 0:
            continue
        for element in (6, 9, 8):
            rw = Chem.RWMol(mol)
            new = rw.AddAtom(Chem.Atom(element))
            rw.AddBond(atom.GetIdx(), new, Chem.BondType.SINGLE)
            try:
                Chem.SanitizeMol(rw)
            except Exception:
                continue
            out.append(Chem.MolToSmiles(rw))
    return sorted(set(out))


def run_map(tool, table, out, cpus=None):
    cmd = [tool, str(table), "--map", str(out)]
    if cpus is not None:
        cmd = ["taskset", "-c", cpus] + cmd
    r = subprocess.run(cmd, capture_output=True, text=True)
    assert r.returncode == 0 and not r.stdout, f"{cmd}: status {r.returncode}, output {r.stdout!r}\n{r.stderr}"
    with open(out, newline="") as f:
        return list(csv.reader(f))


@pytest.fixture(scope="module")
def nci(fixtures, tmp_path_factory):
    """The NCI fixture, three series of variants and one unreadable SMILES as a table."""
    folder = tmp_path_factory.mktemp("map")
    with open(os.path.join(fixtures, "nci200.smi")) as f:
        lines = [line.split() for line in f]
    smiles = [line[0] for line in lines]
    ids = ["NSC" + line[1] for line in lines]
    for s, seed in enumerate((smiles[11], smiles[40], smiles[77])):
        for i, v in enumerate(series(seed)):
            smiles.append(v)
            ids.append(f"S{s}-{i}")
    smiles.append("not a smiles")
    ids.append("broken")
    table = folder / "t.csv"
    with open(table, "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["id", "class", "pred", "smiles"])
        for i, (name, smi) in enumerate(zip(ids, smiles)):
            w.writerow([name, "a" if i % 2 else "b", "a", smi])
    return types.SimpleNamespace(dir=folder, table=table, ids=ids, smiles=smiles)


def test_trustworthiness_is_high(nci, tool):
    rows = run_map(tool, nci.table, nci.dir / "map.csv")
    assert rows[0] == ["id", "x", "y"]
    readable = [(i, s) for i, s in zip(nci.ids, nci.smiles) if Chem.MolFromSmiles(s) is not None]
    assert [r[0] for r in rows[1:]] == [i for i, _ in readable]
    fps = []
    for _, s in readable:
        fp = AllChem.GetMorganFingerprintAsBitVect(Chem.MolFromSmiles(s), 2, nBits=2048)
        a = np.zeros((2048,), dtype=np.uint8)
        DataStructs.ConvertToNumpyArray(fp, a)
        fps.append(a.astype(bool))
    x = np.array(fps)
    y = np.array([[float(r[1]), float(r[2])] for r in rows[1:]])
    t = trustworthiness(x, y, n_neighbors=10, metric="jaccard")
    assert t >= 0.9, f"trustworthiness of the map of {len(y)} molecules: {t:.4f}"
    # The three series lie together: four in five of each one's members (at least) have one of the same
    # series as their nearest point on the map.
    for s in range(3):
        members = [k for k, r in enumerate(rows[1:]) if r[0].startswith(f"S{s}-")]
        near = 0
        for k in members:
            d = np.hypot(*(y - y[k]).T)
            d[k] = np.inf
            near += int(np.argmin(d)) in members
        assert near / len(members) >= 0.8, f"series {s}"


def test_thread_count_does_not_change_the_map(nci, tool):
    one = run_map(tool, nci.table, nci.dir / "one.csv", cpus="0")
    both = run_map(tool, nci.table, nci.dir / "both.csv", cpus="0,1" if os.cpu_count() > 1 else "0")
    assert one == both
