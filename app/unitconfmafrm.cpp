#include "unitconfmafrm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "analysis_session.h"
#include "quillmarkapp.h"
#include "unitglyphs.h"
#include "unitprocconfmaform.h"
#include "unitstringgrid.h"
#include "unitviewer.h"

TConfMaFrm* ConfMaFrm = nullptr;
results::AnalysisSession* Session = nullptr;
int SelCol = 0;
int SelRow = 0;

namespace {
const QString SdfPlaceholder = QStringLiteral("Select an SDF file...");
const QColor Navy(0, 0, 128);
const QColor Maroon(128, 0, 0);

// The named font where the system has it, else its Liberation twin.
QFont NamedFont(const QString& name, const QString& twin, int pixelSize, bool bold,
                QFont::StyleHint hint = QFont::SansSerif) {
  QFont f;
  f.setFamilies({name, twin});
  f.setStyleHint(hint);
  if (pixelSize > 0) f.setPixelSize(pixelSize);
  f.setBold(bold);
  return f;
}

void SetTextColor(QWidget* w, const QColor& c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, c);
  pal.setColor(QPalette::ButtonText, c);
  w->setPalette(pal);
}

void ShowEnable(QWidget* w, bool on) {
  w->setEnabled(on);
  w->setVisible(on);
}

// From the last "." of the file name to its end; empty when the name has none.
QString ExtensionOf(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot);
}

bool IsTxtExt(const QString& ext) { return ext == QLatin1String(".txt") || ext == QLatin1String(".TXT"); }
bool IsOutExt(const QString& ext) { return ext == QLatin1String(".out") || ext == QLatin1String(".OUT"); }

// A relative name against the working folder, "~/" as the home folder, "." and ".." resolved.
QString ExpandFileName(const QString& name) {
  QString s = name;
  if (s == QLatin1String("~"))
    s = QDir::homePath();
  else if (s.startsWith(QLatin1String("~/")))
    s = QDir::homePath() + s.mid(1);
  return QDir::cleanPath(QDir::current().absoluteFilePath(s));
}

// Folders do not count as files: an empty or folder name means no file.
bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

std::string ToPath(const QString& s) { return QFile::encodeName(s).toStdString(); }
QString FromPath(const std::string& s) { return QFile::decodeName(QByteArray::fromStdString(s)); }

QString NotTxtMessage(const QString& name) {
  return QStringLiteral("ERROR: File ") + name + QStringLiteral(" does not exist or is not of type TXT.");
}
}  // namespace

TConfMaFrm::TConfMaFrm(QWidget* parent) : QWidget(parent) {
  BuildControls();
  FormCreate(this);
  BindEvents();
}

TConfMaFrm::~TConfMaFrm() { FormDestroy(this); }

