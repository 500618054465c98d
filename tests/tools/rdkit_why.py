"""Holds quillmark-report's --neighbours, --cliffs and --slices against RDKit on real molecules:
Morgan fingerprints (radius 2, 2048 bits) compared with DataStructs.BulkTanimotoSimilarity, the
scaffold slices counted from MurckoScaffoldSmiles; SMILES tables, SD tables and SD training sets.

Usage: rdkit_why.py QUILLMARK_REPORT FIXTURE_DIR EXAMPLES_DIR
"""
import collections
import os
import subprocess
import sys
import tempfile
import unittest

from rdkit import Chem, DataStructs, RDLogger
from rdkit.Chem import AllChem
from rdkit.Chem.Scaffolds import MurckoScaffold

RDLogger.DisableLog("rdApp.*")
TOOL, FIXTURES, EXAMPLES = (os.path.abspath(a) for a in sys.argv[1:4])
CLASSES = ("active", "inactive", "weak")


def run(args, cwd):
    r = subprocess.run([TOOL] + args, cwd=cwd, capture_output=True, text=True)
    if r.returncode != 0:
        raise AssertionError(f"{args}: status {r.returncode}\n{r.stderr}")
    return [line.split("\t") for line in r.stdout.splitlines()]


def fingerprint(mol):
    return AllChem.GetMorganFingerprintAsBitVect(mol, 2, nBits=2048)


def neighbours(fps, query, k, skip):
    sims = DataStructs.BulkTanimotoSimilarity(fps[query], fps)
    order = sorted((i for i in range(len(fps)) if i != skip), key=lambda i: (-sims[i], i))
    return [(i, f"{sims[i]:.4f}") for i in order[:k]]


