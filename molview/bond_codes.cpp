/*
 * Builds, at compile time, a 256-entry table indexed by the bond-type byte from the short list of
 * known codes, so a lookup is one array index. Any code missing from the list reads a default
 * entry: order 0, not aromatic, shape None, no marks.
 */
#include "bond_codes.h"

#include <array>

namespace molview {

namespace {

// Short names so each row fits on one line.
constexpr BondMark kNo = BondMark::None, kMade = BondMark::Made, kBroken = BondMark::Broken;

struct CodeRow {
  std::uint8_t code;
  BondCodeInfo info;
};

// Code 9 is drawn but, unlike 8, uses no valence.
constexpr CodeRow kRows[] = {
    {1, {1, false, BondShape::Single, kNo, kNo}},
    {2, {2, false, BondShape::Double, kNo, kNo}},
    {3, {3, false, BondShape::Triple, kNo, kNo}},
    {4, {2, true, BondShape::Aromatic, kNo, kNo}},
    {5, {1, false, BondShape::DottedSingle, kNo, kNo}},
    {6, {2, false, BondShape::DottedDouble, kNo, kNo}},
    {7, {3, false, BondShape::DottedTriple, kNo, kNo}},
    {8, {1, false, BondShape::DashDot, kNo, kNo}},
    {9, {0, false, BondShape::DashDotDot, kNo, kNo}},
    {12, {2, false, BondShape::Double, kNo, kMade}},
    {13, {3, false, BondShape::Triple, kMade, kMade}},
    {18, {1, false, BondShape::Single, kBroken, kNo}},
    {21, {2, false, BondShape::Double, kNo, kBroken}},
    {23, {3, false, BondShape::Triple, kMade, kNo}},
    {28, {2, false, BondShape::Double, kBroken, kBroken}},
    {31, {3, false, BondShape::Triple, kBroken, kBroken}},
    {32, {3, false, BondShape::Triple, kBroken, kNo}},
    {81, {1, false, BondShape::Single, kMade, kNo}},
    {82, {2, false, BondShape::Double, kMade, kMade}},
};

constexpr std::array<BondCodeInfo, 256> makeTable() {
  std::array<BondCodeInfo, 256> T{};
  // Rows are copied in list order, so a code listed twice would keep its last row.
  for (const CodeRow& R : kRows) T[R.code] = R.info;
  return T;
}

constexpr std::array<BondCodeInfo, 256> kTable = makeTable();

}  // namespace

// An std::uint8_t code cannot exceed 255, so the index always lies inside the table.
const BondCodeInfo& bondCodeInfo(std::uint8_t code) { return kTable[code]; }

}  // namespace molview