void TConfMaFrm::BuildControls() {
  setWindowTitle(QStringLiteral("Orvex/Quillmark"));
  setGeometry(285, 52, 866, 720);

  EdtSDF = new QLineEdit(QStringLiteral("Select a data TXT file..."), this);
  EdtSDF->setGeometry(8, 8, 382, 25);
  BtSDFSel = new QPushButton(QStringLiteral("..."), this);
  BtSDFSel->setGeometry(396, 8, 34, 25);
  EdtSDF1 = new QLineEdit(SdfPlaceholder, this);
  EdtSDF1->setGeometry(8, 48, 382, 25);
  BtSDFSel1 = new QPushButton(QStringLiteral("..."), this);
  BtSDFSel1->setGeometry(396, 48, 34, 25);

  PanelMatrix = new QFrame(this);
  PanelMatrix->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PanelMatrix->setGeometry(8, 80, 422, 168);
  LabelTitleM = new QLabel(QStringLiteral("Confusion Matrix"), PanelMatrix);
  LabelTitleM->setGeometry(71, 6, 135, 18);
  LabelTitleM->setFont(NamedFont(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), 16, true));
  SetTextColor(LabelTitleM, Navy);
  LabelRefE = new QLabel(QStringLiteral("Experimental (actual)"), PanelMatrix);
  LabelRefE->setGeometry(137, 27, 128, 16);
  LabelRefP = new QLabel(QStringLiteral("Predicted"), PanelMatrix);
  LabelRefP->setGeometry(7, 72, 58, 16);
  for (QLabel* l : {LabelRefE, LabelRefP}) {
    l->setFont(NamedFont(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), 13, false));
    SetTextColor(l, Navy);
  }
  StringGridFragCmp = new TStringGrid(PanelMatrix);
  StringGridFragCmp->setGeometry(72, 43, 304, 114);
  StringGridFragCmp->setFont(NamedFont(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), 11, false));
  StringGridFragCmp->SetCell(0, 0, QStringLiteral("v pred\\exp >"));
  StringGridFragCmp->setEnabled(false);
  PanelMatrix->hide();

  BtPrevMod = new QPushButton(QStringLiteral("Prev"), this);
  BtPrevMod->setGeometry(8, 256, 75, 25);
  CLBMdls = new QListWidget(this);
  CLBMdls->setGeometry(91, 256, 159, 25);
  CLBMdls->setSelectionMode(QAbstractItemView::ExtendedSelection);
  BtNextMod = new QPushButton(QStringLiteral("Next"), this);
  BtNextMod->setGeometry(261, 256, 75, 25);
  BtVote = new QPushButton(QStringLiteral("Vote!"), this);
  BtVote->setGeometry(355, 256, 75, 25);
  for (QWidget* w : std::initializer_list<QWidget*>{BtPrevMod, CLBMdls, BtNextMod, BtVote}) ShowEnable(w, false);

  PanelMOL = new QFrame(this);
  PanelMOL->setGeometry(8, 293, 422, 288);
  PanelMOL->setAutoFillBackground(true);
  {
    QPalette pal = PanelMOL->palette();
    pal.setColor(QPalette::Window, Qt::white);
    PanelMOL->setPalette(pal);
  }

  LabelCell = new QLabel(QStringLiteral("Looking at Record:"), this);
  LabelCell->setFont(NamedFont(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), 12, false));
  SetTextColor(LabelCell, Qt::black);
  LabelCell->setGeometry(8, 589, 104, 15);
  ShowEnable(LabelCell, false);

  MaskEditGoto = new QLineEdit(this);
  MaskEditGoto->setGeometry(176, 621, 84, 25);
  MaskEditGoto->setFont(NamedFont(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), 13, false));
  MaskEditGoto->setInputMask(QStringLiteral("000000; "));
  MaskEditGoto->setText(QStringLiteral("1"));
  MaskEditGoto->setToolTip(QStringLiteral("Go to Record"));
  ShowEnable(MaskEditGoto, false);

  struct TGlyphBtn {
    QPushButton*& Btn;
    TGlyph Glyph;
    const char* Hint;
    int X, Y;
  };
  const TGlyphBtn glyphBtns[] = {
      {BitBtnFirst, TGlyph::First, "First Mol", 8, 629},   {BitBtnLeft, TGlyph::Left, "Previous Mol", 91, 629},
      {BitBtnGoTo, TGlyph::GoTo, "Go to Record", 176, 645}, {BitBtnRight, TGlyph::Right, "Next Mol", 261, 629},
      {BitBtnLast, TGlyph::Last, "Last Mol", 346, 629},
  };
  for (const TGlyphBtn& g : glyphBtns) {
    g.Btn = new QPushButton(this);
    g.Btn->setGeometry(g.X, g.Y, 84, 24);
    g.Btn->setIcon(QIcon(GlyphPixmap(g.Glyph)));
    g.Btn->setIconSize(QSize(16, 16));
    g.Btn->setToolTip(QString::fromLatin1(g.Hint));
    ShowEnable(g.Btn, false);
  }

  BtQuit = new QPushButton(QStringLiteral("Quit"), this);
  BtQuit->setGeometry(8, 676, 167, 34);
  BtQuit->setFont(NamedFont(QStringLiteral("liberation sans [misc]"), QStringLiteral("Liberation Sans"), 13, true));
  SetTextColor(BtQuit, Maroon);

  BtnLaunch = new QPushButton(QStringLiteral("Start"), this);
  BtnLaunch->setGeometry(261, 676, 169, 34);
  BtnLaunch->setFont(NamedFont(QStringLiteral("liberation sans [misc]"), QStringLiteral("Liberation Sans"), 13, true));
  SetTextColor(BtnLaunch, Navy);
  BtnLaunch->setDefault(true);
  BtnLaunch->hide();

  MemoC = new QPlainTextEdit(this);
  MemoC->setGeometry(446, 8, 373, 661);
  QFont mono = NamedFont(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), 11, false,
                         QFont::TypeWriter);
  mono.setFixedPitch(true);
  MemoC->setFont(mono);
  MemoC->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves on along the tab order; a tab character would break the report's columns.
  MemoC->setTabChangesFocus(true);
  MemoC->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoC->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoC->setPlainText(BannerLines().join(QLatin1Char('\n')));

  BtMClear = new QPushButton(QStringLiteral("Clear Memo"), this);
  BtMClear->setGeometry(657, 676, 162, 34);
  QFont clearFont = NamedFont(QStringLiteral("liberation sans [misc]"), QStringLiteral("Liberation Sans"), 0, true);
  clearFont.setPointSizeF(font().pointSizeF());
  BtMClear->setFont(clearFont);

  OpenDialogSDF.Title = QStringLiteral("Select TXT or SDF file");
  OpenDialogSDF.DefaultExt = QStringLiteral(".txt");
  OpenDialogSDF.Filter = QStringLiteral("txt Files (*.txt)|*.txt;*.TXT|Weka output (*.out)|*.out;*.OUT|All|*");
  OpenDialogSDF1.Title = QStringLiteral("Select TXT or SDF file");
  OpenDialogSDF1.DefaultExt = QStringLiteral(".txt");
  OpenDialogSDF1.Filter = QStringLiteral("SDF Files (*.sdf)|*.sdf;*.SDF|All|*");

  // Only the glyph buttons and the jump box show hints; nothing else has a tool tip.
  const std::initializer_list<QWidget*> order = {
      StringGridFragCmp, BtnLaunch, BitBtnFirst, BitBtnLeft, BitBtnGoTo, BitBtnRight, BitBtnLast,
      MemoC,             MaskEditGoto, EdtSDF,  BtSDFSel,   BtQuit,     BtMClear,   EdtSDF1,
      BtSDFSel1,         CLBMdls,   BtPrevMod, BtNextMod,  BtVote};
  QWidget* prev = nullptr;
  for (QWidget* w : order) {
    if (prev) setTabOrder(prev, w);
    prev = w;
  }
  EdtSDF->setFocus();
}

