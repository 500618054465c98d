// The browse bar: the record line, the go-to box and the first / previous / go to / next / last
// buttons. It follows the controller's selection, whichever view set it, and moves within it;
// it is on screen while the open table has structures. Its controls stand on the window among
// others (the pane tabs sit in its strip), each anchored on its own.
#pragma once

#include <QObject>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace app {

class SessionController;

class BrowseBar : public QObject {
  Q_OBJECT
public:
  BrowseBar(SessionController& controller, QWidget* host);

  QLabel* recordLabel() const { return m_record; }
  QLineEdit* goToEdit() const { return m_goToEdit; }
  QPushButton* firstButton() const { return m_buttons[0]; }
  QPushButton* previousButton() const { return m_buttons[1]; }
  QPushButton* goToButton() const { return m_buttons[2]; }
  QPushButton* nextButton() const { return m_buttons[3]; }
  QPushButton* lastButton() const { return m_buttons[4]; }

  // As the buttons: a move within the selection while the bar is in use; false when the bar is
  // not shown or the move leaves the selection.
  bool first();
  bool previous();
  bool next();
  bool last();
  // The go-to box's id text, or else record number; true when a compound was found.
  bool goTo();
  // The go-to box focused with its text selected (Ctrl+G), when shown.
  void focusGoTo();
  QString recordText() const;

signals:
  // A go to found its compound: its cell is the selection, as if clicked.
  void wentTo();

private:
  bool inUse() const;
  void tableOpened();
  void tableClosed();
  void showCurrentCompound();

  SessionController& m_controller;
  QWidget* m_host;
  QLabel* m_record;
  QLineEdit* m_goToEdit;
  std::array<QPushButton*, 5> m_buttons{};
  bool m_keepGoToText = false;  // go to leaves its box as typed
};

}  // namespace app
