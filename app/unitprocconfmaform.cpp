/*
 * Fills the main window's controls from the analysis session: the banner, the record label, the
 * confusion grid with its totals and the model check list. It also supplies a sink that writes
 * report lines to the memo, one line per add call.
 */
#include "unitprocconfmaform.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

#include "analysis_session.h"
#include "unitstringgrid.h"

namespace {
struct TBannerLine {
  const char* Text;
  int Width;  // length Welcome fills the line up to; 0 = as the text
};
constexpr TBannerLine Banner[] = {
    {"*************************", 25}, {"Quillmark", 25},  {"Pellmore University", 25},
    {"Pellmore Faculty", 25},          {"Korvel Laboratory", 0}, {"2010", 25},
    {"A. Tesker, B. Lunde", 24},       {"*************************", 25},
};
}  // namespace

QStringList BannerLines() {
  QStringList out;
  for (const TBannerLine& b : Banner) out << QString::fromLatin1(b.Text);
  return out;
}

// leftJustified pads a shorter line with spaces up to Width and never cuts it; a Width of 0 leaves
// the text as it is.
void Welcome(QPlainTextEdit* M) {
  for (const TBannerLine& b : Banner)
    M->appendPlainText(QString::fromLatin1(b.Text).leftJustified(b.Width, QLatin1Char(' ')));
}

QString RecordLine(const results::AnalysisSession& Session) {
  const results::CompoundView r = Session.current();
  const results::CellRef cell = Session.currentCell();
  // A record with ID 17, the second of five in cell 1, 0, reads Looking at Record: 17 ( 2 of 5 of
  // Cell[1, 0] ).
  std::string s = "Looking at Record: " + std::to_string(r.id) + " ( " + std::to_string(Session.positionInCell()) +
                  " of " + std::to_string(Session.cellCount(cell.experimental, cell.predicted)) + " of Cell[" +
                  std::to_string(cell.experimental) + ", " + std::to_string(cell.predicted) + "] )";
  // Confidence is appended only when it is not negative.
  if (r.confidence >= 0) s += " Confidence: " + results::formatGeneral(r.confidence, 4);
  return QString::fromStdString(s);
}

void LabelMol(QLabel* L, const results::AnalysisSession& Session) {
  L->setText(RecordLine(Session));
  L->adjustSize();
}

void LoadGrid(TStringGrid* FrgCmpSG, const results::AnalysisSession& Session) {
  // n classes give n + 3 rows (header, classes, No Pred, totals) and n + 2 columns (header,
  // classes, totals); n = 2 gives 5 x 4.
  const int n = Session.classCount();
  FrgCmpSG->SetRowCount(n + 3);
  FrgCmpSG->SetColCount(n + 2);
  for (int k = 1; k <= n; ++k) {
    FrgCmpSG->SetCell(k, 0, QString::number(k - 1));
    FrgCmpSG->SetCell(0, k, QString::number(k - 1));
  }
  FrgCmpSG->SetCell(0, n + 1, QStringLiteral("No Pred"));
  FrgCmpSG->SetCell(0, n + 2, QStringLiteral("exp. TOTAL"));
  FrgCmpSG->SetCell(n + 1, 0, QStringLiteral("pred. TOTAL"));
  std::vector<long long> colSum(n, 0);
  std::vector<long long> rowSum(n, 0);
  for (int e = 0; e < n; ++e) {
    // p runs to n so the last index fills the No Pred row.
    for (int p = 0; p <= n; ++p) {
      const int pop = Session.cellCount(e, p);
      FrgCmpSG->SetCell(e + 1, p + 1, QString::number(pop));
      // The "No Pred" row takes part in neither total.
      if (p < n) {
        colSum[e] += pop;
        rowSum[p] += pop;
      }
    }
  }
  for (int k = 0; k < n; ++k) {
    FrgCmpSG->SetCell(k + 1, n + 2, QString::number(colSum[k]));
    FrgCmpSG->SetCell(n + 1, k + 1, QString::number(rowSum[k]));
  }
}

void LoadChkLstBox(QListWidget* LB, const results::AnalysisSession& Session) {
  // Every model starts checked, so a vote before any change gives each model weight 1.
  for (int i = 0; i < Session.modelCount(); ++i) {
    auto* item = new QListWidgetItem(QStringLiteral("Model ") + QString::number(i + 1), LB);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
}

void TMemoSink::add(const std::string& Line) { FMemo->appendPlainText(QString::fromStdString(Line)); }
