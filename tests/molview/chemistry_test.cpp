// Implicit hydrogens, formula text and molecular weight, worked out on a model built in code.
#include <gtest/gtest.h>

#include "chemistry.h"
#include "element_table.h"
#include "molfixtures.h"

namespace molview {
namespace {

using test::MolSpec;

// Built the way a structure made in code is: atoms and bonds pushed, then the chemistry step.
Molecule Build(const MolSpec& Mol) {
  // Spec atom and bond numbers are copied as they are, and the cases number atoms from 1. Charge
  // codes and bond types are narrowed to the model's byte fields. The values used here fit.
  // `completeChemistry` runs once every atom and bond is in place.
  Molecule M;
  for (const auto& A : Mol.Atoms)
    M.atoms.push_back(Atom{.symbol = A.Sym, .chargeCode = static_cast<std::int8_t>(A.Charge)});
  for (const auto& B : Mol.Bonds)
    M.bonds.push_back(Bond{.firstAtom = B.A1, .secondAtom = B.A2, .code = static_cast<std::uint8_t>(B.Type)});
  completeChemistry(M);
  return M;
}

MolSpec Ring(std::vector<std::string> Syms, int Type) {
  MolSpec M;
  const int N = static_cast<int>(Syms.size());
  for (auto& S : Syms) M.Atoms.push_back({S});
  for (int I = 1; I <= N; ++I) M.Bonds.push_back({I, I % N + 1, Type});
  return M;
}

// Added atoms go after the existing ones. After a five-membered ring the first added atom is
// number 6, which is why the aromatic-N case bonds 1 to 6.
MolSpec With(MolSpec M, std::vector<test::AtomSpec> Atoms, std::vector<test::BondSpec> Bonds) {
  for (auto& A : Atoms) M.Atoms.push_back(A);
  for (auto& B : Bonds) M.Bonds.push_back(B);
  return M;
}

// One table row: the structure, the implicit hydrogens expected per atom, and the exact text
// `formulaText` and `weightText` must give.
struct Case {
  const char* What;
  MolSpec Mol;
  std::vector<int> Hydrogens;  // per atom, in atom order
  const char* Formula;
  const char* Weight;
};

// Lets gtest name a failing parameter by its description instead of dumping the struct's bytes.
void PrintTo(const Case& C, std::ostream* Os) { *Os << C.What; }

class FormulaTable : public ::testing::TestWithParam<Case> {};

// Each row is checked twice: once straight after `Build`, and again after `workOutFormula` runs on
// the finished molecule.
TEST_P(FormulaTable, HydrogensFormulaAndWeight) {
  const Case& C = GetParam();
  Molecule M = Build(C.Mol);
  std::vector<int> H;
  for (const Atom& A : M.atoms) H.push_back(A.hydrogens);
  EXPECT_EQ(H, C.Hydrogens) << C.What;
  EXPECT_EQ(formulaText(M), C.Formula) << C.What;
  EXPECT_EQ(weightText(M.molecularWeight), C.Weight) << C.What;
  // Working it out again, as after an edit, gives the same and does not add up.
  workOutFormula(M);
  EXPECT_EQ(formulaText(M), C.Formula) << C.What;
  EXPECT_EQ(weightText(M.molecularWeight), C.Weight) << C.What;
}

// Charge code 3 is +1 and code 5 is -1. Bond types 1, 2 and 4 are single, double and aromatic.
// Symbols the table lacks ("CL", "D", "Abc") weigh nothing: CH3CL gives 12.011 + 3 × 1.008 =
// 15.035, the same as CH3 alone.
const Case Cases[] = {
    {"ethanol: C first, H second, the rest after",
     {{{"C"}, {"C"}, {"O"}}, {{1, 2, 1}, {2, 3, 1}}},
     {3, 2, 1},
     "C2H6O",
     "MW 46.069"},
    {"ethanol with the oxygen listed first",
     {{{"O"}, {"C"}, {"C"}}, {{1, 2, 1}, {2, 3, 1}}},
     {1, 2, 3},
     "C2H6O",
     "MW 46.069"},
    {"benzene: two aromatic bonds count three",
     Ring({"C", "C", "C", "C", "C", "C"}, 4),
     {1, 1, 1, 1, 1, 1},
     "C6H6",
     "MW 78.113"},
    {"pyridine nitrogen gets no hydrogen",
     Ring({"N", "C", "C", "C", "C", "C"}, 4),
     {0, 1, 1, 1, 1, 1},
     "C5H5N",
     "MW 79.101"},
    {"aromatic N with a third, single bond: sum 4 corrected to 3",
     With(Ring({"N", "C", "C", "C", "C"}, 4), {{"C"}}, {{1, 6, 1}}),
     {0, 1, 1, 1, 1, 3},
     "C5H7N",
     "MW 81.117"},
    {"thiophene sulfur gets no hydrogen",
     Ring({"S", "C", "C", "C", "C"}, 4),
     {0, 1, 1, 1, 1},
     "C4H4S",
     "MW 84.142"},
    {"isolated sulfur takes its first valence", {{{"S"}}, {}}, {2}, "SH2", "MW 34.082"},
    {"bromine never gets hydrogens", {{{"C"}, {"Br"}}, {{1, 2, 1}}}, {3, 0}, "CH3Br", "MW 94.939"},
    {"isolated bromine neither", {{{"Br"}}, {}}, {0}, "Br", "MW 79.904"},
    {"chlorine with one bond", {{{"C"}, {"Cl"}}, {{1, 2, 1}}}, {3, 0}, "CH3Cl", "MW 50.488"},
    {"upper-case CL is no element", {{{"C"}, {"CL"}}, {{1, 2, 1}}}, {3, 0}, "CH3CL", "MW 15.035"},
    {"isolated chlorine gets one", {{{"Cl"}}, {}}, {1}, "ClH", "MW 36.461"},
    {"water: without carbon, H sorts with the rest", {{{"O"}}, {}}, {2}, "OH2", "MW 18.015"},
    {"ammonium, code 3 (+1)", {{{"N", 3}}, {}}, {4}, "NH4", "MW 18.038"},
    {"hydroxide, code 5 (-1)", {{{"O", 5}}, {}}, {1}, "OH", "MW 17.007"},
    {"sodium chloride as ions Na+ Cl-", {{{"Na", 3}, {"Cl", 5}}, {}}, {0, 0}, "ClNa", "MW 58.443"},
    {"uncharged Na and Cl atoms without bonds get their first valence",
     {{{"Na"}, {"Cl"}}, {}},
     {1, 1},
     "NaClH2",
     "MW 60.459"},
    {"explicit H first, then S, C, O, N: print order C H N O S",
     {{{"H"}, {"S"}, {"C"}, {"O"}, {"N"}}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}}},
     {0, 0, 0, 0, 2},
     "CH3NOS",
     "MW 77.107"},
    {"a D atom is listed alphabetically and weighs nothing",
     {{{"C"}, {"D"}}, {{1, 2, 1}}},
     {3, 0},
     "CH3D",
     "MW 15.035"},
    {"hydrogen alone has no second entry to swap with",
     {{{"H"}, {"H"}}, {{1, 2, 1}}},
     {0, 0},
     "H2",
     "MW 2.016"},
    {"calcium is the last element with hydrogens", {{{"Ca"}}, {}}, {2}, "CaH2", "MW 42.094"},
    {"iron gets none", {{{"Fe"}}, {}}, {0}, "Fe", "MW 55.847"},
    {"no atoms: no entries", {{}, {}}, {}, "", "MW 0.000"},
    {"bond to an atom that does not exist is left out",
     {{{"C"}}, {{1, 5, 1}, {0, 1, 2}}},
     {4},
     "CH4",
     "MW 16.043"},
    {"three-character symbols group by the whole symbol",
     {{{"Abc"}, {"Abd"}, {"Abc"}}, {}},
     {0, 0, 0},
     "Abc2Abd",
     "MW 0.000"},
    {"a bond from an atom to itself counts once", {{{"C"}}, {{1, 1, 1}}}, {3}, "CH3", "MW 15.035"},
};

