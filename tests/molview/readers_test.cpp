// The SD record reader and the single-molfile reader: fields, messages with record numbers, and
// what the model holds afterwards.
#include <gtest/gtest.h>

#include "chemistry.h"
#include "mol2dcore.h"
#include "molfixtures.h"

namespace molview {
namespace {

using test::MolLines;
using test::TViewer;
using test::TMol;

// MolLines gives nine lines: header at indexes 0–2, counts at 3, the C, C, O atoms at 4–6, bonds
// at 7–8, "M  END" at 9; case Line numbers index them.
const TMol Ethanol{{{"C"}, {"C"}, {"O"}}, {{1, 2, 1}, {2, 3, 1}}};

// Loads an SD file whose records are the given line lists.
void LoadSd(TViewer& V, const std::vector<std::vector<std::string>>& Records, const std::string& Name) {
  // ASSERT_EQ leaves only this helper on failure; loading is expected to return TViewAction::None,
  // and each record is read later through ShowMol.
  ASSERT_EQ(V.Core.LoadSDFile(test::WriteTemp(Name, test::SdText(Records))), TViewAction::None);
}

// Record 2 of a three-record file is replaced by the broken variant of ethanol; records 1 and 3
// must stay readable and the message must carry the number 2.
struct TBrokenCase {
  const char* What;
  int Line;   // line of the record to change (3 = counts line, 4 = first atom, ...)
  std::string Text;
  const char* Message; // nullptr: read without a message
};

void PrintTo(const TBrokenCase& C, std::ostream* Os) { *Os << C.What; }

class SdRecordErrors : public ::testing::TestWithParam<TBrokenCase> {};

TEST_P(SdRecordErrors, MessageCarriesTheRecordNumber) {
  const auto& C = GetParam();
  auto Broken = MolLines(Ethanol);
  Broken[static_cast<std::size_t>(C.Line)] = C.Text;
  TViewer V;
  LoadSd(V, {MolLines(Ethanol), Broken, MolLines(Ethanol)}, "broken.sdf");
  // Invalidate is expected either way; only Display_Something and the messages tell whether record
  // 2 was read.
  EXPECT_EQ(V.Core.ShowMol(2), TViewAction::Invalidate);
  if (C.Message) {
    // On this reader the message is the case's stage text followed directly by the record number,
    // e.g. "Read atom; error: Mol. no. 2".
    EXPECT_EQ(V.Messages, std::vector<std::string>{std::string(C.Message) + "2"}) << C.What;
    EXPECT_FALSE(V.Core.Display_Something()) << C.What;
  } else {
    EXPECT_TRUE(V.Messages.empty()) << C.What;
    EXPECT_TRUE(V.Core.Display_Something()) << C.What;
  }
  V.Messages.clear();
  // Record 3, right after the broken one, must read with no message: the failure stays in its
  // record.
  V.Core.ShowMol(3);
  EXPECT_TRUE(V.Core.Display_Something());
  EXPECT_TRUE(V.Messages.empty());
}

// A carbon atom in V2000 columns: x, y, z fill 1–30, the symbol starts at 32, and three-column
// fields run up to column 69 after the mass difference.
const std::string AtomC = "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0";

// Col is 1-based like the format's columns, and Text overwrites its own length in place:
// Put(AtomC, 30, "q") changes the last column of z.
std::string Put(std::string Line, int Col, const std::string& Text) {
  Line.replace(static_cast<std::size_t>(Col - 1), Text.size(), Text);
  return Line;
}

// The nullptr cases fix what the reader accepts: a letter in the chiral flag, blank or missing
// trailing fields, an atom line cut after the symbol and a three-field bond line; the rest name
// the stage at which record 2 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdRecordErrors,
    ::testing::Values(
        TBrokenCase{"letters in the atom count", 3, "  a  2  0  0  0  0  0  0  0  0999 V2000",
                    "Read quantity; error: Mol. no. "},
        TBrokenCase{"letters in the bond count", 3, "  3 xx  0  0  0  0  0  0  0  0999 V2000",
                    "Read quantity; error: Mol. no. "},
        TBrokenCase{"negative atom count", 3, " -3  2  0  0  0  0  0  0  0  0999 V2000",
                    "Read quantity; error: Mol. no. "},
        TBrokenCase{"more atoms than the record has lines", 3, "  9  2  0  0  0  0  0  0  0  0999 V2000",
                    "Read quantity; error: Mol. no. "},
        TBrokenCase{"letters in the atom-list count", 3, "  3  2  x  0  0  0  0  0  0  0999 V2000",
                    "Read atom lists; error: Mol. no. "},
        TBrokenCase{"letters in the stext count", 3, "  3  2  0  0  0  x  0  0  0  0999 V2000",
                    "Read error: Mol. no. "},
        TBrokenCase{"letters in the properties-line count", 3, "  3  2  0  0  0  0  0  0  0  0  x V2000",
                    "Read error: Mol. no. "},
        TBrokenCase{"letter in the chiral flag is no error, blank stext neither", 3,
                    "  3  2  0     x                  999 V2000", nullptr},
        TBrokenCase{"blank counts fields read as 0", 3, "  3  2", nullptr},
        TBrokenCase{"comma in x", 4, Put(AtomC, 5, "0,00"), "Read atom; error: Mol. no. "},
        TBrokenCase{"letter in z", 6, Put(AtomC, 30, "q"), "Read atom; error: Mol. no. "},
        TBrokenCase{"negative parity", 4, Put(AtomC, 40, " -1"), "Read atom; error: Mol. no. "},
        TBrokenCase{"letter in the exact-change flag", 4, Put(AtomC, 69, "x"), "Read atom; error: Mol. no. "},
        TBrokenCase{"atom line cut after column 34", 4, AtomC.substr(0, 34), nullptr},
        TBrokenCase{"letter in a bond atom number", 7, "  1  x  1  0  0  0  0", "Read bond; error: Mol. no. "},
        TBrokenCase{"negative bond type", 7, "  1  2 -1  0  0  0  0", "Read bond; error: Mol. no. "},
        TBrokenCase{"bond line without stereo or topology", 7, "  1  2  1", nullptr}));

TEST(SdReader, FieldsStoredAsRead) {
  // Chiral flag 7 and one properties line in the counts; the first atom line sets every field to
  // its own value, the second ends after its parity field.
  std::vector<std::string> R{"name", "prog", "comment",
                             "  2  1  0  0  7  0  0  0  0  0  1 V2000",
                             "  -12.3456    1.5000   -0.2500 Cl -3  5  2  1  3  4 -2  5  6  7  8  9",
                             "    1.0000    2.0000    0.0000 CL  0  0300",
                             "  1  2  4  6  0  2",
                             "M  CHG  1   1   1",
                             "M  END"};
  TViewer V;
  LoadSd(V, {R}, "fields.sdf");
  V.Core.ShowMol(1);
  ASSERT_TRUE(V.Core.Display_Something()) << (V.Messages.empty() ? "" : V.Messages[0]);
  const TMolModel& M = V.Core.Model();
  // Arrays are indexed from 1 here: AtomX[1] is the first atom line's x and At1[1] the first
  // bond's first atom.
  EXPECT_EQ(M.NAtom, 2);
  EXPECT_EQ(M.NBond, 1);
  EXPECT_EQ(M.Chiral, 7);
  EXPECT_EQ(M.NProLin, 1);
  EXPECT_DOUBLE_EQ(M.AtomX[1], -12.3456);
  EXPECT_DOUBLE_EQ(M.AtomY[1], 1.5);
  EXPECT_DOUBLE_EQ(M.AtomZ[1], -0.25);
  EXPECT_EQ(M.AtomSym[1], "Cl");
  EXPECT_EQ(M.MasDif[1], -3);
  EXPECT_EQ(M.Charge[1], 5); // the M  CHG line changes nothing
  EXPECT_EQ(M.Stereo[1], 2);
  EXPECT_EQ(M.SterBox[1], 3);
  EXPECT_EQ(M.Valence[1], 4);
  EXPECT_EQ(M.H0[1], -2);
  EXPECT_EQ(M.ReaType[1], 5);
  EXPECT_EQ(M.ReaNo[1], 6);
  EXPECT_EQ(M.AAMapNo[1], 7);
  EXPECT_EQ(M.IReFlag[1], 8);
  EXPECT_EQ(M.EChFlag[1], 9);
  EXPECT_EQ(M.Stereo[2], 44); // 300 kept modulo 256
  // Element data are found for the symbol as written: Cl gets a valence row, period 7 and weight
  // 35.453, while CL matches nothing and keeps zeros.
  EXPECT_EQ((TValeRow{0, 0, 1, 3, 5, 7}), M.ValeRow[1]);
  EXPECT_EQ(M.Period[1], 7);
  EXPECT_DOUBLE_EQ(M.AW[1], 35.453);
  EXPECT_EQ(M.AtomSym[2], "CL");
  EXPECT_EQ(TValeRow{}, M.ValeRow[2]);
  EXPECT_EQ(M.Period[2], 0);
  EXPECT_EQ(M.AW[2], 0.0);
  // The bond line's fifth field, 0, is not checked.
  EXPECT_EQ(M.At1[1], 1);
  EXPECT_EQ(M.At2[1], 2);
  EXPECT_EQ(M.BondTyp[1], 4);
  EXPECT_EQ(M.BStereo[1], 6);
  EXPECT_EQ(M.BTopol[1], 2);
  // Every array has NP spare entries beyond the last atom and bond.
  EXPECT_EQ(M.AtomX.size(), 2u + NP);
  EXPECT_EQ(M.ValeRow.size(), 2u + NP);
  EXPECT_EQ(M.BTopol.size(), 1u + NP);
  EXPECT_EQ(FormulaText(M), "CLCl"); // character codes: upper case first
}

TEST(SdReader, EmptyRecordAndOutOfRangeBondAtoms) {
  std::vector<std::string> Empty{"", "", "", "  0  0  0  0  0  0  0  0  0  0999 V2000", "M  END"};
  // Three bonds between two carbons: 1–2, a double bond to a nonexistent atom 7 and a single bond
  // from atom -1.
  auto Stray = MolLines({{{"C"}, {"C"}}, {{1, 2, 1}, {2, 7, 2}, {-1, 1, 1}}});
  TViewer V;
  LoadSd(V, {Empty, Stray}, "edge.sdf");
  V.Core.ShowMol(1);
  EXPECT_TRUE(V.Core.Display_Something());
  // An empty connection table still counts as shown, with SumEmpi and weight zero.
  EXPECT_EQ(V.Core.Model().SumEmpi, 0);
  EXPECT_EQ(WeightText(V.Core.Model().MW), "MW 0.000");
  // Bonds to atoms 7 and -1 are kept as read but do not count towards the hydrogens.
  V.Core.ShowMol(2);
  ASSERT_TRUE(V.Core.Display_Something());
  EXPECT_EQ(V.Core.Model().At2[2], 7);
  // Only bond 1–2 counts towards hydrogens: each carbon gets three, 2 × 3 = 6.
  EXPECT_EQ(FormulaText(V.Core.Model()), "C2H6");
  EXPECT_TRUE(V.Messages.empty());
}

TEST(SdReader, ReadingStaysInsideItsRecord) {
  // Record 1 promises a third atom that only the next record's header could supply; the last
  // record is cut inside its bond block; record 3 has no room for a counts line.
  auto Short = MolLines(Ethanol);
  Short[3] = test::CountsLine(5, 2);
  auto Cut = MolLines(Ethanol);
  Cut.resize(Cut.size() - 2); // drop the last bond and M  END
  TViewer V;
  // The lone "x" record between separators makes four records in all: Short, an intact ethanol,
  // the one-line record and Cut.
  const std::string Text = test::SdText({Short, MolLines(Ethanol)}) + "x\n$$$$\n" + test::SdText({Cut});
  V.Core.LoadSDFile(test::WriteTemp("bounds.sdf", Text));
  ASSERT_EQ(V.Core.TotalMols(), 4);
  for (int N : {1, 3, 4}) V.Core.ShowMol(N);
  // Messages here name only the stage and the record number, one per failed record in showing
  // order.
  EXPECT_EQ(V.Messages, (std::vector<std::string>{"Read quantity; error: Mol. no. 1",
                                                  "Read quantity; error: Mol. no. 3",
                                                  "Read quantity; error: Mol. no. 4"}));
  EXPECT_FALSE(V.Core.Display_Something());
  V.Core.ShowMol(2);
  EXPECT_TRUE(V.Core.Display_Something());
}

// ---- single molfile -------------------------------------------------------------------------

TEST(MolfileReader, ReadsAndWorksOutHydrogensAndFormula) {
  TViewer V;
  // An SD record read first leaves its formula behind; the molfile must replace it.
  LoadSd(V, {MolLines({{{"O"}}, {}})}, "water.sdf");
  // The water record is shown first, so LoadFromList starts from a model already holding a
  // structure.
  V.Core.ShowMol(1);
  auto L = MolLines(Ethanol);
  L[4] = Put(L[4], 1, "  -12.3456");
  L[5] = Put(L[5], 11, "    1,5000");
  EXPECT_EQ(V.Core.LoadFromList(L), TViewAction::Invalidate);
  ASSERT_TRUE(V.Core.Display_Something());
  const TMolModel& M = V.Core.Model();
  EXPECT_EQ(V.Core.TotalMols(), 1);
  EXPECT_DOUBLE_EQ(M.AtomX[1], -12.3456);
  EXPECT_EQ(M.AtomY[2], 0.0); // comma: read as 0 on this path
  // Carbon 1 has one single bond, so three hydrogens; two on carbon 2 and one on the oxygen make
  // the H6 of the formula.
  EXPECT_EQ(M.Hydrog[1], 3);
  EXPECT_EQ(FormulaText(M), "C2H6O");
  EXPECT_EQ(WeightText(M.MW), "MW 46.069");
  EXPECT_TRUE(V.Messages.empty());
}

TEST(MolfileReader, MessagesAndConversionErrors) {
  struct TCase {
    const char* What;
    int Line;
    std::string Text;
    const char* Message; // nullptr: a conversion error is raised
  };
  // Messages from this path are short fixed texts without record numbers; a blank x field, a
  // three-field bond line and a letter in a bond atom throw EConvertError instead.
  const TCase Cases[] = {
      {"letters in the atom count", 3, "  a  2", "Erreur"},
      {"negative bond count", 3, "  3 -2", "Erreur"},
      {"more atoms than lines", 3, "  9  2", "Input file error"},
      {"letter in the charge", 4, Put(AtomC, 39, "x"), "Error"},
      {"negative parity", 5, Put(AtomC, 40, " -1"), "Error"},
      {"letter in the hydrogen count", 6, Put(AtomC, 45, "x"), "Error"},
      {"empty x", 4, Put(AtomC, 1, "          "), nullptr},
      {"bond line without stereo field", 7, "  1  2  1", nullptr},
      {"letter in a bond atom", 8, "  2  q  1  0", nullptr},
  };
  for (const auto& C : Cases) {
    TViewer V;
    auto L = MolLines(Ethanol);
    L[static_cast<std::size_t>(C.Line)] = C.Text;
    if (C.Message) {
      V.Core.LoadFromList(L);
      EXPECT_EQ(V.Messages, std::vector<std::string>{C.Message}) << C.What;
    } else {
      // The error escapes LoadFromList to the caller, so no message is collected.
      EXPECT_THROW(V.Core.LoadFromList(L), EConvertError) << C.What;
      EXPECT_TRUE(V.Messages.empty()) << C.What;
    }
    EXPECT_FALSE(V.Core.Display_Something()) << C.What;
  }
}

TEST(MolfileReader, ShortListsAndEmptyMolecule) {
  TViewer V;
  // Without a counts line nothing is read and ClearArea is returned.
  EXPECT_EQ(V.Core.LoadFromList({"a", "b", "c"}), TViewAction::ClearArea);
  EXPECT_FALSE(V.Core.Display_Something());
  // A bare counts line of zero atoms and bonds, without even M  END, gives an empty structure.
  EXPECT_EQ(V.Core.LoadFromList({"a", "b", "c", "  0  0"}), TViewAction::Invalidate);
  EXPECT_TRUE(V.Core.Display_Something());
  EXPECT_EQ(V.Core.Model().NAtom, 0);
  EXPECT_TRUE(V.Messages.empty());
}

TEST(MolfileReader, LoadFromFileThenShowMolRereadsWithTheSdReader) {
  TViewer V;
  const std::string Path = test::WriteTemp("ethanol.mol", test::Join(MolLines(Ethanol), "\r\n"));
  EXPECT_EQ(V.Core.LoadFromFile(Path), TViewAction::Invalidate);
  EXPECT_TRUE(V.Core.Display_Something());
  EXPECT_EQ(V.Core.FileName(), Path);
  // ShowMol(1) rereads the loaded file with the SD reader and yields the same formula.
  EXPECT_EQ(V.Core.ShowMol(1), TViewAction::Invalidate);
  EXPECT_TRUE(V.Core.Display_Something());
  EXPECT_EQ(FormulaText(V.Core.Model()), "C2H6O");
  EXPECT_EQ(V.Core.ShowMol(2), TViewAction::ClearArea);
  // A missing file gives ClearArea, clears the display and adds no message.
  EXPECT_EQ(V.Core.LoadFromFile(Path + ".missing"), TViewAction::ClearArea);
  EXPECT_FALSE(V.Core.Display_Something());
  EXPECT_TRUE(V.Messages.empty());
}

} // namespace
} // namespace molview
