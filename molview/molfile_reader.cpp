/*
 * Turns molfile and SD record lines into a Molecule. readSdRecord reads one record between two
 * line indexes and reports each unreadable part as a plain message, while readMolfile reads the
 * whole list as one molfile and lets a non-numeric x coordinate or bond field escape as
 * ConvertError. Both hand a V3000 counts line to moleculeFromMolblock; otherwise they check the
 * counts against the lines, reset the molecule, read atom and bond lines, then apply property
 * lines and completeChemistry.
 */
#include "molfile_reader.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "charge_codes.h"
#include "chemistry.h"
#include "field_parse.h"
#include "read_errors.h"
#include "smiles_adapter.h"

namespace molview {

// Column ranges follow the V2000 atom block; each number is optional so callers choose which
// unreadable fields are errors, and x is also kept as text for readMolfile's message.
AtomLineFields parseAtomLine(std::string_view line) {
  AtomLineFields f;
  f.xText = trimField(line, 1, 10);
  f.x = readDecimalField(line, 1, 10);
  f.y = readDecimalField(line, 11, 20);
  f.z = readDecimalField(line, 21, 30);
  f.symbol = trimField(line, 32, 34);
  f.massDifference = readI8Field(line, 35, 36);
  f.chargeCode = readI8Field(line, 37, 39);
  f.parity = readU8Field(line, 40, 42);
  f.hydrogenCount = readU8Field(line, 43, 45);
  f.stereoCareBox = readU8Field(line, 46, 48);
  f.valence = readU8Field(line, 49, 51);
  f.h0Designator = readI8Field(line, 52, 54);
  f.reactionComponentType = readU8Field(line, 55, 57);
  f.reactionComponentNumber = readU8Field(line, 58, 60);
  f.atomMapNumber = readU8Field(line, 61, 63);
  f.inversionFlag = readU8Field(line, 64, 66);
  f.exactChangeFlag = readU8Field(line, 67, 69);
  return f;
}

namespace {

void plain(const MessageFn& onMessage, const std::string& text) {
  if (onMessage) onMessage(MessageKind::Plain, text);
}

// Empties the molecule for `atoms` atoms and `bonds` bonds, keeping the vectors' storage.
void resetFor(Molecule& m, std::int32_t atoms, std::int32_t bonds) {
  // Clearing before resizing makes every atom and bond default-valued, not just the added ones.
  m.atoms.clear();
  m.atoms.resize(static_cast<std::size_t>(atoms));
  m.bonds.clear();
  m.bonds.resize(static_cast<std::size_t>(bonds));
  m.counts = {};
  m.formula.clear();
  m.molecularWeight = 0;
}

// The fields the molfile reader does not insist on, taken when readable.
void takeOptionalFields(const AtomLineFields& f, Atom& a) {
  a.massDifference = f.massDifference.value_or(0);
  a.stereoCareBox = f.stereoCareBox.value_or(0);
  a.valence = f.valence.value_or(0);
  a.h0Designator = f.h0Designator.value_or(0);
  a.reactionComponentType = f.reactionComponentType.value_or(0);
  a.reactionComponentNumber = f.reactionComponentNumber.value_or(0);
  a.atomMapNumber = f.atomMapNumber.value_or(0);
  a.inversionFlag = f.inversionFlag.value_or(0);
  a.exactChangeFlag = f.exactChangeFlag.value_or(0);
}

// An SD atom line with every field readable.
bool takeAllFields(const AtomLineFields& f, Atom& a) {
  // Checked before anything is written, so a failing line leaves the atom untouched; the hydrogen
  // count must be readable but is not stored.
  if (!f.x || !f.y || !f.z || !f.massDifference || !f.chargeCode || !f.parity || !f.hydrogenCount ||
      !f.stereoCareBox || !f.valence || !f.h0Designator || !f.reactionComponentType ||
      !f.reactionComponentNumber || !f.atomMapNumber || !f.inversionFlag || !f.exactChangeFlag)
    return false;
  a.x = *f.x;
  a.y = *f.y;
  a.z = *f.z;
  a.symbol = f.symbol;
  a.chargeCode = *f.chargeCode;
  a.parity = *f.parity;
  takeOptionalFields(f, a);
  return true;
}

// The whitespace-separated numbers of a property line after its tag; stops at the first that
// is not one.
std::vector<int> propertyNumbers(std::string_view line) {
  std::vector<int> numbers;
  // Index 6 skips the six-character tag. Example: "M  CHG  2   1  -1   3   1" gives 2, 1, -1, 3,
  // 1.
  std::size_t i = 6;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    int v = 0;
    const auto [end, ec] = std::from_chars(line.data() + i, line.data() + line.size(), v);
    if (ec != std::errc()) break;
    numbers.push_back(v);
    i = static_cast<std::size_t>(end - line.data());
  }
  return numbers;
}

// The "M  CHG", "M  RAD" and "M  ISO" lines of lines first..end-1, up to "M  END". As in every
// reader of them, a charge or radical line makes the atom lines' charge fields void.
void takePropertyLines(const TextLines& lines, std::int32_t first, std::int32_t end, Molecule& m) {
  bool chargesCleared = false;
  for (std::int32_t i = first; i < end; ++i) {
    const std::string_view line = lines[i];
    // Lines after M  END are never read, even when the range goes on.
    if (line.substr(0, 6) == "M  END") break;
    const std::string_view tag = line.substr(0, 6);
    if (tag != "M  CHG" && tag != "M  RAD" && tag != "M  ISO") continue;
    const std::vector<int> v = propertyNumbers(line);
    if (v.empty()) continue;
    // Cleared once, at the first charge or radical line that holds numbers, so later such lines
    // add to it and atoms none of them name end with no charge; an isotope line alone clears
    // nothing.
    if (tag != "M  ISO" && !chargesCleared) {
      for (Atom& a : m.atoms) {
        a.chargeCode = 0;
        a.charge = 0;
        a.radicalElectrons = 0;
      }
      chargesCleared = true;
    }
    // v[0] is the pair count; the loop stops after that many pairs or at the last full pair. With
    // 2, 1, -1, 3, 1, atom 1 gets -1 and atom 3 gets 1.
    for (std::size_t k = 1; k + 1 < v.size() && k < 1 + 2 * static_cast<std::size_t>(v[0]); k += 2) {
      if (!m.hasAtom(v[k])) continue;
      Atom& a = m.atom(v[k]);
      const int value = v[k + 1];
      if (tag == "M  CHG") {
        a.charge = static_cast<std::int16_t>(std::clamp(value, -15, 15));
      } else if (tag == "M  RAD") {
        // Radical value 2 gives one unpaired electron, 1 and 3 give two, any other value none.
        a.radicalElectrons = static_cast<std::uint8_t>(value == 2 ? 1 : value == 1 || value == 3 ? 2 : 0);
      } else if (value > 0 && value < 10000) {
        a.isotope = static_cast<std::uint16_t>(value);
      }
      // Every named atom, isotope lines included, gets its charge code rebuilt from its charge and
      // radicals.
      a.chargeCode = chargeCodeOf(a.charge, static_cast<unsigned>(a.radicalElectrons));
    }
  }
}

// Lines first..end-1 as one text, each line ending in LF.
std::string joinedLines(const TextLines& lines, std::int32_t first, std::int32_t end) {
  std::string text;
  for (std::int32_t i = first; i < end; ++i) {
    text += lines[i];
    text += '\n';
  }
  return text;
}

bool isV3000(std::string_view countsLine) { return countsLine.find("V3000") != std::string_view::npos; }

}  // namespace

