// Drug-like SMILES made in code for the chemistry benchmarks: a chain, a ring core and two
// substituents chosen from short lists of common groups, so that similar compounds (one group
// apart) are frequent, as in a real series. The same index always gives the same SMILES.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace molgen {

// How many distinct SMILES the lists make.
std::size_t distinctCount();
// SMILES number index (0 <= index < distinctCount()); consecutive indices are spread over the
// lists, so the first n are as varied as any n.
std::string smilesAt(std::size_t index);
// The first n.
std::vector<std::string> smilesList(std::size_t n);

}  // namespace molgen
