/*
 * Turns a molecule's radius-2 Morgan bit vector into packed 64-bit words, bit b landing in word b
 * / 64 at position b % 64.
 */
#include <DataStructs/ExplicitBitVect.h>
#include <GraphMol/Fingerprints/MorganFingerprints.h>
#include <GraphMol/ROMol.h>

#include <memory>
#include <vector>

#include "rdkit_features.h"

namespace molview {

void morganFingerprint(const RDKit::ROMol& mol, FingerprintWords& words) {
  constexpr unsigned kRadius = 2;
  const std::unique_ptr<ExplicitBitVect> bits(
      RDKit::MorganFingerprints::getFingerprintAsBitVect(mol, kRadius, kFingerprintBits));
  // Cleared first because only the set bits are written below.
  words.fill(0);
  std::vector<int> on;
  bits->getOnBits(on);
  for (int b : on)
    words[static_cast<std::size_t>(b) / 64] |= std::uint64_t{1} << (static_cast<unsigned>(b) % 64);
}

}  // namespace molview
