// The SD record reader and the single-molfile reader: fields, messages with record numbers, and
// what the model holds afterwards.
#include <gtest/gtest.h>

#include "chemistry.h"
#include "molfixtures.h"
#include "structure_file.h"

namespace molview {
namespace {

using test::MolLines;
using test::MolSpec;
using test::Viewer;

// MolLines lays this out as three header lines, counts at index 3, atoms at 4–6, bonds at 7–8 and
// "M  END" at 9; the cases' Line numbers index that list.
const MolSpec Ethanol{{{"C"}, {"C"}, {"O"}}, {{1, 2, 1}, {2, 3, 1}}};

// Loads an SD file whose records are the given line lists.
void LoadSd(Viewer& V, const std::vector<std::vector<std::string>>& Records, const std::string& Name) {
  // ASSERT_EQ in a void helper only leaves the helper on failure; loading is expected to return
  // ViewAction::None, with records read afterwards one at a time through showRecord.
  ASSERT_EQ(V.Core.loadSdFile(test::WriteTemp(Name, test::SdText(Records))), ViewAction::None);
}

// Record 2 of a three-record file is replaced by the broken variant of ethanol; records 1 and 3
// must stay readable and the message must carry the number 2.
struct BrokenCase {
  const char* What;
  int Line;  // line of the record to change (3 = counts line, 4 = first atom, ...)
  std::string Text;
  const char* Message;  // nullptr: read without a message
};

void PrintTo(const BrokenCase& C, std::ostream* Os) { *Os << C.What; }

class SdRecordErrors : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(SdRecordErrors, MessageCarriesTheRecordNumber) {
  const auto& C = GetParam();
  auto Broken = MolLines(Ethanol);
  Broken[static_cast<std::size_t>(C.Line)] = C.Text;
  Viewer V;
  LoadSd(V, {MolLines(Ethanol), Broken, MolLines(Ethanol)}, "broken.sdf");
  // Invalidate is expected whether or not the record reads; the outcome shows only in hasStructure
  // and the messages.
  EXPECT_EQ(V.Core.showRecord(2), ViewAction::Invalidate);
  if (C.Message) {
    // Placed in the file at the record's first line (the index is tested on its own).
    const std::string Place =
        "File \"" + V.Core.fileName() + "\", line " + std::to_string(V.Core.recordStartLine(2) + 1) + ": ";
    // Exactly one message: the file-and-line place, the case's stage text ending in "Mol. no. ",
    // then the record number.
    EXPECT_EQ(V.Messages, std::vector<std::string>{Place + C.Message + "2"}) << C.What;
    EXPECT_EQ(V.Kinds, std::vector<MessageKind>{MessageKind::Plain}) << C.What;
    EXPECT_FALSE(V.Core.hasStructure()) << C.What;
  } else {
    EXPECT_TRUE(V.Messages.empty()) << C.What;
    EXPECT_TRUE(V.Core.hasStructure()) << C.What;
  }
  V.Messages.clear();
  // Reading record 3 cleanly after the broken record shows that a failure does not spill into the
  // next record.
  V.Core.showRecord(3);
  EXPECT_TRUE(V.Core.hasStructure());
  EXPECT_TRUE(V.Messages.empty());
}

// A carbon atom line in the fixed V2000 columns: x, y, z in 1–30, the symbol from 32, mass
// difference in 35–36, then eleven three-column fields up to 69.
const std::string AtomC = "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0";

// Col counts from 1 as the format's columns do, and Text overwrites as many characters as it has:
// Put(AtomC, 40, " -1") fills columns 40–42, the parity field.
std::string Put(std::string Line, int Col, const std::string& Text) {
  Line.replace(static_cast<std::size_t>(Col - 1), Text.size(), Text);
  return Line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdRecordErrors,
    ::testing::Values(
        BrokenCase{"letters in the atom count", 3, "  a  2  0  0  0  0  0  0  0  0999 V2000",
                   "Read quantity; error: Mol. no. "},
        BrokenCase{"letters in the bond count", 3, "  3 xx  0  0  0  0  0  0  0  0999 V2000",
                   "Read quantity; error: Mol. no. "},
        BrokenCase{"negative atom count", 3, " -3  2  0  0  0  0  0  0  0  0999 V2000",
                   "Read quantity; error: Mol. no. "},
        BrokenCase{"more atoms than the record has lines", 3, "  9  2  0  0  0  0  0  0  0  0999 V2000",
                   "Read quantity; error: Mol. no. "},
        BrokenCase{"letters in the atom-list count", 3, "  3  2  x  0  0  0  0  0  0  0999 V2000",
                   "Read atom lists; error: Mol. no. "},
        BrokenCase{"letters in the stext count", 3, "  3  2  0  0  0  x  0  0  0  0999 V2000",
                   "Read error: Mol. no. "},
        BrokenCase{"letters in the properties-line count", 3, "  3  2  0  0  0  0  0  0  0  0  x V2000",
                   "Read error: Mol. no. "},
        BrokenCase{"letter in the chiral flag is no error, blank stext neither", 3,
                   "  3  2  0     x                  999 V2000", nullptr},
        BrokenCase{"blank counts fields read as 0", 3, "  3  2", nullptr},
        BrokenCase{"comma in x", 4, Put(AtomC, 5, "0,00"), "Read atom; error: Mol. no. "},
        BrokenCase{"letter in z", 6, Put(AtomC, 30, "q"), "Read atom; error: Mol. no. "},
        BrokenCase{"negative parity", 4, Put(AtomC, 40, " -1"), "Read atom; error: Mol. no. "},
        BrokenCase{"letter in the exact-change flag", 4, Put(AtomC, 69, "x"), "Read atom; error: Mol. no. "},
        BrokenCase{"atom line cut after column 34", 4, AtomC.substr(0, 34), nullptr},
        BrokenCase{"letter in a bond atom number", 7, "  1  x  1  0  0  0  0", "Read bond; error: Mol. no. "},
        BrokenCase{"negative bond type", 7, "  1  2 -1  0  0  0  0", "Read bond; error: Mol. no. "},
        BrokenCase{"bond line without stereo or topology", 7, "  1  2  1", nullptr}));

TEST(SdReader, FieldsStoredAsRead) {
  // The counts line sets a chiral flag of 7 and one properties line; the first atom line fills
  // every field with a distinct value, the second stops after its parity columns.
  std::vector<std::string> R{"name",
                             "prog",
                             "comment",
                             "  2  1  0  0  7  0  0  0  0  0  1 V2000",
                             "  -12.3456    1.5000   -0.2500 Cl -3  5  2  1  3  4 -2  5  6  7  8  9",
                             "    1.0000    2.0000    0.0000 CL  0  0300",
                             "  1  2  4  6  0  2",
                             "M  CHG  1   1   1",
                             "M  END"};
  Viewer V;
  LoadSd(V, {R}, "fields.sdf");
  V.Core.showRecord(1);
  ASSERT_TRUE(V.Core.hasStructure()) << (V.Messages.empty() ? "" : V.Messages[0]);
  const Molecule& M = V.Core.molecule();
  ASSERT_EQ(M.atoms.size(), 2u);
  ASSERT_EQ(M.bonds.size(), 1u);
  EXPECT_EQ(M.counts.chiralFlag, 7);
  EXPECT_EQ(M.counts.propertyLines, 1);
  const Atom& A = M.atom(1);
  EXPECT_DOUBLE_EQ(A.x, -12.3456);
  EXPECT_DOUBLE_EQ(A.y, 1.5);
  EXPECT_DOUBLE_EQ(A.z, -0.25);
  EXPECT_EQ(A.symbol, "Cl");
  EXPECT_EQ(A.massDifference, -3);
  EXPECT_EQ(A.chargeCode, 3);  // the M  CHG line (+1) voids the atom line's code (-1)
  EXPECT_EQ(A.parity, 2);
  EXPECT_EQ(A.stereoCareBox, 3);
  EXPECT_EQ(A.valence, 4);
  EXPECT_EQ(A.h0Designator, -2);
  EXPECT_EQ(A.reactionComponentType, 5);
  EXPECT_EQ(A.reactionComponentNumber, 6);
  EXPECT_EQ(A.atomMapNumber, 7);
  EXPECT_EQ(A.inversionFlag, 8);
  EXPECT_EQ(A.exactChangeFlag, 9);
  EXPECT_EQ(M.atom(2).parity, 44);  // 300 kept modulo 256
  // Element data come from the symbol as written: Cl gets a valence row, group 7 and weight
  // 35.453; CL below matches nothing, so empty row, group 0, weight 0.
  EXPECT_EQ((ValenceRow{0, 0, 1, 3, 5, 7}), A.valences);
  EXPECT_EQ(A.group, 7);
  EXPECT_DOUBLE_EQ(A.atomicWeight, 35.453);
  EXPECT_EQ(M.atom(2).symbol, "CL");
  EXPECT_EQ(ValenceRow{}, M.atom(2).valences);
  EXPECT_EQ(M.atom(2).group, 0);
  EXPECT_EQ(M.atom(2).atomicWeight, 0.0);
  // The bond line's fifth field, 0, is not checked here.
  const Bond& B = M.bonds[0];
  EXPECT_EQ(B.firstAtom, 1);
  EXPECT_EQ(B.secondAtom, 2);
  EXPECT_EQ(B.code, 4);
  EXPECT_EQ(B.stereo, 6);
  EXPECT_EQ(B.topology, 2);
  // The valence field (4) leaves Cl two hydrogens beside its aromatic bond (2); after the first
  // entry, character codes order the rest: upper case first.
  EXPECT_EQ(formulaText(M), "ClCLH2");
}

TEST(SdReader, EmptyRecordAndOutOfRangeBondAtoms) {
  std::vector<std::string> Empty{"", "", "", "  0  0  0  0  0  0  0  0  0  0999 V2000", "M  END"};
  // Two carbons with three bonds: 1–2 single, a double bond from atom 2 to atom 7, which does not
  // exist, and a single bond from atom -1.
  auto Stray = MolLines({{{"C"}, {"C"}}, {{1, 2, 1}, {2, 7, 2}, {-1, 1, 1}}});
  Viewer V;
  LoadSd(V, {Empty, Stray}, "edge.sdf");
  V.Core.showRecord(1);
  EXPECT_TRUE(V.Core.hasStructure());
  // An empty connection table still counts as a structure, with no formula and zero weight.
  EXPECT_TRUE(V.Core.molecule().formula.empty());
  EXPECT_EQ(weightText(V.Core.molecule().molecularWeight), "MW 0.000");
  // Bonds to atoms 7 and -1 are kept as read but do not count towards the hydrogens.
  V.Core.showRecord(2);
  ASSERT_TRUE(V.Core.hasStructure());
  EXPECT_EQ(V.Core.molecule().bonds[1].secondAtom, 7);
  // Each carbon counts only the bond 1–2 and gets three hydrogens: 2 × 3 = 6, as if the other
  // bonds were absent.
  EXPECT_EQ(formulaText(V.Core.molecule()), "C2H6");
  EXPECT_TRUE(V.Messages.empty());
}

TEST(SdReader, ReadingStaysInsideItsRecord) {
  // Record 1 promises a third atom that only the next record's header could supply; the last
  // record is cut inside its bond block; record 3 has no room for a counts line.
  auto Short = MolLines(Ethanol);
  Short[3] = test::CountsLine(5, 2);
  auto Cut = MolLines(Ethanol);
  Cut.resize(Cut.size() - 2);  // drop the last bond and M  END
  Viewer V;
  // The lone "x" line between two separators makes a record of its own, so the file holds four:
  // Short, a whole ethanol, the one-line record and Cut.
  const std::string Text = test::SdText({Short, MolLines(Ethanol)}) + "x\n$$$$\n" + test::SdText({Cut});
  V.Core.loadSdFile(test::WriteTemp("bounds.sdf", Text));
  ASSERT_EQ(V.Core.recordCount(), 4);
  std::vector<std::string> Want;
  // Records 1, 3 and 4 all fail at the quantity stage; each message carries its own record's start
  // line and number.
  for (int N : {1, 3, 4}) {
    V.Core.showRecord(N);
    Want.push_back("File \"" + V.Core.fileName() + "\", line " +
                   std::to_string(V.Core.recordStartLine(N) + 1) + ": Read quantity; error: Mol. no. " +
                   std::to_string(N));
  }
  EXPECT_EQ(V.Messages, Want);
  EXPECT_FALSE(V.Core.hasStructure());
  V.Core.showRecord(2);
  EXPECT_TRUE(V.Core.hasStructure());
}

// ---- single molfile -------------------------------------------------------------------------

TEST(MolfileReader, ReadsAndWorksOutHydrogensAndFormula) {
  Viewer V;
  // An SD record read first leaves its formula behind; the molfile must replace it.
  LoadSd(V, {MolLines({{{"O"}}, {}})}, "water.sdf");
  V.Core.showRecord(1);
  auto L = MolLines(Ethanol);
  L[4] = Put(L[4], 1, "  -12.3456");
  L[5] = Put(L[5], 11, "    1,5000");
  EXPECT_EQ(V.Core.loadMolfileLines(L), ViewAction::Invalidate);
  ASSERT_TRUE(V.Core.hasStructure());
  const Molecule& M = V.Core.molecule();
  EXPECT_EQ(V.Core.recordCount(), 1);
  EXPECT_DOUBLE_EQ(M.atom(1).x, -12.3456);
  EXPECT_EQ(M.atom(2).y, 0.0);  // comma: read as 0 on this path
  // Atom 1 is a carbon with one single bond, so three hydrogens; with two on the middle carbon and
  // one on the oxygen that makes the H6 below.
  EXPECT_EQ(M.atom(1).hydrogens, 3);
  EXPECT_EQ(formulaText(M), "C2H6O");
  EXPECT_EQ(weightText(M.molecularWeight), "MW 46.069");
  EXPECT_TRUE(V.Messages.empty());
}

TEST(MolfileReader, MessagesAndConversionErrors) {
  struct Case {
    const char* What;
    int Line;
    std::string Text;
    const char* Message;  // nullptr: a conversion error is raised
  };
  // Messages on this path are bare texts without file place or record number; a blank x field, a
  // bond line of three fields and a letter in a bond atom throw ConvertError instead.
  const Case Cases[] = {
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
    Viewer V;
    auto L = MolLines(Ethanol);
    L[static_cast<std::size_t>(C.Line)] = C.Text;
    if (C.Message) {
      V.Core.loadMolfileLines(L);
      EXPECT_EQ(V.Messages, std::vector<std::string>{C.Message}) << C.What;
      EXPECT_EQ(V.Kinds, std::vector<MessageKind>{MessageKind::Plain}) << C.What;
    } else {
      // The conversion error escapes loadMolfileLines instead of becoming a message, so none is
      // collected.
      EXPECT_THROW(V.Core.loadMolfileLines(L), ConvertError) << C.What;
      EXPECT_TRUE(V.Messages.empty()) << C.What;
    }
    EXPECT_FALSE(V.Core.hasStructure()) << C.What;
  }
}

// The conversion errors are the failures every caller reports alike: what() is the text shown.
TEST(MolfileReader, ConversionErrorsCarryTheTextShown) {
  // what() quotes the field without its surrounding spaces: ten blanks give "" and "    1,5000"
  // gives "1,5000"; a missing stereo field also shows as "".
  const struct {
    int Line;
    std::string Text;
    const char* Shown;
  } Cases[] = {
      {4, Put(AtomC, 1, "          "), "\"\" is an invalid float"},
      {4, Put(AtomC, 1, "    1,5000"), "\"1,5000\" is an invalid float"},
      {7, "  1  2  1", "\"\" is an invalid integer"},
      {8, "  2  q  1  0", "\"q\" is an invalid integer"},
  };
  for (const auto& C : Cases) {
    Viewer V;
    auto L = MolLines(Ethanol);
    L[static_cast<std::size_t>(C.Line)] = C.Text;
    try {
      V.Core.loadMolfileLines(L);
      ADD_FAILURE() << "no error for " << C.Text;
    } catch (const quillmark::Error& E) {
      EXPECT_EQ(std::string(E.what()), C.Shown);
    }
  }
}

TEST(MolfileReader, ShortListsAndEmptyMolecule) {
  Viewer V;
  // Three lines leave no room for a counts line: nothing is read and ClearArea is returned.
  EXPECT_EQ(V.Core.loadMolfileLines({"a", "b", "c"}), ViewAction::ClearArea);
  EXPECT_FALSE(V.Core.hasStructure());
  // A counts line of zero atoms and bonds, with no lines after it, not even M  END, is enough for
  // an empty structure.
  EXPECT_EQ(V.Core.loadMolfileLines({"a", "b", "c", "  0  0"}), ViewAction::Invalidate);
  EXPECT_TRUE(V.Core.hasStructure());
  EXPECT_EQ(V.Core.molecule().atomCount(), 0);
  EXPECT_TRUE(V.Messages.empty());
}

TEST(MolfileReader, LoadMolfileThenShowRecordRereadsWithTheSdReader) {
  Viewer V;
  const std::string Path = test::WriteTemp("ethanol.mol", test::Join(MolLines(Ethanol), "\r\n"));
  EXPECT_EQ(V.Core.loadMolfile(Path), ViewAction::Invalidate);
  EXPECT_TRUE(V.Core.hasStructure());
  EXPECT_EQ(V.Core.fileName(), Path);
  // Per the test name, showing record 1 rereads the file with the SD reader, giving the same
  // formula.
  EXPECT_EQ(V.Core.showRecord(1), ViewAction::Invalidate);
  EXPECT_TRUE(V.Core.hasStructure());
  EXPECT_EQ(formulaText(V.Core.molecule()), "C2H6O");
  EXPECT_EQ(V.Core.showRecord(2), ViewAction::ClearArea);
  // A missing file returns ClearArea, drops the structure shown before and adds no message.
  EXPECT_EQ(V.Core.loadMolfile(Path + ".missing"), ViewAction::ClearArea);
  EXPECT_FALSE(V.Core.hasStructure());
  EXPECT_TRUE(V.Messages.empty());
}

}  // namespace
}  // namespace molview
