/*
 * Builds the main window by hand at fixed pixel positions, then wires every button, the grid and
 * the model list through Fenced so each handler runs inside RunHandler. Start reads a TXT or OUT
 * table into the shared ClsTbl and fills the confusion grid, the memo report and the model list.
 * When the structure file exists, it also loads the structure view and shows the browse controls.
 * Grid clicks, the browse buttons and the jump box move the table's cursor and show its record.
 * The model list and Prev/Next switch the active prediction and redraw everything from the first
 * record, and Vote weights the checked models.
 */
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

#include "clsreports.h"
#include "numtext.h"
#include "quillmarkapp.h"
#include "unitclstbl.h"
#include "unitglyphs.h"
#include "unitprocconfmaform.h"
#include "unitstringgrid.h"
#include "unitviewer.h"

// Declared for other units; nothing in this file assigns it.
TConfMaFrm* ConfMaFrm = nullptr;
// Owned by the window: created in FormCreate and deleted in FormDestroy; TableReady guards the
// handlers against a missing or empty table.
TClsTbl* ClsTbl = nullptr;
// Grid column and row of the highlighted cell; 0,0 means none, since the draw handler highlights
// only cells from 1 up. ClearGrid resets them, and a grid click or a jump sets them.
int SelCol = 0;
int SelRow = 0;

namespace {
// Start compares EdtSDF1's text with this exact string to tell an untouched row from a typed or
// chosen path.
const QString SdfPlaceholder = QStringLiteral("Select an SDF file...");
const QColor Navy(0, 0, 128);
const QColor Maroon(128, 0, 0);

// The named font where the system has it, else its Liberation twin.
QFont NamedFont(const QString& name, const QString& twin, int pixelSize, bool bold,
                QFont::StyleHint hint = QFont::SansSerif) {
  // The family list falls back in order, and the style hint steers matching when neither family is
  // installed. A pixelSize of 0 or less keeps the default size, which Clear Memo uses to set a
  // point size instead.
  QFont f;
  f.setFamilies({name, twin});
  f.setStyleHint(hint);
  if (pixelSize > 0) f.setPixelSize(pixelSize);
  f.setBold(bold);
  return f;
}

// Both roles are set so the colour takes on labels (WindowText) and buttons (ButtonText) alike.
void SetTextColor(QWidget* w, const QColor& c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, c);
  pal.setColor(QPalette::ButtonText, c);
  w->setPalette(pal);
}

// Hidden controls are also disabled, so neither clicks nor keyboard focus reach them.
void ShowEnable(QWidget* w, bool on) {
  w->setEnabled(on);
  w->setVisible(on);
}

// From the last "." of the file name to its end; empty when the name has none.
QString ExtensionOf(const QString& path) {
  // For /a/b.c/data.txt the name is data.txt and the result .txt; taking the file name first keeps
  // a dot in a folder from counting, and archive.tar.gz gives .gz.
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot);
}

// Only all-lower or all-upper spellings match; .Txt matches neither.
bool IsTxtExt(const QString& ext) { return ext == QLatin1String(".txt") || ext == QLatin1String(".TXT"); }
bool IsOutExt(const QString& ext) { return ext == QLatin1String(".out") || ext == QLatin1String(".OUT"); }

// A relative name against the working folder, "~/" as the home folder, "." and ".." resolved.
QString ExpandFileName(const QString& name) {
  // ~/x.sdf becomes the home folder plus /x.sdf, because mid(1) keeps the slash; ~user is not
  // expanded and is resolved as a relative name.
  QString s = name;
  if (s == QLatin1String("~"))
    s = QDir::homePath();
  else if (s.startsWith(QLatin1String("~/")))
    s = QDir::homePath() + s.mid(1);
  return QDir::cleanPath(QDir::current().absoluteFilePath(s));
}

// Folders do not count as files: an empty or folder name means no file.
bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// Converts through Qt's local file-name encoding so the std::string paths handed to TClsTbl match
// the file system; FromPath reverses it.
std::string ToPath(const QString& s) { return QFile::encodeName(s).toStdString(); }
QString FromPath(const std::string& s) { return QFile::decodeName(QByteArray::fromStdString(s)); }

QString NotTxtMessage(const QString& name) {
  return QStringLiteral("ERROR: File ") + name + QStringLiteral(" does not exist or is not of type TXT.");
}
}  // namespace

