// Work shared by several handlers of the main window.
#pragma once

#include <QString>
#include <QStringList>

#include "line_sink.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
namespace results {
class AnalysisSession;
}
class TStringGrid;

// The eight banner lines as the memo holds them at start-up (no trailing blanks).
QStringList BannerLines();

// Appends the banner to M, each line filled up with blanks to its laid-out length.
void Welcome(QPlainTextEdit* M);

// The current-record line: the compound at the session's cursor, its position, population and cell.
QString RecordLine(const results::AnalysisSession& Session);
void LabelMol(QLabel* L, const results::AnalysisSession& Session);

// Sizes and fills the grid for the table's current model.
void LoadGrid(TStringGrid* FrgCmpSG, const results::AnalysisSession& Session);

// One ticked row "Model i" per model of the table; the list is not emptied first.
void LoadChkLstBox(QListWidget* LB, const results::AnalysisSession& Session);

// The memo as a place where the reports write their lines.
class TMemoSink final : public results::LineSink {
public:
  explicit TMemoSink(QPlainTextEdit* Memo) : FMemo(Memo) {}
  void add(const std::string& Line) override;

private:
  QPlainTextEdit* FMemo;
};
