#include "reportrun.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis_session.h"
#include "reportmol.h"

namespace qmreport {

namespace {

// Every number the command line names must exist in the table just read; otherwise nothing
// after Start runs.
void CheckRanges(const TReportOptions& O, const results::AnalysisSession& S) {
  const int NPred = S.modelCount(), NCls = S.classCount();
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
    results::AnalysisSession S;
    try {
      S.start(O.Table, O.Kind == TTableKind::Tagged ? results::TableFormat::Tagged : results::TableFormat::WekaListing,
              O.Sdf, Out);
      CheckRanges(O, S);
      // A model switch writes the banner and then the matrix report; the tool leaves the banner out.
      if (O.Model) {
        S.selectModel(*O.Model - 1);
        S.reportMatrix(Out);
      }
      for (const TClassRequest& C : O.Classes) {
        if (C.All)
          for (int K = 0; K < S.classCount(); ++K) S.reportClass(K, Out);
        else
          S.reportClass(C.Cls, Out);
      }
      if (O.Vote) {
        std::vector<bool> Ticked(static_cast<std::size_t>(S.modelCount()), O.Vote->All);
        for (std::int32_t M : O.Vote->Models) Ticked[static_cast<std::size_t>(M - 1)] = true;
        S.vote(Ticked, Out);
      }
    } catch (const results::Error& E) {
      OutS.flush();
      Err << E.what() << '\n';
      return ExitFileError;
    }
    SdfName = S.structureFile();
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
