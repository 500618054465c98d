#!/usr/bin/python3
"""The map of `quillmark-report TABLE --map` against umap-learn on the same molecules, side by
side: whole processes (reading the SMILES and the Morgan fingerprints included on both sides),
wall time, processor time and peak memory of each (/usr/bin/time; the machine may be shared, so
the processor time says what the work costs), and the trustworthiness of both maps
(sklearn.manifold.trustworthiness, k = 10, Jaccard distance on the boolean fingerprints).

    /usr/bin/python3 bench/compare_umap.py build [SIZE ...] [--ours-only SIZE ...] [--trust-max N]

SIZEs default to 5000 and 20000. The molecules are the 5,000 NCI SMILES of RDKit's data
(Debian rdkit-data, /usr/share/RDKit/Data/NCI/first_5K.smi); above 5,000 each is followed by
variants of itself (a methyl, fluorine or hydroxyl on one of its atoms, chosen by a fixed
seed), so every compound is a real-looking molecule. --ours-only SIZE maps that many with
quillmark-report alone (100,000 for the speed target). Trustworthiness needs all pairwise
distances: it is computed only up to --trust-max compounds (default 20000).

umap-learn runs as `umap.UMAP(n_neighbors=15, metric="jaccard", random_state=42)`, otherwise
with its defaults."""
import csv
import os
import random
import subprocess
import sys
import tempfile

NCI = "/usr/share/RDKit/Data/NCI/first_5K.smi"

UMAP_SIDE = r"""
import csv, sys
import numpy as np
from rdkit import Chem, DataStructs, RDLogger
from rdkit.Chem import AllChem
import umap
RDLogger.DisableLog("rdApp.*")
ids, fps = [], []
with open(sys.argv[1], newline="") as f:
    for row in csv.DictReader(f):
        mol = Chem.MolFromSmiles(row["smiles"])
        if mol is None:
            continue
        a = np.zeros((2048,), dtype=np.uint8)
        DataStructs.ConvertToNumpyArray(AllChem.GetMorganFingerprintAsBitVect(mol, 2, nBits=2048), a)
        ids.append(row["id"])
        fps.append(a.astype(bool))
y = umap.UMAP(n_neighbors=15, metric="jaccard", random_state=42).fit_transform(np.array(fps))
with open(sys.argv[2], "w", newline="") as f:
    w = csv.writer(f)
    w.writerow(["id", "x", "y"])
    for i, p in zip(ids, y):
        w.writerow([i, repr(float(p[0])), repr(float(p[1]))])
"""

TRUST_SIDE = r"""
import csv, sys
import numpy as np
from rdkit import Chem, DataStructs, RDLogger
from rdkit.Chem import AllChem
from sklearn.manifold import trustworthiness
RDLogger.DisableLog("rdApp.*")
smiles = {}
with open(sys.argv[1], newline="") as f:
    for row in csv.DictReader(f):
        smiles[row["id"]] = row["smiles"]
for path in sys.argv[2:]:
    with open(path, newline="") as f:
        rows = list(csv.reader(f))[1:]
    fps = []
    for r in rows:
        a = np.zeros((2048,), dtype=np.uint8)
        mol = Chem.MolFromSmiles(smiles[r[0]])
        DataStructs.ConvertToNumpyArray(AllChem.GetMorganFingerprintAsBitVect(mol, 2, nBits=2048), a)
        fps.append(a.astype(bool))
    y = np.array([[float(r[1]), float(r[2])] for r in rows])
    print(f"{trustworthiness(np.array(fps), y, n_neighbors=10, metric='jaccard'):.4f}")
"""


def variants(mol, rng, count):
    """count molecules one substituent away from mol (fewer when it has few places)."""
    from rdkit import Chem
    places = [a.GetIdx() for a in mol.GetAtoms() if a.GetTotalNumHs() > 0]
    out = []
    tries = 0
    while places and len(out) < count and tries < 10 * count:
        tries += 1
        rw = Chem.RWMol(mol)
        new = rw.AddAtom(Chem.Atom(rng.choice((6, 9, 8))))
        rw.AddBond(rng.choice(places), new, Chem.BondType.SINGLE)
        try:
            Chem.SanitizeMol(rw)
        except Exception:
            continue
        out.append(Chem.MolToSmiles(rw))
    return out