// Order matters: FormCreate needs PanelMOL's geometry from BuildControls, and BindEvents needs
// every button to exist.
TConfMaFrm::TConfMaFrm(QWidget* parent) : QWidget(parent) {
  BuildControls();
  FormCreate(this);
  BindEvents();
}

// Frees the table and the structure view before QWidget destroys the child controls.
TConfMaFrm::~TConfMaFrm() { FormDestroy(this); }

// Everything that depends on a loaded table starts hidden and disabled. Visible at first are the
// two file rows, the white structure panel, Quit, the memo and Clear Memo.
void TConfMaFrm::BuildControls() {
  setWindowTitle(QStringLiteral("Orvex/Quillmark"));
  setGeometry(285, 52, 866, 720);

  // This text is only a prompt; Start takes the data file from OpenDialogSDF.FileName, never from
  // this box.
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
  // Row 0 and column 0 carry the class labels; LoadGrid resizes the grid to the class count on
  // Start, and it stays disabled until a table is shown.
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
  // Several rows can be selected, but PredUpdate uses only the current row.
  CLBMdls->setSelectionMode(QAbstractItemView::ExtendedSelection);
  BtNextMod = new QPushButton(QStringLiteral("Next"), this);
  BtNextMod->setGeometry(261, 256, 75, 25);
  BtVote = new QPushButton(QStringLiteral("Vote!"), this);
  BtVote->setGeometry(355, 256, 75, 25);
  for (QWidget* w : std::initializer_list<QWidget*>{BtPrevMod, CLBMdls, BtNextMod, BtVote}) ShowEnable(w, false);

  PanelMOL = new QFrame(this);
  PanelMOL->setGeometry(8, 293, 422, 288);
  // Auto-fill with a white window colour gives a white ground behind the structure view that
  // FormCreate lays over this panel.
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
  // Mask digits are allowed but not required, with a space as the blank, so up to six digits fit
  // and the GoTo handler trims the padding before parsing.
  MaskEditGoto->setInputMask(QStringLiteral("000000; "));
  MaskEditGoto->setText(QStringLiteral("1"));
  MaskEditGoto->setToolTip(QStringLiteral("Go to Record"));
  ShowEnable(MaskEditGoto, false);

  // Btn is a reference to the member pointer, so the loop below assigns the real BitBtn fields.
  struct TGlyphBtn {
    QPushButton*& Btn;
    TGlyph Glyph;
    const char* Hint;
    int X, Y;
  };
  // The GoTo button sits lower than the others, under the jump box at the same x.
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
  // Marks it as the default button in look; keyPressEvent routes Return to it only while it is
  // visible and enabled.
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
  // The banner starts the memo here; Welcome writes it again after a model switch clears the memo.
  MemoC->setPlainText(BannerLines().join(QLatin1Char('\n')));

  BtMClear = new QPushButton(QStringLiteral("Clear Memo"), this);
  BtMClear->setGeometry(657, 676, 162, 34);
  QFont clearFont = NamedFont(QStringLiteral("liberation sans [misc]"), QStringLiteral("Liberation Sans"), 0, true);
  // A pixel size of 0 leaves the size unset, so the button takes the window's own point size, in
  // bold.
  clearFont.setPointSizeF(font().pointSizeF());
  BtMClear->setFont(clearFont);

  // Both dialogs remember their last FileName between uses, and the select buttons and Start read
  // it from there.
  OpenDialogSDF.Title = QStringLiteral("Select TXT or SDF file");
  OpenDialogSDF.DefaultExt = QStringLiteral(".txt");
  // Pairs of description and patterns; NameFilters turns the first pair into txt Files (*.txt
  // *.TXT), dropping the bracketed pattern already in the description.
  OpenDialogSDF.Filter = QStringLiteral("txt Files (*.txt)|*.txt;*.TXT|Weka output (*.out)|*.out;*.OUT|All|*");
  OpenDialogSDF1.Title = QStringLiteral("Select TXT or SDF file");
  OpenDialogSDF1.DefaultExt = QStringLiteral(".txt");
  OpenDialogSDF1.Filter = QStringLiteral("SDF Files (*.sdf)|*.sdf;*.SDF|All|*");

  // Only the glyph buttons and the jump box show hints; nothing else has a tool tip.
  const std::initializer_list<QWidget*> order = {
      StringGridFragCmp, BtnLaunch, BitBtnFirst, BitBtnLeft, BitBtnGoTo, BitBtnRight, BitBtnLast,
      MemoC,             MaskEditGoto, EdtSDF,  BtSDFSel,   BtQuit,     BtMClear,   EdtSDF1,
      BtSDFSel1,         CLBMdls,   BtPrevMod, BtNextMod,  BtVote};
  // setTabOrder needs two widgets, so the first entry only seeds prev and each later one is
  // chained after its predecessor.
  QWidget* prev = nullptr;
  for (QWidget* w : order) {
    if (prev) setTabOrder(prev, w);
    prev = w;
  }
  EdtSDF->setFocus();
}

