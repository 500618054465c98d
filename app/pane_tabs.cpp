/*
 * Keeps two style sheets for the tab bar, compact and roomy, and swaps them in setRoomy; the bar
 * draws no base line, does not stretch its tabs and never takes focus. compactSizeHint measures
 * the compact size even while roomy by applying the compact sheet briefly and restoring the roomy
 * one.
 */
#include "pane_tabs.h"

namespace app {

namespace {
const QString kCompactStyle = QStringLiteral(
    "QTabBar::tab { height: 15px; padding: 0px 8px; font-size: 11px; border: 1px solid transparent; }"
    "QTabBar::tab:selected { background: white; border: 1px solid #a0a0a0; font-weight: bold; }");
const QString kRoomyStyle = QStringLiteral(
    "QTabBar::tab { height: 26px; padding: 0px 8px; font-size: 13px; color: #38424d;"
    " background: #e9ecf1; border: 1px solid #c4cad3; border-bottom: none; margin-right: 2px;"
    " border-top-left-radius: 4px; border-top-right-radius: 4px; }"
    "QTabBar::tab:hover { background: #f4f6f9; }"
    "QTabBar::tab:selected { background: white; color: #10161d; }");
}  // namespace

PaneTabs::PaneTabs(QWidget* parent) : QTabBar(parent) {
  setDrawBase(false);
  setExpanding(false);
  setFocusPolicy(Qt::NoFocus);
  setStyleSheet(kCompactStyle);
}

void PaneTabs::setRoomy(bool on) {
  // An unchanged setting leaves the style sheet alone.
  if (on == m_roomy) return;
  m_roomy = on;
  setStyleSheet(on ? kRoomyStyle : kCompactStyle);
}

QSize PaneTabs::compactSizeHint() {
  // Polished first so that the hint reflects a style sheet already applied.
  ensurePolished();
  if (!m_roomy) return sizeHint();
  setStyleSheet(kCompactStyle);
  const QSize hint = sizeHint();
  setStyleSheet(kRoomyStyle);
  return hint;
}

}  // namespace app
