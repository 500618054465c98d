// The record index of an SD file and the load / show operations around it.
#include <gtest/gtest.h>

#include "chemistry.h"
#include "mol2dcore.h"
#include "molfixtures.h"

namespace molview {
namespace {

using test::MolLines;
using test::TViewer;

// The three fixtures differ only in element, so the formula of a shown record tells which record
// was read.
const auto Water = MolLines({{{"O"}}, {}}, "water");
const auto Methane = MolLines({{{"C"}}, {}}, "methane");
const auto Ammonia = MolLines({{{"N"}}, {}}, "ammonia");

TEST(SdIndex, ThreeRecordsWithEachLineEnd) {
  // The index must come out the same whether lines end in LF, CR LF or a lone CR. A fresh viewer
  // per pass keeps one pass's index out of the next.
  for (const std::string Eol : {"\n", "\r\n", "\r"}) {
    TViewer V;
    const auto Path = test::WriteTemp("three.sdf", test::SdText({Water, Methane, Ammonia}, Eol));
    ASSERT_EQ(V.Core.LoadSDFile(Path), TViewAction::None);
    EXPECT_EQ(V.Core.FileName(), Path);
    ASSERT_EQ(V.Core.TotalMols(), 3);
    // Each record is 6 lines plus its separator.
    EXPECT_EQ(V.Core.MolStartLine(1), 0);
    // Record N starts at (N - 1) * 7, so record 2 starts at 7 and record 3 at 14.
    EXPECT_EQ(V.Core.MolStartLine(2), 7);
    EXPECT_EQ(V.Core.MolStartLine(3), 14);
    EXPECT_FALSE(V.Core.Display_Something()); // loading draws nothing
    const char* Formula[] = {"OH2", "CH4", "NH3"};
    // Showing from the last record back to the first checks that each record is found whatever was
    // shown before. Formula[N - 1] turns the 1-based record number into an array index.
    for (int N = 3; N >= 1; --N) {
      EXPECT_EQ(V.Core.ShowMol(N), TViewAction::Invalidate);
      EXPECT_TRUE(V.Core.Display_Something());
      EXPECT_EQ(FormulaText(V.Core.Model()), Formula[N - 1]);
    }
    EXPECT_TRUE(V.Messages.empty());
  }
}

TEST(SdIndex, WhatCountsAsASeparator) {
  struct TCase {
    const char* What;
    std::string Text;
    int SumMols;
  };
  const TCase Cases[] = {
      {"no separator: a plain molfile is no record", test::Join(Water), 0},
      {"a separator inside a line counts", test::Join(Water) + "xx$$$$yy\n" + test::Join(Methane), 1},
      {"the final record without separator is not counted",
       test::SdText({Water, Methane}) + test::Join(Ammonia), 2},
      {"three dollars are not enough", test::Join(Water) + "$$$\n", 0},
      {"a line of eight dollars counts once", test::Join(Water) + "$$$$$$$$\n", 1},
  };
  for (const auto& C : Cases) {
    TViewer V;
    V.Core.LoadSDFile(test::WriteTemp("sep.sdf", C.Text));
    // Only records closed by a line holding $$$$ are counted, so a trailing unclosed record or a
    // plain molfile adds nothing.
    EXPECT_EQ(V.Core.TotalMols(), C.SumMols) << C.What;
    // Beyond the last counted record nothing is shown, without a message.
    EXPECT_EQ(V.Core.ShowMol(C.SumMols + 1), TViewAction::ClearArea) << C.What;
    // Record numbers start at 1, so 0 is as far out of range as SumMols + 1.
    EXPECT_EQ(V.Core.ShowMol(0), TViewAction::ClearArea) << C.What;
    EXPECT_FALSE(V.Core.Display_Something()) << C.What;
    EXPECT_TRUE(V.Messages.empty()) << C.What;
  }
}

TEST(SdIndex, RecordLimit) {
  // 100,001 records of one atom: one message, the first 100,000 stay reachable.
  std::string Rec = test::Join(Methane) + "$$$$\n";
  std::string Text;
  Text.reserve(Rec.size() * (MAXSUMMOL + 1));
  // The loop runs from 0 to MAXSUMMOL inclusive, which gives MAXSUMMOL + 1 records, one past the
  // limit. The reserve keeps the large string from being regrown on every append.
  for (int I = 0; I <= MAXSUMMOL; ++I) Text += Rec;
  TViewer V;
  V.Core.LoadSDFile(test::WriteTemp("limit.sdf", Text));
  EXPECT_EQ(V.Messages, std::vector<std::string>{"User can load up to 100000 mols."});
  EXPECT_EQ(V.Core.TotalMols(), MAXSUMMOL);
  EXPECT_EQ(V.Core.ShowMol(MAXSUMMOL), TViewAction::Invalidate);
  EXPECT_TRUE(V.Core.Display_Something());
  EXPECT_EQ(V.Core.ShowMol(MAXSUMMOL + 1), TViewAction::ClearArea);
  EXPECT_FALSE(V.Core.Display_Something());
  // Showing the last reachable record and the one beyond it adds no second message.
  EXPECT_EQ(V.Messages.size(), 1u);
}

TEST(SdIndex, MissingPathKeepsThePreviousFile) {
  TViewer V;
  const auto Path = test::WriteTemp("keep.sdf", test::SdText({Water, Methane}));
  V.Core.LoadSDFile(Path);
  V.Core.ShowMol(1);
  ASSERT_TRUE(V.Core.Display_Something());
  // A path that cannot be opened clears the drawing but keeps the file name, count and index of
  // the loaded file, so record 2 can still be read.
  EXPECT_EQ(V.Core.LoadSDFile(Path + ".gone"), TViewAction::ClearArea);
  EXPECT_FALSE(V.Core.Display_Something());
  EXPECT_EQ(V.Core.FileName(), Path);
  EXPECT_EQ(V.Core.TotalMols(), 2);
  V.Core.ShowMol(2);
  EXPECT_TRUE(V.Core.Display_Something());
  EXPECT_EQ(FormulaText(V.Core.Model()), "CH4");
}

TEST(SdIndex, NewFileReplacesIndexAndStaleTotalIsHarmless) {
  TViewer V;
  V.Core.LoadSDFile(test::WriteTemp("big.sdf", test::SdText({Water, Methane, Ammonia})));
  // Loading a second file replaces the three-record index with a one-record one.
  V.Core.LoadSDFile(test::WriteTemp("small.sdf", test::SdText({Ammonia})));
  EXPECT_EQ(V.Core.TotalMols(), 1);
  EXPECT_EQ(V.Core.ShowMol(2), TViewAction::ClearArea);
  // An owner that raises the total beyond the index reaches no line outside the file.
  V.Core.SetTotalMols(3);
  V.Core.ShowMol(3);
  EXPECT_FALSE(V.Core.Display_Something());
  EXPECT_EQ(V.Messages, std::vector<std::string>{"Read quantity; error: Mol. no. 3"});
  // SetTotalMols clamps its argument to MAXSUMMOL.
  V.Core.SetTotalMols(MAXSUMMOL + 5);
  EXPECT_EQ(V.Core.TotalMols(), MAXSUMMOL);
}

TEST(Settings, DefaultsAndTerminalGroups) {
  TMol2DCore Core;
  // M is a reference to the core's model, so the draw-style changes made through SetTerminalGroups
  // show up in it.
  const TMolModel& M = Core.Model();
  EXPECT_EQ(M.DTSpace, 3);
  EXPECT_EQ(M.SBWidth, 2);
  EXPECT_TRUE(M.AtomColor);
  EXPECT_EQ(M.FontSizeForAtom, 9);
  EXPECT_EQ(M.FontNameForAtom, "Times New Roman");
  EXPECT_EQ(M.DrawStyle, 1);
  EXPECT_EQ(Core.TotalMols(), 0);
  EXPECT_FALSE(Core.Display_Something());
  // Turning terminal groups off switches DrawStyle from 1 to 2, and turning them on switches it
  // back.
  Core.SetTerminalGroups(false);
  EXPECT_EQ(M.DrawStyle, 2);
  EXPECT_FALSE(Core.TerminalGroups());
  Core.SetTerminalGroups(true);
  EXPECT_EQ(M.DrawStyle, 1);
  EXPECT_TRUE(Core.TerminalGroups());
  EXPECT_EQ(Core.ShowMol(1), TViewAction::ClearArea); // nothing loaded yet
}

} // namespace
} // namespace molview
