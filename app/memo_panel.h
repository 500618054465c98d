// The memo: the reports' lines in a fixed-pitch text, its Clear Memo button, and "Save memo
// as..." in its right-click menu. The controls stand on the window beside the others, each
// anchored on its own, so the panel owns them rather than boxing them in a widget of its own.
#pragma once

#include <QObject>
#include <QStringList>

#include "window_reports.h"

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace app {

class MemoPanel : public QObject {
  Q_OBJECT
public:
  // The controls are made on host at their places for the default size.
  explicit MemoPanel(QWidget* host);

  QPlainTextEdit* memo() const { return m_memo; }
  QPushButton* clearButton() const { return m_clear; }

  // Where the reports write their lines.
  MemoSink sink() const { return MemoSink(m_memo); }
  void add(const std::string& line) const { sink().add(line); }
  QStringList lines() const;
  // Clear Memo: empty, banner included.
  void clear();
  // Empty, then the banner, as before a model's reports.
  void restart();
  // The memo's text with a final line end, written completely or not at all.
  bool save(const QString& path) const;

private:
  void showMenu(const QPoint& pos);

  QWidget* m_host;
  QPlainTextEdit* m_memo;
  QPushButton* m_clear;
};

}  // namespace app