void TConfMaFrm::FormCreate(QObject*) {
  Session = new results::AnalysisSession();
  // A sibling of PanelMOL on the window, laid exactly over it.
  Mol2DViewC = new molview::TMol2DView(this);
  Mol2DViewC->setGeometry(PanelMOL->geometry());
  Mol2DViewC->raise();
  Mol2DViewC->SetDoubleBoundSpace(3);
  Mol2DViewC->SetStereoBoundWidth(2);
  Mol2DViewC->SetMessageSink([](molview::TMsgBoxKind kind, const QString& text) {
    ShowMessage(text, kind == molview::TMsgBoxKind::Warning       ? TMessageKind::Warning
                      : kind == molview::TMsgBoxKind::Information ? TMessageKind::Information
                                                                  : TMessageKind::Plain);
  });
}

void TConfMaFrm::FormDestroy(QObject*) {
  delete Session;
  Session = nullptr;
  delete Mol2DViewC;
  Mol2DViewC = nullptr;
}

namespace {
template <typename Fn>
void Fenced(Fn fn) {
  RunHandler(std::function<void()>(fn));
}
}  // namespace

void TConfMaFrm::BindEvents() {
  const std::pair<QPushButton*, void (TConfMaFrm::*)(QObject*)> clicks[] = {
      {BtSDFSel, &TConfMaFrm::BtSDFSelClick},       {BtSDFSel1, &TConfMaFrm::BtSDFSel1Click},
      {BtnLaunch, &TConfMaFrm::BtnLaunchClick},     {BtQuit, &TConfMaFrm::BtQuitClick},
      {BtMClear, &TConfMaFrm::BtMClearClick},       {BitBtnFirst, &TConfMaFrm::BitBtnFirstClick},
      {BitBtnLeft, &TConfMaFrm::BitBtnLeftClick},   {BitBtnRight, &TConfMaFrm::BitBtnRightClick},
      {BitBtnLast, &TConfMaFrm::BitBtnLastClick},   {BitBtnGoTo, &TConfMaFrm::BitBtnGoToClick},
      {BtPrevMod, &TConfMaFrm::BtPrevModClick},     {BtNextMod, &TConfMaFrm::BtNextModClick},
      {BtVote, &TConfMaFrm::BtVoteClick},
  };
  for (const auto& [btn, handler] : clicks) {
    connect(btn, &QPushButton::clicked, this, [this, btn = btn, handler = handler] {
      Fenced([&] { (this->*handler)(btn); });
    });
    if (btn != BtnLaunch) btn->installEventFilter(this);
  }
  StringGridFragCmp->OnDrawCell = [this](int c, int r, const QRect& rect, TGridCellCanvas& canvas) {
    StringGridFragCmpDrawCell(StringGridFragCmp, c, r, rect, canvas);
  };
  connect(StringGridFragCmp, &TStringGrid::MouseDown, this, [this](Qt::MouseButton b, const QPoint& p) {
    Fenced([&] { StringGridFragCmpMouseDown(StringGridFragCmp, b, p); });
  });
  connect(CLBMdls, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    Fenced([&] { CLBMdlsItemClick(CLBMdls, CLBMdls->row(item)); });
  });
  CLBMdls->installEventFilter(this);
  CLBMdls->viewport()->installEventFilter(this);
}

