/*
 * Turns the analysis session into what the main window shows: the memo's banner from a fixed line
 * table, the record line for the compound at the cursor or in a chosen set, the confusion grid
 * with its totals, and the ticked model list. Each function reads the session and writes one
 * widget, and none keeps state between calls, so they must run again after the session moves.
 * MemoSink sends report lines to the memo.
 */
#include "window_reports.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <vector>

#include "class_labels.h"
#include "grid_shares.h"
#include "matrix_grid.h"

namespace app {

namespace {
struct BannerLine {
  const char* text;
  int width;  // length writeBanner fills the line up to; 0 = as the text
};
constexpr BannerLine kBanner[] = {
    {"*************************", 25}, {"Quillmark", 25},
    {"Pellmore University", 25},       {"Pellmore Faculty", 25},
    {"Korvel Laboratory", 0},          {"2010", 25},
    {"A. Tesker, B. Lunde", 24},       {"*************************", 25},
};
}  // namespace

QStringList bannerLines() {
  QStringList out;
  for (const BannerLine& b : kBanner) out << QString::fromLatin1(b.text);
  return out;
}

void writeBanner(QPlainTextEdit* memo) {
  for (const BannerLine& b : kBanner)
    memo->appendPlainText(QString::fromLatin1(b.text).leftJustified(b.width, QLatin1Char(' ')));
}

QString recordLine(const results::AnalysisSession& session) {
  const results::CompoundView compound = session.current();
  const results::CellRef cell = session.currentCell();
  // The population is the count of the cell that the current compound's experimental and predicted
  // classes name.
  std::string s = "Looking at Record: " + session.currentIdText() + " ( " +
                  std::to_string(session.positionInCell()) + " of " +
                  std::to_string(session.cellCount(cell.experimental, cell.predicted)) + " of Cell[" +
                  session.classLabel(cell.experimental) + ", " + session.classLabel(cell.predicted) + "] )";
  // A negative confidence, which a table may hold, is left out; a table without confidences reads
  // 1.0 for every compound.
  if (compound.confidence >= 0) s += " Confidence: " + results::formatGeneral(compound.confidence, 4);
  return QString::fromStdString(s);
}

QString listRecordLine(const results::AnalysisSession& session, std::int32_t compound, int position, int size,
                       const QString& setName) {
  const auto k = static_cast<std::size_t>(compound);
  // This takes the confidence from the compound's own row for the session's current model, not
  // from the cursor's compound view as recordLine does.
  const double confidence =
      session.table().compounds[k].confidence[static_cast<std::size_t>(session.currentModel())];
  QString s = QStringLiteral("Looking at Record: %1 ( %2 of %3 of %4 )")
                  .arg(QString::fromStdString(results::idText(session.table(), k)))
                  .arg(position + 1)
                  .arg(size)
                  .arg(setName);
  if (confidence >= 0)
    s += QStringLiteral(" Confidence: ") + QString::fromStdString(results::formatGeneral(confidence, 4));
  return s;
}

void showRecordLine(QLabel* label, const results::AnalysisSession& session) {
  label->setText(recordLine(session));
  // adjustSize makes the label's width follow the new text.
  label->adjustSize();
}

void loadGrid(MatrixGrid* grid, const results::AnalysisSession& session, const GridCounts& counts) {
  const int n = session.classCount();
  // Columns are experimental classes, rows predicted ones, then "No Pred" and the totals.
  grid->setGridSize(n + 2, n + 3);
  for (int k = 1; k <= n; ++k) {
    grid->setCellText(k, 0, QString::fromStdString(session.classLabel(k - 1)));
    grid->setCellText(0, k, QString::fromStdString(session.classLabel(k - 1)));
  }
  grid->setCellText(0, n + 1, QStringLiteral("No Pred"));
  grid->setCellText(0, n + 2, QStringLiteral("exp. TOTAL"));
  grid->setCellText(n + 1, 0, QStringLiteral("pred. TOTAL"));
  std::vector<long long> experimentalTotal(static_cast<std::size_t>(n), 0);
  std::vector<long long> predictedTotal(static_cast<std::size_t>(n), 0);
  for (int e = 0; e < n; ++e) {
    // p reaches n so that counts.at(e, n), the No Pred count, fills row n + 1. With counts 3, 1
    // and No Pred 2 for class 0, its exp. TOTAL is 4.
    for (int p = 0; p <= n; ++p) {
      const int count = counts.at(e, p);
      grid->setCellText(e + 1, p + 1, QString::number(count));
      // The "No Pred" row takes part in neither total.
      if (p < n) {
        experimentalTotal[static_cast<std::size_t>(e)] += count;
        predictedTotal[static_cast<std::size_t>(p)] += count;
      }
    }
  }
  for (int k = 0; k < n; ++k) {
    grid->setCellText(k + 1, n + 2, QString::number(experimentalTotal[static_cast<std::size_t>(k)]));
    grid->setCellText(n + 1, k + 1, QString::number(predictedTotal[static_cast<std::size_t>(k)]));
  }
}

void loadModelList(QListWidget* list, int modelCount, const std::vector<std::string>& names) {
  for (int i = 0; i < modelCount; ++i) {
    QString text = QStringLiteral("Model ") + QString::number(i + 1);
    // A CSV/TSV table names its models by their prediction columns.
    if (static_cast<std::size_t>(i) < names.size())
      text += QStringLiteral(": ") + QString::fromStdString(names[i]);
    // Because the list is the parent, it owns the item.
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
}

void MemoSink::add(const std::string& line) { m_memo->appendPlainText(QString::fromStdString(line)); }

}  // namespace app
