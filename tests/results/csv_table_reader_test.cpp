/*
 * Tests that the CSV/TSV reader turns delimited text into prediction tables and that the field
 * writers produce text the reader reads back. Most tests are tables of cases: a text, or a file
 * written into a temporary folder, is read with readCsvText, readCsvFile or readCsvHeader, and the
 * result is compared through ExpectTable or against an exact message. The cases cover delimiter
 * and quoting detection, column roles found from header names or chosen by name or number, class
 * numbering and label order, rows left out, warnings, format and refusal errors, reading in
 * blocks, and formula guarding in written fields.
 */
#include <gtest/gtest.h>

#include "analysis_session.h"
#include "class_labels.h"
#include "csv_table_reader.h"
#include "errors.h"
#include "table_checks.h"
#include "table_readers.h"
#include "testutil.h"

namespace {

using namespace results;

// What a read table holds, in a form a case can spell out.
struct Expected {
  // An empty Labels means the classes are the plain numbers 0..n-1; an empty Ids means the table
  // had no id column. Predicted and Confidence hold one vector per row, with one entry per model
  // in Models order.
  std::vector<std::string> Labels;  // classLabels
  std::vector<std::string> Models;
  std::vector<std::string> Ids;
  std::vector<std::int32_t> Experimental;
  std::vector<std::vector<std::int32_t>> Predicted;
  std::vector<std::vector<double>> Confidence;
};

// Why is appended to every message so a failure names its case. The ASSERT on the row count
// returns from this function on a mismatch, so the loop below never indexes E's vectors past their
// end.
void ExpectTable(const PredictionTable& T, const Expected& E, const std::string& Why) {
  EXPECT_EQ(T.classLabels, E.Labels) << Why;
  EXPECT_EQ(T.modelNames, E.Models) << Why;
  EXPECT_EQ(T.ids, E.Ids) << Why;
  ASSERT_EQ(T.compounds.size(), E.Experimental.size()) << Why;
  for (std::size_t K = 0; K < T.compounds.size(); ++K) {
    EXPECT_EQ(T.compounds[K].experimental, E.Experimental[K]) << Why << " row " << K;
    EXPECT_EQ(T.compounds[K].predicted, E.Predicted[K]) << Why << " row " << K;
    EXPECT_EQ(T.compounds[K].confidence, E.Confidence[K]) << Why << " row " << K;
  }
}

TEST(ReadCsv, QuotingDelimitersLineEndsAndDetection) {
  // Row x1 is experimental a (class 0), predicted b (class 1) with confidence 0.5; row x2 is the
  // reverse with 0.25. Every layout below that reads to this same table shares it.
  const Expected TwoRows = {{"a", "b"}, {"rf_pred"}, {"x1", "x2"}, {0, 1}, {{1}, {0}}, {{0.5}, {0.25}}};
  const struct {
    const char* Path;
    std::string Text;
    Expected Want;
    // Printed on failure; it says what the case is there to catch.
    const char* Catches;
  } Cases[] = {
      {"t.csv", "id,y_true,rf_pred,rf_proba\nx1,a,b,0.5\nx2,b,a,0.25\n", TwoRows, "plain comma table"},
      {"t.CSV",
       "\xEF\xBB\xBFID,Y_True,RF_Pred,RF_Proba\r\nx1,a,b,0.5\r\n\r\nx2,b,a,0.25",
       {{"a", "b"}, {"RF_Pred"}, {"x1", "x2"}, {0, 1}, {{1}, {0}}, {{0.5}, {0.25}}},
       "BOM, CRLF, a blank line, no final line end, names in another case"},
      {"t.csv", "id;y_true;rf_pred;rf_proba\nx1;a;b;0.5\nx2;b;a;0.25\n", TwoRows,
       "semicolons outnumber commas"},
      {"t.csv", "id\ty_true\trf_pred\trf_proba\nx1\ta\tb\t0.5\nx2\tb\ta\t0.25\n", TwoRows, "tabs in a .csv"},
      {"t.tsv", "id\ty_true\trf_pred\trf_proba\nx1\ta\tb\t0.5\nx2\tb\ta\t0.25\n", TwoRows, ".tsv"},
      {"t.Tab", "id\ty_true\trf_pred\trf_proba\nx1\ta\tb\t0.5\nx2\tb\ta\t0.25\n", TwoRows,
       ".tab in any case"},
      {"t.csv", "\"id\",\"y_true\",rf_pred,rf_proba\n\"x1\",\"a\",b,\"0.5\"\nx2,b,\"a\",0.25\n", TwoRows,
       "quoted fields"},
      {"t.csv",
       "id,y_true,rf_pred,rf_proba\n\"x\"\"1\",\"a,b\",b,0.5\n\"x\n2\",b,\"a,b\",0.25\n",
       {{"a,b", "b"}, {"rf_pred"}, {"x\"1", "x\n2"}, {0, 1}, {{1}, {0}}, {{0.5}, {0.25}}},
       "doubled quotes, the delimiter and a line end inside quotes"},
      {"t.csv",
       "y_pred,note,y_true\nb,\"x;y;z;w\",a\na,,b\n",
       {{"a", "b"}, {"y_pred"}, {}, {0, 1}, {{1}, {0}}, {{1}, {1}}},
       "no id: row numbers; no confidence: 1.0; semicolons inside quotes do not count"},
      {"t.csv",
       "compound,label,pred_rf,pred_svm,svm_pred,y_pred_x,score\nc,2,1,?,NA,,0\nd,1,2,?,NA,,0\n",
       {{"1", "2"},
        {"pred_rf", "pred_svm", "svm_pred", "y_pred_x"},
        {"c", "d"},
        {1, 0},
        {{0, 2, 2, 2}, {1, 2, 2, 2}},
        {{1, 0, 0, 0}, {1, 0, 0, 0}}},
       "every prediction pattern in file order; missing words; labels 1 and 2 become 0 and 1"},
      {"t.csv",
       "id,class,prediction,confidence,y_pred,y_prob\n1,0,1,0.75,0,0.5\n",
       {{}, {"prediction", "y_pred"}, {"1"}, {0}, {{1, 0}}, {{0.75, 0.5}}},
       "prediction -> confidence, y_pred -> y_prob"},
      {"t.csv",
       "id,experimental,vote,confidence\n7,x,y,0.5\n8,y,y,1\n",
       {{"x", "y"}, {"vote"}, {"7", "8"}, {0, 1}, {{1}, {1}}, {{0.5}, {1}}},
       "the vote file's own header"},
  };
  for (const auto& C : Cases) {
    PredictionTable T;
    // The assignment sits inside the assertion so that a throw stops the test with the case's name
    // instead of ending it uncaught.
    ASSERT_NO_THROW(T = readCsvText(C.Path, C.Text)) << C.Catches;
    ExpectTable(T, C.Want, C.Catches);
  }
}

TEST(ReadCsv, ExplicitColumnsByNameAndNumber) {
  const std::string Text = "a,b,c,d,e\nk1,x,y,0.5,CCO\nk2,y,y,0.75,CC\n";
  CsvColumns ByName;
  ByName.id = "a";
  ByName.experimental = "b";
  ByName.predicted = {"c"};
  ByName.confidence = {"d"};
  ByName.smiles = "e";
  CsvColumns ByNumber;
  // Column numbers count from 1: "1" picks the first column, a, which is the same column the name
  // choice picks.
  ByNumber.id = "1";
  ByNumber.experimental = "2";
  ByNumber.predicted = {"3"};
  ByNumber.confidence = {"4"};
  ByNumber.smiles = "5";
  for (const CsvColumns& Cols : {ByName, ByNumber}) {
    const PredictionTable T = readCsvText("t.csv", Text, Cols);
    ExpectTable(T, {{"x", "y"}, {"c"}, {"k1", "k2"}, {0, 1}, {{1}, {1}}, {{0.5}, {0.75}}}, "explicit");
    EXPECT_EQ(T.smiles, (std::vector<std::string>{"CCO", "CC"}));
    // With a smiles column chosen, structureFile stays empty.
    EXPECT_EQ(T.structureFile, "") << "a structure column replaces the SD file";
  }
  // Column b serves both as the experimental class and as a second model. For row k1 model c
  // predicts y (1) and model b predicts x (0), which is its own experimental class.
  CsvColumns Two;
  Two.experimental = "b";
  Two.predicted = {"c", "b"};
  const PredictionTable T = readCsvText("t.csv", Text, Two);
  EXPECT_EQ(T.modelNames, (std::vector<std::string>{"c", "b"}));
  EXPECT_EQ(T.compounds[0].predicted, (std::vector<std::int32_t>{1, 0})) << "one column in two roles";
}

TEST(ReadCsv, EmptyChoiceMeansNoColumnInsteadOfDetection) {
  // Detection would find id, smiles and y_proba; the empty choices turn each of them off.
  const std::string Text = "id,y_true,y_pred,y_proba,smiles\nk1,a,b,0.5,CCO\nk2,b,b,0.25,CC\n";
  // A field left unassigned falls back to detection. A field set to the empty string turns that
  // role off, so this table has no ids, no smiles, and a confidence of 1.0 for every row.
  CsvColumns None;
  None.id = "";
  None.smiles = "";
  None.predicted = {"y_pred"};
  None.confidence = {""};
  const PredictionTable T = readCsvText("t.csv", Text, None);
  ExpectTable(T, {{"a", "b"}, {"y_pred"}, {}, {0, 1}, {{1}, {1}}, {{1.0}, {1.0}}}, "no id, no confidence");
  EXPECT_TRUE(T.smiles.empty());
  CsvColumns NoExperimental;
  // With the experimental role turned off the read cannot go on and throws CsvHeaderError instead
  // of detecting y_true.
  NoExperimental.experimental = "";
  EXPECT_NE(MessageOf<CsvHeaderError>([&] {
              readCsvText("t.csv", Text, NoExperimental);
            }).find("no experimental class column"),
            std::string::npos);
}

TEST(ReadCsv, DetectedRolesOfAHeader) {
  const struct {
    std::vector<std::string> Header;
    // Roles in aggregate order are id, experimental, smiles, predicted, confidence. Confidence
    // runs parallel to predicted, so svm_pred, which has no probability column, gets nullopt.
    CsvRoles Roles;
  } Cases[] = {
      {{"Compound", "SMILES", "y_true", "rf_pred", "rf_proba", "svm_pred"},
       {0, 2, 1, {3, 5}, {4, std::nullopt}}},
      // Nothing to detect: no error, every role empty.
      {{"cmpd", "truth", "m1", "m1_p"}, {}},
      // Partly detected: the experimental class without a prediction.
      {{"name", "label", "guess"}, {0, 1, std::nullopt, {}, {}}},
      {{}, {}},
  };
  // The header's size is printed to tell the failing case apart.
  for (const auto& C : Cases) EXPECT_EQ(detectCsvRoles(C.Header), C.Roles) << C.Header.size();
}

TEST(ReadCsv, RowsWithoutExperimentalClassAreLeftOutAndCounted) {
  const PredictionTable T = readCsvText("t.csv", "id,y_true,y_pred\na,,1\nb,1,0\nc,NaN,0\nd,null,0\ne,0,?\n");
  EXPECT_EQ(T.rowsLeftOut, 3);
  EXPECT_EQ(T.firstLeftOutLine, 2);
  EXPECT_EQ(T.ids, (std::vector<std::string>{"b", "e"}));
  ASSERT_EQ(T.compounds.size(), 2u);
  // Compound ids are data-row numbers counted over all rows, those left out included, so b is 2
  // and e is 5.
  EXPECT_EQ(T.compounds[0].id, 2) << "the id number is the data row's number";
  EXPECT_EQ(T.compounds[1].id, 5);
  // Classes are 0 and 1, so the missing "?" prediction becomes index 2, with confidence 0.
  EXPECT_EQ(T.compounds[1].predicted[0], 2) << "no prediction is classCount";
  EXPECT_EQ(T.compounds[1].confidence[0], 0.0);

  // A label seen only in a row left out is no class: these are the plain classes 0 and 1.
  const PredictionTable Plain = readCsvText("t.csv", "y_true,y_pred\n,z\n1,0\nNA,2\n0,1\n");
  EXPECT_EQ(Plain.classCount, 2);
  EXPECT_TRUE(Plain.classLabels.empty());
}

TEST(ReadCsv, ClassOrder) {
  const struct {
    std::string Labels;  // experimental labels, one per row, predictions all equal to the first
    std::vector<std::string> Want;
  } Cases[] = {
      {"10 9 -1 9", {"-1", "9", "10"}},            // numerically
      {"b a B 10 9", {"10", "9", "B", "a", "b"}},  // bytes: digits, upper, lower
      {"2 1 0 1", {}},                             // exactly 0..n-1: no labels
      {"01 1 0", {}},                              // "01" and "1" are one class
      {"\xC3\xA9 e z", {"e", "z", "\xC3\xA9"}},    // UTF-8 by bytes
  };
  for (const auto& C : Cases) {
    // Each label becomes one row's experimental class, and every prediction is the first label.
    // This keeps at least one prediction equal to an experimental label, so the table is not
    // refused.
    std::string Text = "y_true,y_pred\n";
    std::istringstream In(C.Labels);
    std::string First, L;
    while (In >> L) {
      if (First.empty()) First = L;
      Text += L + "," + First + "\n";
    }
    const PredictionTable T = readCsvText("t.csv", Text);
    EXPECT_EQ(T.classLabels, C.Want) << C.Labels;
    if (C.Want.empty()) {
      // "2 1 0 1" gives three plain classes. In "01 1 0", 01 and 1 are the same value, so there
      // are two classes.
      EXPECT_EQ(T.classCount, C.Labels == "01 1 0" ? 2 : 3) << C.Labels;
    }
  }
}

TEST(ReadCsv, ErrorsNameTheLineAndWhatWasExpected) {
  const struct {
    std::string Text;
    const char* Message;
  } Cases[] = {
      {"id,y_true,y_pred\n1,a,b\n\n2,a\n", "Line 4: 2 fields, expected 3 as in the header"},
      {"id,y_true,y_pred\n1,a,b,c\n", "Line 2: 4 fields, expected 3 as in the header"},
      {"id,y_true,y_pred\n1,a,\"b\n2,a,b\n",
       "Line 2: a quoted field that is never closed (expected a closing \")"},
      {"id,y_true,y_pred\n1,\"a\"x,b\n",
       "Line 2: text after a closing quote (expected \",\" or the end of the line)"},
      {"y_true,y_pred,y_proba\na,b,0.5\na,b,high\n",
       "Line 3: confidence \"high\" of \"y_proba\" is not a finite number"},
      {"y_true,y_pred,y_proba\na,b,inf\n",
       "Line 2: confidence \"inf\" of \"y_proba\" is not a finite number"},
      {"y_true,y_pred,y_proba\na,b,\n", "Line 2: confidence \"\" of \"y_proba\" is not a finite number"},
      {"id,truth,y_pred\n1,a,b\n",
       "Line 1: no experimental class column (expected one named y_true, experimental, exp, actual, "
       "observed, "
       "true, label, class or target, or one chosen) in the header \"id,truth,y_pred\": choose it with --exp "
       "COL, or in the window's column dialog"},
      {"\n\nid;y_true;guess\n1;a;b\n",
       "Line 3: no prediction column (expected y_pred, pred, predicted, prediction, pred_*, y_pred_* or "
       "*_pred, "
       "or one chosen) in the header \"id;y_true;guess\""},
  };
  // Each text must throw TableFormatError with exactly the expected message.
  for (const auto& C : Cases)
    EXPECT_EQ(MessageOf<TableFormatError>([&] { readCsvText("t.csv", C.Text); }), C.Message) << C.Text;
  CsvColumns Missing;
  Missing.experimental = "truth";
  // A chosen column that is absent raises CsvHeaderError. Besides the message, it carries the
  // header split into its column names.
  try {
    readCsvText("t.csv", "id,y_true,y_pred\n1,a,b\n", Missing);
    ADD_FAILURE() << "a chosen column that is not there";
  } catch (const CsvHeaderError& E) {
    EXPECT_STREQ(
        E.what(),
        "Line 1: no column \"truth\" (chosen for the experimental class) in the header \"id,y_true,y_pred\"");
    EXPECT_EQ(E.header(), (std::vector<std::string>{"id", "y_true", "y_pred"}));
  }
  // Column number 4 lies beyond a 3-column header. Only a non-empty message is required here.
  Missing.experimental = "4";
  EXPECT_NE(MessageOf<CsvHeaderError>([&] { readCsvText("t.csv", "id,y_true,y_pred\n1,a,b\n", Missing); }),
            "")
      << "a column number beyond the header";
}

// Tables that read but cannot be evaluated are refused with the file, the column and a few values.
TEST(ReadCsv, RefusesTablesThatGiveNoMeasures) {
  const struct {
    std::string Text;
    const char* Message;
  } Cases[] = {
      {"id,y_true,y_pred\n", "\"t.csv\": no data rows below the header"},
      {"", "\"t.csv\": no data rows below the header"},
      {"id,y_true,y_pred\n1,,a\n2,NA,b\n",
       "\"t.csv\": no data row has an experimental class in the column \"y_true\""},
      {"y_true,y_pred\n0,0.91\n1,0.12\n1,0.5\n0,0.91\n",
       "\"t.csv\": the prediction column \"y_pred\" holds probabilities, not class labels (\"0.91\", "
       "\"0.12\", \"0.5\"): choose the column of predicted classes with --pred or in the column dialog; "
       "reading probabilities (--proba) is coming"},
      {"y_true,rf_pred,svm_pred\nactive,active,0.2\ninactive,inactive,0.35\nactive,active,0.7\n"
       "active,active,0.8\ninactive,active,0.9\nactive,active,0.95\n",
       "\"t.csv\": the prediction column \"svm_pred\" holds probabilities, not class labels (\"0.2\", "
       "\"0.35\", \"0.7\", \"0.8\", ...): choose the column of predicted classes with --pred or in the "
       "column "
       "dialog; reading probabilities (--proba) is coming"},
      {"y_true,y_pred\n0,active\n1,inactive\n1,active\n",
       "\"t.csv\": no label of the prediction column \"y_pred\" (\"active\", \"inactive\") equals a label of "
       "the experimental column \"y_true\" (\"0\", \"1\")"},
      {"y_true,a_pred,b_pred\nx,1,p\ny,2,q\nz,3,p\nw,4,q\nv,5,p\n",
       "\"t.csv\": no label of the prediction columns \"a_pred\", \"b_pred\" (\"1\", \"p\", \"2\", \"q\", "
       "...) equals a "
       "label of the experimental column \"y_true\" (\"x\", \"y\", \"z\", \"w\", ...)"},
  };
  // Each text must throw TableRefusedError with its exact message, which starts with the quoted
  // file name.
  for (const auto& C : Cases)
    EXPECT_EQ(MessageOf<TableRefusedError>([&] { readCsvText("t.csv", C.Text); }), C.Message) << C.Text;
  // Two fractions may be classes (0.5 and 1.5 as labels); integers written as reals are classes;
  // one model whose labels match is enough (a one-row table may be all wrong).
  for (const char* Text :
       {"y_true,y_pred\n0.5,0.5\n1.5,1.5\n1.5,0.5\n", "y_true,y_pred\n1,1.0\n2,2.0\n3,3.0\n4,4.0\n",
        "y_true,y_pred\na,a\nb,\n", "y_true,a_pred,b_pred\nx,x,1\ny,y,2\n"})
    EXPECT_NO_THROW(readCsvText("t.csv", Text)) << Text;
}

// pandas writes 1.0 as soon as a column holds a missing value: numbers are classes by value.
TEST(ReadCsv, NumericLabelsAreOneClassPerValue) {
  const PredictionTable T =
      readCsvText("t.csv", "y_true,y_pred\n1,1.0\n0,0.0\n1,\n01,1e0\n2,2.0\n0,1.0\n-0,0\n");
  EXPECT_EQ(T.classCount, 3);
  EXPECT_TRUE(T.classLabels.empty()) << "0, 1 and 2 are the plain class numbers";
  int Right = 0;
  for (const Compound& C : T.compounds) Right += C.predicted[0] == C.experimental;
  EXPECT_EQ(Right, 5) << "1 and 1.0, 0 and -0, 01 and 1e0, 2 and 2.0 are one class each";

  // Values 1.5, 10 and 2 sort numerically and are written in their shortest form, so 1.50 is
  // stored as 1.5.
  const PredictionTable Shifted = readCsvText("t.csv", "y_true,y_pred\n1.50,1.5\n10,1e1\n2,2.0\n");
  EXPECT_EQ(Shifted.classLabels, (std::vector<std::string>{"1.5", "2", "10"}))
      << "by value, in shortest form";
  // Once any label is text, every label is compared as bytes, so 1 and 1.0 become two classes,
  // ordered "1" < "1.0" < "a".
  const PredictionTable Mixed = readCsvText("t.csv", "y_true,y_pred\n1,1.0\na,a\n");
  EXPECT_EQ(Mixed.classLabels, (std::vector<std::string>{"1", "1.0", "a"}))
      << "one text label: bytes for all";
}

TEST(ReadCsv, LabelsAlikeButForCaseOrBlanksStayApartWithAWarning) {
  const PredictionTable T =
      readCsvText("t.csv", "y_true,y_pred\nActive,active\nactive,active\n\" inert\",inert\nInert,inert\n");
  // In byte order the leading blank sorts first and capitals come before lower case. The five
  // labels stay five classes.
  EXPECT_EQ(T.classLabels, (std::vector<std::string>{" inert", "Active", "Inert", "active", "inert"}));
  // All the alike pairs go into one warning notice.
  ASSERT_EQ(T.notices.size(), 1u);
  EXPECT_EQ(
      T.notices[0],
      "Warning: labels that differ only in case or surrounding blanks are different classes: \"Active\" and "
      "\"active\", \" inert\" and \"Inert\", \"Inert\" and \"inert\"");
  EXPECT_TRUE(readCsvText("t.csv", "y_true,y_pred\na,a\nb,b\n").notices.empty());
}

// The common wrong choices say what the file holds instead of a reader's complaint about line 1.
TEST(ReadTable, MisnamedFilesSayWhatTheyHold) {
  // A minimal SD record (a one-atom molecule block ended by $$$$) is read as each table format in
  // turn.
  const std::string Sd =
      "caffeine\n  RDKit          2D\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
      "    0.0000    0.0000    0.0000 C   0  0\nM  END\n$$$$\n";
  const struct {
    const char* Path;
    std::string Text;
    TableFormat Format;
    const char* Message;
  } Cases[] = {
      {"p.txt", "id\ty_true\ty_pred\n1\ta\ta\n", TableFormat::Tagged,
       "\"p.txt\": looks like a tab-separated table: name it .tsv"},
      {"m.txt", Sd, TableFormat::Tagged,
       "\"m.txt\": this is a structure file: choose it in the structure box"},
      {"m.csv", Sd, TableFormat::Csv, "\"m.csv\": this is a structure file: choose it in the structure box"},
      {"m.out", Sd, TableFormat::WekaListing,
       "\"m.out\": this is a structure file: choose it in the structure box"},
  };
  // Each text, read with its given format, must throw an Error whose message names the file and
  // says what it holds.
  for (const auto& C : Cases)
    EXPECT_EQ(MessageOf<Error>([&] { readTableText(C.Path, C.Text, C.Format); }), C.Message) << C.Path;
  // A tagged table with tabs, and a failing one whose first line is a tag, keep their messages.
  EXPECT_NO_THROW(readTableText("t.txt", "#Classes 2\n1\t0\t0\n", TableFormat::Tagged));
  EXPECT_NE(MessageOf<Error>([&] {
              readTableText("t.txt", "#Classes 2\n1\t0\t7\n", TableFormat::Tagged);
            }).find("line 2: "),
            std::string::npos);
}

TEST(ReadCsv, FormatByExtension) {
  // The extension check ignores case for .csv, .tsv and .tab, which all read as Csv.
  EXPECT_EQ(tableFormatOf("a/b.csv"), TableFormat::Csv);
  EXPECT_EQ(tableFormatOf("b.TsV"), TableFormat::Csv);
  EXPECT_EQ(tableFormatOf("b.TAB"), TableFormat::Csv);
  EXPECT_EQ(tableFormatOf("b.txt"), TableFormat::Tagged);
  // .txt is recognised only in lower case. A double extension is judged by its last part, gz,
  // which matches no format.
  EXPECT_EQ(tableFormatOf("b.Txt"), std::nullopt);
  EXPECT_EQ(tableFormatOf("b.csv.gz"), std::nullopt);
}

TEST(ReadCsv, WrittenFieldsReadBack) {
  // Each written field, the empty string included, must read back as the same id text.
  for (const std::string S : {"plain", "a,b", "say \"hi\"", " lead", "line\nend", ""})
    EXPECT_EQ(readCsvText("t.csv", "id,y_true,y_pred\n" + csvField(S) + ",a,a\n").ids.at(0), S);
}

// A text field that a spreadsheet would run as a formula gets a leading apostrophe; a number
// never does, whatever its sign.
TEST(ReadCsv, TextFieldsAreKeptFromRunningAsFormulas) {
  // Text starting with =, +, -, @, a tab or a carriage return gets an apostrophe unless it reads
  // as a signed number. Fields holding a quote or a carriage return are also quoted, with inner
  // quotes doubled. An = that is not first, as in a=b, leaves the text alone.
  const std::pair<std::string, std::string> cases[] = {
      {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
      {"+1+2abc", "'+1+2abc"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tlead", "'\tlead"},
      {"\rlead", "\"'\rlead\""},
      {"-1", "-1"},
      {"+0.5", "+0.5"},
      {"-1e3", "-1e3"},
      {"active", "active"},
      {"a=b", "a=b"},
      {"", ""},
  };
  for (const auto& [text, field] : cases) {
    EXPECT_EQ(csvTextField(text), field) << text;
    // A table reader (pandas as well) reads the field back as the apostrophe and the text.
    const std::string want = field == text ? text : "'" + text;
    EXPECT_EQ(readCsvText("t.csv", "id,y_true,y_pred\n" + field + ",a,a\n").ids.at(0), want) << text;
  }
}

// The tool's tab-separated tables: a field that would split a row is quoted (as pandas reads it
// back), a formula start is guarded exactly as in the CSV files, and every other field stands as
// it is, whatever CSV would do with it.
TEST(WriteTsv, HostileFieldsReadBackAndFormulasAreGuardedAsInCsv) {
  // In TSV, commas and leading blanks stay bare. Tab, line feed, carriage return and quote force
  // quoting, and -x is guarded while -2.5 is not.
  const std::pair<std::string, std::string> cases[] = {
      {"c1", "c1"},
      {"a,b", "a,b"},
      {" lead", " lead"},
      {"tab\there", "\"tab\there\""},
      {"new\nline", "\"new\nline\""},
      {"cr\rid", "\"cr\rid\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"-x", "'-x"},
      {"\tlead", "\"'\tlead\""},
      {"+1", "+1"},
      {"-2.5", "-2.5"},
      {"", ""},
  };
  for (const auto& [text, field] : cases) {
    EXPECT_EQ(tsvTextField(text), field) << text;
    // Guarded when, and only when, the CSV writer guards it.
    const bool csvGuards = csvTextField(text).find('\'') < 2 && text.find('\'') == std::string::npos;
    EXPECT_EQ(runsAsFormula(text), csvGuards) << text;
    const std::string want = runsAsFormula(text) ? "'" + text : text;
    EXPECT_EQ(readCsvText("t.tsv", "id\ty_true\ty_pred\n" + field + "\ta\ta\n").ids.at(0), want) << text;
  }
  // Fields are joined by tabs, so an empty last field leaves a trailing tab.
  EXPECT_EQ(tsvTextRow({"a\tb", "0.5", "=1+1", ""}), "\"a\tb\"\t0.5\t'=1+1\t");
}

// A file is read a block at a time; wherever the blocks end, the table and the first error are
// those of the whole text.
TEST(ReadCsv, FileReadInBlocksGivesWhatTheWholeTextGives) {
  // The rows mix LF, CRLF, a lone CR, a blank line, an NA row left out, and an empty prediction
  // and confidence.
  const std::string Rows =
      "c1,act,act,0.9,C\nc2,inact,act,0.25,CC\r\nc3,NA,act,0.5,N\r\n\nc4,act,,,O\rc5,inact,inact,1e-3,Cl\n";
  const struct {
    const char* Why;
    std::string Text;
  } Cases[] = {
      {"plain", "id,y_true,y_pred,y_proba,smiles\n" + Rows},
      {"a byte-order mark and blank lines before the header",
       "\xEF\xBB\xBF\n\n\r\nid,y_true,y_pred,y_proba,smiles\n" + Rows},
      {"a quoted field with a line end late in the file",
       "id,y_true,y_pred,y_proba,smiles\n" + Rows + "\"c\n6\",act,act,0.5,C\nc7,act,act,0.5,C\n"},
      {"no line end at the end", "id,y_true,y_pred,y_proba,smiles\n" + Rows + "c8,inact,act,0.75,C"},
      {"a wrong field count late", "id,y_true,y_pred,y_proba,smiles\n" + Rows + Rows + "c9,act\n" + Rows},
      {"a bad confidence after a quote",
       "id,y_true,y_pred,y_proba,smiles\n\"c0\",act,act,0.5,C\n" + Rows + "c9,act,act,high,C\n"},
      {"only blank lines", "\n\n\r\n"},
  };
  TempDir D;
  for (const auto& C : Cases) {
    const std::string Path = D / "t.csv";
    WriteFile(Path, C.Text);
    std::string Expected;
    PredictionTable Whole;
    // The whole text is read once. Expected stays empty when it reads, or otherwise holds its
    // error message.
    try {
      Whole = readCsvText(Path, C.Text);
    } catch (const std::exception& E) {
      Expected = E.what();
    }
    // Block sizes run from 1 byte to 1 MiB, so block ends fall inside quotes, CRLF pairs, the
    // byte-order mark and every field.
    for (std::size_t Block : {1, 2, 3, 7, 16, 64, 1 << 20}) {
      const std::string Why = std::string(C.Why) + ", blocks of " + std::to_string(Block);
      try {
        const PredictionTable T = readCsvFile(Path, {}, Block);
        // A block read that succeeds requires the whole read to have succeeded too.
        EXPECT_EQ(Expected, "") << Why;
        EXPECT_EQ(T.classLabels, Whole.classLabels) << Why;
        EXPECT_EQ(T.ids, Whole.ids) << Why;
        EXPECT_EQ(T.smiles, Whole.smiles) << Why;
        EXPECT_EQ(T.rowsLeftOut, Whole.rowsLeftOut) << Why;
        EXPECT_EQ(T.firstLeftOutLine, Whole.firstLeftOutLine) << Why;
        ASSERT_EQ(T.compounds.size(), Whole.compounds.size()) << Why;
        for (std::size_t K = 0; K < T.compounds.size(); ++K) {
          EXPECT_EQ(T.compounds[K].id, Whole.compounds[K].id) << Why;
          EXPECT_EQ(T.compounds[K].experimental, Whole.compounds[K].experimental) << Why;
          EXPECT_EQ(T.compounds[K].predicted, Whole.compounds[K].predicted) << Why;
          EXPECT_EQ(T.compounds[K].confidence, Whole.compounds[K].confidence) << Why;
        }
      } catch (const std::exception& E) {
        // A block read that throws must give the same message. If the whole read succeeded,
        // Expected is empty and this check fails.
        EXPECT_EQ(E.what(), Expected) << Why;
      }
    }
  }
}

// Fields are searched for their end sixteen bytes at a time: ends at every offset, and lines of
// every length, must come out as the bytes between the delimiters.
TEST(ReadCsv, FieldsOfEveryLength) {
  std::string Text = "id,y_true,y_pred,smiles\n";
  std::vector<std::string> Ids, Smiles;
  for (int L = 1; L <= 40; ++L) {
    // Ids grow from 1 to 40 bytes while smiles shrink from 40 to 1. Field ends therefore land at
    // every offset within a sixteen-byte step.
    Ids.push_back(std::string(static_cast<std::size_t>(L), static_cast<char>('a' + L % 26)));
    Smiles.push_back(std::string(static_cast<std::size_t>(41 - L), 'C'));
    // Every third line ends in CRLF. Odd L predicts 1, so row 0 (L=1) predicts 1 and row 1 (L=2)
    // predicts 0.
    Text += Ids.back() + ",1," + (L % 2 ? "1" : "0") + "," + Smiles.back() + (L % 3 ? "\n" : "\r\n");
  }
  Text += "tail,0,0,C";  // the last line shorter than the sixteen bytes, without a line end
  Ids.push_back("tail");
  Smiles.push_back("C");
  const PredictionTable T = readCsvText("t.csv", Text);
  EXPECT_EQ(T.ids, Ids);
  EXPECT_EQ(T.smiles, Smiles);
  ASSERT_EQ(T.compounds.size(), Ids.size());
  EXPECT_EQ(T.compounds[0].predicted[0], 1);
  EXPECT_EQ(T.compounds[1].predicted[0], 0);
}

// The column dialog reads only as much of a file as its header takes; a quoted name may hold
// line ends and reach past the first block.
TEST(ReadCsv, HeaderOfAFile) {
  TempDir D;
  // 1.6 MB of names of 4,000 bytes, each with a line end inside: more than one block.
  std::vector<std::string> LongNames{"id"};
  std::string LongHeader = "id";
  for (int I = 0; I < 400; ++I) {
    // Each of the 400 names is about 4,005 bytes, below the 4,096-byte limit, and holds a line end
    // that only quoting keeps inside the name.
    LongNames.push_back("a" + std::to_string(I) + "\n" + std::string(4000, 'x'));
    LongHeader += ",\"" + LongNames.back() + "\"";
  }
  const struct {
    std::string Text;
    std::vector<std::string> Header;
  } Cases[] = {
      {"id;y_true;y_pred\n1;a;a\n", {"id", "y_true", "y_pred"}},
      {"\n\r\nid,\"y,true\",y_pred\r\n1,a,a\n", {"id", "y,true", "y_pred"}},
      {LongHeader + "\n1,a,a\n", LongNames},
      {"id,y_true,y_pred", {"id", "y_true", "y_pred"}},
      {"\n\n", {}},
  };
  for (const auto& C : Cases) {
    WriteFile(D / "t.csv", C.Text);
    EXPECT_EQ(readCsvHeader(D / "t.csv"), C.Header) << C.Text.substr(0, 40);
  }
  // A name longer than 4,096 bytes is refused with its line, as in the table itself.
  WriteFile(D / "t.csv", "\nid,y_true,\"" + std::string(4097, 'x') + "\"\n1,a,a\n");
  // The message gives the header's line (2, after the leading blank line) and the name's length,
  // and shows only its first 40 bytes followed by "...".
  EXPECT_EQ(MessageOf<TableFormatError>([&] { readCsvHeader(D / "t.csv"); }),
            "Line 2: a column name of 4097 bytes (at most 4096): \"" + std::string(40, 'x') + "...\"");
}

}  // namespace
