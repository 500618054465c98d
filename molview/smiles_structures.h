// The structures of a table's SMILES column: each compound's molecule is read and laid out only
// when asked for, and the few most recently shown are kept, so browsing a large table lays out
// just the compounds shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "molecule.h"

namespace molview {

class SmilesStructures {
public:
  static constexpr std::size_t kDefaultCacheSize = 16;

  explicit SmilesStructures(std::vector<std::string> smiles = {}, std::size_t cacheSize = kDefaultCacheSize);

  std::size_t size() const { return smiles_.size(); }
  // The SMILES of compound k (0-based, file order).
  const std::string& smiles(std::size_t k) const { return smiles_.at(k); }

  // The molecule of compound k, read and laid out on first use and kept while it is among the
  // cacheSize most recently asked for. Throws SmilesError (again for a kept failure, without
  // reading it twice) and std::out_of_range for k outside the column.
  std::shared_ptr<const Molecule> molecule(std::size_t k);

  // How many SMILES have been read and laid out so far, failures included.
  std::int64_t readCount() const { return readCount_; }

private:
  struct Entry {
    std::size_t index = 0;
    std::shared_ptr<const Molecule> molecule;  // null after a failure
    std::string error;
  };

  std::vector<std::string> smiles_;
  std::size_t cacheSize_;
  std::list<Entry> recent_;  // most recently used first; short, so a linear search is enough
  std::int64_t readCount_ = 0;
};

}  // namespace molview
