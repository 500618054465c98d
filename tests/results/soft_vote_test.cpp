#include <gtest/gtest.h>

#include "model_view.h"
#include "probability_tables.h"
#include "reports.h"
#include "testutil.h"

namespace {

using namespace results;

// Three classes a, b, c; two models with probabilities and a third without.
PredictionTable Voters() {
  return ProbabilityTable(3,
                          {
                              // means 0.5 0.3 0.2: a
                              {0, {0, 1, 2}, {{0.6, 0.3, 0.1}, {0.4, 0.3, 0.3}}},
                              // the second gives no P(c): c's mean is the first's alone, 0.7
                              {2, {1, 2, 2}, {{0.1, 0.2, 0.7}, {0.5, 0.5, kMissing}}},
                              // means 0.4 0.4 0.2: a tie goes to the first class
                              {1, {1, 1, 0}, {{0.5, 0.3, 0.2}, {0.3, 0.5, 0.2}}},
                              // neither model gives a probability: no vote
                              {1, {3, 3, 1}, {{kMissing, kMissing, kMissing}, {kMissing, kMissing, kMissing}}},
                          },
                          {"a", "b", "c"});
}

std::vector<std::string> VoteLines(const PredictionTable& T, const std::vector<bool>& Ticked, bool Csv) {
  TempDir D;
  std::vector<std::string> Memo;
  StringsSink M(Memo);
  const ModelView View(T, 0);
  // The file order, whatever the view's browsing order: the rows are checked by id.
  if (Csv)
    writeCsvVote(M, T, View, Ticked, D / "Vote.csv");
  else
    writeVote(M, T, View, Ticked, "s.sdf", D / "Vote.txt");
  std::string Text = ReadFile(D / (Csv ? "Vote.csv" : "Vote.txt"));
  std::vector<std::string> Lines;
  std::size_t Start = 0;
  for (std::size_t End; (End = Text.find('\n', Start)) != std::string::npos; Start = End + 1)
    Lines.push_back(Text.substr(Start, End - Start));
  std::sort(Lines.begin() + 1, Lines.end());
  return Lines;
}

TEST(SoftVote, AveragesTheTickedModelsProbabilities) {
  EXPECT_EQ(VoteLines(Voters(), {true, true, false}, true),
            (std::vector<std::string>{"id,experimental,vote,confidence,proba_a,proba_b,proba_c",
                                      "1,a,a,0.5,0.5,0.3,0.2", "2,c,c,0.7,0.3,0.35,0.7",
                                      "3,b,a,0.4,0.4,0.4,0.2", "4,b,,0,,,"}));
  // One model ticked: its own probabilities.
  EXPECT_EQ(VoteLines(Voters(), {false, true, false}, true)[2], "2,c,a,0.5,0.5,0.5,");
}

TEST(SoftVote, TaggedVoteFile) {
  const std::vector<std::string> L = VoteLines(Voters(), {true, true}, false);
  ASSERT_EQ(L.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(L.begin() + 4, L.end()),
            (std::vector<std::string>{"1 0 0 0.5", "2 2 2 0.7", "3 1 0 0.4", "4 1 ? 0"}));
}

TEST(SoftVote, AModelWithoutProbabilitiesKeepsTheMajorityVote) {
  // Ticking the third model: the vote of the predictions' confidences, as without probabilities.
  EXPECT_EQ(VoteLines(Voters(), {true, true, true}, true),
            (std::vector<std::string>{"id,experimental,vote,confidence", "1,a,c,0.33333", "2,c,c,0.66667",
                                      "3,b,b,0.66667", "4,b,b,1"}));
}

}  // namespace
