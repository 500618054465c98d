#include "smiles_adapter.h"

#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/FileParsers/MolFileStereochem.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/PeriodicTable.h>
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

// Our bond code of a bond; throws SmilesError for a bond no molfile bond line holds.
std::uint8_t bondCodeOf(const RDKit::Bond& bond) {
  switch (bond.getBondType()) {
    case RDKit::Bond::SINGLE:
      return 1;
    case RDKit::Bond::DOUBLE:
      return 2;
    case RDKit::Bond::TRIPLE:
      return 3;
    case RDKit::Bond::AROMATIC:  // only when Kekulé forms were not found
      return 4;
    case RDKit::Bond::QUADRUPLE:
      throw SmilesError("a quadruple bond cannot be drawn or written to a molfile");
    case RDKit::Bond::DATIVE:
    case RDKit::Bond::DATIVEONE:
    case RDKit::Bond::DATIVEL:
    case RDKit::Bond::DATIVER:
      throw SmilesError("a dative bond cannot be drawn or written to a V2000 molfile");
    default:
      throw SmilesError("a bond of a type other than single, double, triple or aromatic cannot be drawn");
  }
}

// The stereo code of a bond: RDKit's wedges, and "either" (3) on a double bond whose E/Z the
// source leaves open, so that a reader does not take it from the drawn coordinates. Ring bonds
// of rings up to seven atoms have no E/Z, and neither has a bond to an end atom.
std::uint8_t stereoCodeOf(const RDKit::Bond& bond) {
  if (bond.getBondDir() == RDKit::Bond::BEGINWEDGE) return 1;
  if (bond.getBondDir() == RDKit::Bond::BEGINDASH) return 6;
  if (bond.getBondType() != RDKit::Bond::DOUBLE || bond.getStereo() > RDKit::Bond::STEREOANY) return 0;
  if (bond.getBeginAtom()->getDegree() < 2 || bond.getEndAtom()->getDegree() < 2) return 0;
  const RDKit::RingInfo* rings = bond.getOwningMol().getRingInfo();
  for (unsigned size = 3; size < 8; ++size)
    if (rings->isBondInRingOfSize(bond.getIdx(), size)) return 0;
  return 3;
}

constexpr int kMaxCharge = 15;  // what an "M  CHG" entry holds

// Converts a sanitised, Kekulé-form molecule with 2D coordinates. Hydrogens, charges,
// isotopes, radicals and the weight are RDKit's; the valence field is set where a molfile
// reader (ours or RDKit's) would otherwise give another hydrogen count.
Molecule toMolecule(const RDKit::ROMol& mol) {
  const RDKit::Conformer& conf = mol.getConformer();
  const RDKit::PeriodicTable* table = RDKit::PeriodicTable::getTable();
  Molecule m;
  m.atoms.reserve(mol.getNumAtoms());
  double weight = 0;
  for (const RDKit::Atom* a : mol.atoms()) {
    const int charge = a->getFormalCharge();
    if (charge > kMaxCharge || charge < -kMaxCharge)
      throw SmilesError("atom " + std::to_string(a->getIdx() + 1) + " has a charge of " +
                        std::to_string(charge) + "; a molfile holds -15 to +15");
    const RDGeom::Point3D& p = conf.getAtomPos(a->getIdx());
    Atom atom;
    atom.x = p.x;
    atom.y = p.y;
    atom.z = 0;
    atom.symbol = a->getSymbol().substr(0, 3);
    atom.isotope = static_cast<std::uint16_t>(std::min(a->getIsotope(), 9999u));
    if (atom.isotope != 0) {
      // The atom line's two columns take a small difference; "M  ISO" always has the isotope.
      if (const Element* e = findElement(atom.symbol)) {
        const long difference = static_cast<long>(atom.isotope) - std::lround(e->atomicWeight);
        if (difference >= -9 && difference <= 99) atom.massDifference = static_cast<std::int8_t>(difference);
      }
    }
    atom.charge = static_cast<std::int16_t>(charge);
    atom.radicalElectrons = static_cast<std::uint8_t>(std::min(a->getNumRadicalElectrons(), 255u));
    atom.chargeCode = chargeCodeOf(charge, a->getNumRadicalElectrons());
    if (unsigned mapNumber = 0; a->getPropIfPresent(RDKit::common_properties::molAtomMapNumber, mapNumber))
      atom.atomMapNumber = static_cast<std::uint8_t>(mapNumber);
    weight += a->getMass() + a->getTotalNumHs() * table->getAtomicWeight(1);
    m.atoms.push_back(std::move(atom));
  }
  m.bonds.reserve(mol.getNumBonds());
  for (const RDKit::Bond* b : mol.bonds()) {
    m.bonds.push_back(Bond{.firstAtom = static_cast<std::int32_t>(b->getBeginAtomIdx()) + 1,
                           .secondAtom = static_cast<std::int32_t>(b->getEndAtomIdx()) + 1,
                           .code = bondCodeOf(*b),
                           .stereo = stereoCodeOf(*b)});
  }
  m.heldWeight = weight;

  // The counts a molfile reader would give without the valence field: ours (worked out before
  // RDKit's are held), and RDKit's own, which differ from what it read only for bracket atoms.
  for (Atom& a : m.atoms) lookUpElement(a);
  workOutHydrogens(m);
  std::unique_ptr<RDKit::RWMol> probe;
  for (const RDKit::Atom* a : mol.atoms()) {
    if (!a->getNoImplicit() && a->getNumExplicitHs() == 0) continue;
    if (!probe) {
      probe = std::make_unique<RDKit::RWMol>(mol);
      for (RDKit::Atom* p : probe->atoms()) {
        p->setNoImplicit(false);
        p->setNumExplicitHs(0);
      }
      probe->updatePropertyCache(false);
    }
    break;
  }
  for (const RDKit::Atom* a : mol.atoms()) {
    const unsigned i = a->getIdx();
    const unsigned held = a->getTotalNumHs();
    Atom& atom = m.atoms[i];
    const bool ours = static_cast<unsigned>(atom.hydrogens) == held;
    const bool rdkits = !probe || probe->getAtomWithIdx(i)->getTotalNumHs() == held;
    atom.heldHydrogens = static_cast<std::int16_t>(held);
    if (ours && rdkits) continue;
    const unsigned valence = a->getTotalValence();
    atom.valence = static_cast<std::uint8_t>(valence == 0 ? 15 : std::min(valence, 14u));
  }
  return m;
}

