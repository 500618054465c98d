#include <gtest/gtest.h>

#include "molfixture.h"

using namespace molview;
using namespace molview::testing;

// Recording metrics: 9-point label font 6 x 15 per character, 8-point charge font 5 x 13.
// So FWH = round(0.33 * 6) = 2 and FHH = round(0.5 * 15) = 8 (a tie, to even).

namespace {

using LineList = std::vector<std::string>;

std::string T(int X, int Y, const std::string& S, const char* Color = "000000", int Size = 9) {
  return "text " + std::to_string(X) + "," + std::to_string(Y) + " \"" + S + "\" font=\"Times New Roman\" " +
         std::to_string(Size) + " color=" + Color;
}
constexpr const char* Red = "0000FF";
constexpr const char* Blue = "FF0000";

LineList Labels(DrawnMol& M, std::vector<DrawMessage>* Msgs = nullptr) {
  RecordingCanvas C;
  drawAtomLabels(M.Mol, M.Settings, M.Layout, C, [&](MessageKind K, const std::string& S) {
    if (Msgs) Msgs->push_back({K, S});
  });
  return C.dump();
}

// CH3-CH2-OH with the oxygen either right of its carbon or left of it.
DrawnMol Ethanol(double OX, double OY) {
  return MakeMol({{"C", 100, 100, 0, 3}, {"C", 140, 80, 0, 2}, {"O", OX, OY, 0, 1}}, {{1, 2, 1}, {2, 3, 1}});
}

}  // namespace

TEST(AtomLabels, EthanolWithTerminalGroups) {
  // Methyl's only neighbour is to its right: H3C, the H round(2.3 * 6) = 14 left of the atom,
  // the 3 after the H and round(0.3 * 15) = 4 lower. The middle carbon gets no text.
  DrawnMol M = Ethanol(180, 100);
  EXPECT_EQ(Labels(M), (LineList{T(98, 92, "C"), T(85, 92, " "), T(86, 92, "H"), T(92, 96, "3"),
                                 T(178, 92, "O", Red), T(183, 92, " "), T(184, 92, "H")}));
  // Oxygen whose neighbour lies to its right: HO, the H round(1.6 * 6) = 10 left of the atom.
  DrawnMol L = Ethanol(120, 50);
  EXPECT_EQ(Labels(L), (LineList{T(98, 92, "C"), T(85, 92, " "), T(86, 92, "H"), T(92, 96, "3"),
                                 T(118, 42, "O", Red), T(109, 42, " "), T(110, 42, "H")}));
}

TEST(AtomLabels, EthanolWithoutTerminalGroupsOrColours) {
  DrawnMol M = Ethanol(180, 100);
  M.Settings.terminalGroupLabels = false;
  EXPECT_EQ(Labels(M), LineList{T(178, 92, "O", Red)});
  M.Settings.terminalGroupLabels = true;
  M.Settings.colorAtoms = false;
  EXPECT_EQ(Labels(M)[4], T(178, 92, "O"));
}

TEST(AtomLabels, ChargedCarbonAndAmmonium) {
  // The sign: x - round(0.5 * FWH) + width of the symbol in the 8-point font, raised by
  // FHH + round(0.4 * 13).
  DrawnMol C = MakeMol({{"C", 100, 100, 3, 0}}, {});
  EXPECT_EQ(Labels(C), (LineList{T(98, 92, "C"), T(104, 87, "+", "000000", 8)}));
  C.Settings.terminalGroupLabels = false;
  EXPECT_EQ(Labels(C), LineList{T(104, 87, "+", "000000", 8)});
  // NH4+: the sign moves one "H" width (5) further right, the count follows the H.
  DrawnMol N = MakeMol({{"N", 100, 100, 3, 4}}, {});
  EXPECT_EQ(Labels(N), (LineList{T(98, 92, "N", Blue), T(103, 92, " "), T(104, 92, "H"),
                                 T(109, 87, "+", "000000", 8), T(110, 96, "4")}));
}

TEST(AtomLabels, ChargeTexts) {
  const struct {
    int Code;
    const char* Text;
  } Cases[] = {
      {1, "3+"}, {2, "2+"}, {3, "+"}, {4, "."}, {5, "-"}, {6, "2-"}, {7, "3-"}, {8, nullptr}, {-1, nullptr},
  };
  for (const auto& K : Cases) {
    DrawnMol M = MakeMol({{"O", 100, 100, K.Code, 0}}, {});
    LineList Want{T(98, 92, "O", Red)};
    if (K.Text) Want.push_back(T(104, 87, K.Text, "000000", 8));
    EXPECT_EQ(Labels(M), Want) << K.Code;
  }
}

TEST(AtomLabels, OtherSymbolsAreBlackWithoutHydrogens) {
  DrawnMol Na = MakeMol({{"Na", 100, 100, 3, 1}}, {});
  EXPECT_EQ(Labels(Na), (LineList{T(98, 92, "Na"), T(109, 87, "+", "000000", 8)}));
  DrawnMol Cl = MakeMol({{"CL", 100, 100, 0, 1}, {"Cl", 140, 100, 0, 0}}, {});
  EXPECT_EQ(Labels(Cl), (LineList{T(98, 92, "CL"), T(138, 92, "Cl", "008000")}));
}

