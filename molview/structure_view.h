// StructureView: the structure viewer widget. It owns the loaded file and the current record
// (a StructureFile) and draws that record in its paint event on a QPainter canvas. Messages to
// the user are modal boxes by default; tests and owners may route them elsewhere.
#pragma once

#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "structure_drawing.h"
#include "structure_file.h"

namespace molview {

class StructureView : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool colorAtoms READ colorAtoms WRITE setColorAtoms)
  Q_PROPERTY(bool terminalGroups READ terminalGroups WRITE setTerminalGroups)
  Q_PROPERTY(int bondSpacing READ bondSpacing WRITE setBondSpacing)
  Q_PROPERTY(int wedgeWidth READ wedgeWidth WRITE setWedgeWidth)
  Q_PROPERTY(QString fileName READ fileName WRITE loadMolfile)
  Q_PROPERTY(QStringList lines READ lines)
  Q_PROPERTY(int recordCount READ recordCount WRITE setRecordCount)
  Q_PROPERTY(int currentRecord READ currentRecord WRITE setCurrentRecord)

public:
  using MessageSink = std::function<void(MessageKind, const QString&)>;

  explicit StructureView(QWidget* parent = nullptr);

  // Loads and indexes an SD file; draws nothing. A missing path clears the area and keeps the
  // previous file's records reachable.
  void loadSdFile(const QString& path);
  // Reads record `number` (1-based) and repaints; out of range clears the area.
  void showRecord(int number);
  // Draws a molecule built elsewhere (a SMILES read into the model) exactly as a record is.
  void showMolecule(const Molecule& molecule);
  // Shows a message in the viewer area instead of a structure (a SMILES that cannot be read):
  // no box, browsing goes on. The next structure shown replaces it.
  void showNotice(const QString& text);
  QString notice() const { return notice_; }
  // A single molfile from a file or from lines. Conversion and file errors reach the caller.
  void loadMolfile(const QString& path);
  void loadMolfileLines(const QStringList& lines);
  // Paints the client area white at once; the next repaint draws as usual.
  void clearArea();
  // The current record as the widget paints it, onto any canvas of the widget's size.
  void drawCurrent(Canvas& canvas);

  bool terminalGroups() const { return file_.settings().terminalGroupLabels; }
  void setTerminalGroups(bool on) { file_.settings().terminalGroupLabels = on; }
  bool colorAtoms() const { return file_.settings().colorAtoms; }
  void setColorAtoms(bool on) { file_.settings().colorAtoms = on; }
  int bondSpacing() const { return file_.settings().bondSpacing; }
  // Held within 0..kMaxBondSpacing and 0..kMaxWedgeWidth so the line offsets stay in range.
  void setBondSpacing(int pixels);
  int wedgeWidth() const { return file_.settings().wedgeWidth; }
  void setWedgeWidth(int pixels);
  QString fileName() const { return QString::fromStdString(file_.fileName()); }
  QStringList lines() const;
  int recordCount() const { return file_.recordCount(); }
  void setRecordCount(int count) { file_.setRecordCount(count); }
  int currentRecord() const { return file_.currentRecord(); }
  void setCurrentRecord(int number) { file_.setCurrentRecord(number); }
  bool hasStructure() const { return file_.hasStructure(); }

  StructureFile& file() { return file_; }
  const StructureFile& file() const { return file_; }

  // Where messages go; by default modal message boxes.
  void setMessageSink(MessageSink sink);

  // The current record as the widget would paint it, on a white image of the given size.
  QImage renderImage(QSize size);
  bool savePng(const QString& path, QSize size);
  bool saveSvg(const QString& path, QSize size);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void apply(ViewAction action);
  void newRecord() {
    warnedThisRecord_ = false;
    notice_.clear();
  }
  void onDrawMessage(MessageKind kind, const std::string& text);

  StructureFile file_;
  MessageSink sink_;
  bool clearOnce_ = false;
  // The coincidence warning comes from inside painting; showing it once per record keeps a
  // closed box from causing a repaint that raises it again.
  bool warnedThisRecord_ = false;
  QString notice_;  // shown instead of a structure while not empty
};

// The viewer's message for a compound whose SMILES cannot be read: its id, the SMILES cut to
// 60 characters and the reason.
QString unreadableSmilesNotice(const QString& id, const std::string& smiles, const std::string& reason);

// Renders a molecule without a widget (batch export): white background, then the drawing.
QImage renderStructureImage(const Molecule& molecule, const DrawSettings& settings, QSize size,
                            const MessageFn& onMessage = {});
bool saveStructurePng(const Molecule& molecule, const DrawSettings& settings, const QString& path,
                      QSize size);
bool saveStructureSvg(const Molecule& molecule, const DrawSettings& settings, const QString& path,
                      QSize size);
// The SVG onto a device the caller opened (a buffer, then written whole by the atomic writer).
bool writeStructureSvg(const Molecule& molecule, const DrawSettings& settings, QIODevice* device, QSize size,
                       const MessageFn& onMessage = {});

}  // namespace molview
