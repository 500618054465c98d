// The molfile writer: what it writes is read back by our own molfile and SD-record readers as the
// same molecule, and the SD record writer copies records unchanged and adds data items.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "charge_codes.h"
#include "chemistry.h"
#include "molfile_reader.h"
#include "molfile_writer.h"
#include "sd_record_writer.h"
#include "smiles_adapter.h"
#include "text_lines.h"

namespace molview {
namespace {

Molecule readBack(const std::string& text) {
  TextLines lines;
  lines.setText(text);
  Molecule m;
  EXPECT_TRUE(readMolfile(lines, m, {})) << text;
  // The SD-record reader checks every field of every line and reads the counts line and the
  // bond topology too, so its molecule is the one compared.
  Molecule strict;
  EXPECT_TRUE(readSdRecord(lines, 0, lines.count(), 1, strict, {})) << text;
  EXPECT_EQ(strict.atomCount(), m.atomCount());
  EXPECT_EQ(strict.bondCount(), m.bondCount());
  return strict;
}

void expectSameMolecule(const Molecule& want, const Molecule& got) {
  ASSERT_EQ(got.atomCount(), want.atomCount());
  ASSERT_EQ(got.bondCount(), want.bondCount());
  for (std::size_t i = 0; i < want.atoms.size(); ++i) {
    const Atom &a = want.atoms[i], &b = got.atoms[i];
    SCOPED_TRACE("atom " + std::to_string(i + 1));
    EXPECT_NEAR(b.x, a.x, 5e-5);
    EXPECT_NEAR(b.y, a.y, 5e-5);
    EXPECT_NEAR(b.z, a.z, 5e-5);
    EXPECT_EQ(b.symbol, a.symbol);
    EXPECT_EQ(b.massDifference, a.massDifference);
    EXPECT_EQ(b.chargeCode, a.chargeCode);
    EXPECT_EQ(b.parity, a.parity);
    EXPECT_EQ(b.valence, a.valence);
    EXPECT_EQ(b.atomMapNumber, a.atomMapNumber);
    EXPECT_EQ(b.hydrogens, a.hydrogens);  // the chemistry sees the same atom
    EXPECT_EQ(formalCharge(b), formalCharge(a));
    EXPECT_EQ(massNumberOf(b), massNumberOf(a));
    // Three or more unpaired electrons have no "M  RAD" value; only the valence field stays.
    if (radicalElectronsOf(a) <= 2) {
      EXPECT_EQ(chargeLabel(b), chargeLabel(a));
    }
  }
  for (std::size_t i = 0; i < want.bonds.size(); ++i) {
    const Bond &a = want.bonds[i], &b = got.bonds[i];
    SCOPED_TRACE("bond " + std::to_string(i + 1));
    EXPECT_EQ(b.firstAtom, a.firstAtom);
    EXPECT_EQ(b.secondAtom, a.secondAtom);
    EXPECT_EQ(b.code, a.code);
    EXPECT_EQ(b.stereo, a.stereo);
    EXPECT_EQ(b.topology, a.topology);
  }
  EXPECT_EQ(got.counts.chiralFlag, want.counts.chiralFlag);
  // A SMILES holds RDKit's weight; read back, the element table's weights count.
  if (want.heldWeight == 0) {
    EXPECT_NEAR(got.molecularWeight, want.molecularWeight, 1e-9);
  }
  EXPECT_EQ(formulaText(got), formulaText(want));
}

// Every charge code, the radical, isotopes both ways and beyond one digit, wedges of both kinds,
// negative and wide coordinates and three-character symbols.
TEST(MolfileWriter, HandBuiltMoleculeRoundTrips) {
  Molecule m;
  const std::array<const char*, 9> symbols{"N", "O", "C", "C", "S", "Fe", "C", "Cl", "Uuo"};
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    Atom a;
    a.symbol = symbols[i];
    a.x = -1234.56789 + 100.25 * static_cast<double>(i);
    a.y = 0.00004 * static_cast<double>(i) - 3.5;
    a.z = i == 3 ? 1.25 : 0;
    a.chargeCode = static_cast<std::int8_t>(i <= 7 ? i : 0);  // 0..7: none, +3 .. -3, radical 4
    m.atoms.push_back(a);
  }
  m.atoms[2].massDifference = 1;   // 13C
  m.atoms[3].massDifference = -2;  // a light carbon
  m.atoms[4].massDifference = 15;  // two digits still fit
  m.atoms[5].parity = 2;
  m.atoms[6].valence = 4;
  m.atoms[7].atomMapNumber = 12;
  m.bonds = {{1, 2, 1, 1, 0}, {2, 3, 2, 0, 1}, {3, 4, 1, 6, 0}, {4, 5, 3, 0, 0},
             {5, 6, 1, 4, 2}, {6, 7, 4, 0, 0}, {7, 8, 8, 0, 0}, {8, 9, 1, 0, 0}};
  m.counts.chiralFlag = 1;
  completeChemistry(m);
  const std::string text = molfileText(m, "made in code");
  expectSameMolecule(m, readBack(text));
}

// Layouts leave values such as -1e-17 where an atom stands on an axis: no "-0.0000" in the file.
TEST(MolfileWriter, CoordinatesInTenColumnsWithoutNegativeZero) {
  const struct {
    double value;
    const char* columns;
  } cases[] = {{-0.0, "    0.0000"},    {-1e-17, "    0.0000"}, {-0.00004, "    0.0000"},
               {-0.0001, "   -0.0001"}, {2.5981, "    2.5981"}, {-1234.56789, "-1234.5679"},
               {12345.5, "12345.5000"}};
  for (const auto& c : cases) {
    Molecule m;
    Atom a;
    a.symbol = "C";
    a.x = c.value;
    a.y = c.value;
    m.atoms.push_back(a);
    completeChemistry(m);
    const std::string text = molfileText(m, "t");
    const std::size_t atomLine = text.find("V2000\n") + 6;
    EXPECT_EQ(text.substr(atomLine, 20), std::string(c.columns) + c.columns) << c.value;
  }
}

// Charges, radicals and isotopes are also written as property lines, which other programs read
// in place of the atom line's charge field.
TEST(MolfileWriter, PropertyLinesRepeatChargesRadicalsAndIsotopes) {
  Molecule m;
  m.atoms = {Atom{.symbol = "N", .chargeCode = 3}, Atom{.symbol = "C", .massDifference = 1},
             Atom{.symbol = "O", .chargeCode = 5}, Atom{.symbol = "C", .chargeCode = 4}};
  const std::string text = molfileText(m, "");
  EXPECT_NE(text.find("\nM  CHG  2   1   1   3  -1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nM  RAD  1   4   2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nM  ISO  1   2  13\n"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("\nM  END\n"));
}

// RDKit's own layout of a SMILES, with charges, an isotope and wedges, survives the round trip.
TEST(MolfileWriter, SmilesMoleculesRoundTrip) {
  for (const char* smiles :
       {"C[C@H](N)C(=O)[O-]", "[NH4+].[13CH3]Cl", "Cn1cnc2c1c(=O)n(C)c(=O)n2C", "F[C@@H]1CC[C@H](Cl)CC1"}) {
    SCOPED_TRACE(smiles);
    const Molecule m = moleculeFromSmiles(smiles);
    expectSameMolecule(m, readBack(molfileText(m, smiles)));
  }
}

// What the atom line's codes cannot hold goes to the property lines and the valence field, as
// RDKit's writer puts it, and our reader takes it back: charges beyond +-3, isotopes beyond the
// mass-difference columns, radicals, hydrogens that no default valence gives.
TEST(MolfileWriter, WhatTheAtomLineCannotHoldRoundTrips) {
  struct Case {
    const char* smiles;
    const char* lines;  // in the molfile text
  };
  const Case cases[] = {
      {"[C+4]", "\nM  CHG  1   1   4\n"},
      {"[Os+8]", "\nM  CHG  1   1   8\n"},
      {"[999C]", "\nM  ISO  1   1 999\n"},
      {"[CH2]", "\nM  RAD  1   1   3\n"},
      {"C[S+]1CC[S+](C)[Zn-2]1", "\nM  CHG  3   2   1   5   1   7  -2\n"},
      // Unspecified E/Z is "either" (3), a given one is left to the coordinates.
      {"CC=CC", "\n  2  3  2  3  0  0  0\n"},
      {"C/C=C/C", "\n  2  3  2  0  0  0  0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.smiles);
    const Molecule m = moleculeFromSmiles(c.smiles);
    const std::string text = molfileText(m, c.smiles);
    EXPECT_NE(text.find(c.lines), std::string::npos) << text;
    expectSameMolecule(m, readBack(text));
  }
  // [C+4] has no hydrogens: the valence field says "none" (15).
  EXPECT_EQ(moleculeFromSmiles("[C+4]").atoms[0].valence, 15);
}

TEST(MolfileWriter, TitleStaysOneLineAndEmptyMolfileReadsAsNoAtoms) {
  std::string text;
  appendEmptyMolfile(text, "id with\nline break\r");
  TextLines lines;
  lines.setText(text);
  ASSERT_EQ(lines.count(), 5) << text;
  EXPECT_EQ(lines[0], "id with line break ");
  Molecule m;
  m.atoms.resize(3);
  ASSERT_TRUE(readSdRecord(lines, 0, lines.count(), 1, m, {}));
  EXPECT_EQ(m.atomCount(), 0);
  EXPECT_EQ(m.bondCount(), 0);
  EXPECT_EQ(lines[4], "M  END");
}

TEST(SdRecordWriter, CopiesRecordLinesAndEndsCrLfLinesWithLf) {
  struct Case {
    const char* name;
    std::string source;
    std::string want;
  };
  const Case cases[] = {
      {"LF", "head\nrec a\n  x y \n\nM  END\n$$$$\nnext\n", "rec a\n  x y \n\nM  END\n"},
      {"CRLF", "head\r\nrec a\r\n  x y \r\n\r\nM  END\r\n$$$$\r\n", "rec a\n  x y \n\nM  END\n"},
      {"CR", "head\rrec a\r  x y \r\rM  END\r$$$$\r", "rec a\n  x y \n\nM  END\n"},
      {"no end", "head\nrec a\n  x y \n\nM  END", "rec a\n  x y \n\nM  END\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextLines lines;
    lines.setText(c.source);
    std::string out = "before\n";
    appendRecordLines(out, lines, 1, 5);
    EXPECT_EQ(out, "before\n" + c.want);
  }
}

TEST(SdRecordWriter, DataItemsInStandardFormThenSeparator) {
  const std::array<DataItem, 3> items{{{"ID", "a,\"b\"\r\nc"}, {"PREDICTED", ""}, {"MODEL", "rf"}}};
  std::string out;
  appendDataItemsAndEnd(out, items);
  EXPECT_EQ(out, ">  <ID>\na,\"b\"  c\n\n>  <PREDICTED>\n\n>  <MODEL>\nrf\n\n$$$$\n");
}

TEST(SdRecordWriter, NoValueOrTitleEndsTheRecord) {
  // Written as they stand, "$$$$" in a value or a title would split the record for every reader.
  const std::array<DataItem, 2> items{{{"ID", "$$$$"}, {"MODEL", "a$$$$$$$$b\n$$$"}}};
  std::string out;
  appendMolfile(out, Molecule{}, "x $$$$");
  appendDataItemsAndEnd(out, items);
  TextLines lines;
  lines.setText(out);
  EXPECT_EQ(lines.separatorLines().size(), 1u) << out;
  EXPECT_EQ(out.substr(0, 8), "x $$$ $\n");
  EXPECT_NE(out.find(">  <ID>\n$$$ $\n"), std::string::npos) << out;
  EXPECT_NE(out.find(">  <MODEL>\na$$$ $$$ $$b $$$\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace molview
