// The per-molecule steps of the chemistry pass, for the files behind the RDKit seam only.
#pragma once

#include "chem_features.h"

namespace RDKit {
class ROMol;
}

namespace molview {

// Morgan bits, radius 2, 2048 bits, no chirality, no features.
void morganFingerprint(const RDKit::ROMol& mol, FingerprintWords& words);

// The descriptors of flags (DescriptorFlags). Parts that may log take rdkitLock() themselves.
Descriptors descriptorsOf(const RDKit::ROMol& mol, unsigned flags);

}  // namespace molview
