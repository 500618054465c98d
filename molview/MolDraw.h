// TMol2DView: the structure viewer widget. It owns the loaded file and the current
// record (TMol2DCore) and paints that record in its paint event with the drawing steps
// on a QPainter canvas. Messages to the user are modal boxes; tests replace the sink.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "drawsteps.h"
#include "mol2dcore.h"

namespace molview {

class TMolCanvas;

enum class TMsgBoxKind {
  Plain,        // reader messages, "ERROR: CHARGE DRAW"
  Information,  // the record limit
  Warning,      // coincident atoms
};

class TMol2DView : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool ColorAtoms READ ColorAtoms WRITE SetColorAtoms)
  Q_PROPERTY(bool TerminalGroups READ Get_Terminal_Groups WRITE Set_Terminal_Groups)
  Q_PROPERTY(int DoubleBoundSpace READ DoubleBoundSpace WRITE SetDoubleBoundSpace)
  Q_PROPERTY(int StereoBoundWidth READ StereoBoundWidth WRITE SetStereoBoundWidth)
  Q_PROPERTY(QString FileName READ FileName WRITE LoadFromFile)
  Q_PROPERTY(QStringList Lines READ Lines)
  Q_PROPERTY(int TotalMols READ TotalMols WRITE SetTotalMols)
  Q_PROPERTY(int CurrentMol READ CurrentMol WRITE SetCurrentMol)

public:
  using TMessageSink = std::function<void(TMsgBoxKind, const QString&)>;

  explicit TMol2DView(QWidget* AOwner = nullptr);

  // Loads and indexes an SD file; draws nothing. A missing path clears the area and keeps the
  // previous file's records reachable.
  void LoadSDFile(const QString& FileName);
  // Reads record MolNo (1-based) and repaints; out of range clears the area.
  void ShowMol(int MolNo);
  // A single molfile from a file or from lines. Conversion and file errors reach the caller.
  void LoadFromFile(const QString& FileName);
  void LoadFromList(const QStringList& Lines);
  // Paints the client area white at once; the next repaint draws as usual.
  void ClearArea();
  // The paint pipeline for Sender, which must be a TMol2DView (std::bad_cast otherwise).
  static void MoleculeDraw(QObject* Sender, TMolCanvas& Canvas);

  void Set_Terminal_Groups(bool B) { FCore.SetTerminalGroups(B); }
  bool Get_Terminal_Groups() const { return FCore.TerminalGroups(); }
  bool ColorAtoms() const { return FCore.ColorAtoms(); }
  void SetColorAtoms(bool B) { FCore.SetColorAtoms(B); }
  int DoubleBoundSpace() const { return FCore.DoubleBoundSpace(); }
  // Held within 0..126 and 0..127 so the line offsets stay in range.
  void SetDoubleBoundSpace(int V);
  int StereoBoundWidth() const { return FCore.StereoBoundWidth(); }
  void SetStereoBoundWidth(int V);
  QString FileName() const { return QString::fromStdString(FCore.FileName()); }
  QStringList Lines() const;
  int TotalMols() const { return FCore.TotalMols(); }
  void SetTotalMols(int N) { FCore.SetTotalMols(N); }
  int CurrentMol() const { return FCore.CurrentMol(); }
  void SetCurrentMol(int N) { FCore.SetCurrentMol(N); }
  bool Display_Something() const { return FCore.Display_Something(); }

  TMol2DCore& Core() { return FCore; }
  const TMol2DCore& Core() const { return FCore; }

  // Where messages go; by default modal message boxes.
  void SetMessageSink(TMessageSink Sink);

  // The current record as the widget would paint it, on a white image of the given size.
  QImage RenderImage(QSize Size);
  bool SavePng(const QString& Path, QSize Size);
  bool SaveSvg(const QString& Path, QSize Size);

protected:
  void paintEvent(QPaintEvent* E) override;

private:
  void Apply(TViewAction A);
  void NewRecord() { FWarnedThisRecord = false; }
  void OnDrawMessage(TDrawMsgKind K, const std::string& Text);
  void Paint(QPainter& P, QSize Size);

  TMol2DCore FCore;
  TMessageSink FSink;
  bool FClearOnce = false;
  // The coincidence warning comes from inside painting; showing it once per record keeps a
  // closed box from causing a repaint that raises it again.
  bool FWarnedThisRecord = false;
};

// Renders a model without a widget (batch export): white background, then the pipeline.
QImage RenderMolImage(TMolModel& M, QSize Size, const TDrawMessageFn& Msg = {});
bool SaveMolPng(TMolModel& M, const QString& Path, QSize Size);
bool SaveMolSvg(TMolModel& M, const QString& Path, QSize Size);

}  // namespace molview
