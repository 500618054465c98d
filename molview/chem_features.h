// The chemistry of a table's structures, computed once in one pass on every core: Morgan
// fingerprints (radius 2, 2048 bits, as RDKit's getFingerprintAsBitVect(mol, 2, 2048)) and the
// descriptors slices are made of (Bemis-Murcko scaffolds, weight, Crippen logP, TPSA, heavy
// atoms), each equal to RDKit's. A structure RDKit cannot read has neither, and its reason is
// kept so that it can be named once.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fingerprint_set.h"

namespace molview {

enum class StructureText {
  Smiles,   // a SMILES, read as RDKit's SmilesToMol reads it
  Molblock  // a molfile (an SD record up to "M  END"), read as RDKit's MolBlockToMol reads it
};

// What the pass reads: count structures, text(k) giving structure k. text is called from
// several threads at once.
struct StructureInputs {
  std::size_t count = 0;
  StructureText kind = StructureText::Smiles;
  std::function<std::string(std::size_t)> text;
};

// Which descriptors to compute; each costs its own time (the scaffolds need canonical SMILES,
// logP a hydrogen-complete copy matched against Crippen's patterns).
enum DescriptorFlags : unsigned {
  kScaffolds = 1,  // scaffold and generic scaffold
  kWeight = 2,
  kLogP = 4,
  kTpsa = 8,
  kHeavyAtoms = 16,
  kAllDescriptors = 31,
};

struct ChemRequest {
  bool fingerprints = true;
  unsigned descriptors = 0;  // DescriptorFlags; none: no descriptors at all
};

struct ChemRun {
  int threads = 0;  // 0: every CPU the process may use
  // Called now and then with the structures done and the structures in all, one call at a time,
  // from whichever thread finished them.
  std::function<void(std::size_t, std::size_t)> progress;
  const std::atomic<bool>* cancel = nullptr;  // set: the pass stops; cancelled is then true
};

// What slices need of one structure, RDKit's values (those not asked for stay at their defaults).
struct Descriptors {
  // MurckoScaffoldSmiles: the Bemis-Murcko scaffold as canonical SMILES without stereo; empty
  // for an acyclic compound.
  std::string scaffold;
  // The same made generic (every atom carbon, every bond single) as MakeScaffoldGeneric does.
  std::string genericScaffold;
  double weight = 0;  // average molecular weight (calcAMW, Descriptors.MolWt)
  double logP = 0;    // Crippen logP (Descriptors.MolLogP)
  double tpsa = 0;    // topological polar surface area (Descriptors.TPSA)
  int heavyAtoms = 0;
};

struct Unreadable {
  std::size_t index = 0;
  std::string reason;  // RDKit's, or a short one of ours
};

struct ChemFeatures {
  FingerprintSet fingerprints;           // when asked for; indexed like the inputs
  std::vector<Descriptors> descriptors;  // when any is asked for; defaults for an unreadable one
  std::vector<bool> readable;            // per structure
  std::vector<Unreadable> unreadable;    // in input order
  bool cancelled = false;
};

ChemFeatures computeChemFeatures(const StructureInputs& inputs, const ChemRequest& request = {},
                                 const ChemRun& run = {});

// The fingerprint of one structure; false when RDKit cannot read it (reason set).
bool fingerprintOf(StructureText kind, const std::string& text, FingerprintWords& words, std::string& reason);

}  // namespace molview
