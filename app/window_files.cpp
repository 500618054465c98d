// The window's files: choosing a table or an SD file by path (the command line, a drop), the
// recent tables, the exports and the window's remembered place.
#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSvgGenerator>
#include <QUrl>

#include "column_choice.h"
#include "csv_table_reader.h"
#include "curve_view.h"
#include "curves_pane.h"
#include "main_window.h"
#include "matrix_grid.h"
#include "quillmark_app.h"
#include "table_readers.h"
#include "text_file.h"

namespace {
// The recent-tables list holds at most this many paths; rememberTable drops the oldest beyond it.
constexpr int kRecentCount = 10;
const QString kRecentKey = QStringLiteral("recentTables");
const QString kGeometryKey = QStringLiteral("window/geometry");

// Tests point QSettings' user scope at a folder of their own.
QSettings* openSettings(QObject* parent) {
  // An INI file in user scope. The caller owns the returned object, either through parent or
  // through a unique_ptr.
  return new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillmark"),
                       QStringLiteral("quillmark"), parent);
}

// The check ignores case, so ".SVG" also gives SVG output.
bool isSvgName(const QString& path) { return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive); }

// Made in memory through write, then put in place by the one atomic writer: complete, or the
// previous file untouched.
bool saveAtomically(const QString& path, const std::function<bool(QIODevice*)>& write) {
  // The writer fills a buffer first, so a writer that fails leaves the target file as it was.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  const std::string target = path.toStdString();
  try {
    // A writer that returns false takes the same path as a failed save: one warning and a false
    // result. Only FileCreateError is caught here.
    if (!write(&buffer)) throw results::FileCreateError(target, "the file could not be made");
    const QByteArray& bytes = buffer.data();
    results::saveTextAtomic(target,
                            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return true;
  } catch (const results::FileCreateError& e) {
    showMessage(QString::fromStdString(e.what()), MessageKind::Warning);
    return false;
  }
}

bool writeWidgetImage(QWidget* w, const QString& path) {
  // The extension alone chooses the format. Names ending in .svg get vector output and every other
  // name gets a PNG of the widget's grab.
  if (!isSvgName(path)) return saveAtomically(path, [w](QIODevice* d) { return w->grab().save(d, "PNG"); });
  return saveAtomically(path, [w](QIODevice* d) {
    QSvgGenerator generator;
    generator.setOutputDevice(d);
    // The size and view box match the widget's rectangle, so SVG coordinates are the widget's
    // pixels.
    generator.setSize(w->size());
    generator.setViewBox(w->rect());
    generator.setResolution(96);
    QPainter painter;
    // If begin fails, the writer returns false, which becomes a warning in saveAtomically.
    if (!painter.begin(&generator)) return false;
    w->render(&painter);
    return painter.end();
  });
}

QString askSavePath(QWidget* parent, const QString& title, const QString& filter) {
  return QFileDialog::getSaveFileName(parent, title, QString(), filter);
}
}  // namespace

// ---- choosing files ----------------------------------------------------------------------------

bool MainWindow::chooseTable(const QString& path) {
  tableDialog.setFileName(path);
  tableEdit->setText(path);
  tableChosen();
  // tableChosen decides whether Start is shown, and that is the result: the table counts as
  // accepted when the Start button is visible.
  return startButton->isVisibleTo(this);
}

bool MainWindow::chooseStructures(const QString& path) {
  structureDialog.setFileName(path);
  structureEdit->setText(path);
  // The path stays in the edit and the dialog even when it is missing. A directory also fails this
  // check.
  if (QFileInfo(path).isFile()) return true;
  showMessage(QStringLiteral("Warning: File ") + path + QStringLiteral(" does not exist."));
  return false;
}

void MainWindow::openFromCommandLine(const QStringList& args) {
  if (args.isEmpty()) return;
  runHandler([&] {
    // The first argument is the table and the optional second the SD file. Start is clicked only
    // when the table was accepted, and the SD file's result is only reported.
    if (!chooseTable(args[0])) return;
    if (args.size() > 1) chooseStructures(args[1]);
    startButton->click();
  });
}

