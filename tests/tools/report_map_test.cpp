// quillmark-report --map and --map-image on a table of two chemical series (chain alcohols and
// amines; halogenated and substituted benzenes) that share almost no bond environment, with ids
// that need quoting and rows without a structure. Trustworthiness against scikit-learn:
// sklearn_map.py.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "toolrunner.h"

#ifdef QM_REPORT_DRAW
#include <QImage>
#endif

namespace {

using Lines = std::vector<std::string>;

// Sixteen chain SMILES indexed by i in the fixture: entries 0 to 7 are alcohols of four to eleven
// carbons ending in O, and entries 8 to 15 are the same chains ending in N. The fixture reads all
// sixteen, so shortening the array overruns it.
const char* const kChains[] = {"CCCCO",  "CCCCCO",  "CCCCCCO",  "CCCCCCCO",  "CCCCCCCCO",  "CCCCCCCCCO",
                               "CCCCCCCCCCO", "CCCCCCCCCCCO", "CCCCN", "CCCCCN", "CCCCCCN", "CCCCCCCN",
                               "CCCCCCCCN", "CCCCCCCCCN", "CCCCCCCCCCN", "CCCCCCCCCCCN"};
// Sixteen benzene rings, also indexed by i, giving the series-1 compound of each pair; like
// kChains it needs sixteen entries.
const char* const kRings[] = {"Clc1ccccc1",      "Brc1ccccc1",      "Fc1ccccc1",       "Ic1ccccc1",
                              "N#Cc1ccccc1",     "Oc1ccccc1",       "Nc1ccccc1",       "Cc1ccccc1",
                              "Clc1ccc(Cl)cc1",  "Clc1cccc(Cl)c1",  "Brc1ccc(Br)cc1",  "Fc1ccc(F)cc1",
                              "Oc1ccc(Cl)cc1",   "Nc1ccc(Cl)cc1",   "Oc1ccc(Br)cc1",   "Fc1ccc(Cl)cc1"};

// One expected compound in table order, used to build both the expected id list and the expected
// series of each map point.
struct Row {
  // The id as the map file must show it: "c,1" quoted, "q\"3" with its quote doubled, "=2" led by
  // an apostrophe.
  std::string id;  // as the map writes it
  // Rows left at -1 have no usable structure, and the map must leave them out.
  int series = -1; // 0 chains, 1 rings, -1 no structure
};

class MapTool : public ::testing::Test {
protected:
  // Builds 34 data rows: 32 structures with ids m(2i+s), so i=3, s=1 gives m7, plus two
  // structureless rows after i == 9.
  MapTool() {
    std::string table = "id,class,pred,smiles\n";
    // Chains and rings alternate, so that table order says nothing of the series.
    for (int i = 0; i < 16; ++i) {
      for (int s = 0; s < 2; ++s) {
        std::string id = "m" + std::to_string(2 * i + s), written = id;
        // Three ids are replaced so that the tool's CSV quoting is exercised; `id` is the raw text
        // and `written` the form expected back.
        if (i == 3 && s == 0) id = "c,1", written = "\"c,1\"";
        if (i == 5 && s == 1) id = "=2", written = "'=2";
        if (i == 7 && s == 0) id = "q\"3", written = "\"q\"\"3\"";
        const char* cls = s == 0 ? "a" : "b";
        // i % 5 == 0 flips the prediction for i = 0, 5, 10 and 15 in both series, so 8 of the 32
        // are wrong, the count the image test expects.
        const char* pred = i % 5 == 0 ? (s == 0 ? "b" : "a") : cls;  // a few wrong
        // Ids with a comma or quote go into the input table already CSV-quoted, while "=2" goes in
        // raw and only its map form differs.
        std::string field = id.find_first_of(",\"") != std::string::npos ? written : id;
        table += field + "," + cls + "," + pred + "," + (s == 0 ? kChains[i] : kRings[i]) + "\n";
        rows.push_back({written, s});
      }
      if (i == 9) {
        // "bad" has a SMILES that cannot be parsed and "none" an empty one, so both sit mid-table
        // without shifting the order of the rest.
        table += "bad,a,a,not a smiles\nnone,b,b,\n";
        rows.push_back({"bad", -1});
        rows.push_back({"none", -1});
      }
    }
    Dir.Write("t.csv", table);
  }
  // Takes Args by value so it can put the table name in front.
  ToolResult Run(Lines Args) {
    Args.insert(Args.begin(), "t.csv");
    return RunTool(Args, Dir.Path());
  }
  ToolScratchDir Dir;
  std::vector<Row> rows;
};

struct Point {
  std::string id;
  double x = 0, y = 0;
};

// The map file's rows after its header; fails the test on a malformed line.
std::vector<Point> Points(const std::string& Text) {
  std::vector<Point> Out;
  const Lines L = SplitLines(Text);
  EXPECT_FALSE(L.empty());
  // Returning early keeps L[0] from being read when the file is empty; the failure is already
  // recorded.
  if (L.empty()) return Out;
  EXPECT_EQ(L[0], "id,x,y");
  for (std::size_t I = 1; I < L.size(); ++I) {
    // Splits from the right because an id may hold commas: for "\"c,1\",0.5,-1.2", Y is the last
    // comma, X the one before, and the id keeps its quotes.
    const auto Y = L[I].rfind(','), X = L[I].rfind(',', Y - 1);
    Point P{L[I].substr(0, X), std::stod(L[I].substr(X + 1, Y - X - 1)), std::stod(L[I].substr(Y + 1))};
    EXPECT_TRUE(std::isfinite(P.x) && std::isfinite(P.y)) << L[I];
    Out.push_back(P);
  }
  return Out;
}

TEST_F(MapTool, OneRowPerStructureInTableOrderIdsQuoted) {
  const ToolResult R = Run({"--map", "map.csv"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  EXPECT_EQ(R.Out, "");
  // The tool warns about "bad" on standard error but must still succeed and print nothing on
  // standard output.
  EXPECT_NE(R.Err.find("compound bad cannot be read"), std::string::npos) << R.Err;
  const std::vector<Point> P = Points(Dir.Read("map.csv"));
  std::vector<std::string> Expected, Got;
  for (const Row& r : rows)
    if (r.series >= 0) Expected.push_back(r.id);
  for (const Point& p : P) Got.push_back(p.id);
  EXPECT_EQ(Got, Expected);
}

// Neighbours stay neighbours: every compound's nearest point on the map is of its own series.
TEST_F(MapTool, TheTwoSeriesEndUpApart) {
  ASSERT_EQ(Run({"--map", "map.csv"}).Status, 0);
  const std::vector<Point> P = Points(Dir.Read("map.csv"));
  std::vector<int> series;
  for (const Row& r : rows)
    if (r.series >= 0) series.push_back(r.series);
  ASSERT_EQ(P.size(), series.size());
  for (std::size_t i = 0; i < P.size(); ++i) {
    std::size_t nearest = i;
    double best = INFINITY;
    for (std::size_t j = 0; j < P.size(); ++j) {
      const double d = std::hypot(P[i].x - P[j].x, P[i].y - P[j].y);
      // Excluding j == i keeps a point from being its own neighbour, and the strict < keeps the
      // first of equally near points.
      if (j != i && d < best) best = d, nearest = j;
    }
    EXPECT_EQ(series[nearest], series[i]) << P[i].id << " next to " << P[nearest].id;
  }
}

TEST_F(MapTool, TheSameSeedGivesTheSameBytes) {
  ASSERT_EQ(Run({"--map", "a.csv"}).Status, 0);
  ASSERT_EQ(Run({"--map", "b.csv", "--map-seed", "42"}).Status, 0);
  ASSERT_EQ(Run({"--map", "c.csv", "--map-seed", "7"}).Status, 0);
  ASSERT_EQ(Run({"--map", "d.csv", "--map-k", "5"}).Status, 0);
  const std::string A = Dir.Read("a.csv");
  // Run a uses no seed and run b gives 42, so equal bytes show 42 is what the default resolves to.
  EXPECT_EQ(Dir.Read("b.csv"), A) << "42 is the default seed";
  EXPECT_NE(Dir.Read("c.csv"), A);
  EXPECT_NE(Dir.Read("d.csv"), A);
  // Rewriting a.csv in a fresh run checks that the output is reproducible across processes, not
  // only between option sets.
  ASSERT_EQ(Run({"--map", "a.csv"}).Status, 0);
  EXPECT_EQ(Dir.Read("a.csv"), A);
}

TEST_F(MapTool, RunsAloneWithItsOwnOptions) {
  const struct {
    Lines args;
    const char* says;
  } cases[] = {
      {{"--map", "m.txt"}, "--map: the file name must end in .csv"},
      {{"--map-image", "m.jpg"}, "--map-image: the file name must end in .png or .svg"},
      {{"--map", "m.csv", "--map", "n.csv"}, "--map given twice"},
      {{"--map-seed", "3"}, "--map-seed and --map-k go with --map or --map-image"},
      {{"--map-k", "5"}, "--map-seed and --map-k go with --map or --map-image"},
      {{"--map", "m.csv", "--map-k", "1"}, "--map-k: expected a number from 2 to 200"},
      {{"--map", "m.csv", "--map-k", "x"}, "--map-k: expected a number from 2 to 200"},
      {{"--map", "m.csv", "--map-seed", "-1"}, "--map-seed: expected a number from 0 on"},
      {{"--map", "m.csv", "--stats"}, "--map and --map-image run alone"},
      {{"--map", "m.csv", "--cliffs"}, "--map and --map-image run alone"},
      {{"--map-image", "m.png", "--class", "a"}, "--map and --map-image run alone"},
      {{"--map", "m.csv", "--export-errors", "--out", "e.csv"}, "--map and --map-image run alone"},
      {{"--map", "m.csv", "--size", "100x100"}, "--size goes with --draw or --map-image"},
      {{"--map-image", "m.png", "--image", "i.png"}, "--image and --ops do not go with it"},
      {{"--map", "m.csv", "--model", "2"}, "--model 2: the table has 1 model"},
  };
  for (const auto& c : cases) {
    ExpectUsageError(Run(c.args), c.args, c.says);
    // Every refusal must come before any output file is created.
    EXPECT_FALSE(Dir.Exists("m.csv") || Dir.Exists("m.png")) << c.says;
  }
  const Lines noTable = {"--map", "m.csv"};
  // Calls RunTool directly so no table name is prepended.
  ExpectUsageError(RunTool(noTable, Dir.Path()), noTable, "TABLE missing");
}

// The layout's progress, with no delay, on a terminal only; the files are the same without it.
TEST_F(MapTool, ProgressShowsOnlyOnATerminal) {
  // A delay of zero makes the progress show at once, so its absence in the plain run is
  // meaningful.
  const ScopedEnv Delay("QUILLMARK_PROGRESS_AFTER_MS", "0");
  const ToolResult Plain = Run({"--map", "plain.csv"});
  EXPECT_EQ(Plain.Status, 0) << Plain.Err;
  EXPECT_EQ(Plain.Err.find('\r'), std::string::npos) << Plain.Err;
  // The final true runs the tool on a terminal, as the comparison with the plain run needs.
  const ToolResult Term = RunTool({"t.csv", "--map", "term.csv"}, Dir.Path(), true);
  EXPECT_EQ(Term.Status, 0);
  // The terminal's visible error text must match the plain run, so progress lines must not remain
  // on screen.
  EXPECT_EQ(OnScreen(Term.Err), OnScreen(Plain.Err));
  EXPECT_NE(Term.Err.find("\rReading the table's structures"), std::string::npos) << Term.Err;
  EXPECT_NE(Term.Err.find("\rLaying out the map"), std::string::npos) << Term.Err;
  EXPECT_EQ(Dir.Read("term.csv"), Dir.Read("plain.csv"));
}

TEST_F(MapTool, AFileThatCannotBeWrittenIsAFileError) {
  const ToolResult R = Run({"--map", "no/such/folder/m.csv"});
  // Status 1 separates a file error from the usage errors of status 2 checked above.
  EXPECT_EQ(R.Status, 1);
  EXPECT_EQ(R.Out, "");
  EXPECT_NE(R.Err.find("no/such/folder/m.csv"), std::string::npos) << R.Err;
}

#ifdef QM_REPORT_DRAW
TEST_F(MapTool, TheImageShowsRightAndWrongAtItsSize) {
  // --map and --map-image may run together in one call; 33 lines below are the header plus the 32
  // structures.
  ToolResult R = Run({"--map-image", "map.png", "--size", "300x240", "--map", "map.csv"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  EXPECT_EQ(R.Out, "");
  EXPECT_EQ(SplitLines(Dir.Read("map.csv")).size(), 33u);
  const QImage Img(QString::fromStdString((Dir.Path() / "map.png").string()));
  ASSERT_FALSE(Img.isNull());
  EXPECT_EQ(Img.size(), QSize(300, 240));
  int Green = 0, Red = 0;
  for (int Y = 0; Y < Img.height(); ++Y)
    for (int X = 0; X < Img.width(); ++X) {
      const QColor C = Img.pixelColor(X, Y);
      // Pixels are counted only when exactly equal to the two colours, so antialiased edges do not
      // count.
      Green += C == QColor(44, 160, 44);  // the window's map colours
      Red += C == QColor(214, 39, 40);
    }
  // 8 of 32 wrong (rows 0, 5, 10 and 15 of both series), each dot 3x3 where they do not overlap.
  EXPECT_GT(Green, Red);
  // 6 * 9 = 54 of the 72 pixels that eight 3x3 dots would cover, which leaves room for overlapping
  // dots.
  EXPECT_GE(Red, 6 * 9);

  // Without --size, the SVG's legend must still report the same 8 wrong predictions.
  R = Run({"--map-image", "map.svg"});
  EXPECT_EQ(R.Status, 0) << R.Err;
  const std::string Svg = Dir.Read("map.svg");
  EXPECT_NE(Svg.find("<svg"), std::string::npos);
  EXPECT_NE(Svg.find("wrong (8)"), std::string::npos);
}
#endif

}  // namespace
