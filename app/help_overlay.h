// The help overlay (F1): every key of the window and every right-click menu on one card over
// the window, the window dimmed around it. Any key or click takes it away.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

namespace app {

class HelpOverlay : public QWidget {
  Q_OBJECT
public:
  struct KeyEntry {
    QList<QKeySequence> keys;  // the window's shortcuts among them are the keys it binds
    QString where;             // where the keys work, when not everywhere
    QString action;
  };
  struct MenuEntry {
    QString where;
    QString items;
  };
  static const QList<KeyEntry>& keyEntries();
  static const QList<MenuEntry>& menuEntries();

  // Shows the overlay over window, made on first use; hides it when shown.
  static void toggle(QWidget* window);

  explicit HelpOverlay(QWidget* window);
  QLabel* card() const { return m_card; }

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QLabel* m_card;
};

}  // namespace app