bool readSdRecord(const TextLines& lines, std::int32_t first, std::int32_t end, std::int32_t number,
                  Molecule& m, const MessageFn& onMessage) {
  const std::string no = std::to_string(number);

  // Counts line. A record too short to hold it, a count that is not a number and a negative
  // count all make the record unreadable.
  if (first < 0 || static_cast<std::int64_t>(first) + 3 >= end) {
    // The counts line is line first + 3, so it must lie before end; the 64-bit sum keeps a first
    // near the int32 limit from wrapping.
    plain(onMessage, "Read quantity; error: Mol. no. " + no);
    return false;
  }
  const std::string_view counts = lines[first + 3];
  // The joined record replaces m wholesale; only SmilesError is caught, and the steps below,
  // completeChemistry included, are skipped.
  if (isV3000(counts)) {
    // The extended format's blocks are read by RDKit.
    try {
      m = moleculeFromMolblock(joinedLines(lines, first, end));
    } catch (const SmilesError& e) {
      plain(onMessage, "Read V3000 record; error: Mol. no. " + no + ": " + e.what());
      return false;
    }
    return true;
  }
  const auto atoms = readI32Field(counts, 1, 3);
  const auto bonds = atoms ? readI32Field(counts, 4, 6) : std::nullopt;
  if (!atoms || !bonds || *atoms < 0 || *bonds < 0 ||
      static_cast<std::int64_t>(first) + 4 + *atoms + *bonds > end) {
    plain(onMessage, "Read quantity; error: Mol. no. " + no);
    return false;
  }
  // The failures above leave m untouched; from here a failure leaves it reset and partly filled.
  resetFor(m, *atoms, *bonds);

  const auto atomLists = readI32Field(counts, 7, 9);
  if (!atomLists) {
    plain(onMessage, "Read atom lists; error: Mol. no. " + no);
    return false;
  }
  CountsLine& c = m.counts;
  c.atomLists = *atomLists;
  c.chiralFlag = readU8Field(counts, 13, 15).value_or(0);  // an unreadable flag is no error
  std::int32_t* rest[] = {&c.stextEntries, &c.reactionComponents, &c.reagents,
                          &c.products,     &c.intermediates,      &c.propertyLines};
  // Six three-column fields from column 16, in the order of rest: 16, 19, 22, 25, 28, 31.
  int column = 16;
  for (std::int32_t* target : rest) {
    const auto v = readI32Field(counts, column, column + 2);
    if (!v) {
      plain(onMessage, "Read error: Mol. no. " + no);
      return false;
    }
    *target = *v;
    column += 3;
  }

  std::int32_t lineNo = first + 4;
  for (Atom& a : m.atoms) {
    if (!takeAllFields(parseAtomLine(lines[lineNo++]), a)) {
      plain(onMessage, "Read atom; error: Mol. no. " + no);
      return false;
    }
  }
  for (Bond& b : m.bonds) {
    const std::string_view line = lines[lineNo++];
    const auto a1 = readI32Field(line, 1, 3), a2 = readI32Field(line, 4, 6);
    const auto code = readU8Field(line, 7, 9), stereo = readU8Field(line, 10, 12);
    // Columns 13 to 15 are skipped, but topology must still be readable.
    const auto topology = readU8Field(line, 16, 18);
    if (!a1 || !a2 || !code || !stereo || !topology) {
      plain(onMessage, "Read bond; error: Mol. no. " + no);
      return false;
    }
    // Bond ends are kept as read and not checked against the atom count.
    b = {*a1, *a2, *code, *stereo, *topology};
  }
  // Property lines are looked for from after the last bond up to end.
  takePropertyLines(lines, lineNo, end, m);
  completeChemistry(m);
  return true;
}

