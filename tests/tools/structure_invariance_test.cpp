// Every action that reads structures gives the same answers whatever the order of the SD file's
// records, the order of the table's rows or the table's delimiter: rows find their records by id.
// The 18 example compounds, named as in examples/demo.sdf's titles, with model rf's predictions.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "toolrunner.h"

namespace {

using Lines = std::vector<std::string>;

std::string ReadExample(const std::string& Name) {
  std::ifstream In(std::string(QM_EXAMPLES_DIR) + "/" + Name, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

// The records of an SD text, each with its "$$$$" line.
Lines SdRecords(const std::string& Text) {
  Lines Records;
  std::size_t Start = 0;
  for (std::size_t End; (End = Text.find("$$$$\n", Start)) != std::string::npos; Start = End + 5)
    Records.push_back(Text.substr(Start, End + 5 - Start));
  return Records;
}

std::string Join(const Lines& Parts) {
  std::string S;
  for (const std::string& P : Parts) S += P;
  return S;
}

// name, class, rf_pred and rf_proba of examples/demo.csv, one row per compound.
std::vector<Lines> DemoRows() {
  std::vector<Lines> Rows;
  const Lines Text = SplitLines(ReadExample("demo.csv"));
  for (std::size_t I = 1; I < Text.size(); ++I) {
    Lines F;
    std::stringstream S(Text[I]);
    for (std::string Field; std::getline(S, Field, ',');) F.push_back(Field);
    Rows.push_back({F[1], F[3], F[4], F[5]});
  }
  return Rows;
}

std::string Table(const std::vector<Lines>& Rows, char Delimiter) {
  const std::string D(1, Delimiter);
  std::string T = "name" + D + "class" + D + "pred" + D + "proba\n";
  for (const Lines& R : Rows) T += R[0] + D + R[1] + D + R[2] + D + R[3] + "\n";
  return T;
}

// A fixed shuffle of 0..n-1 (no dependence on the library's random engines).
std::vector<std::size_t> Shuffled(std::size_t N) {
  std::vector<std::size_t> Order(N);
  for (std::size_t I = 0; I < N; ++I) Order[I] = (I * 7 + 3) % N;  // 7 is prime to 18
  return Order;
}

template <class T>
std::vector<T> Permuted(const std::vector<T>& V, const std::vector<std::size_t>& Order) {
  std::vector<T> Out;
  for (const std::size_t I : Order) Out.push_back(V[I]);
  return Out;
}

// One layout of the same compounds: a table file and an SD file.
struct Layout {
  const char* What;
  std::string TableName;
  bool SameRowOrder;  // the rows in the reference's order
};

class StructureInvariance : public ::testing::Test {
protected:
  StructureInvariance() {
    const Lines Records = SdRecords(ReadExample("demo.sdf"));
    Lines Reversed(Records.rbegin(), Records.rend());
    Dir.Write("ordered.sdf", Join(Records));
    Dir.Write("reversed.sdf", Join(Reversed));
    Dir.Write("shuffled.sdf", Join(Permuted(Records, Shuffled(Records.size()))));
    const std::vector<Lines> Rows = DemoRows();
    Dir.Write("ref.csv", Table(Rows, ','));
    Dir.Write("ref.tsv", Table(Rows, '\t'));
    Dir.Write("rows.csv", Table(Permuted(Rows, Shuffled(Rows.size())), ','));
    // One id written in another case still finds its record.
    std::vector<Lines> Capital = Rows;
    Capital[0][0] = "Toluene";
    Dir.Write("case.csv", Table(Capital, ','));
  }

  ToolResult Run(const std::string& TableName, const std::string& Sd, Lines Args) {
    Args.insert(Args.begin(), {TableName, "--sdf", Sd});
    return RunTool(Args, Dir.Path());
  }

  ToolScratchDir Dir;
};

// Lines of a TSV output as a set of rows whose first two fields are unordered (a pair of compounds).
std::multiset<std::string> Unordered(const Lines& Out) {
  std::multiset<std::string> Set;
  for (const std::string& L : Out) {
    Lines F;
    std::stringstream S(L);
    for (std::string Field; std::getline(S, Field, '\t');) F.push_back(Field);
    if (F.size() >= 7 && F[1] < F[0]) {  // a cliff: (a, b) with their classes swapped too
      std::swap(F[0], F[1]);
      std::swap(F[3], F[4]);
      std::swap(F[5], F[6]);
    }
    std::string Row;
    for (const std::string& Field : F) Row += Field + "\t";
    Set.insert(Row);
  }
  return Set;
}

// ID item -> the title of the record exported with it.
std::map<std::string, std::string> ExportedRecords(const std::string& Text) {
  std::map<std::string, std::string> Titles;
  for (const std::string& R : SdRecords(Text)) {
    const std::size_t Item = R.find(">  <ID>\n");
    EXPECT_NE(Item, std::string::npos) << R;
    if (Item == std::string::npos) continue;
    const std::size_t Start = Item + 8;
    Titles[R.substr(Start, R.find('\n', Start) - Start)] = R.substr(0, R.find('\n'));
  }
  return Titles;
}

TEST_F(StructureInvariance, EveryStructureActionGivesTheSameAnswersInEveryLayout) {
  const Lines Actions[] = {
      {"--neighbours", "phenol", "--k", "17"},
      {"--slices", "scaffold", "--min-size", "1"},
      {"--slices", "heavy_atoms", "--min-size", "1"},
      {"--cliffs", "--similarity", "0.2"},
  };
  const std::pair<const char*, const char*> Layouts[] = {
      {"ref.csv", "reversed.sdf"}, {"ref.csv", "shuffled.sdf"}, {"ref.tsv", "shuffled.sdf"},
      {"rows.csv", "ordered.sdf"}, {"rows.csv", "reversed.sdf"},
  };
  for (const Lines& Action : Actions) {
    SCOPED_TRACE(Action[0] + " " + Action[1]);
    const ToolResult Ref = Run("ref.csv", "ordered.sdf", Action);
    ASSERT_EQ(Ref.Status, 0) << Ref.Err;
    EXPECT_EQ(Ref.Err, "");
    ASSERT_GT(Ref.OutLines().size(), 2u);
    for (const auto& [TableName, Sd] : Layouts) {
      SCOPED_TRACE(std::string(TableName) + " with " + Sd);
      const ToolResult R = Run(TableName, Sd, Action);
      ASSERT_EQ(R.Status, 0) << R.Err;
      EXPECT_EQ(R.Err, "");
      // Rows in another order list equal similarities in their own order: the same rows.
      if (std::string(TableName) == "rows.csv")
        EXPECT_EQ(Unordered(R.OutLines()), Unordered(Ref.OutLines()));
      else
        EXPECT_EQ(R.Out, Ref.Out);
    }
  }
}

TEST_F(StructureInvariance, TheMapAndTheExportsFollowTheIdsNotTheRecordOrder) {
  const ToolResult Ref = Run("ref.csv", "ordered.sdf", {"--map", "ref-map.csv"});
  ASSERT_EQ(Ref.Status, 0) << Ref.Err;
  const ToolResult Exported = Run("ref.csv", "ordered.sdf", {"--export-errors", "--out", "ref.sdf"});
  ASSERT_EQ(Exported.Status, 0) << Exported.Err;
  const auto Want = ExportedRecords(Dir.Read("ref.sdf"));
  ASSERT_FALSE(Want.empty());
  for (const auto& [Id, Title] : Want) EXPECT_EQ(Id, Title);  // each id with its own record
  for (const char* Sd : {"reversed.sdf", "shuffled.sdf"}) {
    SCOPED_TRACE(Sd);
    const ToolResult M = Run("ref.tsv", Sd, {"--map", "map.csv"});
    ASSERT_EQ(M.Status, 0) << M.Err;
    EXPECT_EQ(Dir.Read("map.csv"), Dir.Read("ref-map.csv"));
    const ToolResult E = Run("ref.csv", Sd, {"--export-errors", "--out", "e.sdf"});
    ASSERT_EQ(E.Status, 0) << E.Err;
    EXPECT_EQ(ExportedRecords(Dir.Read("e.sdf")), Want);
  }
}

std::string Lower(std::string S) {
  for (char& C : S) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return S;
}

// Each rule of the pairing, told on standard error, and what the wrong predictions' export then
// holds: each id's own record, or an empty structure titled by the id.
TEST_F(StructureInvariance, PairingTellsWhatItDid) {
  const std::vector<Lines> Rows = DemoRows();
  std::vector<Lines> Renamed = Rows, Unknown = Rows, Numbered = Rows;
  Renamed[6][0] = "Sodium Acetate";  // rows 6, 7, 11 and 16 are rf's wrong predictions
  Unknown[7][0] = "mystery";
  for (std::size_t I = 0; I < Numbered.size(); ++I) Numbered[I][0] = "n" + std::to_string(I);
  const std::vector<Lines> Fewer(Numbered.begin(), Numbered.end() - 1);
  struct Case {
    const char* What;
    std::vector<Lines> Rows;
    const char* Sd;
    std::string Warning;  // the start of standard error
    bool ByPosition;      // row n's record is record n of ordered.sdf
  };
  const Case Cases[] = {
      {"every id names its record", Rows, "reversed.sdf", "", false},
      {"an id in another case", Renamed, "reversed.sdf",
       "Warning: 1 id matches a record only when case is ignored: Sodium Acetate (sodium acetate)\n", false},
      {"an id the file lacks: that row alone has no structure", Unknown, "reversed.sdf",
       "Warning: 1 of 18 rows has no record in the SD file by its id, so no structure: mystery\n", false},
      {"no id names a record, equal counts: by position", Numbered, "ordered.sdf",
       "Warning: No id of the table names a record of the SD file (by its title or a data item name): "
       "rows matched by position\n",
       true},
      {"no id names a record, other counts: no structures", Fewer, "ordered.sdf",
       "Warning: No id of the table names a record of the SD file (by its title or a data item name) "
       "and the counts differ (17 rows, 18 records): the compounds have no structures\n",
       false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    Dir.Write("t.csv", Table(C.Rows, ','));
    const ToolResult R = Run("t.csv", C.Sd, {"--export-errors", "--out", "e.sdf"});
    EXPECT_EQ(R.Status, 0) << R.Err;
    EXPECT_EQ(R.Err.substr(0, C.Warning.size()), C.Warning);
    const auto Exported = ExportedRecords(Dir.Read("e.sdf"));
    EXPECT_EQ(Exported.size(), 4u);
    for (const auto& [Id, Title] : Exported) {
      std::string Want = Lower(Id);
      if (C.ByPosition) Want = Lower(Rows[static_cast<std::size_t>(std::stoi(Id.substr(1)))][0]);
      EXPECT_EQ(Lower(Title), Want) << Id;
    }
  }
}

// A cross-validation listing counts its instances from 1 in every fold: its numbers name no record,
// and the actions that read structures say so instead of pairing them silently.
TEST_F(StructureInvariance, RepeatedNumbersOfAListingPairNoRecord) {
  std::string Listing = "=== Predictions on test data ===\n\ninst#,actual,predicted,error,prediction\n";
  for (int Fold = 0; Fold < 2; ++Fold)
    for (int I = 1; I <= 9; ++I) Listing += std::to_string(I) + ",1:a,1:a,,0.9\n";
  Listing += "\n";
  Dir.Write("cv.out", Listing);
  const ToolResult R = Run("cv.out", "ordered.sdf", {"--slices", "scaffold"});
  EXPECT_EQ(R.Status, 1) << R.Err;
  EXPECT_EQ(R.Out, "");
  EXPECT_NE(R.Err.find("Warning: The compound number 1 appears 2 times in the table (as in a cross-validation "
                       "listing): no compound is paired with a record of the SD file\n"),
            std::string::npos)
      << R.Err;
  const ToolResult N = Run("cv.out", "ordered.sdf", {"--neighbours", "3"});
  ExpectUsageError(N, {"--neighbours"}, "--neighbours: 2 compounds of the table have the id 3");
}

// An id given to two rows is named once as the table is read, and an action that names a compound
// by that id refuses it rather than taking one of them.
TEST_F(StructureInvariance, RepeatedIdsAreNamedAndRefused) {
  std::vector<Lines> Rows = DemoRows();
  Rows[9][0] = "methanol";  // ethanol's row now says methanol too
  Dir.Write("twice.csv", Table(Rows, ','));
  const ToolResult Report = RunTool({"twice.csv"}, Dir.Path());
  EXPECT_EQ(Report.Status, 0) << Report.Err;
  EXPECT_NE(Report.Err.find("Warning: the id methanol names 2 compounds of the table; an action that takes an "
                            "id refuses it\n"),
            std::string::npos)
      << Report.Err;
  ExpectUsageError(Run("twice.csv", "ordered.sdf", {"--neighbours", "methanol"}), {"--neighbours"},
                   "--neighbours: 2 compounds of the table have the id methanol");
  const ToolResult Other = Run("twice.csv", "ordered.sdf", {"--neighbours", "toluene", "--k", "3"});
  EXPECT_EQ(Other.Status, 0) << Other.Err;
}

}  // namespace

