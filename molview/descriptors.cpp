/*
 * Computes the descriptors a flag mask asks for on one RDKit molecule: the Murcko scaffold SMILES
 * and its generic form, average weight, Crippen logP, TPSA and heavy-atom count. The generic form
 * is sanitised under the shared RDKit lock, with its log output captured and then thrown away.
 */
#include <GraphMol/ChemTransforms/ChemTransforms.h>
#include <GraphMol/Descriptors/Crippen.h>
#include <GraphMol/Descriptors/MolDescriptors.h>
#include <GraphMol/Descriptors/MolSurf.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RWMol.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include <exception>
#include <memory>
#include <mutex>

#include "rdkit_features.h"
#include "rdkit_logs.h"

namespace molview {

namespace {

// As Python's MurckoScaffold.GetScaffoldForMol: the decomposition with its properties renewed.
std::unique_ptr<RDKit::RWMol> murckoScaffold(const RDKit::ROMol& mol) {
  // The decomposition comes back as a new molecule, owned here and copied into an editable one.
  const std::unique_ptr<RDKit::ROMol> core(RDKit::MurckoDecompose(mol));
  auto scaffold = std::make_unique<RDKit::RWMol>(*core);
  scaffold->clearComputedProps();
  scaffold->updatePropertyCache();
  RDKit::MolOps::symmetrizeSSSR(*scaffold);
  return scaffold;
}

// As Python's MurckoScaffold.MakeScaffoldGeneric.
std::string genericSmiles(const RDKit::ROMol& scaffold) {
  RDKit::RWMol generic(scaffold);
  for (RDKit::Atom* atom : generic.atoms()) {
    // Pyridine and benzene rings both end up as the same all-carbon, single-bonded ring.
    if (atom->getAtomicNum() != 1) atom->setAtomicNum(6);
    atom->setIsAromatic(false);
    atom->setFormalCharge(0);
    atom->setChiralTag(RDKit::Atom::CHI_UNSPECIFIED);
    atom->setNoImplicit(false);
    atom->setNumExplicitHs(0);
  }
  for (RDKit::Bond* bond : generic.bonds()) {
    bond->setBondType(RDKit::Bond::SINGLE);
    bond->setIsAromatic(false);
  }
  // Sanitising may log (a carbon over its valence, a hydrogen kept). A generic scaffold RDKit
  // refuses (a metal centre made a carbon with five bonds) is written unsanitised.
  const std::lock_guard<std::mutex> hold(rdkitLock());
  captureRdkitLogs();
  RDKit::RWMol plain(generic);
  try {
    RDKit::MolOps::removeHs(plain);
  } catch (const std::exception&) {
    // A failed call may have changed plain, so each retry restarts from the generic copy. The
    // second try skips sanitising, and a third failure keeps the hydrogens.
    plain = generic;
    try {
      RDKit::MolOps::removeHs(plain, false, false, false);
    } catch (const std::exception&) {
      plain = generic;
    }
  }
  // Emptying the captured text drops whatever these calls logged.
  rdkitLogText().str({});
  // false writes non-isomeric SMILES, so stereo is left out.
  return RDKit::MolToSmiles(plain, false);
}

}  // namespace

Descriptors descriptorsOf(const RDKit::ROMol& mol, unsigned flags) {
  // Fields whose flag is clear keep the values Descriptors starts with.
  Descriptors d;
  if (flags & kScaffolds) {
    const std::unique_ptr<RDKit::RWMol> scaffold = murckoScaffold(mol);
    d.scaffold = RDKit::MolToSmiles(*scaffold, false);
    d.genericScaffold = genericSmiles(*scaffold);
  }
  if (flags & kWeight) d.weight = RDKit::Descriptors::calcAMW(mol);
  if (flags & kLogP) {
    // Crippen also yields molar refractivity, which is discarded.
    double refractivity = 0;
    RDKit::Descriptors::calcCrippenDescriptors(mol, d.logP, refractivity);
  }
  if (flags & kTpsa) d.tpsa = RDKit::Descriptors::calcTPSA(mol);
  if (flags & kHeavyAtoms) d.heavyAtoms = static_cast<int>(mol.getNumHeavyAtoms());
  return d;
}

}  // namespace molview
