/*
 * Builds the record line, the go-to box and five glyph buttons on the host window and keeps them
 * in step with the SessionController's signals. A table of button rows pairs each button with a
 * pointer to the member it runs, and each move checks inUse first, so a hidden or disabled bar
 * refuses moves even when they are called directly. tableOpened shows the controls only when the
 * controller has structures. tableClosed hides them and blanks the record line.
 * showCurrentCompound rewrites the record line and, unless a go to is running, the go-to box after
 * each change of current compound.
 */
#include "browse_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "class_labels.h"
#include "glyphs.h"
#include "quillmark_app.h"
#include "session_controller.h"
#include "window_reports.h"
#include "window_style.h"

namespace app {

BrowseBar::BrowseBar(SessionController& controller, QWidget* host)
    : QObject(host), m_controller(controller), m_host(host) {
  m_record = new QLabel(QStringLiteral("Looking at Record:"), host);
  m_record->setObjectName(QStringLiteral("recordLabel"));
  m_record->setFont(namedFont(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), 12, false));
  setTextColor(m_record, Qt::black);
  m_record->setGeometry(8, 589, 104, 15);
  showEnabled(m_record, false);

  m_goToEdit = new QLineEdit(host);
  m_goToEdit->setObjectName(QStringLiteral("goToEdit"));
  m_goToEdit->setGeometry(176, 621, 84, 25);
  m_goToEdit->setFont(formFont(13, false));
  // Each '0' admits one digit without requiring it, and "; " makes the blank a space, so up to six
  // digits fit; tableOpened resets this mask or drops it per table.
  m_goToEdit->setInputMask(QStringLiteral("000000; "));
  m_goToEdit->setText(QStringLiteral("1"));
  m_goToEdit->setToolTip(QStringLiteral("Go to Record"));
  showEnabled(m_goToEdit, false);

  // Only the glyph buttons and the jump box show hints; nothing else has a tool tip.
  struct GlyphButton {
    Glyph glyph;
    const char* name;
    const char* hint;
    int x, y;
    bool (BrowseBar::*move)();
  };
  const GlyphButton glyphButtons[] = {
      {Glyph::First, "firstButton", "First Mol", 8, 629, &BrowseBar::first},
      {Glyph::Previous, "previousButton", "Previous Mol", 91, 629, &BrowseBar::previous},
      {Glyph::GoTo, "goToButton", "Go to Record", 176, 645, &BrowseBar::goTo},
      {Glyph::Next, "nextButton", "Next Mol", 261, 629, &BrowseBar::next},
      {Glyph::Last, "lastButton", "Last Mol", 346, 629, &BrowseBar::last},
  };
  // Row i of the table fills slot i of m_buttons, which the accessors read in this order (0 first,
  // 2 go to, 4 last), so rows must not be reordered.
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    const GlyphButton& g = glyphButtons[i];
    QPushButton* b = new QPushButton(host);
    b->setObjectName(QLatin1String(g.name));
    b->setGeometry(g.x, g.y, 84, 24);
    b->setIcon(QIcon(glyphPixmap(g.glyph)));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(QString::fromLatin1(g.hint));
    showEnabled(b, false);
    // The member pointer is copied into the lambda; the clicked flag and the move's bool result
    // are both dropped.
    connect(b, &QPushButton::clicked, this, [this, move = g.move] { runHandler([&] { (this->*move)(); }); });
    m_buttons[i] = b;
  }

  connect(&controller, &SessionController::tableOpened, this, [this] { tableOpened(); });
  connect(&controller, &SessionController::tableClosed, this, [this] { tableClosed(); });
  connect(&controller, &SessionController::currentCompoundChanged, this, [this] { showCurrentCompound(); });
}

// The first button stands for the whole bar, since tableOpened and tableClosed switch every
// control together; isVisibleTo asks about the host rather than the screen, so it holds before the
// window is shown.
bool BrowseBar::inUse() const { return firstButton()->isEnabled() && firstButton()->isVisibleTo(m_host); }

// The && stops early: the controller is not asked to move while the bar is not in use.
bool BrowseBar::first() { return inUse() && m_controller.first(); }
bool BrowseBar::previous() { return inUse() && m_controller.previous(); }
bool BrowseBar::next() { return inUse() && m_controller.next(); }
bool BrowseBar::last() { return inUse() && m_controller.last(); }

bool BrowseBar::goTo() {
  if (!inUse()) return false;
  // An id text of the table, or else a record number; the matrix highlights the compound's cell.
  m_keepGoToText = true;
  const bool found = m_controller.goToCompound(std::string_view(m_goToEdit->text().trimmed().toStdString()));
  m_keepGoToText = false;
  if (found) emit wentTo();
  return found;
}

void BrowseBar::focusGoTo() {
  // Does nothing while the box is disabled or hidden, so the shortcut has no effect without
  // structures.
  if (!m_goToEdit->isEnabled() || !m_goToEdit->isVisibleTo(m_host)) return;
  m_goToEdit->setFocus(Qt::ShortcutFocusReason);
  m_goToEdit->selectAll();
}

QString BrowseBar::recordText() const { return m_record->text(); }

void BrowseBar::tableOpened() {
  const results::AnalysisSession& s = m_controller.session();
  // Id texts of a CSV/TSV table need more than digits.
  m_goToEdit->setInputMask(s.table().ids.empty() ? QStringLiteral("000000; ") : QString());
  // Browsing shows structures: without them the bar stays away.
  const bool on = m_controller.structures() != nullptr;
  for (QWidget* w : m_buttons) showEnabled(w, on);
  showEnabled(m_goToEdit, on);
  showEnabled(m_record, on);
}

void BrowseBar::tableClosed() {
  m_record->setText(QString());
  showEnabled(m_record, false);
  for (QWidget* w : m_buttons) showEnabled(w, false);
  showEnabled(m_goToEdit, false);
}

void BrowseBar::showCurrentCompound() {
  const results::CompoundSelection& selection = m_controller.selection();
  const std::int32_t compound = m_controller.currentCompound();
  // A negative index means no current compound: the record line keeps its text.
  if (compound < 0) return;
  const results::AnalysisSession& s = m_controller.session();
  // A matrix-cell origin gets the session's record line; any other origin gets the position within
  // the named selection, e.g. position and size of the list.
  if (m_controller.origin() == SessionController::Origin::MatrixCell)
    m_record->setText(recordLine(s));
  else
    m_record->setText(
        listRecordLine(s, compound, selection.position(), selection.size(), m_controller.selectionName()));
  // Fits the label to its new text, so its width changes with each compound.
  m_record->adjustSize();
  // Go to keeps the number as typed.
  if (!m_keepGoToText)
    m_goToEdit->setText(
        QString::fromStdString(results::idText(s.table(), static_cast<std::size_t>(compound))));
}

}  // namespace app
