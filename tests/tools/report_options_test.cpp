// quillmark-report's command line parsed in process: the fields each option sets, and the
// refusals CLI11 raises (pairings, repeats, missing values) told in the tool's own words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_options.h"

namespace tools {
namespace {

using Args = std::vector<std::string>;

// Gives the UsageError text, or the sentinel "<accepted>" when parsing succeeds, so an accepted
// case fails by mismatch; any other exception escapes and fails the test.
std::string Refusal(const Args& A) {
  try {
    parseReportArgs(A);
  } catch (const UsageError& E) {
    return E.what();
  }
  return "<accepted>";
}

TEST(ReportOptions, ValuesReachTheirFields) {
  const ReportOptions O =
      parseReportArgs({"t.csv", "--stats", "--resamples", "500", "--seed=7", "--quiet", "--model", "2",
                       "--bins", "4", "--pred", "a,b", "--proba", "p_{class},q_{class}"});
  EXPECT_EQ(O.table, "t.csv");
  // The format is taken from the table's name, which ends in .csv here.
  EXPECT_EQ(O.format, results::TableFormat::Csv);
  EXPECT_TRUE(O.stats);
  EXPECT_TRUE(O.quiet);
  EXPECT_EQ(O.resamples, 500);
  // --seed=7 is accepted in the same way as the separated form used for the other options.
  EXPECT_EQ(O.seed, 7u);
  EXPECT_EQ(O.model, 2);
  EXPECT_EQ(O.bins, 4);
  EXPECT_EQ(O.csvColumns.predicted, (std::vector<std::string>{"a", "b"}));
  // The {class} placeholder is kept verbatim in the parsed column names.
  EXPECT_EQ(O.csvColumns.probabilities, (std::vector<std::string>{"p_{class}", "q_{class}"}));

  const ReportOptions Q = parseReportArgs({"t.txt", "--class", "2", "--class", "all", "--vote", "1,3"});
  // Repeated --class accumulates in order: the number 2 is resolved at once, and "all" sets the
  // all flag rather than a class.
  ASSERT_EQ(Q.classes.size(), 2u);
  EXPECT_EQ(Q.classes[0].cls, 2);
  EXPECT_FALSE(Q.classes[0].pending);
  EXPECT_TRUE(Q.classes[1].all);
  ASSERT_TRUE(Q.vote);
  EXPECT_EQ(Q.vote->models, (std::vector<std::int32_t>{1, 3}));
  EXPECT_FALSE(Q.quiet);

  // A label waits for the table; after "--" a name that looks like an option is the TABLE.
  const ReportOptions C = parseReportArgs({"--class", "high", "t.csv"});
  ASSERT_EQ(C.classes.size(), 1u);
  // A label cannot be matched before the table's classes are read, so it is kept as pending text.
  EXPECT_TRUE(C.classes[0].pending);
  EXPECT_EQ(C.classes[0].text, "high");
  const ReportOptions L = parseReportArgs({"t.csv", "--map-image", "m.svg", "--map-seed", "9"});
  EXPECT_EQ(parseReportArgs({"--", "--odd.txt"}).table, "--odd.txt");
  // No --size was given, so 640 is the parsed default width.
  EXPECT_EQ(L.width, 640);
  // The .svg ending selects SVG output.
  EXPECT_TRUE(L.mapImageSvg);
  EXPECT_EQ(L.mapSeed, 9u);
}

TEST(ReportOptions, RefusalsInTheToolsWords) {
  const struct {
    Args A;
    const char* Says;
  } Cases[] = {
      // Pairings declared with CLI11, named in the order the command line gives them.
      {{"t.csv", "--cliffs", "--slices", "mw"}, "--cliffs and --slices cannot run together"},
      {{"t.csv", "--slices", "mw", "--cliffs"}, "--slices and --cliffs cannot run together"},
      {{"t.csv", "--suspects", "--compare", "1,2"}, "--suspects cannot run with --stats or --compare"},
      {{"t.csv", "--draw", "1", "--neighbours", "c1"},
       "--neighbours cannot run with --class, --vote, --formulas, --draw, --plot, --export-cell or "
       "--export-errors"},
      {{"t.csv", "--similarity", "0.5"}, "--similarity goes with --cliffs"},
      {{"t.csv", "--cost-fn", "2"}, "--cost-fp and --cost-fn go with --optimise cost"},
      {{"t.csv", "--export-cell", "a,b"}, "--export-cell and --export-errors need --out FILE"},
      {{"t.csv", "--map", "m.csv", "--ops"},
       "--map-image writes the map's picture: --image and --ops do not go with it"},
      {{"t.csv", "--calibration", "--optimise", "f1"},
       "--threshold and --optimise cannot run with --stats, --compare, --vote, --calibration or the tables "
       "of "
       "--neighbours, --slices, --cliffs and --suspects"},
      // Repeats, missing values and values where none is taken.
      {{"t.csv", "--quiet", "--quiet"}, "--quiet given twice"},
      {{"t.csv", "--seed", "1", "--stats", "--seed", "2"}, "--seed given twice"},
      {{"t.csv", "--stats=yes"}, "--stats takes no value"},
      {{"t.csv", "--out-dir"}, "--out-dir: missing value"},
      {{"t.csv", "--frob=1"}, "unknown option --frob"},
      // Validators.
      {{"t.csv", "--stats", "--resamples", "1e3"},
       "--resamples: expected a number from 100 to 100000, got \"1e3\""},
      {{"t.csv", "--pred", "a,", "--stats"},
       "--pred: expected column names or numbers separated by commas, got \"a,\""},
      {{"t.csv", "--min-size", "0", "--slices", "mw"}, "--min-size: expected a number from 1 on, got \"0\""},
      {{"t.csv", "--map", "m.csv", "--map-k", "201"},
       "--map-k: expected a number from 2 to 200, got \"201\""},
  };
  // Each refusal must match in full, not as a substring; C.A[1], the first option, labels a
  // failing case.
  for (const auto& C : Cases) EXPECT_EQ(Refusal(C.A), C.Says) << C.A[1];
}

TEST(ReportOptions, HelpAndMarkdownComeFromTheDeclarations) {
  const std::string Help = usageText(), Doc = usageMarkdown();
  // rfind(..., 0) == 0 requires the usage line at the very start of the help.
  EXPECT_EQ(Help.rfind("Usage: quillmark-report [OPTIONS] [TABLE]\n\n", 0), 0u);
  for (const char* Opt :
       {"--resamples B", "--seed S", "--quiet", "--map-k K", "--train-label COL", "--plot roc"}) {
    EXPECT_NE(Help.find(Opt), std::string::npos) << Opt;
    EXPECT_NE(Doc.find(Opt), std::string::npos) << Opt;
  }
  // --help-markdown exists but must stay out of the help text.
  EXPECT_EQ(Help.find("--help-markdown"), std::string::npos) << "hidden";
  std::size_t Start = 0;
  while (Start < Help.size()) {
    const std::size_t End = Help.find('\n', Start);
    // Each help line, without its newline, may be at most 94 characters.
    EXPECT_LE(End - Start, 94u) << Help.substr(Start, End - Start);
    Start = End + 1;
  }
  // The pairings reach the reference: --k needs --neighbours, --stats excludes --compare.
  EXPECT_NE(Doc.find("| `--k K` | the number of neighbours (default 5) | `--neighbours` |"),
            std::string::npos);
  EXPECT_NE(Doc.find("`--compare`"), std::string::npos);
  EXPECT_NE(Doc.find("| `--pred COL[,COL]` |"), std::string::npos);
}

}  // namespace
}  // namespace tools
