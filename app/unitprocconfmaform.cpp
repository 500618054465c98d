#include "unitprocconfmaform.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

#include "numtext.h"
#include "unitclstbl.h"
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

void Welcome(QPlainTextEdit* M) {
  for (const TBannerLine& b : Banner)
    M->appendPlainText(QString::fromLatin1(b.Text).leftJustified(b.Width, QLatin1Char(' ')));
}

QString RecordLine(const TClsData& PClsD, const TClsTbl& ClsTbl) {
  const TCellTbl cell = ClsTbl.GetClsPrds();
  std::string s = "Looking at Record: " + std::to_string(PClsD.ID) + " ( " +
                  std::to_string(ClsTbl.FCurrM - cell.BMF + 1) + " of " + std::to_string(cell.POP) +
                  " of Cell[" + std::to_string(ClsTbl.FCurrE) + ", " + std::to_string(ClsTbl.FCurrP) +
                  "] )";
  const std::size_t model = static_cast<std::size_t>(PClsD.PredID);
  if (model < PClsD.Confidence.size() && PClsD.Confidence[model] >= 0)
    s += " Confidence: " + FormatGeneral(PClsD.Confidence[model], 4);
  return QString::fromStdString(s);
}

void LabelMol(QLabel* L, const TClsData& PClsD, const TClsTbl& ClsTbl) {
  L->setText(RecordLine(PClsD, ClsTbl));
  L->adjustSize();
}

void LoadGrid(TStringGrid* FrgCmpSG, const TClsTbl& ClsTbl) {
  const int n = ClsTbl.NCls();
  FrgCmpSG->SetRowCount(n + 3);
  FrgCmpSG->SetColCount(n + 2);
  for (int k = 1; k <= n; ++k) {
    FrgCmpSG->SetCell(k, 0, QString::number(k - 1));
    FrgCmpSG->SetCell(0, k, QString::number(k - 1));
  }
  FrgCmpSG->SetCell(0, n + 1, QStringLiteral("No Pred"));
  FrgCmpSG->SetCell(0, n + 2, QStringLiteral("exp. TOTAL"));
  FrgCmpSG->SetCell(n + 1, 0, QStringLiteral("pred. TOTAL"));
  const TAofCll2& cells = ClsTbl.ClsPrds();
  std::vector<long long> colSum(n, 0);
  std::vector<long long> rowSum(n, 0);
  for (int e = 0; e < n; ++e) {
    for (int p = 0; p <= n; ++p) {
      const int pop = cells[e][p].POP;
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

void LoadChkLstBox(QListWidget* LB, const TClsTbl& ClsTbl) {
  for (int i = 0; i < ClsTbl.NPred(); ++i) {
    auto* item = new QListWidgetItem(QStringLiteral("Model ") + QString::number(i + 1), LB);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
}

void TMemoSink::Add(const std::string& Line) { FMemo->appendPlainText(QString::fromStdString(Line)); }