def molecules(n):
    from rdkit import Chem, RDLogger
    RDLogger.DisableLog("rdApp.*")
    with open(NCI) as f:
        base = [line.split()[0] for line in f if line.strip()]
    base = [s for s in base if Chem.MolFromSmiles(s) is not None]
    if n <= len(base):
        return base[:n]
    rng = random.Random(42)
    per = -(-n // len(base)) - 1
    out = []
    for s in base:
        out.append(s)
        out.extend(variants(Chem.MolFromSmiles(s), rng, per))
    while len(out) < n:  # molecules with few places give fewer variants
        out.extend(variants(Chem.MolFromSmiles(rng.choice(base)), rng, 1))
    return out[:n]


def write_table(path, smiles):
    with open(path, "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["id", "class", "pred", "smiles"])
        for i, s in enumerate(smiles):
            w.writerow([f"M{i + 1}", "a" if i % 3 else "b", "a", s])


def measured(cmd):
    """Wall seconds, peak resident MB and processor seconds (user + system) of a whole process."""
    r = subprocess.run(["/usr/bin/time", "-f", "%e %M %U %S"] + cmd, capture_output=True, text=True)
    if r.returncode != 0:
        raise SystemExit(f"{cmd[0]} failed:\n{r.stderr}")
    wall, kb, user, system = r.stderr.strip().splitlines()[-1].split()
    return float(wall), int(kb) / 1024, float(user) + float(system)


def trust(folder, table, maps):
    script = os.path.join(folder, "trust.py")
    with open(script, "w") as f:
        f.write(TRUST_SIDE)
    r = subprocess.run(["/usr/bin/python3", script, table] + maps, capture_output=True, text=True, check=True)
    return [float(v) for v in r.stdout.split()]


def main():
    args = sys.argv[1:]
    build = args.pop(0) if args and not args[0].isdigit() and not args[0].startswith("--") else "build"
    sizes, ours_only, trust_max = [], [], 20000
    target = sizes
    while args:
        a = args.pop(0)
        if a == "--ours-only":
            target = ours_only
        elif a == "--trust-max":
            trust_max = int(args.pop(0))
        else:
            target.append(int(a))
    if not sizes and not ours_only:
        sizes = [5000, 20000]
    tool = os.path.join(build, "tools/quillmark-report")
    print(f"{'compounds':>9}  {'side':<16} {'wall s':>8} {'cpu s':>8} {'peak MB':>8} {'trust':>7}")
    with tempfile.TemporaryDirectory() as folder:
        side = os.path.join(folder, "umap_side.py")
        with open(side, "w") as f:
            f.write(UMAP_SIDE)
        for n, with_umap in [(n, True) for n in sizes] + [(n, False) for n in ours_only]:
            table = os.path.join(folder, f"t{n}.csv")
            write_table(table, molecules(n))
            ours_map, umap_map = os.path.join(folder, f"ours{n}.csv"), os.path.join(folder, f"umap{n}.csv")
            ours = measured([tool, table, "--map", ours_map])
            theirs = measured(["/usr/bin/python3", side, table, umap_map]) if with_umap else None
            maps = [ours_map] + ([umap_map] if with_umap else [])
            t = trust(folder, table, maps) if n <= trust_max else [float("nan")] * len(maps)
            print(f"{n:>9}  {'quillmark-report':<16} {ours[0]:>8.2f} {ours[2]:>8.2f} {ours[1]:>8.0f} {t[0]:>7.4f}")
            if theirs:
                print(f"{n:>9}  {'umap-learn':<16} {theirs[0]:>8.2f} {theirs[2]:>8.2f} {theirs[1]:>8.0f} {t[1]:>7.4f}")
                print(f"{n:>9}  speed-up {theirs[0] / ours[0]:.1f}x, trustworthiness {t[0] - t[1]:+.4f}")
            sys.stdout.flush()


if __name__ == "__main__":
    main()