namespace {

// Only readMolfile uses these; their ConvertError is not caught here and reaches its caller.
double strToFloat(std::string_view text) {
  if (auto v = parseDecimal(text)) return *v;
  throw ConvertError("\"" + std::string(text) + "\" is an invalid float");
}

std::int32_t strToInt(std::string_view text) {
  const auto s = trim(text);
  if (auto v = parseInt32(s)) return *v;
  throw ConvertError("\"" + std::string(s) + "\" is an invalid integer");
}

}  // namespace

bool readMolfile(const TextLines& lines, Molecule& m, const MessageFn& onMessage) {
  const std::int32_t count = lines.count();
  if (count < 4) return false;
  if (isV3000(lines[3])) {
    try {
      m = moleculeFromMolblock(joinedLines(lines, 0, count));
    } catch (const SmilesError& e) {
      plain(onMessage, std::string("Read V3000 molfile; error: ") + e.what());
      return false;
    }
    return true;
  }
  const auto atoms = readI32Field(lines[3], 1, 3);
  const auto bonds = atoms ? readI32Field(lines[3], 4, 6) : std::nullopt;
  if (!atoms || !bonds || *atoms < 0 || *bonds < 0) {
    plain(onMessage, "Erreur");
    return false;
  }
  if (static_cast<std::int64_t>(count) < 4 + static_cast<std::int64_t>(*atoms) + *bonds) {
    plain(onMessage, "Input file error");
    return false;
  }
  resetFor(m, *atoms, *bonds);
  std::int32_t lineNo = 4;
  for (Atom& a : m.atoms) {
    // x is assigned before the required-field check, so an "Error" return leaves this atom partly
    // set.
    const AtomLineFields f = parseAtomLine(lines[lineNo++]);
    // On this path only x must be a number; y and z read as 0 when they are not.
    a.x = strToFloat(f.xText);
    a.y = f.y.value_or(0);
    a.z = f.z.value_or(0);
    a.symbol = f.symbol;
    if (!f.chargeCode || !f.parity || !f.hydrogenCount) {
      plain(onMessage, "Error");
      return false;
    }
    a.chargeCode = *f.chargeCode;
    a.parity = *f.parity;
    takeOptionalFields(f, a);
  }
  // Any bond field that is not a number throws ConvertError; topology is not read and stays 0 from
  // resetFor.
  for (Bond& b : m.bonds) {
    const std::string_view line = lines[lineNo++];
    b.firstAtom = strToInt(field(line, 1, 3));
    b.secondAtom = strToInt(field(line, 4, 6));
    // The cast keeps the low byte, so a code of 258 becomes 2.
    b.code = static_cast<std::uint8_t>(strToInt(field(line, 7, 9)));
    b.stereo = static_cast<std::uint8_t>(strToInt(field(line, 10, 12)));
  }
  takePropertyLines(lines, lineNo, count, m);
  completeChemistry(m);
  return true;
}

}  // namespace molview