class WhyEqualsRdkit(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.dir = cls.tmp.name
        with open(os.path.join(FIXTURES, "nci200.smi")) as f:
            lines = [line.split() for line in f]
        cls.smiles = [l[0] for l in lines]
        cls.ids = ["NSC" + l[1] for l in lines]
        # Classes and predictions that vary with the row, so that cliffs and errors occur.
        cls.exp = [CLASSES[(7 * i) % 3] for i in range(len(lines))]
        cls.pred = [CLASSES[(5 * i + (i // 4)) % 3] for i in range(len(lines))]
        with open(os.path.join(cls.dir, "nci.csv"), "w") as f:
            f.write("id,class,pred,smiles\n")
            for row in zip(cls.ids, cls.exp, cls.pred, cls.smiles):
                f.write(",".join(row) + "\n")
        cls.mols = [Chem.MolFromSmiles(s) for s in cls.smiles]
        cls.fps = [fingerprint(m) for m in cls.mols]

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_neighbours(self):
        for q in (0, 17, 101, 199):
            with self.subTest(query=self.ids[q]):
                rows = run(["nci.csv", "--neighbours", self.ids[q], "--k", "7"], self.dir)
                self.assertEqual(rows[0], ["id", "neighbour", "similarity", "experimental", "predicted"])
                want = [[self.ids[q], self.ids[i], s, self.exp[i], self.pred[i]]
                        for i, s in neighbours(self.fps, q, 7, q)]
                self.assertEqual(rows[1:], want)

    def test_cliffs(self):
        for t in ("0.5", "0.7"):
            with self.subTest(similarity=t):
                rows = run(["nci.csv", "--cliffs", "--similarity", t], self.dir)
                want = []
                for a in range(len(self.fps)):
                    sims = DataStructs.BulkTanimotoSimilarity(self.fps[a], self.fps[a + 1:])
                    for j, s in enumerate(sims):
                        b = a + 1 + j
                        if s >= float(t) and self.exp[a] != self.exp[b]:
                            want.append((-s, a, b))
                want.sort()
                self.assertGreater(len(want), 3, "the fixture should hold cliffs")
                self.assertEqual(rows[1:], [[self.ids[a], self.ids[b], f"{-s:.4f}", self.exp[a], self.exp[b],
                                             self.pred[a], self.pred[b]] for s, a, b in want])

    def test_scaffold_slices(self):
        rows = run(["nci.csv", "--slices", "scaffold", "--min-size", "1"], self.dir)
        got = {r[1]: (int(r[2]), int(r[3])) for r in rows[1:]}
        want = collections.defaultdict(lambda: [0, 0])
        for m, e, p in zip(self.mols, self.exp, self.pred):
            key = MurckoScaffold.MurckoScaffoldSmiles(mol=m) or "(none)"
            want[key][0] += 1
            want[key][1] += e == p
        self.assertEqual(got, {k: tuple(v) for k, v in want.items()})

    def test_sd_table_and_sd_training_set(self):
        # The tagged example table reads its structures from demo.sdf, record N for compound N.
        with open(os.path.join(EXAMPLES, "demo.sdf")) as f:
            records = [b for b in f.read().split("$$$$\n") if b.strip()]
        mols = [Chem.MolFromMolBlock(b.split("M  END")[0] + "M  END\n") for b in records]
        fps = [fingerprint(m) for m in mols]
        rows = run([os.path.join(EXAMPLES, "demo.txt"), "--neighbours", "6", "--k", "4"], self.dir)
        self.assertEqual([(r[1], r[2]) for r in rows[1:]],
                         [(str(i + 1), s) for i, s in neighbours(fps, 5, 4, 5)])
        # A training set in SD form: the label is the data item "Cluster".
        train = os.path.join(FIXTURES, "cdk2_12.sdf")
        tmols = list(Chem.SDMolSupplier(train))
        tfps = [fingerprint(m) for m in tmols]
        rows = run(["nci.csv", "--neighbours", self.ids[3], "--train", train, "--train-label", "Cluster",
                    "--k", "3"], self.dir)
        sims = DataStructs.BulkTanimotoSimilarity(self.fps[3], tfps)
        order = sorted(range(len(tfps)), key=lambda i: (-sims[i], i))[:3]
        # Training compounds are named by their id item, as a table's rows are.
        self.assertEqual(rows[1:], [[self.ids[3], tmols[i].GetProp("id"), f"{sims[i]:.4f}",
                                     tmols[i].GetProp("Cluster"), ""] for i in order])

    def test_sd_records_in_another_order_than_the_rows(self):
        # The table's rows in one order, its SD file's records (titled by the ids) in another: every
        # row takes the record its id names, so the answers are RDKit's on those records.
        order = [(i * 37 + 11) % len(self.ids) for i in range(len(self.ids))]
        sd = os.path.join(self.dir, "shuffled.sdf")
        writer = Chem.SDWriter(sd)
        for i in order:
            mol = Chem.Mol(self.mols[i])
            AllChem.Compute2DCoords(mol)
            mol.SetProp("_Name", self.ids[i])
            writer.write(mol)
        writer.close()
        by_id = {m.GetProp("_Name"): fingerprint(m) for m in Chem.SDMolSupplier(sd)}
        fps = [by_id[i] for i in self.ids]
        with open(os.path.join(self.dir, "nci-sd.csv"), "w") as f:
            f.write("id,class,pred\n")
            for row in zip(self.ids, self.exp, self.pred):
                f.write(",".join(row) + "\n")
        for q in (0, 17, 101):
            with self.subTest(query=self.ids[q]):
                rows = run(["nci-sd.csv", "--sdf", sd, "--neighbours", self.ids[q], "--k", "7"], self.dir)
                want = [[self.ids[q], self.ids[i], s, self.exp[i], self.pred[i]] for i, s in neighbours(fps, q, 7, q)]
                self.assertEqual(rows[1:], want)
        rows = run(["nci-sd.csv", "--sdf", sd, "--cliffs", "--similarity", "0.5"], self.dir)
        want = []
        for a in range(len(fps)):
            for j, s in enumerate(DataStructs.BulkTanimotoSimilarity(fps[a], fps[a + 1:])):
                b = a + 1 + j
                if s >= 0.5 and self.exp[a] != self.exp[b]:
                    want.append((-s, a, b))
        want.sort()
        self.assertGreater(len(want), 3)
        self.assertEqual(rows[1:], [[self.ids[a], self.ids[b], f"{-s:.4f}", self.exp[a], self.exp[b],
                                     self.pred[a], self.pred[b]] for s, a, b in want])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