// Creates the table and the structure view; view messages go to ShowMessage with Warning and
// Information kept and every other kind shown as plain.
void TConfMaFrm::FormCreate(QObject*) {
  ClsTbl = new TClsTbl();
  // A sibling of PanelMOL on the window, laid exactly over it.
  Mol2DViewC = new molview::StructureView(this);
  // Same rectangle as PanelMOL and raised, so it draws over the white panel instead of under it.
  Mol2DViewC->setGeometry(PanelMOL->geometry());
  Mol2DViewC->raise();
  Mol2DViewC->setBondSpacing(3);
  Mol2DViewC->setWedgeWidth(2);
  Mol2DViewC->setMessageSink([](molview::MessageKind kind, const QString& text) {
    ShowMessage(text, kind == molview::MessageKind::Warning     ? TMessageKind::Warning
                      : kind == molview::MessageKind::Information ? TMessageKind::Information
                                                                  : TMessageKind::Plain);
  });
}

// Nulls both pointers so TableReady and any later handler see no table.
void TConfMaFrm::FormDestroy(QObject*) {
  delete ClsTbl;
  ClsTbl = nullptr;
  delete Mol2DViewC;
  Mol2DViewC = nullptr;
}

namespace {
// Every event handler goes through RunHandler as a std::function by way of this wrapper.
template <typename Fn>
void Fenced(Fn fn) {
  RunHandler(std::function<void()>(fn));
}
}  // namespace

void TConfMaFrm::BindEvents() {
  // Each button paired with the handler it runs; every handler takes the sender as QObject*.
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
    // btn and handler are copied into the lambda because the structured bindings end with the
    // loop, while the connection outlives it.
    connect(btn, &QPushButton::clicked, this, [this, btn = btn, handler = handler] {
      Fenced([&] { (this->*handler)(btn); });
    });
    // Every button but Start gets the key filter, so a focused button answers Return itself; Start
    // is left to keyPressEvent.
    if (btn != BtnLaunch) btn->installEventFilter(this);
  }
  // A draw hook rather than a signal, so it is called directly without Fenced.
  StringGridFragCmp->OnDrawCell = [this](int c, int r, const QRect& rect, TGridCellCanvas& canvas) {
    StringGridFragCmpDrawCell(StringGridFragCmp, c, r, rect, canvas);
  };
  connect(StringGridFragCmp, &TStringGrid::MouseDown, this, [this](Qt::MouseButton b, const QPoint& p) {
    Fenced([&] { StringGridFragCmpMouseDown(StringGridFragCmp, b, p); });
  });
  // itemChanged fires on check-box toggles, so ticking a model also reloads the current row's
  // model; Start fills the list with signals blocked to keep this from firing.
  connect(CLBMdls, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    Fenced([&] { CLBMdlsItemClick(CLBMdls, CLBMdls->row(item)); });
  });
  // Keys reach the list widget itself, but mouse events go to its viewport, so both are watched.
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
      // Returning true keeps QPushButton's own key handling from running, so one press gives
      // exactly one click.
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
  // List events are never consumed here; they go on to the list afterwards.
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

// A null table and a table with no rows both count as not ready.
bool TConfMaFrm::TableReady() const { return ClsTbl && ClsTbl->Count() > 0; }

void TConfMaFrm::MemoAdd(const QString& line) { MemoC->appendPlainText(line); }

// ---- file rows, Start, Quit, Clear Memo ------------------------------------------------------