bool TConfMaFrm::eventFilter(QObject* watched, QEvent* event) {
  // A focused button takes Return itself, as on any desktop, instead of passing it on to the
  // default button.
  // A held key's repeats are swallowed: the Return that closes a file dialog goes on repeating
  // at its button, which would open the dialog again and again while the key is down.
  if (event->type() == QEvent::KeyPress && watched != BtnLaunch) {
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      if (!keyEvent->isAutoRepeat()) button->click();
      return true;
    }
  }
  // The list's own handling runs after these, so a key-down sees the row selected before the
  // key and a key-up the row selected after it.
  if (watched == CLBMdls && event->type() == QEvent::KeyPress)
    Fenced([&] { CLBMdlsKeyDown(CLBMdls); });
  else if (watched == CLBMdls && event->type() == QEvent::KeyRelease)
    Fenced([&] { CLBMdlsKeyUp(CLBMdls); });
  else if (watched == CLBMdls->viewport() && event->type() == QEvent::MouseButtonRelease)
    Fenced([&] { CLBMdlsClick(CLBMdls); });
  return QWidget::eventFilter(watched, event);
}

void TConfMaFrm::keyPressEvent(QKeyEvent* e) {
  // BtnLaunch is the default button: Return reaches the window when the focused control does
  // not take it (the memo and the other buttons do), and starts the run only while the button
  // is there.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && BtnLaunch->isVisibleTo(this) &&
      BtnLaunch->isEnabled()) {
    BtnLaunch->click();
    return;
  }
  QWidget::keyPressEvent(e);
}

bool TConfMaFrm::TableReady() const { return Session && Session->isOpen(); }

void TConfMaFrm::MemoAdd(const QString& line) { MemoC->appendPlainText(line); }

// ---- file rows, Start, Quit, Clear Memo ------------------------------------------------------

void TConfMaFrm::BtSDFSelClick(QObject*) {
  if (OpenDialogSDF.Execute(this)) EdtSDF->setText(OpenDialogSDF.FileName);
  const QString name = OpenDialogSDF.FileName;
  const QString ext = ExtensionOf(name);
  const QString kept = ext.toUpper().left(4);
  // A name such as data.Txt passes the case-blind test but no reader takes it: refused too.
  const bool readable = IsTxtExt(ext) || IsOutExt(ext);
  if (FileExists(name) && (kept == QLatin1String(".TXT") || kept == QLatin1String(".OUT")) && readable)
    ShowEnable(BtnLaunch, true);
  else
    ShowMessage(NotTxtMessage(name));
}

void TConfMaFrm::BtSDFSel1Click(QObject*) {
  if (OpenDialogSDF1.Execute(this)) EdtSDF1->setText(OpenDialogSDF1.FileName);
  const QString name = OpenDialogSDF1.FileName;
  if (!FileExists(name)) ShowMessage(QStringLiteral("Warning: File ") + name + QStringLiteral(" does not exist."));
}

