"""Reads SD files written by quillmark-report's exports with RDKit, as another program would:
every molecule parses, the data items are its properties with the right values, and the
structures are the ones of the source (SD records, or the SMILES of a table). The formulas and
weights the tool gives a SMILES table are RDKit's (CalcMolFormula, Descriptors.MolWt).

data/nci_smiles.csv holds 310 SMILES of the NCI set shipped with RDKit (Debian rdkit-data,
Data/NCI/first_5K.smi): its first 200 and 110 later ones with metals, charges or E/Z bonds.

Usage: rdkit_reads_export.py QUILLMARK_REPORT EXAMPLES_DIR
Without RDKit's Python module it exits with 77 (skipped), or fails when CI=true.
"""
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

try:
    from rdkit import Chem, RDLogger
    from rdkit.Chem import Descriptors, rdMolDescriptors
except ImportError:
    print("/usr/bin/python3 cannot import rdkit (Debian python3-rdkit)", file=sys.stderr)
    sys.exit(1 if os.environ.get("CI") == "true" else 77)

RDLogger.DisableLog("rdApp.*")
TOOL, EXAMPLES = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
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


def element_counts(formula):
    """{"C": 6, "H": 6} of a formula, any order, RDKit's charge suffix ("+2", "-") left out."""
    formula = re.sub(r"[+-]\d*$", "", formula)
    counts = {}
    for symbol, n in re.findall(r"([A-Z][a-z]?)(\d*)", formula):
        counts[symbol] = counts.get(symbol, 0) + (int(n) if n else 1)
    return counts


def canonical(mol):
    return Chem.MolToSmiles(mol, isomericSmiles=True)


class SmilesAsRdkitReadsThem(unittest.TestCase):
    """Hydrogens, formulas, weights and exported structures of a SMILES table against RDKit."""

    HOSTILE = [  # (SMILES, reason when refused: None when it is held as RDKit reads it)
        ("[C+4]", None), ("[C]", None), ("[C+15]", None), ("[Os+8]", None), ("[I+7]", None),
        ("[999C]", None), ("[13CH4]", None), ("[CH2]", None), ("C[S+]1CC[S+](C)[Zn-2]1", None),
        ("[nH]1cccc1", None), ("C$C", "quadruple bond"), ("N->B", "dative bond"),
    ]

    def setUp(self):
        self.dir = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.dir)

    def table(self, rows):
        """A table of (id, SMILES) rows, classes a/b so that every cell can be exported."""
        path = os.path.join(self.dir, "t.csv")
        with open(path, "w") as f:
            f.write("id,smiles,class,pred\n")
            for n, (i, s) in enumerate(rows):
                f.write(f"{i},{s},{'ab'[n % 2]},{'ab'[(n // 3) % 2]}\n")
        return path

    def formulas(self, path):
        out = run([path, "--formulas"], self.dir).stdout
        return {line.split("\t")[0]: line.split("\t")[1:] for line in out.splitlines()}

    def check_formulas(self, rows, got):
        for i, s in rows:
            with self.subTest(id=i, smiles=s):
                mol = Chem.MolFromSmiles(s)
                self.assertIsNotNone(mol)
                formula, weight = got[i]
                self.assertEqual(element_counts(formula), element_counts(rdMolDescriptors.CalcMolFormula(mol)))
                self.assertEqual(weight, f"{Descriptors.MolWt(mol):.3f}")

    def check_export(self, path, rows):
        """Every compound exported, cell by cell, reads back as its SMILES."""
        want = {i: canonical(Chem.MolFromSmiles(s)) for i, s in rows}
        seen = {}
        for cell in ("a,a", "a,b", "b,a", "b,b"):
            out = os.path.join(self.dir, "cell.sdf")
            run([path, "--export-cell", cell, "--out", out], self.dir)
            for mol in read_sd(out):
                seen[mol.GetProp("ID")] = canonical(mol)
        self.assertEqual(set(seen), set(want))
        wrong = [(i, want[i], seen[i]) for i in want if seen[i] != want[i]]
        self.assertEqual(wrong, [])

    def test_real_molecules_formulas_weights_and_export(self):
        with open(os.path.join(DATA, "nci_smiles.csv")) as f:
            rows = [(r["id"], r["smiles"]) for r in csv.DictReader(f)]
        self.assertGreater(len(rows), 300)
        path = os.path.join(self.dir, "nci.csv")
        shutil.copy(os.path.join(DATA, "nci_smiles.csv"), path)
        self.check_formulas(rows, self.formulas(path))
        self.check_export(path, rows)

    def test_hostile_structures_are_held_or_refused_with_their_reason(self):
        rows = [(f"h{n}", s) for n, (s, _) in enumerate(self.HOSTILE)]
        got = self.formulas(self.table(rows))
        held = []
        for (i, s), (_, reason) in zip(rows, self.HOSTILE):
            if reason is None:
                held.append((i, s))
            else:
                with self.subTest(smiles=s):
                    self.assertEqual(got[i][0], "error")
                    self.assertIn(reason, got[i][1])
        self.check_formulas(held, got)
        self.check_export(self.table(held), held)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
