// The record index of an SD file and the load / show operations around it.
#include <gtest/gtest.h>

#include "chemistry.h"
#include "molfixtures.h"
#include "structure_file.h"

namespace molview {
namespace {

using test::MolLines;
using test::Viewer;

// Three one-atom molecules with different formulas, so the formula of a shown structure tells
// which record was read.
const auto Water = MolLines({{{"O"}}, {}}, "water");
const auto Methane = MolLines({{{"C"}}, {}}, "methane");
const auto Ammonia = MolLines({{{"N"}}, {}}, "ammonia");

// The same three records are written with LF, CR LF and CR alone, and the index must come out
// identical for each.
TEST(SdIndex, ThreeRecordsWithEachLineEnd) {
  for (const std::string Eol : {"\n", "\r\n", "\r"}) {
    Viewer V;
    const auto Path = test::WriteTemp("three.sdf", test::SdText({Water, Methane, Ammonia}, Eol));
    // Loading only builds the index, so it asks for no redraw.
    ASSERT_EQ(V.Core.loadSdFile(Path), ViewAction::None);
    EXPECT_EQ(V.Core.fileName(), Path);
    ASSERT_EQ(V.Core.recordCount(), 3);
    // Each record is 6 lines plus its separator.
    EXPECT_EQ(V.Core.recordStartLine(1), 0);
    EXPECT_EQ(V.Core.recordStartLine(2), 7);
    EXPECT_EQ(V.Core.recordStartLine(3), 14);
    EXPECT_FALSE(V.Core.hasStructure());  // loading draws nothing
    const char* Formula[] = {"OH2", "CH4", "NH3"};
    // Counting down from 3 to 1 shows each record after a later one, so showing a record may not
    // depend on file order.
    for (int N = 3; N >= 1; --N) {
      EXPECT_EQ(V.Core.showRecord(N), ViewAction::Invalidate);
      EXPECT_TRUE(V.Core.hasStructure());
      EXPECT_EQ(formulaText(V.Core.molecule()), Formula[N - 1]);
    }
    EXPECT_TRUE(V.Messages.empty());
  }
}

// A record is counted for each line that contains $$$$ anywhere, once per line however many
// dollars it has; text after the last such line is no record.
TEST(SdIndex, WhatCountsAsASeparator) {
  struct Case {
    const char* What;
    std::string Text;
    int SumMols;
  };
  const Case Cases[] = {
      {"no separator: a plain molfile is no record", test::Join(Water), 0},
      {"a separator inside a line counts", test::Join(Water) + "xx$$$$yy\n" + test::Join(Methane), 1},
      {"the final record without separator is not counted",
       test::SdText({Water, Methane}) + test::Join(Ammonia), 2},
      {"three dollars are not enough", test::Join(Water) + "$$$\n", 0},
      {"a line of eight dollars counts once", test::Join(Water) + "$$$$$$$$\n", 1},
  };
  for (const auto& C : Cases) {
    Viewer V;
    V.Core.loadSdFile(test::WriteTemp("sep.sdf", C.Text));
    EXPECT_EQ(V.Core.recordCount(), C.SumMols) << C.What;
    // Beyond the last counted record nothing is shown, without a message.
    EXPECT_EQ(V.Core.showRecord(C.SumMols + 1), ViewAction::ClearArea) << C.What;
    // Record 0 lies below the 1-based range and is treated the same way.
    EXPECT_EQ(V.Core.showRecord(0), ViewAction::ClearArea) << C.What;
    EXPECT_FALSE(V.Core.hasStructure()) << C.What;
    EXPECT_TRUE(V.Messages.empty()) << C.What;
  }
}

TEST(SdIndex, EveryRecordOfALargeFileIsReachable) {
  // More records than the index once held (100,000): it grows with the file, without a message.
  constexpr int kRecords = 150001;
  std::string Rec = test::Join(Methane) + "$$$$\n";
  std::string Text;
  Text.reserve(Rec.size() * kRecords);
  for (int I = 0; I < kRecords; ++I) Text += Rec;
  Viewer V;
  V.Core.loadSdFile(test::WriteTemp("limit.sdf", Text));
  EXPECT_EQ(V.Messages, std::vector<std::string>{});
  EXPECT_EQ(V.Core.recordCount(), kRecords);
  // Records on both sides of 100,000 and the last one must all load and draw methane.
  for (const int N : {100000, 100001, kRecords}) {
    EXPECT_EQ(V.Core.showRecord(N), ViewAction::Invalidate) << N;
    EXPECT_TRUE(V.Core.hasStructure()) << N;
    EXPECT_EQ(formulaText(V.Core.molecule()), "CH4") << N;
  }
  // One past the last record clears the area and drops the shown structure as well.
  EXPECT_EQ(V.Core.showRecord(kRecords + 1), ViewAction::ClearArea);
  EXPECT_FALSE(V.Core.hasStructure());
  EXPECT_EQ(V.Messages, std::vector<std::string>{});
}

TEST(SdIndex, MissingPathKeepsThePreviousFile) {
  Viewer V;
  const auto Path = test::WriteTemp("keep.sdf", test::SdText({Water, Methane}));
  V.Core.loadSdFile(Path);
  V.Core.showRecord(1);
  ASSERT_TRUE(V.Core.hasStructure());
  // A path that was never written: the shown structure goes, but the file name, the index and its
  // records stay usable.
  EXPECT_EQ(V.Core.loadSdFile(Path + ".gone"), ViewAction::ClearArea);
  EXPECT_FALSE(V.Core.hasStructure());
  EXPECT_EQ(V.Core.fileName(), Path);
  EXPECT_EQ(V.Core.recordCount(), 2);
  V.Core.showRecord(2);
  EXPECT_TRUE(V.Core.hasStructure());
  EXPECT_EQ(formulaText(V.Core.molecule()), "CH4");
}

TEST(SdIndex, NewFileReplacesIndexAndStaleTotalIsHarmless) {
  Viewer V;
  V.Core.loadSdFile(test::WriteTemp("big.sdf", test::SdText({Water, Methane, Ammonia})));
  // The second load replaces the index of the first, so the count falls from 3 to 1.
  V.Core.loadSdFile(test::WriteTemp("small.sdf", test::SdText({Ammonia})));
  EXPECT_EQ(V.Core.recordCount(), 1);
  EXPECT_EQ(V.Core.showRecord(2), ViewAction::ClearArea);
  // An owner cannot raise the total beyond the index, so no line outside the file is reached.
  V.Core.setRecordCount(3);
  EXPECT_EQ(V.Core.recordCount(), 1);
  EXPECT_EQ(V.Core.showRecord(3), ViewAction::ClearArea);
  EXPECT_FALSE(V.Core.hasStructure());
  // Lowering to 0 takes effect, and raising back to 1 works because the index still holds its one
  // record.
  V.Core.setRecordCount(0);
  EXPECT_EQ(V.Core.recordCount(), 0);
  V.Core.setRecordCount(1);
  EXPECT_EQ(V.Core.showRecord(1), ViewAction::Invalidate);
  EXPECT_TRUE(V.Core.hasStructure());
  EXPECT_EQ(V.Messages, std::vector<std::string>{});
}

TEST(Settings, Defaults) {
  StructureFile Core;
  const DrawSettings& S = Core.settings();
  EXPECT_EQ(S.bondSpacing, 3);
  EXPECT_EQ(S.wedgeWidth, 2);
  EXPECT_TRUE(S.colorAtoms);
  EXPECT_EQ(S.fontSize, 9);
  EXPECT_EQ(S.fontName, "Times New Roman");
  EXPECT_TRUE(S.terminalGroupLabels);
  EXPECT_EQ(Core.recordCount(), 0);
  EXPECT_FALSE(Core.hasStructure());
  EXPECT_EQ(Core.showRecord(1), ViewAction::ClearArea);  // nothing loaded yet
}

}  // namespace
}  // namespace molview