void TConfMaFrm::BtnLaunchClick(QObject*) {
  const QString Name = OpenDialogSDF.FileName;
  ClearGrid();
  {
    const QSignalBlocker block(CLBMdls);
    CLBMdls->clear();
  }
  LabelCell->setText(QString());

  const QString ext = ExtensionOf(Name);
  std::optional<results::TableFormat> format;
  if (IsTxtExt(ext))
    format = results::TableFormat::Tagged;
  else if (IsOutExt(ext))
    format = results::TableFormat::WekaListing;
  std::optional<std::string> choice;
  if (EdtSDF1->text() != SdfPlaceholder) choice = ToPath(EdtSDF1->text());
  TMemoSink memo(MemoC);
  if (!Session->start(ToPath(Name), format, choice, memo)) {
    // No reader takes the file and no earlier run left records to show again.
    ShowMessage(NotTxtMessage(Name));
    return;
  }
  if (!choice && !Session->structureFile().empty()) EdtSDF1->setText(FromPath(Session->structureFile()));

  CLBMdls->show();
  if (Session->modelCount() > 1) {
    for (QWidget* w : {BtNextMod, BtPrevMod, BtVote}) ShowEnable(w, true);
    CLBMdls->setEnabled(true);
  }
  LoadGrid(StringGridFragCmp, *Session);
  StringGridFragCmp->setEnabled(true);

  const std::int32_t Id = Session->current().id;
  LabelMol(LabelCell, *Session);
  MaskEditGoto->setText(QString::number(Id));
  {
    const QSignalBlocker block(CLBMdls);
    LoadChkLstBox(CLBMdls, *Session);
    CLBMdls->setCurrentRow(Session->currentModel());
  }

  const QString Path = ExpandFileName(FromPath(Session->structureFile()));
  if (FileExists(Path)) {
    Mol2DViewC->LoadSDFile(Path);
    Mol2DViewC->ShowMol(Id);
    const std::initializer_list<QWidget*> browse = {BitBtnFirst, BitBtnLeft, BitBtnRight,
                                                    BitBtnLast,  BitBtnGoTo, MaskEditGoto};
    for (QWidget* w : browse) w->setEnabled(true);
    for (QWidget* w : browse) w->show();
    PanelMatrix->show();
    ShowEnable(LabelCell, true);
  }
  Mol2DViewC->update();
  ShowEnable(BtnLaunch, false);
}

void TConfMaFrm::BtQuitClick(QObject*) { close(); }

void TConfMaFrm::BtMClearClick(QObject*) { MemoC->clear(); }

// ---- the grid ---------------------------------------------------------------------------------

void TConfMaFrm::ClearGrid() {
  StringGridFragCmp->SetColCount(4);
  StringGridFragCmp->SetRowCount(4);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (c != 0 || r != 0) StringGridFragCmp->SetCell(c, r, QString());
  Session->forgetReportedClass();
  SelCol = 0;
  SelRow = 0;
}

void TConfMaFrm::StringGridFragCmpDrawCell(QObject*, int ACol, int ARow, const QRect& ARect,
                                           TGridCellCanvas& Canvas) {
  const int R = StringGridFragCmp->RowCount();
  const int K = StringGridFragCmp->ColCount();
  if (ACol == SelCol && ARow == SelRow && ACol >= 1 && ACol <= R - 2 && ARow >= 1 && ARow <= R - 2) {
    Canvas.FillRect(ARect, Qt::white);
    Canvas.FontColor = QColor(255, 0, 0);
    Canvas.Bold = true;
  }
  // Totals stay blue even when selected.
  if ((ARow == R - 1 && ACol >= 1 && ACol <= K - 1) || (ACol == K - 1 && ARow >= 1 && ARow <= R - 1)) {
    Canvas.FillRect(ARect, QColor(0, 0, 255));
    Canvas.FontColor = Qt::white;
    Canvas.Bold = true;
  }
}

