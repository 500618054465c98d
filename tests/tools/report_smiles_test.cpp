// --formulas and --draw for a table with a SMILES column, on a table built in code (the CSV/TSV
// reader fills the same fields).
#include <gtest/gtest.h>

#include <sstream>

#include "report_options.h"
#include "report_run.h"
#include "report_structures.h"

namespace tools {
namespace {

results::PredictionTable Table(std::vector<std::string> Ids) {
  results::PredictionTable T;
  T.classCount = 2;
  T.smiles = {"CCO", "c1ccccc1", "C1CC", "[NH4+]"};
  T.ids = std::move(Ids);
  for (int K = 0; K < 4; ++K)
    T.compounds.push_back({.id = K + 1, .experimental = 0, .predicted = {0}, .confidence = {1.0}});
  return T;
}

TEST(ReportSmiles, FormulasNameEachCompoundByItsIdText) {
  std::ostringstream Out, Err;
  runSmilesFormulas(SmilesColumn(Table({"eth", "benz", "bad", "amm"})), Out, Err, false);
  // The weights are RDKit's (Descriptors.MolWt).
  EXPECT_EQ(Out.str(),
            "eth\tC2H6O\t46.069\n"
            "benz\tC6H6\t78.114\n"
            "bad\terror\tSMILES Parse Error: unclosed ring for input: 'C1CC'\n"
            "amm\tNH4\t18.039\n");
  EXPECT_EQ(Err.str(), "");
  // Without id texts the row number names the compound.
  std::ostringstream Numbered;
  runSmilesFormulas(SmilesColumn(Table({})), Numbered, Err, false);
  EXPECT_EQ(Numbered.str().substr(0, 14), "1\tC2H6O\t46.069");
}

#ifdef QM_REPORT_DRAW
// As the options parser leaves them for a CSV/TSV table.
ReportOptions DrawOps(const std::string& Id) {
  ReportOptions O;
  O.drawText = Id;
  if (Id.find_first_not_of("0123456789") == std::string::npos) O.drawId = std::stoi(Id);
  O.ops = true;
  return O;
}

TEST(ReportSmiles, DrawByIdTextOrRowNumber) {
  const SmilesColumn Column(Table({"eth", "benz", "bad", "2"}));
  std::ostringstream ByText, ByNumber, Err;
  ASSERT_EQ(runSmilesDraw(Column, DrawOps("benz"), ByText, Err), kExitOk) << Err.str();
  // "1" is no id text: row 1, ethanol.
  ASSERT_EQ(runSmilesDraw(Column, DrawOps("1"), ByNumber, Err), kExitOk) << Err.str();
  EXPECT_NE(ByText.str().find("\"MW 78.114\""), std::string::npos) << ByText.str();
  EXPECT_NE(ByNumber.str().find("\"MW 46.069\""), std::string::npos) << ByNumber.str();
  EXPECT_NE(ByText.str().find("line"), std::string::npos) << ByText.str();
  // An id text wins over a row number: "2" is the ammonium's id, not row 2.
  std::ostringstream ById;
  ASSERT_EQ(runSmilesDraw(Column, DrawOps("2"), ById, Err), kExitOk);
  EXPECT_NE(ById.str().find("\"MW 18.039\""), std::string::npos) << ById.str();
  EXPECT_EQ(Err.str(), "");

  std::ostringstream Out, BadErr;
  EXPECT_EQ(runSmilesDraw(Column, DrawOps("bad"), Out, BadErr), kExitFileError);
  EXPECT_EQ(BadErr.str(),
            "Compound bad: the SMILES cannot be read: SMILES Parse Error: unclosed ring for input: 'C1CC'\n");
  EXPECT_THROW(runSmilesDraw(Column, DrawOps("nowhere"), Out, BadErr), UsageError);
  EXPECT_THROW(runSmilesDraw(Column, DrawOps("9"), Out, BadErr), UsageError);
}
#endif

TEST(ReportSmiles, DrawTakesOnlyNumbersForOtherTables) {
  for (const std::vector<std::string>& Args :
       {std::vector<std::string>{"t.txt", "--draw", "abc", "--ops"},
        std::vector<std::string>{"--sdf", "x.sdf", "--draw", "0", "--ops"}}) {
    try {
      parseReportArgs(Args);
      ADD_FAILURE() << Args[2];
    } catch (const UsageError& E) {
      EXPECT_NE(std::string(E.what()).find("--draw: expected a number from 1 on, got"), std::string::npos)
          << E.what();
    }
  }
}

}  // namespace
}  // namespace tools
