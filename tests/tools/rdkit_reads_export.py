"""Reads SD files written by quillmark-report's exports with RDKit, as another program would:
every molecule parses, the data items are its properties with the right values, and the
structures are the ones of the source (SD records, or the SMILES of a table).

Usage: rdkit_reads_export.py QUILLMARK_REPORT EXAMPLES_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
TOOL, EXAMPLES = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
ITEMS = ("ID", "EXPERIMENTAL", "PREDICTED", "CONFIDENCE", "MODEL")


def run(args, cwd):
    r = subprocess.run([TOOL] + args, cwd=cwd, capture_output=True, text=True)
    if r.returncode != 0:
        raise AssertionError(f"{args}: status {r.returncode}\n{r.stderr}")
    return r


def read_sd(path):
    mols = list(Chem.SDMolSupplier(path, sanitize=True, removeHs=False))
    for i, m in enumerate(mols):
        if m is None:
            raise AssertionError(f"record {i + 1} of {path} does not parse")
    return mols


def items(mol):
    return tuple(mol.GetProp(k) if mol.HasProp(k) else None for k in ITEMS)


class ExportReadByRdkit(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        shutil.copytree(EXAMPLES, os.path.join(self.dir, "examples"))

    def tearDown(self):
        shutil.rmtree(self.dir)

    def test_sd_records_keep_their_structure_and_get_our_properties(self):
        run(["examples/demo.txt", "--model", "1", "--export-errors", "--out", "e.sdf"], self.dir)
        source = read_sd(os.path.join(self.dir, "examples", "demo.sdf"))
        got = read_sd(os.path.join(self.dir, "e.sdf"))
        # Worked out by hand from demo.txt: model 1's wrong predictions, cells row by row.
        want = [("12", "0", "1", "0.54", "1"), ("8", "1", "2", "0.61", "1"),
                ("17", "2", "0", "0.52", "1"), ("7", "2", "1", "0.58", "1")]
        self.assertEqual([items(m) for m in got], want)
        for m, w in zip(got, want):
            src = source[int(w[0]) - 1]
            self.assertEqual(Chem.MolToSmiles(m), Chem.MolToSmiles(src))
            self.assertEqual(m.GetProp("Name"), src.GetProp("Name"))  # the record's own item

    def test_smiles_molfiles_give_the_same_molecules(self):
        smiles = ["C[C@@H](C(=O)O)N", "CC(=O)[O-].[Na+]", "[13CH4]", "[CH3]C", "C/C=C/Cl",
                  "O=[N+]([O-])c1ccccc1", "F[C@H]1CC[C@@H](Cl)CC1", "[Fe+2].[Cl-].[Cl-]", "C1CC"]
        rows = ["id,smiles,class,pred,proba"]
        for i, s in enumerate(smiles):
            rows.append(f'"m,{i}",{s},a,a,0.{i + 1}')
        rows.append('"none",CC,a,,')
        with open(os.path.join(self.dir, "t.csv"), "w") as f:
            f.write("\n".join(rows) + "\n")
        r = run(["t.csv", "--export-cell", "a,a", "--out", "s.sdf"], self.dir)
        self.assertIn("(the first: m,8)", r.stderr)  # "C1CC" cannot be read
        got = read_sd(os.path.join(self.dir, "s.sdf"))
        self.assertEqual(len(got), len(smiles))
        for i, (m, s) in enumerate(zip(got, smiles)):
            with self.subTest(smiles=s):
                self.assertEqual(items(m), (f"m,{i}", "a", "a", f"0.{i + 1}", "pred"))
                if i == len(smiles) - 1:
                    self.assertEqual(m.GetNumAtoms(), 0)  # an empty structure keeps its items
                else:
                    self.assertEqual(Chem.MolToSmiles(m), Chem.MolToSmiles(Chem.MolFromSmiles(s)))
        run(["t.csv", "--export-cell", "a,none", "--out", "n.sdf"], self.dir)
        (m,) = read_sd(os.path.join(self.dir, "n.sdf"))
        self.assertEqual(items(m), ("none", "a", "", "0", "pred"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
