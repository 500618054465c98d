#include "molfile_writer.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "charge_codes.h"
#include "sd_record_writer.h"

namespace molview {

namespace {

// A number right-aligned in `width` columns; wider numbers are not cut.
void appendInt(std::string& out, long long value, int width) {
  char buf[24];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  const auto len = static_cast<int>(end - buf);
  if (len < width) out.append(static_cast<std::size_t>(width - len), ' ');
  out.append(buf, end);
}

// "%10.4f" without the C locale's say on the decimal point.
void appendCoordinate(std::string& out, double value) {
  if (!std::isfinite(value)) value = 0;
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 4);
  // A layout's tiny negative values (and -0) would print as "-0.0000".
  const char* start = buf;
  if (std::string_view(buf, static_cast<std::size_t>(end - buf)) == "-0.0000") ++start;
  const auto len = static_cast<int>(end - start);
  if (len < 10) out.append(static_cast<std::size_t>(10 - len), ' ');
  out.append(start, static_cast<std::size_t>(len));
}

void appendTitle(std::string& out, std::string_view title) {
  appendOneLine(out, title);
  out += '\n';
  // Program line: initials, program name, no date (the same molecule gives the same text), 2D.
  out += "  Quillmrk          2D\n\n";
}

void appendCounts(std::string& out, std::int32_t atoms, std::int32_t bonds, const CountsLine& c) {
  appendInt(out, atoms, 3);
  appendInt(out, bonds, 3);
  appendInt(out, c.atomLists, 3);
  appendInt(out, 0, 3);  // obsolete
  appendInt(out, c.chiralFlag, 3);
  appendInt(out, c.stextEntries, 3);
  appendInt(out, c.reactionComponents, 3);
  appendInt(out, c.reagents, 3);
  appendInt(out, c.products, 3);
  appendInt(out, c.intermediates, 3);
  // The property-line count is obsolete; 999 tells readers to look for "M  END".
  out += "999 V2000\n";
}

// "M  XXX" lines of up to eight (atom, value) pairs each.
void appendPropertyLines(std::string& out, const char* tag, const std::vector<std::pair<int, int>>& entries) {
  for (std::size_t i = 0; i < entries.size(); i += 8) {
    const std::size_t n = std::min<std::size_t>(8, entries.size() - i);
    out += "M  ";
    out += tag;
    appendInt(out, static_cast<long long>(n), 3);
    for (std::size_t k = i; k < i + n; ++k) {
      appendInt(out, entries[k].first, 4);
      appendInt(out, entries[k].second, 4);
    }
    out += '\n';
  }
}

}  // namespace

void appendMolfile(std::string& out, const Molecule& m, std::string_view title) {
  appendTitle(out, title);
  appendCounts(out, m.atomCount(), m.bondCount(), m.counts);
  std::vector<std::pair<int, int>> charges, radicals, isotopes;
  int number = 0;
  for (const Atom& a : m.atoms) {
    ++number;
    appendCoordinate(out, a.x);
    appendCoordinate(out, a.y);
    appendCoordinate(out, a.z);
    out += ' ';
    const std::string_view symbol = std::string_view(a.symbol).substr(0, 3);
    out += symbol;
    out.append(3 - symbol.size(), ' ');
    // The mass-difference field has two columns: a larger difference goes to "M  ISO" only.
    const bool massFits = a.massDifference >= -9 && a.massDifference <= 99;
    appendInt(out, massFits ? a.massDifference : 0, 2);
    appendInt(out, a.chargeCode, 3);
    appendInt(out, a.parity, 3);
    appendInt(out, 0, 3);  // hydrogen count: a query field, not the implicit hydrogens
    appendInt(out, a.stereoCareBox, 3);
    appendInt(out, a.valence, 3);
    appendInt(out, a.h0Designator, 3);
    appendInt(out, a.reactionComponentType, 3);
    appendInt(out, a.reactionComponentNumber, 3);
    appendInt(out, a.atomMapNumber, 3);
    appendInt(out, a.inversionFlag, 3);
    appendInt(out, a.exactChangeFlag, 3);
    out += '\n';
    if (const int charge = formalCharge(a)) charges.emplace_back(number, charge);
    // One unpaired electron is a doublet, two a triplet; the lines hold no more.
    if (const int unpaired = radicalElectronsOf(a); unpaired == 1 || unpaired == 2)
      radicals.emplace_back(number, unpaired + 1);
    if (const int massNumber = massNumberOf(a)) isotopes.emplace_back(number, massNumber);
  }
  for (const Bond& b : m.bonds) {
    appendInt(out, b.firstAtom, 3);
    appendInt(out, b.secondAtom, 3);
    appendInt(out, b.code, 3);
    appendInt(out, b.stereo, 3);
    appendInt(out, 0, 3);  // unused
    appendInt(out, b.topology, 3);
    appendInt(out, 0, 3);  // reacting centre
    out += '\n';
  }
  appendPropertyLines(out, "CHG", charges);
  appendPropertyLines(out, "RAD", radicals);
  appendPropertyLines(out, "ISO", isotopes);
  out += "M  END\n";
}

void appendEmptyMolfile(std::string& out, std::string_view title) {
  appendTitle(out, title);
  appendCounts(out, 0, 0, CountsLine{});
  out += "M  END\n";
}

std::string molfileText(const Molecule& molecule, std::string_view title) {
  std::string out;
  appendMolfile(out, molecule, title);
  return out;
}

}  // namespace molview
