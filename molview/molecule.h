// The molecule of one structure record: its atoms and bonds as read from a molfile or an SD
// record (or built in code), the counts line, and what the chemistry step works out from them
// (element data, implicit hydrogens, formula, weight). Drawing reads a Molecule and never
// writes to it; where the picture lands is kept in a StructureLayout.
//
// Numbering: `atoms` and `bonds` are ordinary 0-based vectors. Atom *numbers* are 1-based, as in
// the file: a bond's ends, and the numbers in messages, name atom N = atoms[N - 1]. Bond ends are
// kept as read and may name no atom at all; use hasAtom() / atom() before following one.
//
// Building one in code:
//   Molecule m;
//   m.atoms.push_back(Atom{.symbol = "C"});
//   m.atoms.push_back(Atom{.symbol = "O", .chargeCode = 5});
//   m.bonds.push_back(Bond{.firstAtom = 1, .secondAtom = 2, .code = 1});
//   completeChemistry(m); // chemistry.h: hydrogens, formula and weight
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace molview {

inline constexpr int kMaxValences = 5;        // allowed valences per element
inline constexpr int kFormulaCapacity = 103;  // most distinct symbols a formula lists

// Allowed valences of an element: entries 1..kMaxValences (entry 0 unused, entry 1 always 0,
// then ascending valences, then zeros).
using ValenceRow = std::array<std::uint8_t, kMaxValences + 1>;

struct Atom {
  // Atom block fields. Narrow fields keep the low byte of what the file holds.
  double x = 0, y = 0, z = 0;  // model coordinates, y up
  std::string symbol;          // trimmed, case kept, at most 3 characters
  std::int8_t massDifference = 0;
  std::int8_t chargeCode = 0;  // see charge_codes.h
  std::uint8_t parity = 0;     // 7 marks the atom with a red asterisk
  std::uint8_t stereoCareBox = 0;
  std::uint8_t valence = 0;
  std::int8_t h0Designator = 0;
  std::uint8_t reactionComponentType = 0;
  std::uint8_t reactionComponentNumber = 0;
  std::uint8_t atomMapNumber = 0;
  std::uint8_t inversionFlag = 0;
  std::uint8_t exactChangeFlag = 0;

  // What the atom block's codes cannot hold, from "M  CHG", "M  ISO" and "M  RAD" lines or a
  // SMILES. A charge of 0 leaves the charge code to decide; charge_codes.h reads both.
  std::int16_t charge = 0;            // formal charge
  std::uint16_t isotope = 0;          // mass number; 0: none given (see massDifference)
  std::uint8_t radicalElectrons = 0;  // unpaired electrons; 0: the charge code decides
  // Hydrogens the source fixed (RDKit's count for a SMILES); -1: the chemistry works them out.
  std::int16_t heldHydrogens = -1;

  // Worked out by the chemistry step. The file's hydrogen-count field is only validated.
  std::uint8_t hydrogens = 0;     // implicit hydrogens
  std::uint8_t bondOrderSum = 0;  // valence used by bonds and charge
  ValenceRow valences{};          // of the element; all 0 when the symbol is no element
  std::uint8_t group = 0;         // group in the short periodic table
  double atomicWeight = 0;
};

struct Bond {
  std::int32_t firstAtom = 0, secondAtom = 0;  // 1-based atom numbers, as read
  std::uint8_t code = 0;                       // bond type, see bond_codes.h
  std::uint8_t stereo = 0;                     // 1 wedge, 6 hashed wedge, others open wedge
  std::uint8_t topology = 0;
};

// The counts line besides the atom and bond counts.
struct CountsLine {
  std::int32_t atomLists = 0;
  std::uint8_t chiralFlag = 0;
  std::int32_t stextEntries = 0;
  std::int32_t reactionComponents = 0;
  std::int32_t reagents = 0;
  std::int32_t products = 0;
  std::int32_t intermediates = 0;
  std::int32_t propertyLines = 0;
};

// One symbol of the empirical formula with its count.
struct FormulaEntry {
  std::string symbol;  // the atoms' whole symbol, so a three-character one keeps its own entry
  std::int32_t count = 0;
};

struct Molecule {
  std::vector<Atom> atoms;
  std::vector<Bond> bonds;
  CountsLine counts;

  // Worked out by the chemistry step: entries in print order, at most kFormulaCapacity.
  std::vector<FormulaEntry> formula;
  double molecularWeight = 0;
  // The weight the source gave (RDKit's, for a SMILES), kept by the chemistry step; 0: none.
  double heldWeight = 0;

  std::int32_t atomCount() const { return static_cast<std::int32_t>(atoms.size()); }
  std::int32_t bondCount() const { return static_cast<std::int32_t>(bonds.size()); }
  bool hasAtom(std::int32_t number) const { return number >= 1 && number <= atomCount(); }
  // Atom `number` (1-based); the number must pass hasAtom().
  const Atom& atom(std::int32_t number) const { return atoms[static_cast<std::size_t>(number) - 1]; }
  Atom& atom(std::int32_t number) { return atoms[static_cast<std::size_t>(number) - 1]; }
};

}  // namespace molview
