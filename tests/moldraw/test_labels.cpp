#include <gtest/gtest.h>

#include "molfixture.h"

using namespace molview;
using namespace molview::testing;

// Recording metrics: 9-point label font 6 x 15 per character, 8-point charge font 5 x 13.
// So FWH = round(0.33 * 6) = 2 and FHH = round(0.5 * 15) = 8 (a tie, to even).

namespace {

using TLines = std::vector<std::string>;

std::string T(int X, int Y, const std::string& S, const char* Color = "000000", int Size = 9) {
  return "text " + std::to_string(X) + "," + std::to_string(Y) + " \"" + S +
         "\" font=\"Times New Roman\" " + std::to_string(Size) + " color=" + Color;
}
constexpr const char* Red = "0000FF";
constexpr const char* Blue = "FF0000";

TLines Labels(TMolModel& M, std::vector<TMsg>* Msgs = nullptr) {
  TRecCanvas C;
  DrawAtoms(M, C, [&](TDrawMsgKind K, const std::string& S) {
    if (Msgs) Msgs->push_back({K, S});
  });
  return C.Dump();
}

// CH3-CH2-OH with the oxygen either right of its carbon or left of it.
TMolModel Ethanol(double OX, double OY) {
  return MakeMol({{"C", 100, 100, 0, 3}, {"C", 140, 80, 0, 2}, {"O", OX, OY, 0, 1}}, {{1, 2, 1}, {2, 3, 1}});
}

}  // namespace

TEST(DrawAtoms, EthanolWithTerminalGroups) {
  // Methyl's only neighbour is to its right: H3C, the H round(2.3 * 6) = 14 left of the atom,
  // the 3 after the H and round(0.3 * 15) = 4 lower. The middle carbon gets no text.
  TMolModel M = Ethanol(180, 100);
  EXPECT_EQ(Labels(M), (TLines{T(98, 92, "C"), T(85, 92, " "), T(86, 92, "H"), T(92, 96, "3"),
                               T(178, 92, "O", Red), T(183, 92, " "), T(184, 92, "H")}));
  // Oxygen whose neighbour lies to its right: HO, the H round(1.6 * 6) = 10 left of the atom.
  TMolModel L = Ethanol(120, 50);
  EXPECT_EQ(Labels(L), (TLines{T(98, 92, "C"), T(85, 92, " "), T(86, 92, "H"), T(92, 96, "3"),
                               T(118, 42, "O", Red), T(109, 42, " "), T(110, 42, "H")}));
}

TEST(DrawAtoms, EthanolWithoutTerminalGroupsOrColours) {
  TMolModel M = Ethanol(180, 100);
  M.DrawStyle = 2;
  EXPECT_EQ(Labels(M), TLines{T(178, 92, "O", Red)});
  M.DrawStyle = 1;
  M.AtomColor = false;
  EXPECT_EQ(Labels(M)[4], T(178, 92, "O"));
}

TEST(DrawAtoms, ChargedCarbonAndAmmonium) {
  // The sign: x - round(0.5 * FWH) + width of the symbol in the 8-point font, raised by
  // FHH + round(0.4 * 13).
  TMolModel C = MakeMol({{"C", 100, 100, 3, 0}}, {});
  EXPECT_EQ(Labels(C), (TLines{T(98, 92, "C"), T(104, 87, "+", "000000", 8)}));
  C.DrawStyle = 2;
  EXPECT_EQ(Labels(C), TLines{T(104, 87, "+", "000000", 8)});
  // NH4+: the sign moves one "H" width (5) further right, the count follows the H.
  TMolModel N = MakeMol({{"N", 100, 100, 3, 4}}, {});
  EXPECT_EQ(Labels(N), (TLines{T(98, 92, "N", Blue), T(103, 92, " "), T(104, 92, "H"),
                               T(109, 87, "+", "000000", 8), T(110, 96, "4")}));
}

TEST(DrawAtoms, ChargeTexts) {
  const struct { int Code; const char* Text; } Cases[] = {
      {1, "3+"}, {2, "2+"}, {3, "+"}, {4, "."}, {5, "-"}, {6, "2-"}, {7, "3-"}, {8, nullptr}, {-1, nullptr},
  };
  for (const auto& K : Cases) {
    TMolModel M = MakeMol({{"O", 100, 100, K.Code, 0}}, {});
    TLines Want{T(98, 92, "O", Red)};
    if (K.Text) Want.push_back(T(104, 87, K.Text, "000000", 8));
    EXPECT_EQ(Labels(M), Want) << K.Code;
  }
}

TEST(DrawAtoms, OtherSymbolsAreBlackWithoutHydrogens) {
  TMolModel Na = MakeMol({{"Na", 100, 100, 3, 1}}, {});
  EXPECT_EQ(Labels(Na), (TLines{T(98, 92, "Na"), T(109, 87, "+", "000000", 8)}));
  TMolModel Cl = MakeMol({{"CL", 100, 100, 0, 1}, {"Cl", 140, 100, 0, 0}}, {});
  EXPECT_EQ(Labels(Cl), (TLines{T(98, 92, "CL"), T(138, 92, "Cl", "008000")}));
}