TEST(AtomLabels, ElementColours) {
  const struct {
    const char* Sym;
    const char* Color;
  } Cases[] = {
      {"N", "FF0000"},  {"O", "0000FF"},  {"S", "008080"}, {"P", "FF00FF"}, {"F", "008000"},
      {"Cl", "008000"}, {"Br", "008000"}, {"I", "008000"}, {"H", "808000"},
  };
  for (const auto& K : Cases) {
    DrawnMol M = MakeMol({{K.Sym, 100, 100}}, {});
    EXPECT_EQ(Labels(M).at(0), T(98, 92, K.Sym, K.Color)) << K.Sym;
  }
}

TEST(AtomLabels, ParitySevenGetsARedAsterisk) {
  // Unlabelled carbon: only the asterisk, FWH right and FWH down.
  DrawnMol M = MakeMol({{"C", 100, 100, 0, 2, 7}, {"N", 140, 100, 0, 0, 7}}, {});
  EXPECT_EQ(Labels(M), (LineList{T(102, 102, "*", Red), T(138, 92, "N", Blue), T(142, 102, "*", Red)}));
}

TEST(DrawCharge, AtomOutsideTheRecordIsReportedAndNotDrawn) {
  DrawnMol M = MakeMol({{"O", 100, 100, 3, 0}}, {});
  for (int CI : {0, 2}) {
    RecordingCanvas C;
    std::vector<DrawMessage> Msgs;
    drawCharge(M.Mol, M.Settings, M.Layout, C, false, CI, [&](MessageKind K, const std::string& S) {
      Msgs.push_back({K, S});
    });
    EXPECT_TRUE(C.primitives.empty());
    ASSERT_EQ(Msgs.size(), 1u);
    EXPECT_EQ(Msgs[0].Kind, MessageKind::Plain);
    EXPECT_EQ(Msgs[0].Text, "ERROR: CHARGE DRAW");
  }
}

TEST(FormulaLine, FormulaWithLoweredCountsThenTheWeight) {
  // h = 15: symbols at 288 - 15 - 7 = 266, counts at 288 - 15 = 273; x follows the text so far.
  constexpr const char* Dark = "000080";
  struct Case {
    const char* What;
    std::vector<std::pair<std::string, int>> Entries;
    double MW;
    std::string FormulaText;
    LineList Want;
  } Cases[] = {
      {"benzene",
       {{"C", 6}, {"H", 6}},
       78.1134,
       " C6H6",
       {T(6, 266, "C", Dark), T(12, 273, "6", Dark), T(18, 266, "H", Dark), T(24, 273, "6", Dark),
        T(60, 266, "MW 78.113", Dark)}},
      {"count 1 not written, 12 written",
       {{"C", 1}, {"H", 12}},
       24.1058,
       " CH12",
       {T(6, 266, "C", Dark), T(12, 266, "H", Dark), T(18, 273, "12", Dark), T(60, 266, "MW 24.106", Dark)}},
      {"no atoms", {}, 0, " ", {T(36, 266, "MW 0.000", Dark)}},
  };
  for (const auto& K : Cases) {
    Molecule M;
    for (const auto& [Symbol, Count] : K.Entries) M.formula.push_back({Symbol, Count});
    M.molecularWeight = K.MW;
    StructureLayout Layout;
    Layout.clientRect = {0, 0, 422, 288};
    RecordingCanvas C;
    drawFormulaLine(M, DrawSettings{}, Layout, C);
    EXPECT_EQ(C.dump(), K.Want) << K.What;
    EXPECT_EQ(Layout.formulaText, K.FormulaText) << K.What;
  }
}

TEST(DrawStructure, BondsThenLabelsThenFormula) {
  DrawnMol M =
      MakeMol({{"C", 0, 0, 0, 3}, {"O", 10, 0, 0, 1}, {"C", 10, 0}}, {{1, 2, 1}, {2, 3, 2}, {1, 3, 1}});
  M.Mol.formula = {{"O", 1}};
  RecordingCanvas C;
  std::vector<DrawMessage> Msgs;
  const StructureLayout Layout =
      drawStructure(M.Mol, M.Settings, C, {0, 0, 400, 300}, [&](MessageKind K, const std::string& S) {
        Msgs.push_back({K, S});
      });
  ASSERT_EQ(Msgs.size(), 1u);  // O and C coincide in the double bond
  EXPECT_EQ(Layout.clientRect.right, 400);
  LineList D = C.dump();
  ASSERT_GE(D.size(), 3u);
  EXPECT_EQ(D.front().rfind("line ", 0), 0u);  // bond 1 before the stop
  EXPECT_EQ(D[1].rfind("text ", 0), 0u);       // bond 3 not drawn; labels follow
  EXPECT_NE(D.back().find("\"MW 0.000\""), std::string::npos);
}

TEST(DrawStructure, TooSmallAreaDrawsOnlyTheFormulaLine) {
  DrawnMol M = MakeMol({{"O", 0, 0, 0, 2}, {"C", 10, 0, 0, 3}}, {{1, 2, 1}});
  RecordingCanvas C;
  drawStructure(M.Mol, M.Settings, C, {0, 0, 30, 30});
  EXPECT_EQ(C.dump(), LineList{T(36, 30 - 15 - 7, "MW 0.000", "000080")});
}