void TConfMaFrm::StringGridFragCmpMouseDown(QObject*, Qt::MouseButton Button, const QPoint& Pos) {
  int Col = -1;
  int Row = -1;
  StringGridFragCmp->MouseToCell(Pos, Col, Row);
  const int n = Session->classCount();
  if (Button == Qt::LeftButton && TableReady() && Col >= 1 && Col <= n) {
    if (Row == 0) {
      TMemoSink memo(MemoC);
      Session->reportClass(Col - 1, memo);
    } else if (Row >= 1 && Row <= n + 1 && Session->selectCell(Col - 1, Row - 1)) {
      SelCol = Col;
      SelRow = Row;
      ShowCurrentRecord();
    }
  }
  StringGridFragCmp->Repaint();
}

// ---- browsing --------------------------------------------------------------------------------

void TConfMaFrm::ShowCurrentRecord() {
  const std::int32_t Id = Session->current().id;
  Mol2DViewC->ShowMol(Id);
  LabelMol(LabelCell, *Session);
  MaskEditGoto->setText(QString::number(Id));
}

void TConfMaFrm::BitBtnFirstClick(QObject*) {
  if (TableReady() && Session->firstInCell()) ShowCurrentRecord();
}
void TConfMaFrm::BitBtnLeftClick(QObject*) {
  if (TableReady() && Session->previousInCell()) ShowCurrentRecord();
}
void TConfMaFrm::BitBtnRightClick(QObject*) {
  if (TableReady() && Session->nextInCell()) ShowCurrentRecord();
}
void TConfMaFrm::BitBtnLastClick(QObject*) {
  if (TableReady() && Session->lastInCell()) ShowCurrentRecord();
}

void TConfMaFrm::BitBtnGoToClick(QObject*) {
  std::int32_t N = 0;
  if (!results::tryParseInt(MaskEditGoto->text().trimmed().toStdString(), N) || !TableReady()) return;
  if (!Session->goToCompound(N)) return;
  Mol2DViewC->ShowMol(N);
  LabelMol(LabelCell, *Session);
  // The highlight follows the record's cell.
  SelCol = Session->currentCell().experimental + 1;
  SelRow = Session->currentCell().predicted + 1;
  StringGridFragCmp->Repaint();
}

// ---- models and vote --------------------------------------------------------------------------

void TConfMaFrm::RefreshAfterSwitch(bool switched) {
  if (!switched) return;
  MemoC->clear();
  Welcome(MemoC);
  ClearGrid();
  LoadGrid(StringGridFragCmp, *Session);
  TMemoSink memo(MemoC);
  Session->reportMatrix(memo);
  const std::int32_t Id = Session->current().id;
  LabelMol(LabelCell, *Session);
  {
    const QSignalBlocker block(CLBMdls);
    CLBMdls->setCurrentRow(Session->currentModel());
  }
  MaskEditGoto->setText(QString::number(Id));
  Mol2DViewC->ShowMol(Id);
  Mol2DViewC->update();
}

void TConfMaFrm::PredUpdate() {
  if (TableReady()) RefreshAfterSwitch(Session->selectModel(CLBMdls->currentRow()));
}
void TConfMaFrm::CLBMdlsClick(QObject*) { PredUpdate(); }
void TConfMaFrm::CLBMdlsItemClick(QObject*, int) { PredUpdate(); }
void TConfMaFrm::CLBMdlsKeyDown(QObject*) { PredUpdate(); }
void TConfMaFrm::CLBMdlsKeyUp(QObject*) { PredUpdate(); }
void TConfMaFrm::BtPrevModClick(QObject*) {
  if (TableReady()) RefreshAfterSwitch(Session->previousModel());
}
void TConfMaFrm::BtNextModClick(QObject*) {
  if (TableReady()) RefreshAfterSwitch(Session->nextModel());
}

void TConfMaFrm::BtVoteClick(QObject*) {
  if (!TableReady()) return;
  // Models without a row count as ticked, as they always have.
  std::vector<bool> ticked(static_cast<std::size_t>(Session->modelCount()), true);
  const int rows = std::min(CLBMdls->count(), Session->modelCount());
  for (int i = 0; i < rows; ++i) ticked[static_cast<std::size_t>(i)] = CLBMdls->item(i)->checkState() == Qt::Checked;
  TMemoSink memo(MemoC);
  Session->vote(ticked, memo);
}