// Runs `HydrogensFormulaAndWeight` once per row of `Cases`, and `PrintTo` labels each run by its
// description.
INSTANTIATE_TEST_SUITE_P(Molecules, FormulaTable, ::testing::ValuesIn(Cases));

// Rows are indexed by atomic number: H is row 1 and Cl is row 17. `findElement` matches the symbol
// case-sensitively, so "CL" and "cl" find nothing.
TEST(Elements, TableRowsAsListed) {
  EXPECT_EQ(kElements[1].symbol, "H");
  EXPECT_EQ(kElements[103].symbol, "Lr");
  EXPECT_EQ(kElements[103].name, "Lawrencium");
  const Element* Cl = findElement("Cl");
  ASSERT_NE(Cl, nullptr);
  EXPECT_EQ(Cl - &kElements[0], 17);
  // The first two slots are 0, and from slot 2 on come chlorine's valences 1, 3, 5 and 7.
  EXPECT_EQ((std::array<std::uint8_t, 6>{0, 0, 1, 3, 5, 7}), Cl->valences);
  EXPECT_EQ(Cl->group, 7);
  EXPECT_DOUBLE_EQ(Cl->atomicWeight, 35.453);
  EXPECT_EQ(findElement("CL"), nullptr);
  EXPECT_EQ(findElement("cl"), nullptr);
  EXPECT_DOUBLE_EQ(findElement("Pa")->atomicWeight, 231.03559);
  // Every row: valences[1] is 0 and the valences that follow rise, then zeros.
  for (int R = 1; R <= kElementCount; ++R) {
    EXPECT_EQ(kElements[R].valences[1], 0) << kElements[R].symbol;
    // Starts at 3 because slot 2 holds the first valence. Each nonzero entry must exceed the one
    // before it, so trailing zeros pass, while a zero followed by a valence would fail.
    for (int K = 3; K <= kMaxValences; ++K)
      if (kElements[R].valences[K] != 0) {
        EXPECT_GT(kElements[R].valences[K], kElements[R].valences[K - 1]) << kElements[R].symbol;
      }
  }
}

