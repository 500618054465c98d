// The main window: file rows, Start, the confusion-matrix grid, record browsing, the model list
// and the vote.
#pragma once

#include <QWidget>

#include "unitopendialog.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRect;
namespace molview {
class StructureView;
}
class TClsTbl;
class TStringGrid;
struct TGridCellCanvas;
struct TClsData;

// Built entirely in code; every event handler is public and takes its sender as QObject*.
class TConfMaFrm : public QWidget {
  Q_OBJECT
public:
  explicit TConfMaFrm(QWidget* parent = nullptr);
  ~TConfMaFrm() override;

  QPushButton* BitBtnFirst;
  QPushButton* BitBtnGoTo;
  QPushButton* BitBtnLast;
  QPushButton* BitBtnLeft;
  QPushButton* BitBtnRight;
  // Shown only after a data file passes the checks, and hidden again once Start has run.
  QPushButton* BtnLaunch;
  QPushButton* BtSDFSel;
  QPushButton* BtQuit;
  QPushButton* BtMClear;
  QPushButton* BtPrevMod;
  QPushButton* BtNextMod;
  QPushButton* BtSDFSel1;
  QPushButton* BtVote;
  // One checkable row per model; the current row picks the active model and the check marks feed
  // Vote.
  QListWidget* CLBMdls;
  QLineEdit* EdtSDF;
  QLineEdit* EdtSDF1;
  QLabel* LabelCell;
  QLabel* LabelRefE;
  QLabel* LabelRefP;
  QLabel* LabelTitleM;
  // Holds the ID of the record shown, or one typed for Go to Record.
  QLineEdit* MaskEditGoto;
  QPlainTextEdit* MemoC;
  // Data file dialog (TXT or OUT); its FileName is what Start reads.
  TOpenDialog OpenDialogSDF;
  // Structure file dialog; Start takes the path from EdtSDF1 instead.
  TOpenDialog OpenDialogSDF1;
  QFrame* PanelMOL;
  QFrame* PanelMatrix;
  // Created in FormCreate over PanelMOL and deleted in FormDestroy.
  molview::StructureView* Mol2DViewC = nullptr;
  // Columns are experimental classes; rows are predicted classes plus No Pred, with the totals in
  // the last row and column.
  TStringGrid* StringGridFragCmp;

  void FormCreate(QObject* Sender);
  void FormDestroy(QObject* Sender);

  void BtSDFSelClick(QObject* Sender);
  void BtSDFSel1Click(QObject* Sender);
  void BtnLaunchClick(QObject* Sender);
  void BtQuitClick(QObject* Sender);
  void BtMClearClick(QObject* Sender);

  void ClearGrid();
  void StringGridFragCmpDrawCell(QObject* Sender, int ACol, int ARow, const QRect& ARect,
                                 TGridCellCanvas& Canvas);
  void StringGridFragCmpMouseDown(QObject* Sender, Qt::MouseButton Button, const QPoint& Pos);

  void BitBtnFirstClick(QObject* Sender);
  void BitBtnLeftClick(QObject* Sender);
  void BitBtnRightClick(QObject* Sender);
  void BitBtnLastClick(QObject* Sender);
  void BitBtnGoToClick(QObject* Sender);

  void PredUpdate();
  void CLBMdlsClick(QObject* Sender);
  void CLBMdlsItemClick(QObject* Sender, int Index);
  void CLBMdlsKeyDown(QObject* Sender);
  void CLBMdlsKeyUp(QObject* Sender);
  void BtPrevModClick(QObject* Sender);
  void BtNextModClick(QObject* Sender);
  void BtVoteClick(QObject* Sender);

  // A failed read leaves the table empty; until a Start succeeds, whatever an earlier run left
  // on screen must not act on it.
  bool TableReady() const;

protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void BindEvents();
  void ShowCurrentRecord();
  void RefreshAfterSwitch(bool switched);
  void MemoAdd(const QString& line);

  bool FLoadingList = false;
};

// The window's shared state.
extern TConfMaFrm* ConfMaFrm;
extern TClsTbl* ClsTbl;
// The highlighted grid cell, read by the draw handler and reset by ClearGrid.
extern int SelCol;
extern int SelRow;