void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
  // The drag is accepted if at least one URL is a local file; otherwise it is left unaccepted.
  if (e->mimeData()->hasUrls())
    for (const QUrl& url : e->mimeData()->urls())
      if (url.isLocalFile()) {
        e->acceptProposedAction();
        return;
      }
}

void MainWindow::dropEvent(QDropEvent* e) {
  runHandler([&] {
    // A file a table reader takes is a table; anything else is offered as the SD file.
    for (const QUrl& url : e->mimeData()->urls()) {
      if (!url.isLocalFile()) continue;
      const QString path = url.toLocalFile();
      // The path is converted with the local 8-bit file name encoding before the reader format is
      // looked up.
      if (results::tableFormatOf(QFile::encodeName(path).toStdString()))
        chooseTable(path);
      else
        chooseStructures(path);
    }
  });
  e->acceptProposedAction();
}

// ---- recent tables -----------------------------------------------------------------------------

QStringList MainWindow::recentTables() const {
  const std::unique_ptr<QSettings> s(openSettings(nullptr));
  // Settings are read fresh on each call; a missing key gives an empty list.
  return s->value(kRecentKey).toStringList();
}

void MainWindow::rememberTable(const QString& path) {
  // The absolute path lets the same file reached by different relative paths count once. For
  // example, [b, a, c] with a remembered becomes [a, b, c].
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList recent = recentTables();
  recent.removeAll(absolute);
  recent.prepend(absolute);
  while (recent.size() > kRecentCount) recent.removeLast();
  const std::unique_ptr<QSettings> s(openSettings(nullptr));
  s->setValue(kRecentKey, recent);
  refreshRecentMenu();
}

void MainWindow::refreshRecentMenu() {
  // The menu is created on first use; later calls clear and refill it from the settings.
  if (!m_recentMenu) {
    m_recentMenu = new QMenu(QStringLiteral("Recent tables"), this);
    m_recentMenu->setObjectName(QStringLiteral("recentMenu"));
  }
  m_recentMenu->clear();
  const QStringList recent = recentTables();
  if (recent.isEmpty()) m_recentMenu->addAction(QStringLiteral("(no recent tables)"))->setEnabled(false);
  for (const QString& path : recent)
    m_recentMenu->addAction(path, this, [this, path] { runHandler([&] { chooseTable(path); }); });
  m_recentMenu->addSeparator();
  // The columns action is appended after the separator on every rebuild.
  m_recentMenu->addAction(m_columnChoice->columnsAction);
}

// ---- exports -----------------------------------------------------------------------------------

bool MainWindow::exportGridCsv(const QString& path) {
  QString text;
  // Row by row, each cell is quoted by csvTextField and joined with commas. Every line, the last
  // included, ends with a newline.
  for (int r = 0; r < matrixGrid->rowCount(); ++r) {
    QStringList fields;
    for (int c = 0; c < matrixGrid->columnCount(); ++c)
      fields << QString::fromStdString(results::csvTextField(matrixGrid->cellText(c, r).toStdString()));
    text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
  }
  // QIODevice::write returns -1 on failure, which fails the save.
  return saveAtomically(path, [&text](QIODevice* d) { return d->write(text.toUtf8()) >= 0; });
}

bool MainWindow::exportGridImage(const QString& path) { return writeWidgetImage(matrixGrid, path); }

bool MainWindow::exportCurve(int kind, const QString& path) {
  const molview::CurvePlotView* view = curvesPane->view(static_cast<tools::CurveKind>(kind));
  // A hidden pane has no size of its own yet: the viewer's place is what it would get.
  const QSize size = view->isVisible() ? view->size() : QSize(422, 288);
  const molview::CurvePlotData& data = view->data();
  if (isSvgName(path))
    return saveAtomically(path, [&](QIODevice* d) { return molview::writeCurvePlotSvg(data, d, size); });
  return saveAtomically(
      path, [&](QIODevice* d) { return molview::renderCurvePlotImage(data, size).save(d, "PNG"); });
}

