// What the main window writes: the memo's banner, the record line, the grid and the model list,
// all read from the analysis session.
#pragma once

#include <QString>
#include <QStringList>

#include "analysis_session.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace app {

class GridCounts;
class MatrixGrid;

// The eight banner lines as the memo holds them at start-up (no trailing blanks).
QStringList bannerLines();

// Appends the banner to memo, each line filled up with blanks to its laid-out length.
void writeBanner(QPlainTextEdit* memo);

// "Looking at Record: ..." for the compound at the session's cursor: its position and the
// population of its cell, and its confidence when it has one.
QString recordLine(const results::AnalysisSession& session);
void showRecordLine(QLabel* label, const results::AnalysisSession& session);
// The same for a compound (an index into the table's compounds) at a position (0-based) of a set
// of compounds another view chose, the set named: "( 2 of 5 of Only A right )".
QString listRecordLine(const results::AnalysisSession& session, std::int32_t compound, int position, int size,
                       const QString& setName);

// Sizes and fills the grid with the session's class labels and the counts.
void loadGrid(MatrixGrid* grid, const results::AnalysisSession& session, const GridCounts& counts);

// One ticked row "Model i" per model; the list is not emptied first.
void loadModelList(QListWidget* list, int modelCount, const std::vector<std::string>& names = {});

// The memo as a place where the reports write their lines.
class MemoSink final : public results::LineSink {
public:
  explicit MemoSink(QPlainTextEdit* memo) : m_memo(memo) {}
  void add(const std::string& line) override;

private:
  QPlainTextEdit* m_memo;
};

}  // namespace app
