/*
 * Reads each SMILES only when asked and keeps the outcomes, successes and failures alike, in a
 * most-recently-used list of at most cacheSize entries; a hit moves to the front, a miss is read
 * and pushed there, dropping the oldest.
 */
#include "smiles_structures.h"

#include <algorithm>
#include <stdexcept>

#include "read_errors.h"
#include "smiles_adapter.h"

namespace molview {

SmilesStructures::SmilesStructures(std::vector<std::string> smiles, std::size_t cacheSize)
    : smiles_(std::move(smiles)), cacheSize_(std::max<std::size_t>(cacheSize, 1)) {}

std::shared_ptr<const Molecule> SmilesStructures::molecule(std::size_t k) {
  if (k >= smiles_.size())
    throw std::out_of_range("SMILES " + std::to_string(k) + " of " + std::to_string(smiles_.size()));
  auto hit = std::find_if(recent_.begin(), recent_.end(), [k](const Entry& e) { return e.index == k; });
  if (hit != recent_.end()) {
    recent_.splice(recent_.begin(), recent_, hit);
  } else {
    Entry entry;
    entry.index = k;
    ++readCount_;
    try {
      entry.molecule = std::make_shared<const Molecule>(moleculeFromSmiles(smiles_[k]));
    } catch (const SmilesError& e) {
      entry.error = e.what();
    }
    recent_.push_front(std::move(entry));
    if (recent_.size() > cacheSize_) recent_.pop_back();
  }
  const Entry& e = recent_.front();
  // A kept failure is thrown again without reading the SMILES a second time.
  if (!e.molecule) throw SmilesError(e.error);
  return e.molecule;
}

}  // namespace molview