void TConfMaFrm::BtSDFSelClick(QObject*) {
  // On cancel, FileName keeps the earlier choice, so the check below tests that file again and
  // shows Start again if it still passes.
  if (OpenDialogSDF.Execute(this)) EdtSDF->setText(OpenDialogSDF.FileName);
  const QString name = OpenDialogSDF.FileName;
  const QString ext = ExtensionOf(name);
  // data.Txt gives ext .Txt and kept .TXT, which passes this test but fails the exact-spelling
  // one.
  const QString kept = ext.toUpper().left(4);
  // A name such as data.Txt passes the case-blind test but no reader takes it: refused too.
  const bool readable = IsTxtExt(ext) || IsOutExt(ext);
  // Start appears only for an existing file whose extension is exactly .txt, .TXT, .out or .OUT;
  // otherwise the error names the file, even an empty name after a first cancel.
  if (FileExists(name) && (kept == QLatin1String(".TXT") || kept == QLatin1String(".OUT")) && readable)
    ShowEnable(BtnLaunch, true);
  else
    ShowMessage(NotTxtMessage(name));
}

void TConfMaFrm::BtSDFSel1Click(QObject*) {
  // Only warns; Start reads the structure path from EdtSDF1's text, not from this dialog.
  if (OpenDialogSDF1.Execute(this)) EdtSDF1->setText(OpenDialogSDF1.FileName);
  const QString name = OpenDialogSDF1.FileName;
  if (!FileExists(name)) ShowMessage(QStringLiteral("Warning: File ") + name + QStringLiteral(" does not exist."));
}

void TConfMaFrm::BtnLaunchClick(QObject*) {
  // The data file comes from the dialog's last choice, not from EdtSDF's text, which may have been
  // edited.
  const QString Name = OpenDialogSDF.FileName;
  ClearGrid();
  {
    // Blocked so clearing the items raises no itemChanged and thus no model switch against the old
    // table.
    const QSignalBlocker block(CLBMdls);
    CLBMdls->clear();
  }
  LabelCell->setText(QString());
  MemoAdd(QString(47, QLatin1Char('_')));
  MemoAdd(QStringLiteral("File: ") + Name);

  const QString ext = ExtensionOf(Name);
  if (IsTxtExt(ext)) {
    ClsTbl->ReadTxt(ToPath(Name));
  } else if (IsOutExt(ext)) {
    ClsTbl->ReadOut(ToPath(Name));
  } else if (!TableReady()) {
    // No reader takes the file and no earlier run left records to show again.
    ShowMessage(NotTxtMessage(Name));
    return;
  } else {
    // The earlier table is shown again from its first record, where a read leaves the cursor.
    ClsTbl->GotoPred(ClsTbl->PredID());
  }

  // An untouched SDF row takes the structure file named by the table, if it names one; a typed or
  // chosen row overrides the table's name.
  if (EdtSDF1->text() == SdfPlaceholder) {
    if (!ClsTbl->FSDFFlenme.empty()) EdtSDF1->setText(FromPath(ClsTbl->FSDFFlenme));
  } else {
    ClsTbl->FSDFFlenme = ToPath(EdtSDF1->text());
  }

  CLBMdls->show();
  // Model switching and voting need two or more predictions; with one, the list shows but stays
  // disabled.
  if (ClsTbl->NPred() > 1) {
    for (QWidget* w : {BtNextMod, BtPrevMod, BtVote}) ShowEnable(w, true);
    CLBMdls->setEnabled(true);
  }
  LoadGrid(StringGridFragCmp, *ClsTbl);
  TMemoSink memo(MemoC);
  memo.AddLines(ClsTbl->ClsStat.Confusions());
  ShowGeneralStats(memo, *ClsTbl);
  StringGridFragCmp->setEnabled(true);

  // The first record fills the label and the jump box whether or not a structure file is found.
  const TClsData& Record = *ClsTbl->Items(0);
  LabelMol(LabelCell, Record, *ClsTbl);
  MaskEditGoto->setText(QString::number(Record.ID));
  {
    const QSignalBlocker block(CLBMdls);
    // Signals are blocked because setting each item's check state would otherwise fire itemChanged
    // and a model switch mid-load.
    LoadChkLstBox(CLBMdls, *ClsTbl);
    CLBMdls->setCurrentRow(ClsTbl->PredID());
  }

  // Relative names resolve against the working folder; without an existing file the browse
  // controls, the grid panel and the record label stay hidden.
  const QString Path = ExpandFileName(FromPath(ClsTbl->FSDFFlenme));
  if (FileExists(Path)) {
    Mol2DViewC->loadSdFile(Path);
    Mol2DViewC->showRecord(Record.ID);
    const std::initializer_list<QWidget*> browse = {BitBtnFirst, BitBtnLeft, BitBtnRight,
                                                    BitBtnLast,  BitBtnGoTo, MaskEditGoto};
    for (QWidget* w : browse) w->setEnabled(true);
    for (QWidget* w : browse) w->show();
    PanelMatrix->show();
    ShowEnable(LabelCell, true);
  }
  Mol2DViewC->update();
  // Start hides itself; choosing a data file that passes the checks brings it back.
  ShowEnable(BtnLaunch, false);
}

