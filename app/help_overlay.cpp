/*
 * Shows a dimmed layer over the window with one card listing its keys and right-click menus,
 * written as HTML from two static tables. toggle reuses an overlay that is already a direct child
 * of the window and creates one on first use. The overlay follows the window's size through an
 * event filter installed on the window. When shown it takes focus and swallows shortcuts, so the
 * next key, or a click, only hides it.
 */
#include "help_overlay.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace app {

const QList<HelpOverlay::KeyEntry>& HelpOverlay::keyEntries() {
  // The function-local static is built once, on the first call, and the same list is returned by
  // reference afterwards.
  static const QList<KeyEntry> entries = {
      {{QKeySequence(Qt::CTRL | Qt::Key_O)}, {}, QStringLiteral("Choose a table")},
      {{QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_Return)}, {}, QStringLiteral("Start")},
      {{QKeySequence(Qt::CTRL | Qt::Key_T)}, {}, QStringLiteral("Statistics and model comparison")},
      {{QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Right)},
       {},
       QStringLiteral("Previous, next compound of the cell")},
      {{QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_End)},
       {},
       QStringLiteral("First, last compound of the cell")},
      {{QKeySequence(Qt::Key_PageUp), QKeySequence(Qt::Key_PageDown)},
       {},
       QStringLiteral("Previous, next model")},
      {{QKeySequence(Qt::CTRL | Qt::Key_G)},
       {},
       QStringLiteral("Go to a compound by its id or record number")},
      {{QKeySequence(Qt::CTRL | Qt::Key_F)}, {}, QStringLiteral("Find a compound by its id (Cell tab)")},
      {{QKeySequence(Qt::Key_Up), QKeySequence(Qt::Key_Down)},
       QStringLiteral("thumbnails"),
       QStringLiteral("Move by rows; Left, Right, Page Up, Page Down, Home, End move too")},
      {{QKeySequence(Qt::Key_Space)}, QStringLiteral("thumbnails"), QStringLiteral("Tick the compound")},
      {{QKeySequence(Qt::Key_Up), QKeySequence(Qt::Key_Down)},
       QStringLiteral("slice bars"),
       QStringLiteral("Move between the slices; Return or Space selects one")},
      {{QKeySequence(QKeySequence::Copy)},
       QStringLiteral("statistics table"),
       QStringLiteral("Copy the rows as tab-separated text")},
      {{QKeySequence(Qt::Key_Tab), QKeySequence(Qt::SHIFT | Qt::Key_Tab)},
       {},
       QStringLiteral("Next, previous control")},
      {{QKeySequence(Qt::Key_F1)}, {}, QStringLiteral("This help; any key closes it")},
  };
  return entries;
}

const QList<HelpOverlay::MenuEntry>& HelpOverlay::menuEntries() {
  static const QList<MenuEntry> entries = {
      {QStringLiteral("Table box, its ... button"),
       QStringLiteral("Recent tables; Columns... of a CSV or TSV table")},
      {QStringLiteral("Confusion matrix"),
       QStringLiteral(
           "Save as CSV or image, export the cell's compounds or the wrong predictions, statistics")},
      {QStringLiteral("Curves"), QStringLiteral("Save the ROC or precision-recall curve as PNG or SVG")},
      {QStringLiteral("Memo"), QStringLiteral("Copy, select all, save as text")},
      {QStringLiteral("Statistics table"), QStringLiteral("Copy as tab-separated text")},
      {QStringLiteral("Cell tab: Export"),
       QStringLiteral("The cell's, the ticked or the wrong compounds as SD or CSV")},
  };
  return entries;
}

