// The model row: Prev, the model list (each model ticked when it votes), Next and Vote!. It
// follows the controller's table and model and asks the controller for a model switch; a table
// of one model shows its list but not the rest.
#pragma once

#include <QObject>
#include <vector>

class QPushButton;
class QWidget;

namespace app {

class ModelList;
class SessionController;

class ModelBar : public QObject {
  Q_OBJECT
public:
  ModelBar(SessionController& controller, QWidget* host);

  QPushButton* previousButton() const { return m_previous; }
  ModelList* list() const { return m_list; }
  QPushButton* nextButton() const { return m_next; }
  QPushButton* voteButton() const { return m_vote; }

  // As the buttons and keys: the model before or after the current one while the row is in use.
  bool previous();
  bool next();
  // Per model, whether it is ticked to vote.
  std::vector<bool> ticked() const;

signals:
  void voteRequested(const std::vector<bool>& ticked);

private:
  bool inUse() const;
  void tableOpened();
  void tableClosed();

  SessionController& m_controller;
  QWidget* m_host;
  QPushButton* m_previous;
  ModelList* m_list;
  QPushButton* m_next;
  QPushButton* m_vote;
};

}  // namespace app
