"""Reads SD files written by quillmark-report's exports with RDKit, as another program would:
every molecule parses, the data items are its properties with the right values, and the
structures are the ones of the source (SD records, or the SMILES of a table). The formulas and
weights the tool gives a SMILES table are RDKit's (CalcMolFormula, Descriptors.MolWt).

data/nci_smiles.csv holds 310 SMILES of the NCI set shipped with RDKit (Debian rdkit-data,
Data/NCI/first_5K.smi): its first 200 and 110 later ones with metals, charges or E/Z bonds.
"""
import csv
import os
import re
import shutil

import pytest

from conftest import need

need("rdkit")
from rdkit import Chem, RDLogger  # noqa: E402
from rdkit.Chem import Descriptors, rdMolDescriptors  # noqa: E402

RDLogger.DisableLog("rdApp.*")
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
ITEMS = ("ID", "EXPERIMENTAL", "PREDICTED", "CONFIDENCE", "MODEL")


def read_sd(path):
    mols = list(Chem.SDMolSupplier(str(path), sanitize=True, removeHs=False))
    for i, m in enumerate(mols):
        assert m is not None, f"record {i + 1} of {path} does not parse"
    return mols


def items(mol):
    return tuple(mol.GetProp(k) if mol.HasProp(k) else None for k in ITEMS)


@pytest.fixture
def with_examples(examples, tmp_path):
    shutil.copytree(examples, tmp_path / "examples")
    return tmp_path


def test_sd_records_keep_their_structure_and_get_our_properties(run, with_examples):
    folder = with_examples
    run.run("examples/demo.txt", "--model", "1", "--export-errors", "--out", "e.sdf", cwd=folder)
    source = read_sd(folder / "examples" / "demo.sdf")
    got = read_sd(folder / "e.sdf")
    # Worked out by hand from demo.txt: model 1's wrong predictions, cells row by row.
    want = [("12", "0", "1", "0.54", "1"), ("8", "1", "2", "0.61", "1"),
            ("17", "2", "0", "0.52", "1"), ("7", "2", "1", "0.58", "1")]
    assert [items(m) for m in got] == want
    for m, w in zip(got, want):
        src = source[int(w[0]) - 1]
        assert Chem.MolToSmiles(m) == Chem.MolToSmiles(src)
        assert m.GetProp("Name") == src.GetProp("Name")  # the record's own item


SMILES = ["C[C@@H](C(=O)O)N", "CC(=O)[O-].[Na+]", "[13CH4]", "[CH3]C", "C/C=C/Cl",
          "O=[N+]([O-])c1ccccc1", "F[C@H]1CC[C@@H](Cl)CC1", "[Fe+2].[Cl-].[Cl-]", "C1CC"]


def test_smiles_molfiles_give_the_same_molecules(run, tmp_path):
    rows = ["id,smiles,class,pred,proba"]
    for i, s in enumerate(SMILES):
        rows.append(f'"m,{i}",{s},a,a,0.{i + 1}')
    rows.append('"none",CC,a,,')
    (tmp_path / "t.csv").write_text("\n".join(rows) + "\n")
    r = run.run("t.csv", "--export-cell", "a,a", "--out", "s.sdf", cwd=tmp_path)
    assert "(the first: m,8)" in r.stderr  # "C1CC" cannot be read
    got = read_sd(tmp_path / "s.sdf")
    assert len(got) == len(SMILES)
    for i, (m, s) in enumerate(zip(got, SMILES)):
        assert items(m) == (f"m,{i}", "a", "a", f"0.{i + 1}", "pred"), s
        if i == len(SMILES) - 1:
            assert m.GetNumAtoms() == 0  # an empty structure keeps its items
        else:
            assert Chem.MolToSmiles(m) == Chem.MolToSmiles(Chem.MolFromSmiles(s)), s
    run.run("t.csv", "--export-cell", "a,none", "--out", "n.sdf", cwd=tmp_path)
    (m,) = read_sd(tmp_path / "n.sdf")
    assert items(m) == ("none", "a", "", "0", "pred")


def element_counts(formula):
    """{"C": 6, "H": 6} of a formula, any order, RDKit's charge suffix ("+2", "-") left out."""
    formula = re.sub(r"[+-]\d*$", "", formula)
    counts = {}
    for symbol, n in re.findall(r"([A-Z][a-z]?)(\d*)", formula):
        counts[symbol] = counts.get(symbol, 0) + (int(n) if n else 1)
    return counts


def canonical(mol):
    return Chem.MolToSmiles(mol, isomericSmiles=True)


# Hydrogens, formulas, weights and exported structures of a SMILES table against RDKit.

def write_table(folder, rows):
    """A table of (id, SMILES) rows, classes a/b so that every cell can be exported."""
    path = folder / "t.csv"
    with open(path, "w") as f:
        f.write("id,smiles,class,pred\n")
        for n, (i, s) in enumerate(rows):
            f.write(f"{i},{s},{'ab'[n % 2]},{'ab'[(n // 3) % 2]}\n")
    return path


def formulas(run, path):
    out = run.run(path, "--formulas", cwd=path.parent).stdout
    return {line.split("\t")[0]: line.split("\t")[1:] for line in out.splitlines()}


def check_formulas(rows, got):
    for i, s in rows:
        mol = Chem.MolFromSmiles(s)
        assert mol is not None, s
        formula, weight = got[i]
        assert element_counts(formula) == element_counts(rdMolDescriptors.CalcMolFormula(mol)), (i, s)
        assert weight == f"{Descriptors.MolWt(mol):.3f}", (i, s)


def check_export(run, path, rows):
    """Every compound exported, cell by cell, reads back as its SMILES."""
    want = {i: canonical(Chem.MolFromSmiles(s)) for i, s in rows}
    seen = {}
    for cell in ("a,a", "a,b", "b,a", "b,b"):
        out = path.parent / "cell.sdf"
        run.run(path, "--export-cell", cell, "--out", out, cwd=path.parent)
        for mol in read_sd(out):
            seen[mol.GetProp("ID")] = canonical(mol)
    assert set(seen) == set(want)
    assert [(i, want[i], seen[i]) for i in want if seen[i] != want[i]] == []


def test_real_molecules_formulas_weights_and_export(run, tmp_path):
    with open(os.path.join(DATA, "nci_smiles.csv")) as f:
        rows = [(r["id"], r["smiles"]) for r in csv.DictReader(f)]
    assert len(rows) > 300
    path = tmp_path / "nci.csv"
    shutil.copy(os.path.join(DATA, "nci_smiles.csv"), path)
    check_formulas(rows, formulas(run, path))
    check_export(run, path, rows)


HOSTILE = [  # (SMILES, reason when refused: None when it is held as RDKit reads it)
    ("[C+4]", None), ("[C]", None), ("[C+15]", None), ("[Os+8]", None), ("[I+7]", None),
    ("[999C]", None), ("[13CH4]", None), ("[CH2]", None), ("C[S+]1CC[S+](C)[Zn-2]1", None),
    ("[nH]1cccc1", None), ("C$C", "quadruple bond"), ("N->B", "dative bond"),
]


def test_hostile_structures_are_held_or_refused_with_their_reason(run, tmp_path):
    rows = [(f"h{n}", s) for n, (s, _) in enumerate(HOSTILE)]
    got = formulas(run, write_table(tmp_path, rows))
    held = []
    for (i, s), (_, reason) in zip(rows, HOSTILE):
        if reason is None:
            held.append((i, s))
        else:
            assert got[i][0] == "error", s
            assert reason in got[i][1], s
    check_formulas(held, got)
    check_export(run, write_table(tmp_path, held), held)