namespace {
QString cardHtml() {
  QString html =
      QStringLiteral("<h2 style='margin:0 0 8px 0'>Keys</h2><table cellspacing='0' cellpadding='3'>");
  for (const HelpOverlay::KeyEntry& e : HelpOverlay::keyEntries()) {
    QStringList keys;
    // Each key is written in the platform's native notation and HTML-escaped, so a key whose text
    // holds "<" or "&" stays text in the rich-text label.
    for (const QKeySequence& k : e.keys)
      keys << QStringLiteral("<b>%1</b>").arg(k.toString(QKeySequence::NativeText).toHtmlEscaped());
    // An entry with an empty place gets no italic suffix; one with a place reads like "Tick the
    // compound (thumbnails)".
    const QString where =
        e.where.isEmpty() ? QString() : QStringLiteral(" <i>(%1)</i>").arg(e.where.toHtmlEscaped());
    // One row per entry: the bold keys joined by ", " in the left cell, and the action with its
    // place in the right.
    html += QStringLiteral("<tr><td style='padding-right:18px'>%1</td><td>%2%3</td></tr>")
                .arg(keys.join(QStringLiteral(", ")), e.action.toHtmlEscaped(), where);
  }
  html += QStringLiteral(
      "</table><h2 style='margin:14px 0 8px 0'>Right-click menus</h2>"
      "<table cellspacing='0' cellpadding='3'>");
  for (const HelpOverlay::MenuEntry& e : HelpOverlay::menuEntries())
    html += QStringLiteral("<tr><td style='padding-right:18px'><b>%1</b></td><td>%2</td></tr>")
                .arg(e.where.toHtmlEscaped(), e.items.toHtmlEscaped());
  return html + QStringLiteral("</table>");
}
}  // namespace

HelpOverlay::HelpOverlay(QWidget* window) : QWidget(window) {
  setObjectName(QStringLiteral("helpOverlay"));
  // Strong focus lets toggle give the overlay keyboard focus, so the next key press reaches its
  // keyPressEvent.
  setFocusPolicy(Qt::StrongFocus);
  m_card = new QLabel(cardHtml(), this);
  m_card->setObjectName(QStringLiteral("helpCard"));
  m_card->setTextFormat(Qt::RichText);
  m_card->setStyleSheet(QStringLiteral(
      "QLabel { background: white; color: #1b232c; border: 1px solid #c4cad3; border-radius: 8px;"
      " padding: 18px 24px; font-size: 13px; }"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_card, 0, Qt::AlignCenter);
  // The window's resizes reach eventFilter, which keeps the overlay covering the whole window.
  window->installEventFilter(this);
  setGeometry(window->rect());
  // It starts hidden; only toggle shows it.
  hide();
}

void HelpOverlay::toggle(QWidget* window) {
  // Only an overlay placed directly on this window counts, not one on any of its child widgets.
  auto* overlay = window->findChild<HelpOverlay*>(QString(), Qt::FindDirectChildrenOnly);
  if (!overlay) overlay = new HelpOverlay(window);
  if (overlay->isVisible()) {
    overlay->hide();
    return;
  }
  // The overlay is fitted again at each show, besides on every resize.
  overlay->setGeometry(window->rect());
  overlay->show();
  overlay->raise();
  // With focus on the overlay, the next key goes to keyPressEvent and hides it.
  overlay->setFocus(Qt::OtherFocusReason);
}

bool HelpOverlay::event(QEvent* e) {
  // Shown, it takes every key before the window's shortcuts do: the key closes it and does no more.
  if (e->type() == QEvent::ShortcutOverride) {
    // Accepting ShortcutOverride makes Qt deliver the key as an ordinary key press instead of
    // firing a matching window shortcut, so F1 or Ctrl+O only closes the card.
    e->accept();
    return true;
  }
  return QWidget::event(e);
}

void HelpOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Dark fill at alpha 120 of 255 dims the window behind it; the card label paints its own white
  // background on top.
  p.fillRect(rect(), QColor(16, 22, 29, 120));
}

void HelpOverlay::mousePressEvent(QMouseEvent*) { hide(); }

void HelpOverlay::keyPressEvent(QKeyEvent*) { hide(); }

bool HelpOverlay::eventFilter(QObject* watched, QEvent* event) {
  // Only the parent's resize is acted on; every event is still passed on to the base filter's
  // result.
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, event);
}

}  // namespace app
