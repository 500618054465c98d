// Under a comma-decimal locale numbers are still read and written with ".".
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>

#include "clsreports.h"
#include "numtext.h"
#include "testutil.h"

namespace {

class CommaLocale : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 not installed (scripts/deps.sh --tests)";
    std::locale::global(std::locale("de_DE.UTF-8"));
    char Buf[16];
    std::snprintf(Buf, sizeof Buf, "%.1f", 0.5);
    ASSERT_STREQ(Buf, "0,5") << "the locale must really use a decimal comma";
  }
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
  }
};

TEST_F(CommaLocale, ReadsAndWritesPointDecimals) {
  EXPECT_EQ(FormatGeneral(0.5), "0.5");
  EXPECT_EQ(FormatGeneral(0.5, 5), "0.5");
  EXPECT_EQ(FormatFixed3(78.113), "78.113");
  EXPECT_EQ(StrToFloat("0.5"), 0.5);
  double V = 0;
  EXPECT_FALSE(TryStrToFloat("0,5", V));

  TTempDir D;
  WriteFile(D / "t.txt", "#Classes 2\n#Predictions 2\n#Weights 1 0.5\n1 0 0 1 0.5 0.5\n");
  TClsTbl T;
  T.ReadTxt(D / "t.txt");
  EXPECT_EQ(T.Weights(), (TAofD{1, 0.5}));
  EXPECT_EQ(T.Items(0)->Confidence, (TAofD{0.5, 0.5}));
  T.FSDFFlenme = D / "t.sdf";
  T.SetLengthWeight(2);
  std::vector<std::string> Memo;
  TStringsSink M(Memo);
  MajorityVote(M, T);
  EXPECT_EQ(ReadFile(D / "Vote.txt").substr(ReadFile(D / "Vote.txt").rfind("1 0 ")), "1 0 1 0.5\n");
  ShowGeneralStats(M, T);
  EXPECT_EQ(Memo.back(), "Balanced Accuracy: 0.5");
}

}  // namespace
