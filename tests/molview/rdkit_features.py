"""Holds the chemistry pass against RDKit on real molecules: Morgan bits (radius 2, 2048 bits),
Murcko scaffolds as MurckoScaffoldSmiles prints them, generic scaffolds, MolWt, MolLogP, TPSA
and heavy atoms, all equal; and a structure RDKit cannot read is named, not guessed.

Usage: rdkit_features.py CHEM_FEATURES_DUMP DATA_DIR
"""
import os
import subprocess
import sys
import tempfile
import unittest

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem, Descriptors
from rdkit.Chem.Scaffolds import MurckoScaffold

RDLogger.DisableLog("rdApp.*")
DUMP, DATA = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])


def dump(path):
    r = subprocess.run([DUMP, path], capture_output=True, text=True, check=True)
    return [line.split("\t") for line in r.stdout.splitlines()]


def generic(core):
    try:
        return Chem.MolToSmiles(MurckoScaffold.MakeScaffoldGeneric(core), False)
    except Chem.AtomValenceException:
        # RDKit refuses a metal centre made a carbon: the same steps without sanitising.
        res = Chem.Mol(core)
        for atom in res.GetAtoms():
            if atom.GetAtomicNum() != 1:
                atom.SetAtomicNum(6)
            atom.SetIsAromatic(False)
            atom.SetFormalCharge(0)
            atom.SetChiralTag(Chem.ChiralType.CHI_UNSPECIFIED)
            atom.SetNoImplicit(0)
            atom.SetNumExplicitHs(0)
        for bond in res.GetBonds():
            bond.SetBondType(Chem.BondType.SINGLE)
            bond.SetIsAromatic(False)
        return Chem.MolToSmiles(Chem.RemoveHs(res, sanitize=False), False)


def expected(mol):
    bits = ",".join(str(b) for b in AllChem.GetMorganFingerprintAsBitVect(mol, 2, nBits=2048).GetOnBits())
    core = MurckoScaffold.GetScaffoldForMol(mol)
    return [bits, MurckoScaffold.MurckoScaffoldSmiles(mol=mol),
            generic(core),
            Descriptors.MolWt(mol), Descriptors.MolLogP(mol), Descriptors.TPSA(mol), mol.GetNumHeavyAtoms()]


class ChemFeaturesEqualRdkit(unittest.TestCase):
    def check(self, path, mols):
        rows = dump(path)
        self.assertEqual(len(rows), len(mols))
        acyclic = 0
        for row, mol in zip(rows, mols):
            with self.subTest(index=row[0]):
                if mol is None:
                    self.assertEqual(row[1], "unreadable")
                    self.assertTrue(row[2])
                    continue
                want = expected(mol)
                self.assertEqual(row[1], want[0], "Morgan bits")
                self.assertEqual(row[2], want[1], "scaffold")
                self.assertEqual(row[3], want[2], "generic scaffold")
                # Exact equality: the same RDKit code must give the same doubles.
                self.assertEqual([float(x) for x in row[4:7]], want[3:6])
                self.assertEqual(int(row[7]), want[6])
                acyclic += want[1] == ""
        return acyclic

    def test_smiles(self):
        path = os.path.join(DATA, "nci200.smi")
        with open(path) as f:
            smiles = [line.split()[0] for line in f]
        acyclic = self.check(path, [Chem.MolFromSmiles(s) for s in smiles])
        self.assertGreater(acyclic, 0, "the fixture should hold acyclic compounds")

    def test_sd_records_as_molblocks(self):
        path = os.path.join(DATA, "cdk2_12.sdf")
        with open(path) as f:
            blocks = [b.split("M  END")[0] + "M  END\n" for b in f.read().split("$$$$\n") if b.strip()]
        self.check(path, [Chem.MolFromMolBlock(b) for b in blocks])

    def test_unreadable_structures(self):
        smiles = ["CCO", "C1CC", "c1cccc1", "CC(C)(C)(C)(C)C", "not a smiles", "", "c1ccncc1[N+](=O)[O-]"]
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "bad.smi")
            with open(path, "w") as f:
                f.write("".join(s + "\n" for s in smiles))
            self.check(path, [Chem.MolFromSmiles(s) if s else None for s in smiles])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
