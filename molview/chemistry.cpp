#include "chemistry.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "bond_codes.h"
#include "charge_codes.h"
#include "element_table.h"
#include "smiles_adapter.h"

namespace molview {

void lookUpElement(Atom& atom) {
  atom.valences = ValenceRow{};
  atom.group = 0;
  atom.atomicWeight = 0;
  if (const Element* e = findElement(atom.symbol)) {
    atom.valences = e->valences;
    atom.group = e->group;
    atom.atomicWeight = e->atomicWeight;
  }
}

namespace {

// Smallest or largest K in 1..kMaxValences with row[K] >= sum; 0 when none.
int pickValence(const ValenceRow& row, int sum, bool largest) {
  int found = 0;
  for (int k = 1; k <= kMaxValences; ++k) {
    if (row[k] >= sum) {
      found = k;
      if (!largest) break;
    }
  }
  return found;
}

}  // namespace

void workOutHydrogens(Molecule& m) {
  // One pass over the bonds gives every atom its bond-order sum and aromatic tally; a bond from
  // an atom to itself counts once.
  const std::size_t n = m.atoms.size();
  std::vector<int> sums(n, 0), aromatic(n, 0);
  for (const Bond& b : m.bonds) {
    if (!m.hasAtom(b.firstAtom) || !m.hasAtom(b.secondAtom)) continue;
    const BondCodeInfo& info = bondCodeInfo(b.code);
    const int ar = info.aromatic ? 1 : 0;
    const auto a = static_cast<std::size_t>(b.firstAtom) - 1, c = static_cast<std::size_t>(b.secondAtom) - 1;
    sums[a] += info.order;
    aromatic[a] += ar;
    if (c != a) {
      sums[c] += info.order;
      aromatic[c] += ar;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    Atom& atom = m.atoms[i];
    int sum = sums[i];
    const int code = atom.chargeCode;
    int h = 0;
    if (aromatic[i] == 2) {
      // Two aromatic bonds make three, not four; a neutral pyrrole-type N or thiophene-type S
      // already has its full valence from the ring.
      --sum;
      if (atom.symbol == "N" && sum == 4 && code == 0) --sum;
      if (atom.symbol == "S" && sum == 3 && code == 0) --sum;
    }
    if (atom.heldHydrogens >= 0) {
      h = atom.heldHydrogens;
    } else if (atom.valence != 0) {
      // The atom block's valence field fixes the hydrogens: all bonds, hydrogens included (15: none).
      h = atom.valence >= 15 ? 0 : std::max(0, atom.valence - sum);
    } else if (atom.atomicWeight < 41.0) {
      // Only elements up to calcium get implicit hydrogens.
      const ValenceRow& v = atom.valences;
      if (code == 0) {
        if (const int k = pickValence(v, sum, false)) h = v[k] - sum;
        if (sum == 0) h = v[2];
      } else {
        const ChargeCodeInfo charge = chargeCodeInfo(atom.chargeCode);
        sum += charge.valences;
        const bool largest = charge.pastRadical ? atom.group < 4 : atom.group > 4;
        if (const int k = pickValence(v, sum, largest)) h = v[k] - sum;
      }
    }
    atom.bondOrderSum = static_cast<std::uint8_t>(std::clamp(sum, 0, 255));
    atom.hydrogens = static_cast<std::uint8_t>(h);
  }
}

void workOutFormula(Molecule& m) {
  workOutHydrogens(m);
  std::vector<FormulaEntry>& f = m.formula;
  f.clear();
  auto find = [&](std::string_view symbol) -> FormulaEntry* {
    for (FormulaEntry& e : f)
      if (e.symbol == symbol) return &e;
    return nullptr;
  };
  // Symbols group by their full text, so a three-character symbol keeps its own entry. A record
  // with more distinct symbols than the formula holds leaves the surplus out.
  for (const Atom& atom : m.atoms) {
    if (FormulaEntry* e = find(atom.symbol)) {
      ++e->count;
    } else if (f.size() < kFormulaCapacity) {
      f.push_back({atom.symbol, 1});
    }
  }
  std::int64_t hydrogens = 0;
  for (const Atom& atom : m.atoms) hydrogens += atom.hydrogens;
  if (FormulaEntry* e = find("H")) {
    e->count += static_cast<std::int32_t>(hydrogens);
  } else if (hydrogens > 0 && f.size() < kFormulaCapacity) {
    f.push_back({"H", static_cast<std::int32_t>(hydrogens)});
  }

  m.molecularWeight = 0;
  for (const FormulaEntry& e : f)
    if (const Element* el = findElement(e.symbol)) m.molecularWeight += e.count * el->atomicWeight;
  // An isotope weighs its own mass instead of the element's average.
  for (const Atom& atom : m.atoms) {
    const int massNumber = massNumberOf(atom);
    if (massNumber <= 0) continue;
    const Element* el = findElement(atom.symbol);
    const double mass = el ? isotopeMass(atom.symbol, massNumber) : 0;
    if (mass > 0) m.molecularWeight += mass - el->atomicWeight;
  }
  if (m.heldWeight > 0) m.molecularWeight = m.heldWeight;

  // Print order: C first, H second, the rest by character codes. Without carbon the first
  // entry stays where the atom block put it, and H sorts with the rest.
  const std::size_t n = f.size();
  const bool hasC = find("C") != nullptr, hasH = find("H") != nullptr;
  for (std::size_t i = 0; i < n; ++i) {
    if (f[i].symbol == "C" && i != 0) std::swap(f[i], f[0]);
    // A formula of hydrogen alone has no second entry to trade places with.
    if (f[i].symbol == "H" && n >= 2 && i != 1) std::swap(f[i], f[1]);
  }
  const std::size_t sorted = (hasC ? 1 : 0) + (hasH ? 1 : 0);
  for (std::size_t i = sorted; i < n; ++i) {
    std::size_t min = i;
    for (std::size_t j = i + 1; j < n; ++j)
      if (f[j].symbol < f[min].symbol) min = j;
    if (min != i) std::swap(f[i], f[min]);
  }
}

void completeChemistry(Molecule& m) {
  for (Atom& atom : m.atoms) lookUpElement(atom);
  workOutFormula(m);
}

std::string formulaText(const Molecule& m) {
  std::string s;
  for (const FormulaEntry& e : m.formula) {
    s += e.symbol;
    if (e.count > 1) s += std::to_string(e.count);
  }
  return s;
}

std::string weightText(double molecularWeight) {
  // to_chars rounds the binary value itself and ignores the C locale.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, molecularWeight, std::chars_format::fixed, 3);
  return "MW " + (ec == std::errc() ? std::string(buf, end) : std::string("0.000"));
}

}  // namespace molview
