// Work shared by several handlers of the main window.
#pragma once

#include <QString>
#include <QStringList>

#include "linesink.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class TClsTbl;
class TStringGrid;
struct TClsData;

// The eight banner lines as the memo holds them at start-up (no trailing blanks).
QStringList BannerLines();

// Appends the banner to M, each line filled up with blanks to its laid-out length.
void Welcome(QPlainTextEdit* M);

// The current-record line of PClsD, with position, population and cell from the table's cursor.
QString RecordLine(const TClsData& PClsD, const TClsTbl& ClsTbl);
void LabelMol(QLabel* L, const TClsData& PClsD, const TClsTbl& ClsTbl);

// Sizes and fills the grid for the table's current model.
void LoadGrid(TStringGrid* FrgCmpSG, const TClsTbl& ClsTbl);

// One ticked row "Model i" per model of the table; the list is not emptied first.
void LoadChkLstBox(QListWidget* LB, const TClsTbl& ClsTbl);

// The memo as a place where the reports write their lines.
class TMemoSink final : public TLineSink {
public:
  explicit TMemoSink(QPlainTextEdit* Memo) : FMemo(Memo) {}
  void Add(const std::string& Line) override;

private:
  QPlainTextEdit* FMemo;
};