void TConfMaFrm::BtQuitClick(QObject*) { close(); }

void TConfMaFrm::BtMClearClick(QObject*) { MemoC->clear(); }

// ---- the grid ---------------------------------------------------------------------------------

void TConfMaFrm::ClearGrid() {
  // Shrinks the grid to 4 x 4 and blanks every cell but the corner, which keeps its caption.
  StringGridFragCmp->SetColCount(4);
  StringGridFragCmp->SetRowCount(4);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (c != 0 || r != 0) StringGridFragCmp->SetCell(c, r, QString());
  ClsTbl->ClsStat.FExpOld = -1;
  // No cell is highlighted after a clear.
  SelCol = 0;
  SelRow = 0;
}

void TConfMaFrm::StringGridFragCmpDrawCell(QObject*, int ACol, int ARow, const QRect& ARect,
                                           TGridCellCanvas& Canvas) {
  // LoadGrid makes R = n + 3 and K = n + 2 for n classes; with n = 2, R = 5 and K = 4, so row 4
  // and column 3 hold the totals.
  const int R = StringGridFragCmp->RowCount();
  const int K = StringGridFragCmp->ColCount();
  // The highlight needs SelCol and SelRow off the header row and column, so 0,0 after ClearGrid
  // never paints.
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
  // Columns 1 to n are the class columns; clicks on the header or total column do nothing but
  // repaint.
  const int n = ClsTbl->NCls();
  if (Button == Qt::LeftButton && TableReady() && Col >= 1 && Col <= n) {
    // A click on the header row reports statistics for that experimental class; column 3, for
    // example, is class 2.
    if (Row == 0) {
      // The report reads the class from the cursor; the cursor's own cell must survive it, also
      // when the ROC file cannot be written.
      struct TRestore {
        TClsTbl& T;
        int Old;
        ~TRestore() { T.FCurrE = Old; }
      } restore{*ClsTbl, ClsTbl->FCurrE};
      ClsTbl->FCurrE = Col - 1;
      TMemoSink memo(MemoC);
      ShowCellsStats(memo, *ClsTbl);
    } else if (Row >= 1 && Row <= n + 1 && ClsTbl->SetCurrM(Col - 1, Row - 1)) {
      SelCol = Col;
      SelRow = Row;
      ShowCurrentRecord();
    }
  }
  // Repaints in every case so the highlight follows any change.
  StringGridFragCmp->Repaint();
}

// ---- browsing --------------------------------------------------------------------------------

void TConfMaFrm::ShowCurrentRecord() {
  // Shows whatever record FCurrM names; callers move the cursor first.
  const TClsData& Record = *ClsTbl->Items(ClsTbl->FCurrM);
  Mol2DViewC->showRecord(Record.ID);
  LabelMol(LabelCell, Record, *ClsTbl);
  MaskEditGoto->setText(QString::number(Record.ID));
}

void TConfMaFrm::BitBtnFirstClick(QObject*) {
  // Each browse button moves the table's cursor and redraws only when the move reports success.
  if (TableReady() && ClsTbl->FirstCurrM()) ShowCurrentRecord();
}
void TConfMaFrm::BitBtnLeftClick(QObject*) {
  if (TableReady() && ClsTbl->PrevCurrM()) ShowCurrentRecord();
}
void TConfMaFrm::BitBtnRightClick(QObject*) {
  if (TableReady() && ClsTbl->NextCurrM()) ShowCurrentRecord();
}
void TConfMaFrm::BitBtnLastClick(QObject*) {
  if (TableReady() && ClsTbl->LastCurrM()) ShowCurrentRecord();
}

