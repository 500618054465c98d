// SMILES read through RDKit into the molecule model, with hydrogens, formula and weight from our
// own chemistry; layouts for records without coordinates; the lazy SMILES column.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "bond_codes.h"
#include "charge_codes.h"
#include "chemistry.h"
#include "molfixtures.h"
#include "recording_canvas.h"
#include "smiles_adapter.h"
#include "smiles_structures.h"
#include "structure_drawing.h"

namespace molview {
namespace {

// One row of the parameterised formula test. Each expected vector holds one entry per atom, in the
// order the SMILES names the atoms.
struct SmilesCase {
  const char* What;
  const char* Smiles;
  const char* Formula;
  const char* Weight;
  std::vector<int> Hydrogens;    // per atom in SMILES order
  std::vector<int> ChargeCodes;  // per atom in SMILES order
};

// GoogleTest calls this overload to print a parameter, so a failing case is reported by its What
// label instead of a byte dump.
void PrintTo(const SmilesCase& C, std::ostream* Os) { *Os << C.What; }

class SmilesFormulas : public ::testing::TestWithParam<SmilesCase> {};

TEST_P(SmilesFormulas, ModelHydrogensFormulaAndWeight) {
  const SmilesCase& C = GetParam();
  const Molecule M = moleculeFromSmiles(C.Smiles);
  std::vector<int> H, Q;
  for (const Atom& A : M.atoms) {
    H.push_back(A.hydrogens);
    // In the table, code 3 goes with a single positive charge, 5 with a single negative charge,
    // and 4 with the doublet radical of [CH3].
    Q.push_back(A.chargeCode);
  }
  EXPECT_EQ(H, C.Hydrogens);
  EXPECT_EQ(Q, C.ChargeCodes);
  EXPECT_EQ(formulaText(M), C.Formula);
  // weightText renders the weight as MW with three decimals, so each expected string is the sum in
  // its comment rounded to 0.001.
  EXPECT_EQ(weightText(M.molecularWeight), C.Weight);
  // Every bond is a Kekulé bond between two atoms of the molecule, as an SD record's would be.
  for (const Bond& B : M.bonds) {
    EXPECT_TRUE(M.hasAtom(B.firstAtom) && M.hasAtom(B.secondAtom));
    EXPECT_FALSE(bondCodeInfo(B.code).aromatic) << "bond " << B.firstAtom << "-" << B.secondAtom;
  }
  // Laid out: no two atoms on one point.
  for (std::size_t I = 0; I < M.atoms.size(); ++I)
    for (std::size_t J = I + 1; J < M.atoms.size(); ++J)
      EXPECT_GT(std::hypot(M.atoms[I].x - M.atoms[J].x, M.atoms[I].y - M.atoms[J].y), 0.5);
}

// Weights are RDKit's (Descriptors.MolWt): C 12.011, H 1.008, N 14.007, O 15.999, Na 22.990.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmilesFormulas,
    ::testing::Values(
        // 2*12.011 + 6*1.008 + 15.999 = 46.069
        SmilesCase{"ethanol", "CCO", "C2H6O", "MW 46.069", {3, 2, 1}, {0, 0, 0}},
        // 6*12.011 + 6*1.008 = 78.114
        SmilesCase{"benzene", "c1ccccc1", "C6H6", "MW 78.114", {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}},
        // 5*12.011 + 5*1.008 + 14.007 = 79.102
        SmilesCase{"pyridine", "c1ccncc1", "C5H5N", "MW 79.102", {1, 1, 1, 0, 1, 1}, {0, 0, 0, 0, 0, 0}},
        // 14.007 + 4*1.008 = 18.039
        SmilesCase{"ammonium", "[NH4+]", "NH4", "MW 18.039", {4}, {3}},
        // 2*12.011 + 3*1.008 + 2*15.999 = 59.044
        SmilesCase{"acetate", "CC(=O)[O-]", "C2H3O2", "MW 59.044", {3, 0, 0, 0}, {0, 0, 0, 5}},
        // 59.044 + 22.990 = 82.034
        SmilesCase{"sodium acetate, two ions",
                   "CC(=O)[O-].[Na+]",
                   "C2H3NaO2",
                   "MW 82.034",
                   {3, 0, 0, 0, 0},
                   {0, 0, 0, 5, 3}},
        // 12.011 + 3*1.008 + 14.007 + 2*15.999 = 61.040
        SmilesCase{"nitromethane", "C[N+](=O)[O-]", "CH3NO2", "MW 61.040", {3, 0, 0, 0}, {0, 3, 0, 5}},
        // The isotope weighs its own mass: 13.00335484 + 4*1.008 = 17.0354
        SmilesCase{"carbon-13 methane", "[13CH4]", "CH4", "MW 17.035", {4}, {0}},
        // A doublet radical takes one valence: 12.011 + 3*1.008 = 15.035
        SmilesCase{"methyl radical", "[CH3]", "CH3", "MW 15.035", {3}, {4}},
        // 2*12.011 + 7*1.008 + 14.007 + 15.999 = 61.084
        SmilesCase{"stereo centre", "C[C@H](N)O", "C2H7NO", "MW 61.084", {3, 1, 2, 1}, {0, 0, 0, 0}}));

TEST(Smiles, AromaticRingsBecomeKekuleBonds) {
  const Molecule M = moleculeFromSmiles("c1ccccc1");
  std::multiset<int> Codes;
  for (const Bond& B : M.bonds) Codes.insert(B.code);
  // Kekulizing benzene's six aromatic bonds must give three single bonds (code 1) and three double
  // bonds (code 2). They are compared as a multiset, so their order does not matter.
  EXPECT_EQ(Codes, (std::multiset<int>{1, 1, 1, 2, 2, 2}));
  // Every ring atom has one double bond.
  std::vector<int> Doubles(M.atoms.size(), 0);
  // Atom numbers in bonds start at 1, hence the - 1 when indexing Doubles.
  for (const Bond& B : M.bonds)
    if (B.code == 2) ++Doubles[B.firstAtom - 1], ++Doubles[B.secondAtom - 1];
  EXPECT_EQ(Doubles, std::vector<int>(6, 1));
}

TEST(Smiles, StereoCentreGetsAWedgeFromIt) {
  // Both hands of the same centre are checked. Each must get exactly one stereo bond, coded 1 or 6
  // as in a molfile's bond stereo field, and that bond must start at atom 2, the bracketed carbon.
  for (const char* S : {"C[C@H](N)O", "C[C@@H](N)O"}) {
    const Molecule M = moleculeFromSmiles(S);
    int Wedges = 0;
    for (const Bond& B : M.bonds) {
      if (B.stereo == 0) continue;
      ++Wedges;
      EXPECT_TRUE(B.stereo == 1 || B.stereo == 6) << S;
      EXPECT_EQ(B.firstAtom, 2) << S << ": the wedge starts at the stereo centre";
    }
    EXPECT_EQ(Wedges, 1) << S;
  }
  // The two hands are drawn differently.
  auto WedgeOf = [](const Molecule& M) {
    // WedgeOf returns the far atom and stereo code of the first bond that has a stereo code, or
    // (0, 0) when none does. The two hands must differ in at least one of these values.
    for (const Bond& B : M.bonds)
      if (B.stereo) return std::pair(B.secondAtom, int(B.stereo));
    return std::pair(0, 0);
  };
  EXPECT_NE(WedgeOf(moleculeFromSmiles("C[C@H](N)O")), WedgeOf(moleculeFromSmiles("C[C@@H](N)O")));
  // Without a stereo mark there is no wedge.
  for (const Bond& B : moleculeFromSmiles("CC(N)O").bonds) EXPECT_EQ(B.stereo, 0);
}

// A structure is held as RDKit reads it: hydrogens, charges, isotopes and radicals as RDKit
// perceives them, whatever our own valence rules would say.
TEST(Smiles, HeldAsRdkitReadsIt) {
  // Expectations follow RDKit's perception. The labels are what chargeLabel puts beside each atom,
  // with "." for a radical.
  struct Case {
    const char* smiles;
    std::vector<int> hydrogens;
    std::vector<std::string> labels;  // drawn beside each symbol
    const char* formula;
    const char* weight;  // Descriptors.MolWt
  };
  const Case cases[] = {
      {"[C+4]", {0}, {"4+"}, "C", "MW 12.011"},
      {"[C+15]", {0}, {"15+"}, "C", "MW 12.011"},
      {"[C]", {0}, {"."}, "C", "MW 12.011"},
      {"[Os+8]", {0}, {"8+"}, "Os", "MW 190.230"},
      {"[I+7]", {0}, {"7+"}, "I", "MW 126.904"},
      {"[999C]", {0}, {"."}, "C", "MW 999.000"},  // RDKit gives it four unpaired electrons
      {"[CH2]", {2}, {"."}, "CH2", "MW 14.027"},
      {"[nH]1cccc1", {1, 1, 1, 1, 1}, {"", "", "", "", ""}, "C4H5N", "MW 67.091"},
      // A sulfonium next to zinc keeps no hydrogen (our own rules gave it two).
      {"C[S+]1CC[S+](C)[Zn-2]1",
       {3, 0, 2, 2, 0, 3, 0},
       {"", "+", "", "", "+", "", "2-"},
       "C4H10S2Zn",
       "MW 187.648"},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE adds the SMILES to every failure raised in this pass of the loop.
    SCOPED_TRACE(c.smiles);
    const Molecule m = moleculeFromSmiles(c.smiles);
    std::vector<int> h;
    std::vector<std::string> labels;
    for (const Atom& a : m.atoms) {
      h.push_back(a.hydrogens);
      labels.push_back(chargeLabel(a));
    }
    EXPECT_EQ(h, c.hydrogens);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(formulaText(m), c.formula);
    EXPECT_EQ(weightText(m.molecularWeight), c.weight);
  }
  // The isotope number itself is kept, and the bare [C] carries four radical electrons, which is
  // why its label is "." rather than a charge.
  EXPECT_EQ(moleculeFromSmiles("[999C]").atoms[0].isotope, 999);
  EXPECT_EQ(moleculeFromSmiles("[C]").atoms[0].radicalElectrons, 4);
}

TEST(Smiles, IsotopeIsKeptAsMassDifference) {
  // massDifference is the mass number less the element's usual one: 13 - 12 for carbon-13, and 2 -
  // 1 for deuterium, which is the first atom of [2H]C.
  EXPECT_EQ(moleculeFromSmiles("[13CH4]").atoms[0].massDifference, 1);
  EXPECT_EQ(moleculeFromSmiles("[2H]C").atoms[0].massDifference, 1);
  EXPECT_EQ(moleculeFromSmiles("C").atoms[0].massDifference, 0);
}

struct BadCase {
  const char* What;
  std::string Smiles;
  const char* Reason;  // part of the message
};

TEST(Smiles, UnreadableSmilesGiveTheReason) {
  // Chain has 10000 atoms, far above the 300-atom limit. Deep opens 5000 one-atom branches after a
  // first carbon, 5001 atoms in all. Unbalanced opens 200 branches before any atom stands inside
  // them.
  std::string Chain(10000, 'C');
  std::string Deep = "C";
  for (int I = 0; I < 5000; ++I) Deep += "(C";
  Deep += std::string(5000, ')');
  const std::string Unbalanced = "C" + std::string(200, '(') + "C" + std::string(200, ')');
  const BadCase Cases[] = {
      {"empty", "", "empty SMILES"},
      {"NUL byte", std::string("CC\0O", 4), "NUL byte"},
      {"unclosed ring", "C1CC", "unclosed ring"},
      {"syntax", "C)C", "extra close parentheses"},
      {"pentavalent carbon", "C(C)(C)(C)(C)C", "Explicit valence"},
      {"five-ring without Kekule form", "c1cccc1", "kekulize"},
      {"10,000 atoms", Chain, "has 10000 atoms; at most 300"},
      {"5,000 nested branches", Deep, "has 5001 atoms"},
      {"branches without atoms", Unbalanced, "syntax error"},
      {"too long", std::string(kMaxSmilesLength + 1, '('), "longer than"},
      // What a molfile cannot hold is refused, not drawn as something else.
      {"quadruple bond", "C$C", "quadruple bond"},
      {"dative bond", "N->B", "dative bond"},
  };
  // Standard error is captured around each parse, so anything RDKit logs there can be checked
  // afterwards.
  for (const BadCase& C : Cases) {
    ::testing::internal::CaptureStderr();
    try {
      moleculeFromSmiles(C.Smiles);
      ADD_FAILURE() << C.What << ": no error";
    } catch (const SmilesError& E) {
      // The reason only has to appear somewhere in the message. Even for the 10000-character
      // inputs, the message stays within 210 characters.
      EXPECT_NE(std::string(E.what()).find(C.Reason), std::string::npos) << C.What << ": " << E.what();
      EXPECT_LE(std::string(E.what()).size(), 210u) << C.What;
    }
    // RDKit's log lines are captured for the message, never written to standard error.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << C.What;
  }
  // A failure leaves RDKit usable.
  EXPECT_EQ(formulaText(moleculeFromSmiles("O")), "OH2");
}

TEST(Smiles, AtomCountOnTheText) {
  // Atoms are counted from the text alone. Cl and Br count once each, a bracket atom such as
  // [NH4+] counts once, and ring-bond digits, %12 included, do not count, so ClC(Br)c1ccccc1 gives
  // 1 + 1 + 1 + 6 = 9.
  EXPECT_EQ(smilesAtomCount("CCO"), 3);
  EXPECT_EQ(smilesAtomCount("ClC(Br)c1ccccc1"), 9);
  EXPECT_EQ(smilesAtomCount("[NH4+].[Cl-]"), 2);
  EXPECT_EQ(smilesAtomCount("C[C@@H](N)C(=O)O"), 6);
  EXPECT_EQ(smilesAtomCount("C%12CC%12"), 3);
}

TEST(Smiles, DrawnOnTheRecordingCanvasWithBondsAndLabels) {
  // O, C, O, six ring carbons and N make the 10 atoms asserted below. The ring's three Kekulé
  // double bonds plus C=O are the four double bonds.
  const Molecule M = moleculeFromSmiles("OC(=O)c1ccccc1N");
  RecordingCanvas Canvas;
  const StructureLayout L = drawStructure(M, DrawSettings{}, Canvas, PixelRect{0, 0, 422, 288});
  int Lines = 0;
  std::set<std::string> Texts;
  for (const Primitive& P : Canvas.primitives) {
    if (P.kind == PrimitiveKind::Line) ++Lines;
    if (P.kind == PrimitiveKind::Text) Texts.insert(P.text);
  }
  // 10 bonds, four of them double: at least 14 lines.
  EXPECT_GE(Lines, 14);
  EXPECT_TRUE(Texts.count("O") || Texts.count("OH") || Texts.count("HO")) << "labels drawn";
  // The formula text returned with the layout starts with a space.
  EXPECT_EQ(L.formulaText, " C7H7NO2");
  ASSERT_EQ(L.atomPositions.size(), 10u);
  // Every atom must be placed within the 422-pixel width of the target rectangle.
  for (const PixelPoint& P : L.atomPositions) {
    EXPECT_GE(P.x, 0);
    EXPECT_LE(P.x, 422);
  }
}

// ---- records without coordinates ------------------------------------------------------------

Molecule FlatRing() {
  // All six atoms sit at (0, 0), so the record counts as flat. The fourth atom is nitrogen.
  Molecule M;
  for (int I = 0; I < 6; ++I) M.atoms.push_back(Atom{.x = 0, .y = 0, .symbol = I == 3 ? "N" : "C"});
  for (int I = 1; I <= 6; ++I)
    M.bonds.push_back(Bond{.firstAtom = I, .secondAtom = I % 6 + 1, .code = std::uint8_t(I % 2 ? 2 : 1)});
  completeChemistry(M);
  return M;
}

TEST(FlatRecord, LaidOutWithBondsOfEqualLength) {
  Molecule M = FlatRing();
  // The formula is taken before layout to show that layout changes only coordinates. The first
  // bond's code 2 must survive too.
  const std::string Formula = formulaText(M);
  ASSERT_TRUE(isFlat(M));
  ASSERT_TRUE(layOutFlatMolecule(M));
  EXPECT_FALSE(isFlat(M));
  for (std::size_t I = 0; I < M.atoms.size(); ++I)
    for (std::size_t J = I + 1; J < M.atoms.size(); ++J)
      EXPECT_GT(std::hypot(M.atoms[I].x - M.atoms[J].x, M.atoms[I].y - M.atoms[J].y), 0.5);
  for (const Bond& B : M.bonds) {
    const Atom &A = M.atom(B.firstAtom), &C = M.atom(B.secondAtom);
    // Every bond must come out 1.5 units long, within 0.1.
    EXPECT_NEAR(std::hypot(A.x - C.x, A.y - C.y), 1.5, 0.1);
  }
  EXPECT_EQ(formulaText(M), Formula);
  EXPECT_EQ(M.bonds[0].code, 2);
}

TEST(FlatRecord, RecordsWithCoordinatesAndOddOnesAreLeftAlone) {
  Molecule Drawn = moleculeFromSmiles("CCO");
  const std::vector<Atom> Before = Drawn.atoms;
  // A molecule that already has coordinates is refused with false, and its x and y stay exactly as
  // they were.
  EXPECT_FALSE(layOutFlatMolecule(Drawn));
  for (std::size_t I = 0; I < Before.size(); ++I) {
    EXPECT_EQ(Drawn.atoms[I].x, Before[I].x);
    EXPECT_EQ(Drawn.atoms[I].y, Before[I].y);
  }
  Molecule One;
  One.atoms.push_back(Atom{.symbol = "C"});
  // A single atom has nothing to spread apart, so it is refused too.
  EXPECT_FALSE(layOutFlatMolecule(One));
  // Unknown symbols, bonds to missing atoms, self and repeated bonds: still laid out.
  Molecule Odd;
  for (const char* S : {"C", "Xx", "O", "R#"}) Odd.atoms.push_back(Atom{.symbol = S});
  Odd.bonds = {
      Bond{.firstAtom = 1, .secondAtom = 2, .code = 1}, Bond{.firstAtom = 2, .secondAtom = 1, .code = 1},
      Bond{.firstAtom = 2, .secondAtom = 2, .code = 1}, Bond{.firstAtom = 3, .secondAtom = 9, .code = 1},
      Bond{.firstAtom = 2, .secondAtom = 3, .code = 2}};
  completeChemistry(Odd);
  EXPECT_TRUE(layOutFlatMolecule(Odd));
  EXPECT_FALSE(isFlat(Odd));
}

TEST(FlatRecord, SdRecordIsLaidOutBeforeDrawing) {
  test::Viewer V;
  // The first record is a flat C-C=O with every atom at (0, 0). A water record follows, so the
  // file holds two records.
  std::vector<std::string> Flat{"flat", "  test", "", test::CountsLine(3, 2)};
  for (const char* S : {"C", "C", "O"}) Flat.push_back(test::AtomLine(0, 0, S));
  Flat.push_back(test::BondLine(1, 2, 1));
  Flat.push_back(test::BondLine(2, 3, 2));
  Flat.push_back("M  END");
  const test::MolSpec Water{{{"O"}}, {}};
  V.Core.loadSdFile(test::WriteTemp("flat.sdf", test::SdText({Flat, test::MolLines(Water)})));
  ASSERT_EQ(V.Core.showRecord(1), ViewAction::Invalidate);
  ASSERT_TRUE(V.Core.hasStructure());
  EXPECT_FALSE(isFlat(V.Core.molecule()));
  // C2H4O shows that hydrogens were completed from the bonds: three on the first carbon (one
  // bond), one on the second (single plus double), none on the doubly bonded oxygen.
  EXPECT_EQ(formulaText(V.Core.molecule()), "C2H4O");
  // Drawing it raises no coincidence warning.
  RecordingCanvas Canvas;
  // The message callback fails the test on any message, so drawing the laid-out record must report
  // nothing. V.Messages checks that loading and showing reported nothing either.
  drawStructure(V.Core.molecule(), V.Core.settings(), Canvas, PixelRect{0, 0, 422, 288},
                [&](MessageKind, const std::string& T) { ADD_FAILURE() << T; });
  EXPECT_TRUE(V.Messages.empty());
}

TEST(FlatRecord, TooLargeToLayOutSaysSo) {
  test::Viewer V;
  // This is one atom past the layout limit: a chain of 301 carbons, all at (0, 0).
  const int N = kMaxSmilesAtoms + 1;
  std::vector<std::string> Flat{"chain", "  test", "", test::CountsLine(N, N - 1)};
  for (int I = 0; I < N; ++I) Flat.push_back(test::AtomLine(0, 0, "C"));
  for (int I = 1; I < N; ++I) Flat.push_back(test::BondLine(I, I + 1, 1));
  Flat.push_back("M  END");
  V.Core.loadSdFile(test::WriteTemp("bigflat.sdf", test::SdText({Flat})));
  ASSERT_EQ(V.Core.showRecord(1), ViewAction::Invalidate);
  ASSERT_TRUE(V.Core.hasStructure());
  ASSERT_EQ(V.Messages.size(), 1u);
  // The record is still shown, on one point, with a single message that gives its number and the
  // limit.
  EXPECT_EQ(V.Messages[0],
            "Record 1 has no 2D coordinates and its 301 atoms are too many to lay out "
            "(at most 300): drawn on one point");
}

// ---- records as RDKit writes them --------------------------------------------------------------

// RDKit writes charges only in "M  CHG" lines (the atom line's field stays 0) and V3000 records
// for what V2000 cannot hold; both are read as RDKit reads them.
TEST(SdRecord, PropertyLinesAndV3000AsRdkitReadsThem) {
  test::Viewer V;
  std::vector<std::string> Charged{"charged", "  RDKit", "", test::CountsLine(3, 2)};
  // Each atom's y is the line count at that moment (4, 5 and 6), so the record has coordinates and
  // is not laid out.
  for (const char* S : {"C", "N", "O"}) Charged.push_back(test::AtomLine(0, double(Charged.size()), S));
  Charged.push_back(test::BondLine(1, 2, 1));
  Charged.push_back(test::BondLine(2, 3, 1));
  // The CHG line lists two pairs: atom 2 at +1 and atom 3 at -1. The ISO line sets atom 1 to mass
  // 13.
  Charged.push_back("M  CHG  2   2   1   3  -1");
  Charged.push_back("M  ISO  1   1  13");
  Charged.push_back("M  END");
  const std::vector<std::string> V3000{"v3000",
                                       "     RDKit          2D",
                                       "",
                                       "  0  0  0  0  0  0  0  0  0  0999 V3000",
                                       "M  V30 BEGIN CTAB",
                                       "M  V30 COUNTS 3 2 0 0 0",
                                       "M  V30 BEGIN ATOM",
                                       "M  V30 1 C 0 0 0 0",
                                       "M  V30 2 N 1.3 0.75 0 0 CHG=1",
                                       "M  V30 3 O 2.6 0 0 0 CHG=-1",
                                       "M  V30 END ATOM",
                                       "M  V30 BEGIN BOND",
                                       "M  V30 1 1 1 2",
                                       "M  V30 2 1 2 3",
                                       "M  V30 END BOND",
                                       "M  V30 END CTAB",
                                       "M  END"};
  std::vector<std::string> Broken = V3000;
  // Index 6 is the BEGIN ATOM line, so the third record's atom block cannot be read.
  Broken[6] = "M  V30 BEGIN NONSENSE";
  V.Core.loadSdFile(test::WriteTemp("rdkit.sdf", test::SdText({Charged, V3000, Broken})));

  ASSERT_EQ(V.Core.showRecord(1), ViewAction::Invalidate);
  ASSERT_TRUE(V.Core.hasStructure());
  const Molecule& M = V.Core.molecule();
  EXPECT_EQ(chargeLabel(M.atoms[1]), "+");
  EXPECT_EQ(M.atoms[1].chargeCode, 3);
  EXPECT_EQ(chargeLabel(M.atoms[2]), "-");
  EXPECT_EQ(massNumberOf(M.atoms[0]), 13);
  // 13.00335484 + 5*1.0079 + 14.0067 + 15.9994 = 48.0490: the isotope's own mass, our
  // element table's for the rest.
  EXPECT_EQ(formulaText(M), "CH5NO");
  EXPECT_EQ(weightText(M.molecularWeight), "MW 48.049");

  ASSERT_EQ(V.Core.showRecord(2), ViewAction::Invalidate);
  ASSERT_TRUE(V.Core.hasStructure());
  EXPECT_EQ(V.Core.molecule().atomCount(), 3);
  // The formula is the same as for record 1: carbon with one bond keeps 3 hydrogens, the positive
  // nitrogen with two bonds keeps 2, and the negative oxygen keeps none, 5 in all.
  EXPECT_EQ(formulaText(V.Core.molecule()), "CH5NO");
  EXPECT_EQ(chargeLabel(V.Core.molecule().atoms[1]), "+");
  EXPECT_TRUE(V.Messages.empty());

  V.Core.showRecord(3);
  EXPECT_FALSE(V.Core.hasStructure());
  ASSERT_EQ(V.Messages.size(), 1u);
  // The message for the broken record names the operation and the record number before RDKit's
  // reason.
  EXPECT_NE(V.Messages[0].find("Read V3000 record; error: Mol. no. 3: "), std::string::npos) << V.Messages[0];
}

// ---- the SMILES column ----------------------------------------------------------------------

TEST(SmilesColumn, ReadsOnlyWhatIsShownAndKeepsRecentOnes) {
  std::vector<std::string> Column(100000, "c1ccccc1O");
  Column[7] = "C1CC";
  // The column has 100,000 entries, with 4 as the second argument, and nothing is parsed on
  // construction.
  SmilesStructures S(std::move(Column), 4);
  EXPECT_EQ(S.readCount(), 0);
  EXPECT_EQ(formulaText(*S.molecule(0)), "C6H6O");
  EXPECT_EQ(formulaText(*S.molecule(99999)), "C6H6O");
  EXPECT_EQ(S.readCount(), 2);
  // Shown again: from the cache.
  const auto First = S.molecule(0);
  // Equal pointers show that the second request returned the held object rather than a new parse.
  EXPECT_EQ(First, S.molecule(0));
  EXPECT_EQ(S.readCount(), 2);
  // A failure is kept too, and thrown again with its reason.
  for (int I = 0; I < 2; ++I) EXPECT_THROW(S.molecule(7), SmilesError);
  // Two requests for the failing entry 7 raise the read count by one only.
  EXPECT_EQ(S.readCount(), 3);
  // Browsing forward through 20 compounds reads each once; the oldest fall out of the cache.
  for (std::size_t K = 100; K < 120; ++K) S.molecule(K);
  // Twenty new indices, 100 to 119, add 20 reads to reach 23. Reading 0 again then costs a read,
  // so it had been dropped from the cache.
  EXPECT_EQ(S.readCount(), 23);
  S.molecule(0);
  EXPECT_EQ(S.readCount(), 24);
  // A molecule handed out stays valid after it left the cache.
  EXPECT_EQ(formulaText(*First), "C6H6O");
  // Index 100000 is one past the last entry.
  EXPECT_THROW(S.molecule(100000), std::out_of_range);
}

}  // namespace
}  // namespace molview