TEST(DrawAtoms, ElementColours) {
  const struct { const char* Sym; const char* Color; } Cases[] = {
      {"N", "FF0000"}, {"O", "0000FF"}, {"S", "008080"},  {"P", "FF00FF"}, {"F", "008000"},
      {"Cl", "008000"}, {"Br", "008000"}, {"I", "008000"}, {"H", "808000"},
  };
  for (const auto& K : Cases) {
    TMolModel M = MakeMol({{K.Sym, 100, 100}}, {});
    EXPECT_EQ(Labels(M).at(0), T(98, 92, K.Sym, K.Color)) << K.Sym;
  }
}

TEST(DrawAtoms, ParitySevenGetsARedAsterisk) {
  // Unlabelled carbon: only the asterisk, FWH right and FWH down.
  TMolModel M = MakeMol({{"C", 100, 100, 0, 2, 7}, {"N", 140, 100, 0, 0, 7}}, {});
  EXPECT_EQ(Labels(M), (TLines{T(102, 102, "*", Red), T(138, 92, "N", Blue), T(142, 102, "*", Red)}));
}

TEST(ChargeDraw, AtomOutsideTheRecordIsReportedAndNotDrawn) {
  TMolModel M = MakeMol({{"O", 100, 100, 3, 0}}, {});
  for (int CI : {0, 2}) {
    TRecCanvas C;
    std::vector<TMsg> Msgs;
    ChargeDraw(M, C, 0, CI, [&](TDrawMsgKind K, const std::string& S) { Msgs.push_back({K, S}); });
    EXPECT_TRUE(C.Prims.empty());
    ASSERT_EQ(Msgs.size(), 1u);
    EXPECT_EQ(Msgs[0].Kind, TDrawMsgKind::Plain);
    EXPECT_EQ(Msgs[0].Text, "ERROR: CHARGE DRAW");
  }
}

TEST(EmpiFormDraw, FormulaWithLoweredCountsThenTheWeight) {
  // h = 15: symbols at 288 - 15 - 7 = 266, counts at 288 - 15 = 273; x follows the text so far.
  constexpr const char* Dark = "000080";
  struct Case {
    const char* What;
    std::vector<std::pair<std::string, int>> Entries;
    double MW;
    std::string NamEmpi;
    TLines Want;
  } Cases[] = {
      {"benzene", {{"C", 6}, {"H", 6}}, 78.1134, " C6H6",
       {T(6, 266, "C", Dark), T(12, 273, "6", Dark), T(18, 266, "H", Dark), T(24, 273, "6", Dark),
        T(60, 266, "MW 78.113", Dark)}},
      {"count 1 not written, 12 written", {{"C", 1}, {"H", 12}}, 24.1058, " CH12",
       {T(6, 266, "C", Dark), T(12, 266, "H", Dark), T(18, 273, "12", Dark), T(60, 266, "MW 24.106", Dark)}},
      {"no atoms", {}, 0, " ", {T(36, 266, "MW 0.000", Dark)}},
  };
  for (const auto& K : Cases) {
    TMolModel M;
    M.R = {0, 0, 422, 288};
    M.SumEmpi = static_cast<std::uint8_t>(K.Entries.size());
    for (std::size_t I = 0; I < K.Entries.size(); ++I) {
      M.AtomEmp[I + 1] = K.Entries[I].first;
      M.CoefEmp[I + 1] = K.Entries[I].second;
    }
    M.MW = K.MW;
    TRecCanvas C;
    EmpiFormDraw(M, C);
    EXPECT_EQ(C.Dump(), K.Want) << K.What;
    EXPECT_EQ(M.NamEmpi, K.NamEmpi) << K.What;
  }
}

TEST(MoleculeDraw, BondsThenLabelsThenFormula) {
  TMolModel M = MakeMol({{"C", 0, 0, 0, 3}, {"O", 10, 0, 0, 1}, {"C", 10, 0}}, {{1, 2, 1}, {2, 3, 2}, {1, 3, 1}});
  M.SumEmpi = 1;
  M.AtomEmp[1] = "O";
  M.CoefEmp[1] = 1;
  TRecCanvas C;
  std::vector<TMsg> Msgs;
  MoleculeDraw(M, C, {0, 0, 400, 300}, [&](TDrawMsgKind K, const std::string& S) { Msgs.push_back({K, S}); });
  ASSERT_EQ(Msgs.size(), 1u);  // O and C coincide in the double bond
  EXPECT_EQ(M.R.right, 400);
  TLines D = C.Dump();
  ASSERT_GE(D.size(), 3u);
  EXPECT_EQ(D.front().rfind("line ", 0), 0u);       // bond 1 before the stop
  EXPECT_EQ(D[1].rfind("text ", 0), 0u);            // bond 3 not drawn; labels follow
  EXPECT_NE(D.back().find("\"MW 0.000\""), std::string::npos);
}

TEST(MoleculeDraw, TooSmallAreaDrawsOnlyTheFormulaLine) {
  TMolModel M = MakeMol({{"O", 0, 0, 0, 2}, {"C", 10, 0, 0, 3}}, {{1, 2, 1}});
  TRecCanvas C;
  MoleculeDraw(M, C, {0, 0, 30, 30});
  EXPECT_EQ(C.Dump(), TLines{T(36, 30 - 15 - 7, "MW 0.000", "000080")});
}
