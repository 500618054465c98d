// The loaded file: one buffer, lines ended by LF, CR or CR LF.
#include <gtest/gtest.h>

#include "molfixtures.h"
#include "textlines.h"

namespace molview {
namespace {

// Collects the lines through Count and operator[] so a whole split can be compared as one vector.
std::vector<std::string> LinesOf(const TTextLines& T) {
  std::vector<std::string> V;
  for (int I = 0; I < T.Count(); ++I) V.emplace_back(T[I]);
  return V;
}

struct TCase {
  const char* What;
  std::string Text;
  std::vector<std::string> Lines;
};

// LF CR counts as two ends with an empty line between them, while CR LF is a single end; a last
// line without an end still counts.
TEST(TextLines, LineEnds) {
  const TCase Cases[] = {
      {"LF", "a\nbb\n\nc\n", {"a", "bb", "", "c"}},
      {"CR LF", "a\r\nbb\r\n\r\nc\r\n", {"a", "bb", "", "c"}},
      {"CR alone", "a\rbb\r\rc\r", {"a", "bb", "", "c"}},
      {"mixed, LF CR is two ends", "a\n\rb\r\nc", {"a", "", "b", "c"}},
      {"last line without an end", "a\nb", {"a", "b"}},
      {"empty text has no lines", "", {}},
      {"a lone end is one empty line", "\n", {""}},
  };
  for (const auto& C : Cases) {
    TTextLines T;
    T.SetText(C.Text);
    EXPECT_EQ(LinesOf(T), C.Lines) << C.What;
  }
}

TEST(TextLines, LoadFromFileMatchesSetText) {
  const std::string Text = "x\r\ny$$$$z\rw\n$$$$\n";
  TTextLines A, B;
  A.LoadFromFile(test::WriteTemp("lines.txt", Text));
  B.SetText(Text);
  EXPECT_EQ(LinesOf(A), LinesOf(B));
  // The lines are x, y$$$$z, w and $$$$: the search returns the first matching line at or after
  // the start, and from 4, past the last line, it returns 4, the line count.
  EXPECT_EQ(A.FindLineContaining("$$$$", 0), 1);
  EXPECT_EQ(A.FindLineContaining("$$$$", 2), 3);
  EXPECT_EQ(A.FindLineContaining("$$$$", 4), 4);
}

TEST(TextLines, UnreadablePathThrows) {
  TTextLines T;
  EXPECT_THROW(T.LoadFromFile(::testing::TempDir() + "no_such_dir/none.sdf"), EFileReadError);
  EXPECT_THROW(T.LoadFromFile(::testing::TempDir()), EFileReadError); // a folder
}

} // namespace
} // namespace molview
