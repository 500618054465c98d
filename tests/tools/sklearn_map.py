"""Holds quillmark-report --map against scikit-learn's trustworthiness on real molecules: the
NCI fixture's SMILES plus three series made from three of them (each atom with a hydrogen in
turn given a methyl, a fluorine or a hydroxyl), Morgan fingerprints (radius 2, 2048 bits) by
RDKit, k = 10 and Jaccard distance as the benchmark measures it. Also: the rows are the
compounds RDKit can read, in table order, and the map does not depend on the thread count
(the tool is run with one and with two CPUs allowed).

Usage: sklearn_map.py QUILLMARK_REPORT FIXTURE_DIR
"""
import csv
import os
import subprocess
import sys
import tempfile
import unittest

import numpy as np
from rdkit import Chem, DataStructs, RDLogger
from rdkit.Chem import AllChem
from sklearn.manifold import trustworthiness

RDLogger.DisableLog("rdApp.*")
TOOL, FIXTURES = (os.path.abspath(a) for a in sys.argv[1:3])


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


def run_map(table, out, cpus=None):
    cmd = [TOOL, table, "--map", out]
    if cpus is not None:
        cmd = ["taskset", "-c", cpus] + cmd
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0 or r.stdout:
        raise AssertionError(f"{cmd}: status {r.returncode}, output {r.stdout!r}\n{r.stderr}")
    with open(out, newline="") as f:
        rows = list(csv.reader(f))
    return rows


class MapAgainstScikitLearn(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.dir = cls.tmp.name
        with open(os.path.join(FIXTURES, "nci200.smi")) as f:
            lines = [line.split() for line in f]
        smiles = [l[0] for l in lines]
        ids = ["NSC" + l[1] for l in lines]
        for s, seed in enumerate((smiles[11], smiles[40], smiles[77])):
            for i, v in enumerate(series(seed)):
                smiles.append(v)
                ids.append(f"S{s}-{i}")
        smiles.append("not a smiles")
        ids.append("broken")
        cls.ids, cls.smiles = ids, smiles
        cls.table = os.path.join(cls.dir, "t.csv")
        with open(cls.table, "w", newline="") as f:
            w = csv.writer(f)
            w.writerow(["id", "class", "pred", "smiles"])
            for i, (name, smi) in enumerate(zip(ids, smiles)):
                w.writerow([name, "a" if i % 2 else "b", "a", smi])

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_trustworthiness_is_high(self):
        rows = run_map(self.table, os.path.join(self.dir, "map.csv"))
        self.assertEqual(rows[0], ["id", "x", "y"])
        readable = [(i, s) for i, s in zip(self.ids, self.smiles) if Chem.MolFromSmiles(s) is not None]
        self.assertEqual([r[0] for r in rows[1:]], [i for i, _ in readable])
        fps = []
        for _, s in readable:
            fp = AllChem.GetMorganFingerprintAsBitVect(Chem.MolFromSmiles(s), 2, nBits=2048)
            a = np.zeros((2048,), dtype=np.uint8)
            DataStructs.ConvertToNumpyArray(fp, a)
            fps.append(a.astype(bool))
        x = np.array(fps)
        y = np.array([[float(r[1]), float(r[2])] for r in rows[1:]])
        t = trustworthiness(x, y, n_neighbors=10, metric="jaccard")
        print(f"trustworthiness of the map of {len(y)} molecules: {t:.4f}")
        self.assertGreaterEqual(t, 0.9)
        # The three series lie together: four in five of each one's members (at least) have one of the same
        # series as their nearest point on the map.
        for s in range(3):
            members = [k for k, r in enumerate(rows[1:]) if r[0].startswith(f"S{s}-")]
            near = 0
            for k in members:
                d = np.hypot(*(y - y[k]).T)
                d[k] = np.inf
                near += int(np.argmin(d)) in members
            self.assertGreaterEqual(near / len(members), 0.8, f"series {s}")

    def test_thread_count_does_not_change_the_map(self):
        one = run_map(self.table, os.path.join(self.dir, "one.csv"), cpus="0")
        both = run_map(self.table, os.path.join(self.dir, "both.csv"), cpus="0,1" if os.cpu_count() > 1 else "0")
        self.assertEqual(one, both)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