bool MainWindow::saveMemo(const QString& path) {
  // A final newline is added, and the save succeeds only if every byte was written.
  const QByteArray text = (memo->toPlainText() + QLatin1Char('\n')).toUtf8();
  return saveAtomically(path, [&text](QIODevice* d) { return d->write(text) == text.size(); });
}

void MainWindow::showGridMenu(const QPoint& pos) {
  QMenu menu(this);
  menu.addAction(QStringLiteral("Save grid as CSV..."), this, [this] {
    const QString p = askSavePath(this, QStringLiteral("Save grid as CSV"), QStringLiteral("CSV (*.csv)"));
    if (!p.isEmpty()) exportGridCsv(p);
  });
  menu.addAction(QStringLiteral("Save grid as image..."), this, [this] {
    const QString p =
        askSavePath(this, QStringLiteral("Save grid as image"), QStringLiteral("PNG (*.png);;SVG (*.svg)"));
    if (!p.isEmpty()) exportGridImage(p);
  });
  menu.addSeparator();
  const std::pair<const char*, CellGridPane::ExportChoice> exports[] = {
      {"Export cell compounds...", CellGridPane::ExportChoice::Cell},
      {"Export wrong predictions...", CellGridPane::ExportChoice::WrongPredictions},
  };
  for (const auto& [text, choice] : exports)
    menu.addAction(QString::fromLatin1(text), this,
                   [this, choice = choice] { runHandler([&] { askExport(choice); }); })
        ->setEnabled(session().isOpen());
  menu.addSeparator();
  QAction* statistics = menu.addAction(QStringLiteral("Statistics and model comparison..."), this,
                                       [this] { showStatistics(); });
  statistics->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  statistics->setEnabled(session().isOpen());
  // The menu blocks until closed. The request position is in viewport coordinates, hence the
  // mapping from the viewport.
  menu.exec(matrixGrid->viewport()->mapToGlobal(pos));
}

void MainWindow::showCurvesMenu(const QPoint& pos) {
  QMenu menu(this);
  const std::pair<tools::CurveKind, QString> kinds[] = {
      {tools::CurveKind::Roc, QStringLiteral("Save ROC curve as image...")},
      {tools::CurveKind::PrecisionRecall, QStringLiteral("Save precision-recall curve as image...")},
  };
  for (const auto& [kind, label] : kinds)
    menu.addAction(label, this,
                   [this, kind = kind, label = label] {
                     const QString p = askSavePath(this, label, QStringLiteral("PNG (*.png);;SVG (*.svg)"));
                     if (!p.isEmpty()) exportCurve(static_cast<int>(kind), p);
                   })
        ->setEnabled(curvesPane->shownClass() >= 0);
  menu.exec(curvesPane->mapToGlobal(pos));
}

void MainWindow::showMemoMenu(const QPoint& pos) {
  // The unique_ptr owns the standard menu and deletes it once exec returns.
  std::unique_ptr<QMenu> menu(memo->createStandardContextMenu(pos));
  menu->addSeparator();
  menu->addAction(QStringLiteral("Save memo as..."), this, [this] {
    const QString p = askSavePath(this, QStringLiteral("Save memo"), QStringLiteral("Text (*.txt)"));
    if (!p.isEmpty()) saveMemo(p);
  });
  menu->exec(memo->viewport()->mapToGlobal(pos));
}

// ---- the window's place ------------------------------------------------------------------------

void MainWindow::restoreWindowState() {
  const std::unique_ptr<QSettings> s(openSettings(nullptr));
  const QByteArray geometry = s->value(kGeometryKey).toByteArray();
  // When nothing has been saved yet, the window keeps its default geometry.
  if (!geometry.isEmpty()) restoreGeometry(geometry);
}

void MainWindow::closeEvent(QCloseEvent* e) {
  const std::unique_ptr<QSettings> s(openSettings(nullptr));
  // Geometry is saved on every close event, before the base handling.
  s->setValue(kGeometryKey, saveGeometry());
  QWidget::closeEvent(e);
}
