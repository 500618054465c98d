#include "analysis_session.h"

#include "clsreports.h"
#include "unitclstbl.h"

namespace results {

std::optional<TableFormat> tableFormatOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  const std::string ext = path.substr(dot);
  if (ext == ".txt" || ext == ".TXT") return TableFormat::Tagged;
  if (ext == ".out" || ext == ".OUT") return TableFormat::WekaListing;
  return std::nullopt;
}

AnalysisSession::AnalysisSession() : table_(std::make_unique<TClsTbl>()) {}
AnalysisSession::~AnalysisSession() = default;

void AnalysisSession::open(const std::string& path, TableFormat format) {
  reportedClass_ = -1;
  if (format == TableFormat::Tagged)
    table_->ReadTxt(path);
  else
    table_->ReadOut(path);
}

void AnalysisSession::openText(const std::string& path, std::string_view text, TableFormat format) {
  reportedClass_ = -1;
  if (format == TableFormat::Tagged)
    table_->ReadTxtBuf(path, text);
  else
    table_->ReadOutBuf(path, text);
}

bool AnalysisSession::start(const std::string& path, std::optional<TableFormat> format,
                            const std::optional<std::string>& structureChoice, LineSink& out) {
  reportedClass_ = -1;
  out.Add(std::string(47, '_'));
  out.Add("File: " + path);
  if (format) {
    open(path, *format);
  } else {
    if (!isOpen()) return false;
    selectModel(currentModel());
  }
  if (structureChoice) setStructureFile(*structureChoice);
  reportMatrix(out);
  return true;
}

bool AnalysisSession::isOpen() const { return table_->Count() > 0; }
int AnalysisSession::compoundCount() const { return table_->Count(); }
int AnalysisSession::classCount() const { return table_->NCls(); }
int AnalysisSession::modelCount() const { return table_->NPred(); }
const std::string& AnalysisSession::structureFile() const { return table_->FSDFFlenme; }
void AnalysisSession::setStructureFile(const std::string& path) { table_->FSDFFlenme = path; }

int AnalysisSession::currentModel() const { return table_->PredID(); }

bool AnalysisSession::selectModel(int model) {
  if (!table_->GotoPred(model)) return false;
  reportedClass_ = -1;
  return true;
}
bool AnalysisSession::previousModel() { return selectModel(currentModel() - 1); }
bool AnalysisSession::nextModel() { return selectModel(currentModel() + 1); }

void AnalysisSession::reportMatrix(LineSink& out) const {
  out.AddLines(table_->ClsStat.Confusions());
  ShowGeneralStats(out, *table_);
}

void AnalysisSession::reportClass(int cls, LineSink& out) {
  if (cls == reportedClass_) return;
  if (!isOpen() || cls < 0 || cls >= classCount()) return;
  // The report still reads its class from the cursor; the cursor's own cell survives it.
  struct Restore {
    TClsTbl& t;
    std::int32_t old;
    ~Restore() { t.FCurrE = old; }
  } restore{*table_, table_->FCurrE};
  table_->FCurrE = cls;
  table_->ClsStat.FExpOld = -1;
  ShowCellsStats(out, *table_);
  reportedClass_ = cls;
}

void AnalysisSession::forgetReportedClass() { reportedClass_ = -1; }

RocCurve AnalysisSession::rocCurve(int cls) const { return table_->RocCurveOf(cls); }
std::string AnalysisSession::rocFilePath(int cls) const { return RocFileName(table_->FSDFFlenme, cls); }

const std::vector<std::vector<std::int32_t>>& AnalysisSession::confusion() const { return table_->ClsStat.Confusion; }

int AnalysisSession::cellCount(int experimental, int predicted) const {
  const auto& cells = table_->ClsPrds();
  if (experimental < 0 || predicted < 0 || static_cast<std::size_t>(experimental) >= cells.size() ||
      static_cast<std::size_t>(predicted) >= cells[experimental].size())
    return 0;
  return cells[experimental][predicted].POP;
}

double AnalysisSession::accuracy() const { return table_->ClsStat.Accuracy(); }
double AnalysisSession::balancedAccuracy() const { return table_->ClsStat.BalancedAccuracy(); }
double AnalysisSession::recall(int cls) const { return table_->ClsStat.Recall(cls); }
double AnalysisSession::precision(int cls) const { return table_->ClsStat.Precision(cls); }
double AnalysisSession::fMeasure(int cls) const { return table_->ClsStat.FMeasure(cls); }
double AnalysisSession::mcc(int cls) const { return table_->ClsStat.MCC(cls); }

bool AnalysisSession::selectCell(int experimental, int predicted) {
  return isOpen() && table_->SetCurrM(experimental, predicted);
}

CellRef AnalysisSession::currentCell() const {
  if (!isOpen()) return {};
  return {table_->FCurrE, table_->FCurrP};
}

bool AnalysisSession::firstInCell() { return isOpen() && table_->FirstCurrM(); }
bool AnalysisSession::lastInCell() { return isOpen() && table_->LastCurrM(); }
bool AnalysisSession::previousInCell() { return isOpen() && table_->PrevCurrM(); }
bool AnalysisSession::nextInCell() { return isOpen() && table_->NextCurrM(); }

bool AnalysisSession::goToCompound(std::int32_t id) {
  for (int k = 0; k < table_->Count(); ++k) {
    const TClsData& r = *table_->Items(k);
    if (r.ID != id) continue;
    table_->FCurrM = k;
    table_->FCurrE = r.Exp;
    table_->FCurrP = r.Preds[static_cast<std::size_t>(table_->PredID())];
    return true;
  }
  return false;
}

CompoundView AnalysisSession::current() const {
  const TClsData& r = *table_->Items(table_->FCurrM);
  const std::size_t m = static_cast<std::size_t>(table_->PredID());
  return {r.ID, r.Exp, r.Preds[m], r.Confidence[m]};
}

int AnalysisSession::positionInCell() const {
  return table_->FCurrM - table_->GetClsPrds().BMF + 1;
}

void AnalysisSession::vote(const std::vector<bool>& ticked, LineSink& out) {
  if (!isOpen()) return;
  table_->SetLengthWeight(table_->NPred());
  for (int i = 0; i < table_->NPred(); ++i)
    table_->SetWeightVal(i, static_cast<std::size_t>(i) < ticked.size() && ticked[static_cast<std::size_t>(i)] ? 1.0 : 0.0);
  MajorityVote(out, *table_);
}

std::string AnalysisSession::voteFilePath() const { return VoteFileName(table_->FSDFFlenme); }

}  // namespace results
