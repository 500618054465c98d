// quillmark-report --export-cell / --export-errors on the example data and small fixtures. The
// expected lists are worked out by hand from examples/demo.txt and examples/demo.csv.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "toolrunner.h"

namespace {

using Lines = std::vector<std::string>;

// The records of an SD text, each without its "$$$$" line.
Lines SdRecords(const std::string& Text) {
  Lines Out;
  std::size_t Start = 0;
  for (auto Sep = Text.find("$$$$\n"); Sep != std::string::npos; Sep = Text.find("$$$$\n", Start)) {
    Out.push_back(Text.substr(Start, Sep - Start));
    Start = Sep + 5;
  }
  EXPECT_EQ(Start, Text.size()) << "text after the last record";
  return Out;
}

// The value of data item Name in a record's text; "<none>" without it.
std::string Item(const std::string& Record, const std::string& Name) {
  const std::string Head = ">  <" + Name + ">\n";
  const auto At = Record.find(Head);
  if (At == std::string::npos) return "<none>";
  const auto Value = At + Head.size();
  return Record.substr(Value, Record.find('\n', Value) - Value);
}

TEST(ReportExport, WrongPredictionsOfTheExampleAsSdRecordsWithTheirItems) {
  ToolScratchDir Dir;
  Dir.CopyExamples();
  const ToolResult Plain = RunTool({"examples/demo.txt", "--model", "1"}, Dir.Path());
  const ToolResult R =
      RunTool({"examples/demo.txt", "--model", "1", "--export-errors", "--out", "wrong.sdf"}, Dir.Path());
  ASSERT_EQ(R.Status, 0) << R.Err;
  EXPECT_EQ(R.Err, "Compounds without a prediction (model 3): 3 of 18\n");
  // The report as without the export, then one line naming the file.
  EXPECT_EQ(R.Out, Plain.Out + "4 compounds exported to file: wrong.sdf\n");

  const Lines Source = SdRecords(Dir.Read("examples/demo.sdf"));
  ASSERT_EQ(Source.size(), 18u);
  const Lines Records = SdRecords(Dir.Read("wrong.sdf"));
  ASSERT_EQ(Records.size(), 4u);
  struct Want {
    int Id;
    const char *Exp, *Pred, *Conf;
  };
  // Model 1 calls 12 (class 0) a 1, 8 (class 1) a 2, 17 (class 2) a 0 and 7 (class 2) a 1;
  // browsing order takes the cells row by row.
  const Want Wants[] = {
      {12, "0", "1", "0.54"}, {8, "1", "2", "0.61"}, {17, "2", "0", "0.52"}, {7, "2", "1", "0.58"}};
  for (std::size_t I = 0; I < 4; ++I) {
    const Want& W = Wants[I];
    SCOPED_TRACE("compound " + std::to_string(W.Id));
    const std::string& Rec = Records[I];
    // The source record unchanged, its own "Name" item included, then ours.
    const std::string& Src = Source[static_cast<std::size_t>(W.Id - 1)];
    EXPECT_EQ(Rec.substr(0, Src.size()), Src);
    EXPECT_EQ(Rec.substr(Src.size()), ">  <ID>\n" + std::to_string(W.Id) + "\n\n>  <EXPERIMENTAL>\n" + W.Exp +
                                          "\n\n>  <PREDICTED>\n" + W.Pred + "\n\n>  <CONFIDENCE>\n" + W.Conf +
                                          "\n\n>  <MODEL>\n1\n\n");
  }
}

TEST(ReportExport, CellsAsCsvInBrowsingOrder) {
  struct Case {
    const char* Name;
    Lines Args;
    std::string Want;
  };
  const Case Cases[] = {
      // Cell (0,0) of model 1, by confidence ascending.
      {"numbers",
       {"examples/demo.txt", "--export-cell", "0,0", "--out", "cell.CSV"},
       "id,experimental,predicted,confidence,model\n4,0,0,0.88,1\n1,0,0,0.92,1\n10,0,0,0.94,1\n5,0,0,0.95,1\n"
       "9,0,0,0.97,1\n14,0,0,0.99,1\n"},
      // The compounds model 3 leaves without prediction: an empty predicted field.
      {"none",
       {"examples/demo.csv", "--model", "3", "--export-cell", "medium,none", "--out", "cell.CSV"},
       "id,experimental,predicted,confidence,model,smiles\n2,medium,,0,knn_pred,c1ccncc1\n"
       "13,medium,,0,knn_pred,C#Cc1ccccc1\n"},
      // Labels, and numbers standing for labels (high = 0, low = 1, medium = 2).
      {"labels",
       {"examples/demo.csv", "--model", "2", "--export-cell", "medium,low", "--out", "cell.CSV"},
       "id,experimental,predicted,confidence,model,smiles\n2,medium,low,0.55,svm_pred,c1ccncc1\n"
       "11,medium,low,0.57,svm_pred,CC(C)=O\n"},
      {"label numbers",
       {"examples/demo.csv", "--model", "2", "--export-cell", "2,1", "--out", "cell.CSV"},
       "id,experimental,predicted,confidence,model,smiles\n2,medium,low,0.55,svm_pred,c1ccncc1\n"
       "11,medium,low,0.57,svm_pred,CC(C)=O\n"},
      {"empty cell",
       {"examples/demo.txt", "--export-cell", "1,0", "--out", "cell.CSV"},
       "id,experimental,predicted,confidence,model\n"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    ToolScratchDir Dir;
    Dir.CopyExamples();
    const ToolResult R = RunTool(C.Args, Dir.Path());
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(Dir.Read("cell.CSV"), C.Want);
  }
}

TEST(ReportExport, SmilesTableGivesMolfilesOfTheSmiles) {
  ToolScratchDir Dir;
  Dir.CopyExamples();
  const ToolResult R =
      RunTool({"examples/demo.csv", "--export-cell", "high,low", "--out", "c.sd"}, Dir.Path());
  ASSERT_EQ(R.Status, 0) << R.Err;
  const Lines Records = SdRecords(Dir.Read("c.sd"));
  ASSERT_EQ(Records.size(), 1u);
  // Tetramethylammonium, C[N+](C)(C)C: five atoms, four bonds, the nitrogen (atom 2) charged.
  const Lines L = SplitLines(Records[0]);
  ASSERT_GE(L.size(), 12u);
  EXPECT_EQ(L[0], "17");
  EXPECT_EQ(L[3].substr(0, 6), "  5  4");
  EXPECT_EQ(L[5].substr(31, 8), "N   0  3");
  EXPECT_EQ(L[13], "M  CHG  1   2   1");
  EXPECT_EQ(Item(Records[0], "ID"), "17");
  EXPECT_EQ(Item(Records[0], "EXPERIMENTAL"), "high");
  EXPECT_EQ(Item(Records[0], "MODEL"), "rf_pred");
}

TEST(ReportExport, RecordsMissingFromTheSdFileAreNamedInOneWarning) {
  ToolScratchDir Dir;
  Dir.CopyExamples();
  // Only the first two records of the example: of cell (0,0) (ids 4, 1, 10, 5, 9, 14) only 1 has one.
  const std::string Sd = Dir.Read("examples/demo.sdf");
  std::size_t Cut = 0;
  for (int I = 0; I < 2; ++I) Cut = Sd.find("$$$$\n", Cut) + 5;
  Dir.Write("two.sdf", Sd.substr(0, Cut));
  const ToolResult R = RunTool(
      {"examples/demo.txt", "--sdf", "two.sdf", "--export-cell", "0,0", "--out", "c.sdf"}, Dir.Path());
  EXPECT_EQ(R.Status, 0);
  EXPECT_EQ(R.Err,
            "Compounds without a prediction (model 3): 3 of 18\n"
            "Warning: 5 compounds exported without a readable structure (the first: 4)\n");
  const Lines Records = SdRecords(Dir.Read("c.sdf"));
  ASSERT_EQ(Records.size(), 6u);
  EXPECT_EQ(Item(Records[1], "ID"), "1");
  EXPECT_EQ(Records[1].substr(0, 8), "toluene\n");
  EXPECT_EQ(SplitLines(Records[0])[3].substr(0, 6), "  0  0");  // no record 4: an empty structure
  EXPECT_EQ(Item(Records[0], "ID"), "4");
}

TEST(ReportExport, RefusedCommandLines) {
  ToolScratchDir Dir;
  Dir.CopyExamples();
  struct Case {
    Lines Args;
    const char* Says;
  };
  const Case Cases[] = {
      {{"examples/demo.txt", "--export-errors", "--out", "e.sdf.txt"},
       "--out: the file name must end in .sdf, .sd or .csv"},
      {{"examples/demo.txt", "--export-errors", "--out", "e"}, "--out: the file name must end in"},
      {{"examples/demo.txt", "--out", "e.sdf"}, "--out goes with --export-cell or --export-errors"},
      {{"examples/demo.txt", "--export-errors"}, "need --out FILE"},
      {{"examples/demo.txt", "--export-errors", "--export-cell", "0,1", "--out", "e.sdf"},
       "cannot run together"},
      {{"examples/demo.txt", "--export-cell", "01", "--out", "e.sdf"}, "expected EXP,PRED"},
      {{"examples/demo.txt", "--stats", "--export-errors", "--out", "e.csv"},
       "cannot run with --export-cell"},
  };
  for (const Case& C : Cases) ExpectUsageError(RunTool(C.Args, Dir.Path()), C.Args, C.Says);
  // A cell the table does not have is known only after the read: the report stands, no file.
  for (const char* Cell : {"0,3", "low,high", "x,none"}) {
    const ToolResult R = RunTool({"examples/demo.txt", "--export-cell", Cell, "--out", "e.sdf"}, Dir.Path());
    EXPECT_EQ(R.Status, 2) << Cell;
    EXPECT_NE(R.Err.find(std::string("--export-cell ") + Cell +
                         ": the table has no such cell; its classes are 0, 1, 2"),
              std::string::npos)
        << R.Err;
  }
  EXPECT_FALSE(Dir.Exists("e.sdf"));
  EXPECT_FALSE(Dir.Exists("e.csv"));
}

TEST(ReportExport, FileFailuresEndWithStatusOneAndNoFile) {
  ToolScratchDir Dir;
  Dir.CopyExamples();
  // A tagged table that names no SD file, with none beside it.
  Dir.Write("bare.txt", "#Classes 2\n#Predictions 1\n#Weights 1\n1\t0\t1\t0.9\n2\t1\t1\t0.8\n");
  struct Case {
    Lines Args;
    const char* Says;
    const char* File;
  };
  const Case Cases[] = {
      {{"bare.txt", "--export-errors", "--out", "e.sdf"},
       "the table has no SMILES column and names no SD file",
       "e.sdf"},
      {{"examples/demo.txt", "--sdf", "gone.sdf", "--export-errors", "--out", "e.sdf"},
       "the SD file \"gone.sdf\" does not exist",
       "e.sdf"},
      {{"examples/demo.txt", "--export-errors", "--out", "nofolder/e.csv"},
       "Unable to create file \"nofolder/e.csv\": No such file or directory",
       "nofolder/e.csv"},
      {{"examples/demo.csv", "--export-errors", "--out", "examples/demo.csv/e.sdf"},
       "Unable to create file \"examples/demo.csv/e.sdf\"",
       "examples/demo.csv/e.sdf"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Args[0] + " " + C.File);
    const ToolResult R = RunTool(C.Args, Dir.Path());
    EXPECT_EQ(R.Status, 1);
    EXPECT_NE(R.Err.find(C.Says), std::string::npos) << R.Err;
    EXPECT_FALSE(Dir.Exists(C.File));
  }
  EXPECT_EQ(Dir.Read("examples/demo.csv").substr(0, 3), "id,");
  // A CSV export needs no structures.
  const ToolResult R = RunTool({"bare.txt", "--export-errors", "--out", "e.csv"}, Dir.Path());
  EXPECT_EQ(R.Status, 0) << R.Err;
  EXPECT_EQ(Dir.Read("e.csv"), "id,experimental,predicted,confidence,model\n1,0,1,0.9,1\n");
}

// ---- a CSV table beside an SD file: rows paired with records by id ---------------------------

// A record titled Title with a chain of Atoms carbons and, when Item is given, a data item
// <Name> holding it.
std::string ChainRecord(const std::string& Title, int Atoms, const std::string& Item = "") {
  char Counts[64];
  std::snprintf(Counts, sizeof Counts, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", Atoms, Atoms - 1);
  std::string T = Title + "\n  test\n\n" + Counts;
  for (int I = 0; I < Atoms; ++I) {
    char Line[96];
    std::snprintf(Line, sizeof Line, "%10.4f%10.4f%10.4f C   0  0  0  0  0  0  0  0  0  0  0  0\n", 1.5 * I,
                  0.0, 0.0);
    T += Line;
  }
  for (int I = 1; I < Atoms; ++I) {
    char Line[32];
    std::snprintf(Line, sizeof Line, "%3d%3d  1  0\n", I, I + 1);
    T += Line;
  }
  T += "M  END\n";
  if (!Item.empty()) T += ">  <Name>\n" + Item + "\n\n";
  return T + "$$$$\n";
}

TEST(ReportExport, TableRowsPairWithRecordsById) {
  ToolScratchDir Dir;
  // Records: 1 methane-like "alpha", 2 "beta", 3 "gamma"; their <Name> items say x1, x2, x3.
  Dir.Write("s.sdf",
            ChainRecord("alpha", 1, "x1") + ChainRecord("beta", 2, "x2") + ChainRecord("gamma", 3, "x3"));
  struct Case {
    const char* What;
    const char* Table;
    const char* Warning;     // on standard error
    const char* FirstTitle;  // of the exported compound's record
    bool Ids = true;         // the table has an id column
  };
  const Case Cases[] = {
      {"titles, in another order", "id,class,pred\ngamma,a,a\nalpha,a,b\n", "", "gamma"},
      {"a data item named like the id column", "name,class,pred\nx2,a,a\nx1,a,b\n", "", "beta"},
      {"an id the file lacks: the others still by id", "id,class,pred\ngamma,a,a\ndelta,a,b\n",
       "Warning: 1 of 2 rows has no record in the SD file by its id, so no structure: delta\n", "gamma"},
      {"no id names a record: by position, the counts differing", "class,pred\na,a\na,b\n",
       "Warning: 2 rows, 3 records: rows matched by position\n", "alpha", false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    Dir.Write("t.csv", C.Table);
    const ToolResult R =
        RunTool({"t.csv", "--sdf", "s.sdf", "--export-cell", "a,a", "--out", "e.sdf"}, Dir.Path());
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Err, C.Warning);
    const Lines Records = SdRecords(Dir.Read("e.sdf"));
    ASSERT_EQ(Records.size(), 1u);
    EXPECT_EQ(SplitLines(Records[0])[0], C.FirstTitle);
#ifdef QM_REPORT_DRAW
    if (!C.Ids) continue;
    // --draw takes the compound's id and draws its record.
    const std::string Id = SplitLines(C.Table)[1].substr(0, SplitLines(C.Table)[1].find(','));
    const std::string Title = C.FirstTitle;
    const std::string Record = Title == "alpha" ? "1" : Title == "beta" ? "2" : "3";
    const ToolResult ById = RunTool({"t.csv", "--sdf", "s.sdf", "--draw", Id, "--ops"}, Dir.Path());
    const ToolResult ByNumber = RunTool({"--sdf", "s.sdf", "--draw", Record, "--ops"}, Dir.Path());
    // The drawing follows the report's lines.
    EXPECT_EQ(ById.Status, 0) << ById.Err;
    ASSERT_GE(ById.Out.size(), ByNumber.Out.size());
    EXPECT_EQ(ById.Out.substr(ById.Out.size() - ByNumber.Out.size()), ByNumber.Out);
    const ToolResult Nobody = RunTool({"t.csv", "--sdf", "s.sdf", "--draw", "nobody", "--ops"}, Dir.Path());
    EXPECT_EQ(Nobody.Status, 2);
    EXPECT_NE(Nobody.Err.find("--draw nobody: the table has no compound with this id"), std::string::npos)
        << Nobody.Err;
#endif
  }
}

}  // namespace
