// The loaded file: one buffer, lines ended by LF, CR or CR LF.
#include <random>

#include <gtest/gtest.h>

#include "molfixtures.h"
#include "text_lines.h"

namespace molview {
namespace {

std::vector<std::string> LinesOf(const TextLines& T) {
  std::vector<std::string> V;
  for (int I = 0; I < T.count(); ++I) V.emplace_back(T[I]);
  return V;
}

struct Case {
  const char* What;
  std::string Text;
  std::vector<std::string> Lines;
};

TEST(TextLines, LineEnds) {
  const Case Cases[] = {
      {"LF", "a\nbb\n\nc\n", {"a", "bb", "", "c"}},
      {"CR LF", "a\r\nbb\r\n\r\nc\r\n", {"a", "bb", "", "c"}},
      {"CR alone", "a\rbb\r\rc\r", {"a", "bb", "", "c"}},
      {"mixed, LF CR is two ends", "a\n\rb\r\nc", {"a", "", "b", "c"}},
      {"last line without an end", "a\nb", {"a", "b"}},
      {"empty text has no lines", "", {}},
      {"a lone end is one empty line", "\n", {""}},
  };
  for (const auto& C : Cases) {
    TextLines T;
    T.setText(C.Text);
    EXPECT_EQ(LinesOf(T), C.Lines) << C.What;
  }
}

// Reference split: one character at a time.
std::vector<std::string> NaiveLines(const std::string& T) {
  std::vector<std::string> V;
  std::string Cur;
  bool Open = false;
  for (std::size_t I = 0; I < T.size(); ++I) {
    if (T[I] == '\r' || T[I] == '\n') {
      V.push_back(Cur);
      Cur.clear();
      Open = false;
      if (T[I] == '\r' && I + 1 < T.size() && T[I + 1] == '\n') ++I;
    } else {
      Cur += T[I];
      Open = true;
    }
  }
  if (Open) V.push_back(Cur);
  return V;
}

TEST(TextLines, AgreesWithACharacterByCharacterSplit) {
  // Lines of 0..150 characters with random ends and dollar runs, so that ends, CR LF pairs and
  // separators fall on every position of the 64-byte blocks and many lines lie between the
  // remembered line starts.
  std::mt19937 Rng(12345);
  const char* Ends[] = {"\n", "\r", "\r\n"};
  for (int Round = 0; Round < 20; ++Round) {
    std::string Text;
    const int NLines = 50 + Round * 40;
    for (int L = 0; L < NLines; ++L) {
      const int Len = static_cast<int>(Rng() % 151);
      for (int C = 0; C < Len; ++C) Text += static_cast<char>(Rng() % 7 == 0 ? '$' : 'a' + Rng() % 26);
      if (Rng() % 9 == 0) Text.insert(Text.size() - static_cast<std::size_t>(Rng() % (Len + 1)), "$$$$");
      if (L + 1 < NLines || Round % 2) Text += Ends[Rng() % 3];
    }
    const auto Want = NaiveLines(Text);
    std::vector<std::int32_t> WantSep;
    for (std::size_t I = 0; I < Want.size(); ++I)
      if (Want[I].find("$$$$") != std::string::npos) WantSep.push_back(static_cast<std::int32_t>(I));

    TextLines T;
    if (Round % 3 == 0) {
      T.loadFromFile(test::WriteTemp("random.txt", Text));
    } else {
      T.setText(Text);
    }
    ASSERT_EQ(LinesOf(T), Want) << "round " << Round;
    EXPECT_EQ(T.separatorLines(), WantSep) << "round " << Round;
    // Jumps backwards and forwards.
    for (int K = 0; K < 200; ++K) {
      const auto I = static_cast<std::int32_t>(Rng() % Want.size());
      ASSERT_EQ(T[I], Want[static_cast<std::size_t>(I)]) << "round " << Round << " line " << I;
    }
  }
}

TEST(TextLines, LoadFromFileMatchesSetText) {
  const std::string Text = "x\r\ny$$$$z\rw\n$$$$\n";
  TextLines A, B;
  A.loadFromFile(test::WriteTemp("lines.txt", Text));
  B.setText(Text);
  EXPECT_EQ(LinesOf(A), LinesOf(B));
  EXPECT_EQ(A.separatorLines(), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(B.separatorLines(), (std::vector<std::int32_t>{1, 3}));
}

TEST(TextLines, UnreadablePathThrows) {
  TextLines T;
  EXPECT_THROW(T.loadFromFile(::testing::TempDir() + "no_such_dir/none.sdf"), FileReadError);
  T.setText("kept\n");
  EXPECT_THROW(T.loadFromFile(::testing::TempDir()), FileReadError);  // a folder
  ASSERT_EQ(T.count(), 1);
  EXPECT_EQ(T[0], "kept");
  // One of the failures every caller reports alike, with the path and the reason.
  const std::string Missing = ::testing::TempDir() + "no_such_dir/none.sdf";
  try {
    T.loadFromFile(Missing);
    ADD_FAILURE() << "no error for " << Missing;
  } catch (const quillmark::Error& E) {
    EXPECT_EQ(std::string(E.what()), "Unable to read file \"" + Missing + "\": No such file or directory");
  }
}

}  // namespace
}  // namespace molview
