#include "smiles_adapter.h"

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/FileParsers/MolFileStereochem.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesParse.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

#include "bond_codes.h"
#include "charge_codes.h"
#include "chemistry.h"
#include "element_table.h"
#include "rdkit_logs.h"

namespace molview {

namespace {

std::string cut(std::string text) {
  if (text.size() > kMaxReasonLength) text = text.substr(0, kMaxReasonLength) + "...";
  return text;
}

std::uint8_t bondCodeOf(RDKit::Bond::BondType type) {
  switch (type) {
    case RDKit::Bond::SINGLE:
    case RDKit::Bond::DATIVE:
    case RDKit::Bond::DATIVEONE:
    case RDKit::Bond::DATIVEL:
    case RDKit::Bond::DATIVER:
      return 1;
    case RDKit::Bond::DOUBLE:
      return 2;
    case RDKit::Bond::TRIPLE:
      return 3;
    case RDKit::Bond::AROMATIC:  // only when Kekulé forms were not found
      return 4;
    default:
      return 9;  // drawn, and uses no valence: a zero-order or otherwise unusual bond
  }
}

std::uint8_t stereoCodeOf(RDKit::Bond::BondDir dir) {
  if (dir == RDKit::Bond::BEGINWEDGE) return 1;
  if (dir == RDKit::Bond::BEGINDASH) return 6;
  return 0;
}

std::int8_t massDifferenceOf(const std::string& symbol, unsigned isotope) {
  if (isotope == 0) return 0;
  const Element* e = findElement(symbol);
  if (!e) return 0;
  const long difference = static_cast<long>(isotope) - std::lround(e->atomicWeight);
  return static_cast<std::int8_t>(std::clamp<long>(difference, -128, 127));
}

Molecule toMolecule(const RDKit::ROMol& mol) {
  const RDKit::Conformer& conf = mol.getConformer();
  Molecule m;
  m.atoms.reserve(mol.getNumAtoms());
  for (const RDKit::Atom* a : mol.atoms()) {
    const RDGeom::Point3D& p = conf.getAtomPos(a->getIdx());
    Atom atom;
    atom.x = p.x;
    atom.y = p.y;
    atom.z = 0;
    atom.symbol = a->getSymbol().substr(0, 3);
    atom.massDifference = massDifferenceOf(atom.symbol, a->getIsotope());
    atom.chargeCode = chargeCodeOf(a->getFormalCharge(), a->getNumRadicalElectrons());
    if (unsigned mapNumber = 0; a->getPropIfPresent(RDKit::common_properties::molAtomMapNumber, mapNumber))
      atom.atomMapNumber = static_cast<std::uint8_t>(mapNumber);
    m.atoms.push_back(std::move(atom));
  }
  m.bonds.reserve(mol.getNumBonds());
  for (const RDKit::Bond* b : mol.bonds()) {
    m.bonds.push_back(Bond{.firstAtom = static_cast<std::int32_t>(b->getBeginAtomIdx()) + 1,
                           .secondAtom = static_cast<std::int32_t>(b->getEndAtomIdx()) + 1,
                           .code = bondCodeOf(b->getBondType()),
                           .stereo = stereoCodeOf(b->getBondDir())});
  }
  return m;
}

}  // namespace

std::int32_t smilesAtomCount(std::string_view smiles) {
  std::int32_t count = 0;
  bool inBracket = false;
  for (const char c : smiles) {
    if (inBracket) {
      inBracket = c != ']';
    } else if (c == '[') {
      inBracket = true;
      ++count;
    } else if ((c >= 'A' && c <= 'Z') || c == '*' || c == 'b' || c == 'c' || c == 'n' || c == 'o' ||
               c == 'p' || c == 's') {
      // The second letters of Cl and Br are lower case and not in the aromatic set.
      ++count;
    }
  }
  return count;
}

Molecule moleculeFromSmiles(std::string_view smiles) {
  if (smiles.empty()) throw SmilesError("empty SMILES");
  if (smiles.find('\0') != std::string_view::npos) throw SmilesError("the SMILES holds a NUL byte");
  if (smiles.size() > kMaxSmilesLength)
    throw SmilesError("the SMILES is longer than " + std::to_string(kMaxSmilesLength) + " characters");
  if (const std::int32_t atoms = smilesAtomCount(smiles); atoms > kMaxSmilesAtoms)
    throw SmilesError("the SMILES has " + std::to_string(atoms) + " atoms; at most " +
                      std::to_string(kMaxSmilesAtoms) + " are drawn");

  Molecule m;
  {
    const std::lock_guard<std::mutex> hold(rdkitLock());
    captureRdkitLogs();
    rdkitLogText().str({});
    std::unique_ptr<RDKit::RWMol> mol;
    try {
      mol.reset(RDKit::SmilesToMol(std::string(smiles)));
      if (!mol) {
        const std::string reason = firstLoggedLine();
        throw SmilesError(reason.empty() ? "RDKit cannot read the SMILES" : reason);
      }
      if (mol->getNumAtoms() == 0) throw SmilesError("the SMILES has no atoms");
      RDDepict::compute2DCoords(*mol);
      RDKit::MolOps::Kekulize(*mol);
      RDKit::WedgeMolBonds(*mol, &mol->getConformer());
      m = toMolecule(*mol);
    } catch (const SmilesError&) {
      throw;
    } catch (const std::exception& e) {
      // Sanitisation failures (valence, kekulisation) arrive as exceptions with the reason.
      throw SmilesError(cut(e.what()));
    }
  }
  completeChemistry(m);
  return m;
}

bool isFlat(const Molecule& m) {
  if (m.atoms.size() < 2) return false;
  const Atom& first = m.atoms.front();
  return std::all_of(m.atoms.begin(), m.atoms.end(),
                     [&](const Atom& a) { return a.x == first.x && a.y == first.y; });
}

bool layOutFlatMolecule(Molecule& m) {
  if (!isFlat(m) || m.atomCount() > kMaxSmilesAtoms) return false;
  const std::lock_guard<std::mutex> hold(rdkitLock());
  captureRdkitLogs();
  try {
    RDKit::RWMol mol;
    for (const Atom& a : m.atoms) {
      // Our element rows are in order of atomic number; any other symbol is laid out as a dummy atom.
      const Element* e = findElement(a.symbol);
      const int number = e ? static_cast<int>(e - kElements.data()) : 0;
      auto* atom = new RDKit::Atom(number);
      atom->setNoImplicit(true);  // the layout needs the connections only
      mol.addAtom(atom, true, true);
    }
    for (const Bond& b : m.bonds) {
      if (!m.hasAtom(b.firstAtom) || !m.hasAtom(b.secondAtom) || b.firstAtom == b.secondAtom) continue;
      const unsigned first = static_cast<unsigned>(b.firstAtom - 1),
                     second = static_cast<unsigned>(b.secondAtom - 1);
      if (mol.getBondBetweenAtoms(first, second)) continue;
      const int order = bondCodeInfo(b.code).order;
      mol.addBond(first, second,
                  order == 2   ? RDKit::Bond::DOUBLE
                  : order == 3 ? RDKit::Bond::TRIPLE
                               : RDKit::Bond::SINGLE);
    }
    mol.updatePropertyCache(false);
    RDKit::MolOps::findSSSR(mol);
    RDDepict::compute2DCoords(mol);
    const RDKit::Conformer& conf = mol.getConformer();
    for (std::size_t i = 0; i < m.atoms.size(); ++i) {
      const RDGeom::Point3D& p = conf.getAtomPos(static_cast<unsigned>(i));
      m.atoms[i].x = p.x;
      m.atoms[i].y = p.y;
      m.atoms[i].z = 0;
    }
  } catch (const std::exception&) {
    return false;  // drawn as read
  }
  return true;
}

}  // namespace molview