// Kekulé forms, wedges, our molecule and its chemistry; the caller holds the lock.
Molecule convert(RDKit::RWMol& mol) {
  RDKit::MolOps::Kekulize(mol);
  RDKit::WedgeMolBonds(mol, &mol.getConformer());
  Molecule m = toMolecule(mol);
  completeChemistry(m);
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
      m = convert(*mol);
    } catch (const SmilesError&) {
      throw;
    } catch (const std::exception& e) {
      // Sanitisation failures (valence, kekulisation) arrive as exceptions with the reason.
      throw SmilesError(cut(e.what()));
    }
  }
  return m;
}

double isotopeMass(std::string_view symbol, int massNumber) {
  if (massNumber <= 0) return 0;
  const RDKit::PeriodicTable* table = RDKit::PeriodicTable::getTable();
  const Element* e = findElement(symbol);
  if (!e || e == kElements.data()) return 0;
  const auto number = static_cast<unsigned>(e - kElements.data());
  // RDKit weighs an isotope it has no data for by its mass number.
  const double mass = table->getMassForIsotope(number, static_cast<unsigned>(massNumber));
  return mass > 0 ? mass : massNumber;
}

Molecule moleculeFromMolblock(std::string_view molblock, std::int32_t maxAtoms) {
  const std::lock_guard<std::mutex> hold(rdkitLock());
  captureRdkitLogs();
  rdkitLogText().str({});
  try {
    std::unique_ptr<RDKit::RWMol> mol(RDKit::MolBlockToMol(std::string(molblock), true, false));
    if (!mol) {
      const std::string reason = firstLoggedLine();
      throw SmilesError(reason.empty() ? "RDKit cannot read the record" : reason);
    }
    if (mol->getNumAtoms() > static_cast<unsigned>(maxAtoms))
      throw SmilesError("the record has " + std::to_string(mol->getNumAtoms()) + " atoms; at most " +
                        std::to_string(maxAtoms) + " are drawn");
    bool flat = mol->getNumConformers() == 0;
    if (!flat) {
      const RDKit::Conformer& conf = mol->getConformer();
      flat = mol->getNumAtoms() > 1;
      for (unsigned i = 1; i < mol->getNumAtoms() && flat; ++i)
        flat = conf.getAtomPos(i).x == conf.getAtomPos(0).x && conf.getAtomPos(i).y == conf.getAtomPos(0).y;
    }
    // A flat record too large to lay out stays flat; the viewer says so.
    if (flat && mol->getNumAtoms() <= static_cast<unsigned>(kMaxSmilesAtoms)) RDDepict::compute2DCoords(*mol);
    return convert(*mol);
  } catch (const SmilesError&) {
    throw;
  } catch (const std::exception& e) {
    throw SmilesError(cut(e.what()));
  }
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