void TConfMaFrm::BitBtnGoToClick(QObject*) {
  std::int32_t N = 0;
  // Nothing happens for text that does not parse or without a table.
  if (!TryStrToInt(MaskEditGoto->text().trimmed().toStdString(), N) || !TableReady()) return;
  // K saves the cursor position so a miss can restore it.
  const int K = ClsTbl->FCurrM;
  // Captures nothing and reaches the table through the global; it sets the position and its cell
  // together: the record's experimental class and the prediction of its active model.
  auto moveTo = [](int pos) {
    const TClsData& r = *ClsTbl->Items(pos);
    ClsTbl->FCurrM = pos;
    ClsTbl->FCurrE = r.Exp;
    ClsTbl->FCurrP = r.Preds[static_cast<std::size_t>(r.PredID)];
  };
  // Linear search by record ID, not by position; the first match wins.
  for (int k = 0; k < ClsTbl->Count(); ++k) {
    if (ClsTbl->Items(k)->ID != N) continue;
    moveTo(k);
    Mol2DViewC->showRecord(N);
    LabelMol(LabelCell, *ClsTbl->Items(k), *ClsTbl);
    // The highlight follows the record's cell.
    SelCol = ClsTbl->FCurrE + 1;
    SelRow = ClsTbl->FCurrP + 1;
    StringGridFragCmp->Repaint();
    return;
  }
  // On a miss, the cursor returns to the saved position with its cell recomputed from that record,
  // and the display and highlight stay as they were.
  moveTo(K);
}

// ---- models and vote --------------------------------------------------------------------------

void TConfMaFrm::RefreshAfterSwitch(bool switched) {
  // When the table reports no switch, nothing is redrawn.
  if (!switched) return;
  // Rebuilds from scratch: the memo restarts with the banner, then the grid, its statistics and
  // the first record follow.
  MemoC->clear();
  Welcome(MemoC);
  ClearGrid();
  LoadGrid(StringGridFragCmp, *ClsTbl);
  TMemoSink memo(MemoC);
  memo.AddLines(ClsTbl->ClsStat.Confusions());
  ShowGeneralStats(memo, *ClsTbl);
  const TClsData& Record = *ClsTbl->Items(0);
  LabelMol(LabelCell, Record, *ClsTbl);
  {
    const QSignalBlocker block(CLBMdls);
    // Blocked so syncing the row with the table's active model raises no list signals.
    CLBMdls->setCurrentRow(ClsTbl->PredID());
  }
  MaskEditGoto->setText(QString::number(Record.ID));
  Mol2DViewC->showRecord(Record.ID);
  Mol2DViewC->update();
}

void TConfMaFrm::PredUpdate() {
  // The current list row is taken as the model index; click, check toggle, key-down and key-up all
  // end here.
  if (TableReady()) RefreshAfterSwitch(ClsTbl->GotoPred(CLBMdls->currentRow()));
}
void TConfMaFrm::CLBMdlsClick(QObject*) { PredUpdate(); }
void TConfMaFrm::CLBMdlsItemClick(QObject*, int) { PredUpdate(); }
void TConfMaFrm::CLBMdlsKeyDown(QObject*) { PredUpdate(); }
void TConfMaFrm::CLBMdlsKeyUp(QObject*) { PredUpdate(); }
void TConfMaFrm::BtPrevModClick(QObject*) {
  if (TableReady()) RefreshAfterSwitch(ClsTbl->PrevPred());
}
void TConfMaFrm::BtNextModClick(QObject*) {
  if (TableReady()) RefreshAfterSwitch(ClsTbl->NextPred());
}

void TConfMaFrm::BtVoteClick(QObject*) {
  if (!TableReady()) return;
  // A table read without its model count has no weight entry; every row needs one.
  ClsTbl->SetLengthWeight(ClsTbl->NPred());
  // The first min(list rows, models) weights come from the check marks; with 3 models and models 1
  // and 3 ticked, the weights are 1, 0, 1.
  const int rows = std::min(CLBMdls->count(), ClsTbl->NPred());
  for (int i = 0; i < rows; ++i)
    ClsTbl->SetWeightVal(i, CLBMdls->item(i)->checkState() == Qt::Checked ? 1.0 : 0.0);
  TMemoSink memo(MemoC);
  MajorityVote(memo, *ClsTbl);
}