// Two end carbons with 3 H each, plus ten inner ones with 2 each, make 26. Carbon 12 has 2
// implicit H and one explicit H atom, and the single H entry shows the two are summed.
TEST(Formula, CountsOfTwoDigitsAndSumOfExplicitAndImplicitH) {
  // Dodecane: C12H26; the explicit H atom on the end merges with the implicit ones.
  MolSpec Chain;
  for (int I = 0; I < 12; ++I) Chain.Atoms.push_back({"C"});
  for (int I = 1; I < 12; ++I) Chain.Bonds.push_back({I, I + 1, 1});
  Chain.Atoms.push_back({"H"});
  Chain.Bonds.push_back({12, 13, 1});
  const Molecule M = Build(Chain);
  EXPECT_EQ(formulaText(M), "C12H26");
  EXPECT_EQ(M.formula.size(), 2u);
}

// The double is rounded, not cut: 18.99951 prints as 19.000.
TEST(Formula, WeightRoundsTheDoubleToThreeDecimals) {
  EXPECT_EQ(weightText(18.99951), "MW 19.000");
  EXPECT_EQ(weightText(0), "MW 0.000");
  EXPECT_EQ(weightText(1234.5), "MW 1234.500");
}

// The symbol is 'P' + I/100 followed by two digits: I = 0 gives P00, I = 99 gives P99, and I = 102
// gives Q02, the 103rd symbol. None is an element, so the weight stays 0.
TEST(Formula, MoreDistinctSymbolsThanTheTableHolds) {
  // 110 distinct unknown symbols: the formula keeps the first 103 and nothing overflows.
  test::MolSpec Many;
  for (int I = 0; I < 110; ++I) {
    const char Sym[] = {static_cast<char>('P' + I / 100), static_cast<char>('0' + I / 10 % 10),
                        static_cast<char>('0' + I % 10), 0};
    Many.Atoms.push_back({Sym});
  }
  const Molecule M = Build(Many);
  ASSERT_EQ(M.formula.size(), static_cast<std::size_t>(kFormulaCapacity));
  EXPECT_EQ(M.formula.front().symbol, "P00");
  EXPECT_EQ(M.formula.back().symbol, "Q02");
  EXPECT_EQ(M.molecularWeight, 0.0);
}

}  // namespace
}  // namespace molview
