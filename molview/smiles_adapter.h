// Structures from RDKit: a SMILES or a V3000 record read into the molecule model, 2D coordinates
// for a record whose atoms all stand on one point, and isotope masses. This is the one file that
// talks to RDKit. A molecule read by RDKit holds RDKit's hydrogen counts, charges, isotopes,
// radicals and weight, so our chemistry step draws and counts it as RDKit perceives it.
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
// Kekulé single and double bonds, every charge (-3..+3 also as charge codes), radicals and
// isotopes (small mass differences also in the atom line), RDKit's hydrogen counts held, the
// valence field set where a molfile reader would count other hydrogens, RDKit's wedging as bond
// stereo codes (1 wedge, 6 hashed) and double bonds without E/Z as "either" (3), then
// completeChemistry with RDKit's average weight. Throws SmilesError with the reason (RDKit's own
// when it gave one) for an empty text, a NUL byte, more than kMaxSmilesAtoms atoms, a SMILES
// RDKit refuses, and what a molfile cannot hold (quadruple and dative bonds, charges beyond
// +-15). RDKit's log lines never reach standard error.
Molecule moleculeFromSmiles(std::string_view smiles);

// Reads a molfile (a V3000 record) with RDKit into a Molecule as moleculeFromSmiles does, keeping
// its coordinates unless all atoms stand on one point. Throws SmilesError with the reason, also
// for more than maxAtoms atoms.
Molecule moleculeFromMolblock(std::string_view molblock, std::int32_t maxAtoms = 1000);

// The mass RDKit gives the isotope `massNumber` of an element (its mass number when RDKit has no
// data for it); 0 for a symbol that is no element.
double isotopeMass(std::string_view symbol, int massNumber);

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
