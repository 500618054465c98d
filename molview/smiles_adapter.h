// Structures from RDKit: a SMILES read into the molecule model, and 2D coordinates for a record
// whose atoms all stand on one point. This is the one file that talks to RDKit; what comes out
// is a Molecule like the SD reader's, and hydrogens, formula and weight are worked out by our
// own chemistry step (completeChemistry), exactly as for a record.
#pragma once

#include <cstdint>
#include <string_view>

#include "molecule.h"
#include "read_errors.h"

namespace molview {

// Most atoms a SMILES may have. RDKit's parse and layout grow much faster than the atom count
// (a 1,000-atom chain takes seconds), and a structure of this size is no longer readable on
// screen; larger ones are refused before RDKit sees them.
inline constexpr std::int32_t kMaxSmilesAtoms = 300;
// Longest SMILES text handed to RDKit: bounds the parser's work on text that is mostly not atoms.
inline constexpr std::size_t kMaxSmilesLength = 20000;

// Reads a SMILES with RDKit, lays it out in 2D and returns it as a Molecule: aromatic bonds as
// Kekulé single and double bonds, charges -3..+3 as charge codes, a lone radical electron on an
// uncharged atom as the radical code, isotopes as the mass difference from the element's
// rounded weight, RDKit's wedging as bond stereo codes (1 wedge, 6 hashed), then
// completeChemistry. Throws SmilesError with the reason (RDKit's own when it gave one) for an
// empty text, a NUL byte, more than kMaxSmilesAtoms atoms or a SMILES RDKit refuses. RDKit's
// log lines never reach standard error.
Molecule moleculeFromSmiles(std::string_view smiles);

// Atoms a SMILES names (bracket atoms and atoms of the organic subset, aromatic ones included),
// counted on the text without parsing it.
std::int32_t smilesAtomCount(std::string_view smiles);

// True when the molecule has at least two atoms and all of them share one x and y: an export
// without 2D coordinates.
bool isFlat(const Molecule& molecule);

// Gives a flat molecule RDKit's 2D coordinates (from its atoms and bonds alone) and answers
// true; any other molecule is left untouched and the answer is false. Symbols, codes and the
// chemistry's results are kept.
bool layOutFlatMolecule(Molecule& molecule);

}  // namespace molview
