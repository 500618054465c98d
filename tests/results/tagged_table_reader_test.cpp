/*
 * Tests the reader of the tagged text table. "#SDF", "#Classes", "#Predictions" and "#Weights"
 * lines set the header, and each data line holds an ID, an experimental class, one prediction per
 * model and optionally one confidence per model. readTaggedText reads text held in memory, and
 * readTaggedTable reads files written into a TempDir. AnalysisSession opens the same text so that
 * table_checks.h can check its browsing state. Each failure case first loads a good table, so a
 * failed read must also be seen to clear the session.
 */
#include <gtest/gtest.h>

#include "errors.h"
#include "table_checks.h"
#include "table_readers.h"
#include "testutil.h"

namespace {

using namespace results;

// Two classes and three models weighted 1, 1 and 0.5. Compound 1 predicts 0, 1 and "?" with
// confidences 0.9, 0.6 and 0.2. Compound 2 predicts 1, 1 and 0 and gives no confidences.
const char* const kExample =
    "#SDF set1.sdf\n"
    "#Classes 2\n"
    "#Predictions 3\n"
    "#Weights 1 1 0.5\n"
    "1 0 0 1 ? 0.9 0.6 0.2\n"
    "2 1 1 1 0\n";

TEST(ReadTagged, ReadsTheExampleTable) {
  const PredictionTable T = readTaggedText("none.txt", kExample);
  EXPECT_EQ(T.structureFile, "set1.sdf");
  EXPECT_EQ(T.classCount, 2);
  EXPECT_EQ(T.modelCount, 3);
  EXPECT_EQ(T.weights, (std::vector<double>{1, 1, 0.5}));
  ASSERT_EQ(T.compounds.size(), 2u);
  const Compound* R1 = FindID(T, 1);
  ASSERT_NE(R1, nullptr);
  EXPECT_EQ(R1->experimental, 0);
  // The "?" of model 3 is stored as the class count, 2, which stands for no prediction.
  EXPECT_EQ(R1->predicted, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(R1->confidence, (std::vector<double>{0.9, 0.6, 0.0}))
      << "\"?\" ends with confidence 0 whatever the file says";
  const Compound* R2 = FindID(T, 2);
  ASSERT_NE(R2, nullptr);
  EXPECT_EQ(R2->predicted, (std::vector<std::int32_t>{1, 1, 0}));
  // "2 1 1 1 0" has 5 fields, fewer than the 8 that 2 + 2·3 would need with confidences, so each
  // of the three models gets confidence 1.
  EXPECT_EQ(R2->confidence, (std::vector<double>{1, 1, 1})) << "too few fields: every confidence 1.0";
  AnalysisSession S;
  S.openText("none.txt", kExample, TableFormat::Tagged);
  EXPECT_EQ(S.currentModel(), 0);
  // Opening sets the model to 0 and puts the cursor on the compound that sorts first in that
  // model's order.
  EXPECT_EQ(S.current().id, BrowsingOrder(S).front()) << "the cursor starts on the first compound";
  ExpectInvariants(S);
}

TEST(ReadTagged, SeparatorsLineEndsAndByteOrderMarkReadTheSame) {
  // The reference reading; each variant below must give the same IDs, predictions and confidences
  // in the same order.
  const std::string Plain = "#Classes 2\n#Predictions 2\n1 0 0 1 0.25 0.75\n2 1 ? 1\n";
  const struct {
    std::string Text;
    const char* Catches;
  } Variants[] = {
      {"\n\n#Classes 2\n  \n#Predictions\t2\n1  0\t0 1   0.25 0.75  \n\n2 1 ? 1\n\n\n",
       "blank lines, tabs, runs of blanks, trailing blanks"},
      {"#Classes 2\r\n#Predictions 2\r\n1 0 0 1 0.25 0.75\r\n2 1 ? 1\r\n", "CR LF line ends"},
      {"#Classes 2\r#Predictions 2\r1 0 0 1 0.25 0.75\r2 1 ? 1", "CR line ends, no final line end"},
      {"\xEF\xBB\xBF" + Plain, "a UTF-8 byte-order mark before \"#Classes\""},
      {"#Classes 2\n#Predictions 2\n\"1\" 0 0 \"1\" 0.25 \"0.75\"\n2 1 \"?\" 1\n", "quoted fields"},
  };
  const PredictionTable Ref = readTaggedText("x.txt", Plain);
  for (const auto& V : Variants) {
    PredictionTable T;
    // Catches names the layout under test, so a failure shows which variant broke the reader.
    ASSERT_NO_THROW(T = readTaggedText("x.txt", V.Text)) << V.Catches;
    ASSERT_EQ(T.compounds.size(), Ref.compounds.size()) << V.Catches;
    // Compounds are compared by index, so the variants must also keep the file order of Plain.
    for (std::size_t I = 0; I < T.compounds.size(); ++I) {
      EXPECT_EQ(T.compounds[I].id, Ref.compounds[I].id) << V.Catches;
      EXPECT_EQ(T.compounds[I].predicted, Ref.compounds[I].predicted) << V.Catches;
      EXPECT_EQ(T.compounds[I].confidence, Ref.compounds[I].confidence) << V.Catches;
    }
  }
}

TEST(ReadTagged, FieldAndTagRules) {
  // The path with blanks and a doubled quote; a later #SDF wins; "#Weights" with more values
  // than models; a prediction written as the class count; 2m+1 fields read no confidence.
  PredictionTable T = readTaggedText("x.txt",
                                     "#SDF first.sdf\n"
                                     "#SDF \"my \"\"data\"\" dir/set 1.sdf\"\n"
                                     "#Classes 3\n#Classes 2\n"
                                     "#Predictions 2\n"
                                     "#Weights 0.25 0.5 0.75 9\n"
                                     "1 0 2 1 0.3 0.4\n"
                                     "2 1 0 1 0.9\n");
  // The quoted field keeps its blanks and reads the doubled quote as one quote, and this second
  // #SDF replaces "first.sdf".
  EXPECT_EQ(T.structureFile, "my \"data\" dir/set 1.sdf");
  EXPECT_EQ(T.classCount, 2) << "the last #Classes wins";
  // Four weights for two models: only the first two are kept.
  EXPECT_EQ(T.weights, (std::vector<double>{0.25, 0.5}));
  // Compound 1 writes prediction 2 for model 1, which equals the class count, so its confidence
  // 0.3 is replaced by 0.
  EXPECT_EQ(FindID(T, 1)->predicted, (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(FindID(T, 1)->confidence, (std::vector<double>{0.0, 0.4}))
      << "class count as prediction means no prediction";
  // "2 1 0 1 0.9" has 2 + 2 + 1 fields, one confidence short of the two models, so none is read
  // and both stay 1.
  EXPECT_EQ(FindID(T, 2)->confidence, (std::vector<double>{1, 1})) << "confidences are read all or none";

  // A later #Predictions resets the weights; fewer weights than models keep the rest.
  T = readTaggedText("x.txt",
                     "#Classes 2\n#Predictions 3\n#Weights 5 6 7\n#Predictions 3\n#Weights 0\n1 0 0 0 0\n");
  // The second "#Predictions 3" drops 5, 6 and 7 and starts again from 1, 1, 1, and then "#Weights
  // 0" sets only the first.
  EXPECT_EQ(T.weights, (std::vector<double>{0, 1, 1}));

  // Without #Predictions: one model and no weights.
  T = readTaggedText("x.txt", "#Classes 2\n1 0 1\n");
  // "1 0 1" is read as ID, class and a single prediction.
  EXPECT_EQ(T.modelCount, 1);
  EXPECT_TRUE(T.weights.empty());
}

TEST(ReadTagged, SessionBrowsesModelZeroAfterReading) {
  AnalysisSession T;
  T.openText("x.txt",
             "#Classes 2\n#Predictions 2\n"
             "1 1 0 0 0.1 0.1\n2 0 1 0 0.2 0.1\n3 0 0 1 0.9 0.1\n4 0 0 1 0.4 0.1\n5 0 ? 0 0.5 0.1\n",
             TableFormat::Tagged);
  // Model 0 has compounds 3 and 4 in cell (0,0) with confidences 0.9 and 0.4, so 4 comes first,
  // then 3. Compound 2 (0,1) follows, then compound 5, whose "?" reads as 2. Compound 1, of
  // experimental class 1, comes last.
  EXPECT_EQ(BrowsingOrder(T), (std::vector<int>{4, 3, 2, 5, 1}))
      << "exp, then prediction (\"?\" last), then confidence";
  ExpectInvariants(T);
}

TEST(ReadTagged, DefaultStructureFileBesideTheTable) {
  TempDir D;
  // set.sdf lies beside set.txt, lonely.txt has no .sdf beside it, and noext shows what happens to
  // a name with no extension.
  WriteFile(D / "set.txt", "#Classes 2\n1 0 1\n");
  WriteFile(D / "set.sdf", "");
  WriteFile(D / "other.txt", "#SDF given.sdf\n#Classes 2\n1 0 1\n");
  WriteFile(D / "other.sdf", "");
  WriteFile(D / "lonely.txt", "#Classes 2\n1 0 1\n");
  WriteFile(D / "noext", "#Classes 2\n1 0 1\n");
  WriteFile(D / "noext.sdf", "");
  EXPECT_EQ(readTaggedTable(D / "set.txt").structureFile, D / "set.sdf");
  EXPECT_EQ(readTaggedTable(D / "other.txt").structureFile, "given.sdf") << "#SDF overrides the default";
  // With no #SDF and no matching .sdf file, the structure file stays empty.
  EXPECT_EQ(readTaggedTable(D / "lonely.txt").structureFile, "");
  EXPECT_EQ(readTaggedTable(D / "noext").structureFile, D / "noext.sdf")
      << "appended when the name has no extension";
  AnalysisSession S;
  S.open(D / "set.txt", TableFormat::Tagged);
  EXPECT_EQ(S.structureFile(), D / "set.sdf") << "the session starts with the table's structure file";
}

// Every way a table can fail, each after a good table was loaded: the error and its message
// (naming the file and the line), and a session left empty and consistent.
TEST(ReadTagged, FailuresLeaveTheSessionEmpty) {
  // List failures give the index of the first missing field. With two models a data line needs
  // fields 0 to 3, so "1 0 1" fails at index 3, and a text with no data line fails at index 0 on
  // the line after its end. Tags are case-sensitive: "#classes" and "#Comment" are read as data,
  // so they fail as integer IDs. Predictions may be 0 up to the class count, and models are
  // counted from 1 in messages.
  const struct {
    const char* Text;
    Fail Kind;
    const char* Message;
  } Cases[] = {
      {"#SDF\n#Classes 2\n1 0 0\n", Fail::List, "File \"x.txt\", line 1: List index (1) out of bounds"},
      {"#Classes\n1 0 0\n", Fail::List, "File \"x.txt\", line 1: List index (1) out of bounds"},
      {"#Classes 2\n#Predictions\n1 0 0\n", Fail::List,
       "File \"x.txt\", line 2: List index (1) out of bounds"},
      {"#Classes 2\n#Predictions 2\n1 0 1\n", Fail::List,
       "File \"x.txt\", line 3: List index (3) out of bounds"},
      {"#Classes 2\n1\n", Fail::List, "File \"x.txt\", line 2: List index (1) out of bounds"},
      {"#Classes 2\n", Fail::List, "File \"x.txt\", line 2: List index (0) out of bounds"},
      {"", Fail::List, "File \"x.txt\", line 1: List index (0) out of bounds"},
      {"#Classes 2\n1 0 x\n", Fail::Convert, "File \"x.txt\", line 2: \"x\" is an invalid integer"},
      {"#Classes 2\n1.5 0 1\n", Fail::Convert, "File \"x.txt\", line 2: \"1.5\" is an invalid integer"},
      {"#Classes 2\n#Comment 0 1\n", Fail::Convert,
       "File \"x.txt\", line 2: \"#Comment\" is an invalid integer"},
      {"#classes 2\n1 0 1\n", Fail::Convert, "File \"x.txt\", line 1: \"#classes\" is an invalid integer"},
      {"#Classes two\n", Fail::Convert, "File \"x.txt\", line 1: \"two\" is an invalid integer"},
      {"#Classes 2\n1 0 1 abc\n", Fail::Convert, "File \"x.txt\", line 2: \"abc\" is an invalid float"},
      {"#Classes 2\n1 0 1 0,5\n", Fail::Convert, "File \"x.txt\", line 2: \"0,5\" is an invalid float"},
      {"#Classes 2\n1 0 1 nan\n", Fail::Convert, "File \"x.txt\", line 2: \"nan\" is an invalid float"},
      {"#Classes 2\n#Predictions 2\n#Weights 1 x\n", Fail::Convert,
       "File \"x.txt\", line 3: \"x\" is an invalid float"},
      {"1 0 1\n#Classes 2\n", Fail::Format, "File \"x.txt\", line 1: data line before \"#Classes\""},
      {"#Predictions 1\n\n1 0 1\n", Fail::Format, "File \"x.txt\", line 3: data line before \"#Classes\""},
      {"#Classes 2\n1 2 1\n", Fail::Format,
       "File \"x.txt\", line 2: experimental class \"2\" is not in 0..1"},
      {"#Classes 2\n1 -1 1\n", Fail::Format,
       "File \"x.txt\", line 2: experimental class \"-1\" is not in 0..1"},
      {"#Classes 2\n1 0 3\n", Fail::Format,
       "File \"x.txt\", line 2: prediction \"3\" of model 1 is not in 0..2 or \"?\""},
      {"#Classes 2\n#Predictions 2\n1 0 1 -1\n", Fail::Format,
       "File \"x.txt\", line 3: prediction \"-1\" of model 2 is not in 0..2 or \"?\""},
      {"#Classes 0\n", Fail::Format, "File \"x.txt\", line 1: number of classes \"0\" is not in 1..1000"},
      {"#Classes 1000000\n", Fail::Format,
       "File \"x.txt\", line 1: number of classes \"1000000\" is not in 1..1000"},
      {"#Classes 2\n#Predictions -1\n", Fail::Format,
       "File \"x.txt\", line 2: number of models \"-1\" is not in 1..1000000"},
      {"#Classes 2\n1 0 1\n#Classes 3\n", Fail::Format,
       "File \"x.txt\", line 3: \"#Classes\" after the first data line"},
      {"#Classes 2\n1 0 1\n#Predictions 2\n", Fail::Format,
       "File \"x.txt\", line 3: \"#Predictions\" after the first data line"},
  };
  // A fresh session holding kExample for each case, so a failed open has a loaded table to throw
  // away.
  for (const auto& C : Cases) {
    AnalysisSession T;
    T.openText("x.txt", kExample, TableFormat::Tagged);
    ASSERT_EQ(T.compoundCount(), 2);
    // FailureMessage returns "" for an error of another kind, so a wrong kind fails the comparison
    // below.
    const std::string Msg = FailureMessage(C.Kind, [&] { T.openText("x.txt", C.Text, TableFormat::Tagged); });
    EXPECT_EQ(Msg, C.Message) << "input:\n" << C.Text;
    ExpectEmptyAndConsistent(T);
  }
}

TEST(ReadTagged, MissingFileNamesThePath) {
  TempDir D;
  AnalysisSession T;
  T.openText("x.txt", kExample, TableFormat::Tagged);
  const std::string Path = D / "absent.txt";
  // The session already holds kExample, so the missing file must clear it as well as throw.
  const std::string Msg = MessageOf<FileOpenError>([&] { T.open(Path, TableFormat::Tagged); });
  EXPECT_NE(Msg.find("\"" + Path + "\""), std::string::npos) << Msg;
  ExpectEmptyAndConsistent(T);
  // A folder is refused with a FileOpenError, just like a missing file.
  EXPECT_NE(MessageOf<FileOpenError>([&] { readTaggedTable(D.Path().string()); }), "")
      << "a folder is no table";
  WriteFile(D / "empty.txt", "");
  // Read through readTaggedTable, the empty file's message carries no file-and-line prefix, unlike
  // the openText failures above.
  EXPECT_EQ(MessageOf<IndexError>([&] { readTaggedTable(D / "empty.txt"); }), "List index (0) out of bounds");
  // A device may never end (/dev/zero): what is no regular file is refused at once.
  EXPECT_EQ(MessageOf<FileOpenError>([&] { readTaggedTable("/dev/null"); }),
            "Unable to open file \"/dev/null\": not a regular file");
}

}  // namespace
