/*
 * Creates the memo text box and its Clear Memo button directly on the host window at fixed places,
 * and wires the button and a custom right-click menu. The text is fixed-pitch, never wrapped and
 * shows both scroll bars, and it starts with the banner lines. clear and restart both empty it,
 * but only restart writes the banner again. save writes the text with a final line end, and lines
 * splits it back at each line feed.
 */
#include "memo_panel.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "quillmark_app.h"
#include "save_file.h"
#include "window_style.h"

namespace app {

MemoPanel::MemoPanel(QWidget* host) : QObject(host), m_host(host) {
  m_memo = new QPlainTextEdit(host);
  m_memo->setObjectName(QStringLiteral("memo"));
  m_memo->setGeometry(446, 8, 373, 661);
  QFont mono = namedFont(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), 11, false,
                         QFont::TypeWriter);
  mono.setFixedPitch(true);
  m_memo->setFont(mono);
  m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves on along the tab order; a tab character would break the report's columns.
  m_memo->setTabChangesFocus(true);
  m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // At construction the banner is joined here, whereas restart writes it through writeBanner.
  m_memo->setPlainText(bannerLines().join(QLatin1Char('\n')));
  m_memo->setContextMenuPolicy(Qt::CustomContextMenu);

  m_clear = new QPushButton(QStringLiteral("Clear Memo"), host);
  m_clear->setObjectName(QStringLiteral("clearMemoButton"));
  m_clear->setGeometry(657, 676, 162, 34);
  QFont clearFont =
      namedFont(QStringLiteral("liberation sans [misc]"), QStringLiteral("Liberation Sans"), 0, true);
  // The named font gets size 0 here, and the host's point size is then applied, so the button
  // follows the window's text size.
  clearFont.setPointSizeF(host->font().pointSizeF());
  m_clear->setFont(clearFont);

  connect(m_clear, &QPushButton::clicked, this, [this] { runHandler([&] { clear(); }); });
  connect(m_memo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { runHandler([&] { showMenu(p); }); });
}

// An empty memo yields a list with one empty string, not an empty list, because split keeps empty
// parts.
QStringList MemoPanel::lines() const { return m_memo->toPlainText().split(QLatin1Char('\n')); }

void MemoPanel::clear() { m_memo->clear(); }

void MemoPanel::restart() {
  m_memo->clear();
  writeBanner(m_memo);
}

bool MemoPanel::save(const QString& path) const {
  const QByteArray text = (m_memo->toPlainText() + QLatin1Char('\n')).toUtf8();
  // The save succeeds only when every byte is written; a short write counts as failure.
  return saveAtomically(path, [&text](QIODevice* d) { return d->write(text) == text.size(); });
}

void MemoPanel::showMenu(const QPoint& pos) {
  // createStandardContextMenu hands over ownership of a new menu, and the unique_ptr deletes it
  // once exec returns.
  std::unique_ptr<QMenu> menu(m_memo->createStandardContextMenu(pos));
  menu->addSeparator();
  menu->addAction(QStringLiteral("Save memo as..."), this, [this] {
    const QString p = askSavePath(m_host, QStringLiteral("Save memo"), QStringLiteral("Text (*.txt)"));
    if (!p.isEmpty()) save(p);
  });
  menu->exec(m_memo->viewport()->mapToGlobal(pos));
}

}  // namespace app
