// Under a comma-decimal locale numbers are still read and written with ".".
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>

#include "analysis_session.h"
#include "number_text.h"
#include "testutil.h"

namespace {

using namespace results;

// Both the C locale and the global C++ locale are switched, since number code may use either.
class CommaLocale : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
      GTEST_SKIP() << "de_DE.UTF-8 not installed (scripts/deps.sh --tests)";
    std::locale::global(std::locale("de_DE.UTF-8"));
    char Buf[16];
    // Printing 0.5 proves the comma locale is really active; otherwise the test could pass without
    // testing anything.
    std::snprintf(Buf, sizeof Buf, "%.1f", 0.5);
    ASSERT_STREQ(Buf, "0,5") << "the locale must really use a decimal comma";
  }
  void TearDown() override {
    // Both locales go back to "C" so later tests do not run with a decimal comma.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
  }
};

TEST_F(CommaLocale, ReadsAndWritesPointDecimals) {
  EXPECT_EQ(formatGeneral(0.5), "0.5");
  EXPECT_EQ(formatGeneral(0.5, 5), "0.5");
  EXPECT_EQ(formatFixed3(78.113), "78.113");
  EXPECT_EQ(parseFloat("0.5"), 0.5);
  double V = 0;
  // The parser rejects the locale's own comma form.
  EXPECT_FALSE(tryParseFloat("0,5", V));

  TempDir D;
  // Model 1 recalls class 0 (1 of 1) and half of class 1: balanced accuracy 0.75.
  WriteFile(
      D / "t.txt",
      "#Classes 2\n#Predictions 2\n#Weights 1 0.5\n1 0 0 1 0.5 0.5\n2 1 0 1 0.5 0.5\n3 1 1 1 0.5 0.5\n");
  AnalysisSession T;
  T.open(D / "t.txt", TableFormat::Tagged);
  // The "#Weights 1 0.5" line and the confidences were read with a point, not cut at it.
  EXPECT_EQ(T.table().weights, (std::vector<double>{1, 0.5}));
  EXPECT_EQ(T.table().compounds[0].confidence, (std::vector<double>{0.5, 0.5}));
  T.setStructureFile(D / "t.sdf");
  std::vector<std::string> Memo;
  StringsSink M(Memo);
  T.vote({true, true}, M);
  // The vote file writes 0.5 with a point.
  EXPECT_NE(ReadFile(D / "Vote.txt").find("\n1 0 1 0.5\n"), std::string::npos);
  T.reportMatrix(M);
  EXPECT_EQ(Memo.back(), "Balanced Accuracy: 0.75");
}

}  // namespace
