#include "reportrun.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "clsreports.h"
#include "errors.h"
#include "reportmol.h"
#include "unitclstbl.h"

namespace qmreport {

namespace {

// The Start click: rule and file name, read, SD file settled, matrix and overall measures.
void Start(const TReportOptions& O, TClsTbl& Tbl, TLineSink& Out) {
  Tbl.ClsStat.FExpOld = -1;  // the grid is cleared before every run
  Out.Add(std::string(47, '_'));
  Out.Add("File: " + O.Table);
  if (O.Kind == TTableKind::Tagged)
    Tbl.ReadTxt(O.Table);
  else
    Tbl.ReadOut(O.Table);
  // As if the path had been typed into the SD-file box: the user's choice wins.
  if (O.Sdf) Tbl.FSDFFlenme = *O.Sdf;
  Out.AddLines(Tbl.ClsStat.Confusions());
  ShowGeneralStats(Out, Tbl);
}

// Every number the command line names must exist in the table just read; otherwise nothing
// after Start runs.
void CheckRanges(const TReportOptions& O, const TClsTbl& Tbl) {
  const int NPred = Tbl.NPred(), NCls = Tbl.NCls();
  auto Models = [&] { return std::to_string(NPred) + (NPred == 1 ? " model" : " models"); };
  if (O.Model && *O.Model > NPred)
    throw TUsageError("--model " + std::to_string(*O.Model) + ": the table has " + Models());
  for (const TClassRequest& C : O.Classes)
    if (!C.All && C.Cls >= NCls)
      throw TUsageError("--class " + std::to_string(C.Cls) + ": the table has classes 0 to " +
                        std::to_string(NCls - 1));
  if (O.Vote)
    for (std::int32_t M : O.Vote->Models)
      if (M > NPred) throw TUsageError("--vote: model " + std::to_string(M) + " is not in the table, which has " + Models());
}

// A model switch writes the banner and then exactly this; the tool leaves the banner out.
void SwitchModel(int Model1, TClsTbl& Tbl, TLineSink& Out) {
  Tbl.GotoPred(Model1 - 1);
  Tbl.ClsStat.FExpOld = -1;
  Out.AddLines(Tbl.ClsStat.Confusions());
  ShowGeneralStats(Out, Tbl);
}

// A click on the column header of class Cls.
void ClassReport(int Cls, TClsTbl& Tbl, TLineSink& Out) {
  const std::int32_t Old = Tbl.FCurrE;
  Tbl.FCurrE = Cls;
  ShowCellsStats(Out, Tbl);
  Tbl.FCurrE = Old;
}

// The vote button with the listed models ticked. The weight table is sized to the models
// first: a table without "#Predictions" has none.
void Vote(const TVoteRequest& V, TClsTbl& Tbl, TLineSink& Out) {
  std::vector<bool> Ticked(static_cast<std::size_t>(Tbl.NPred()), V.All);
  for (std::int32_t M : V.Models) Ticked[static_cast<std::size_t>(M - 1)] = true;
  Tbl.SetLengthWeight(Tbl.NPred());
  for (int I = 0; I < Tbl.NPred(); ++I) Tbl.SetWeightVal(I, Ticked[static_cast<std::size_t>(I)] ? 1.0 : 0.0);
  MajorityVote(Out, Tbl);
}

// The structure file as the window opens it: relative to the working folder, "~/" for the
// home folder, "." and ".." resolved.
std::string ExpandPath(const std::string& P) {
  namespace fs = std::filesystem;
  std::string S = P;
  if (S.rfind("~/", 0) == 0)
    if (const char* Home = std::getenv("HOME")) S = std::string(Home) + S.substr(1);
  std::error_code Ec;
  fs::path A = fs::absolute(fs::path(S), Ec);
  if (Ec) return S;
  return A.lexically_normal().string();
}

}  // namespace

int RunReport(const TReportOptions& O, std::ostream& OutS, std::ostream& Err, bool ShowProgress) {
  TStreamSink Out(OutS);
  std::string SdfName = O.Sdf.value_or("");
  if (!O.Table.empty()) {
    TClsTbl Tbl;
    try {
      Start(O, Tbl, Out);
      CheckRanges(O, Tbl);
      if (O.Model) SwitchModel(*O.Model, Tbl, Out);
      for (const TClassRequest& C : O.Classes) {
        if (C.All)
          for (int K = 0; K < Tbl.NCls(); ++K) ClassReport(K, Tbl, Out);
        else
          ClassReport(C.Cls, Tbl, Out);
      }
      if (O.Vote) Vote(*O.Vote, Tbl, Out);
    } catch (const EQuillmarkError& E) {
      OutS.flush();
      Err << E.what() << '\n';
      return ExitFileError;
    }
    SdfName = Tbl.FSDFFlenme;
  }
  if (!O.Formulas && !O.DrawId) return ExitOk;

  const std::string Path = SdfName.empty() ? std::string() : ExpandPath(SdfName);
  std::error_code Ec;
  if (Path.empty() || !std::filesystem::is_regular_file(Path, Ec)) {
    OutS.flush();
    Err << "Warning: File " << SdfName << " does not exist." << '\n';
    return ExitFileError;
  }
  OutS.flush();  // the report so far stands before any message of the viewer
  TStructureFile Sd(Path, Err);
  if (O.Formulas) RunFormulas(Sd, OutS, Err, ShowProgress);
  if (O.DrawId) return RunDraw(Sd, O, OutS, Err);
  return ExitOk;
}

}  // namespace qmreport
