// The model list: one row per model, each with a tick saying whether the model votes.
#pragma once

#include <QListWidget>

namespace app {

class ModelList : public QListWidget {
  Q_OBJECT
public:
  explicit ModelList(QWidget* parent = nullptr);

signals:
  // Once per user action on the list (a click, a key, a tick set by mouse, key or program),
  // with the row selected after it. A tick by mouse or key is part of the click or key that
  // made it, not an action of its own.
  void modelChosen(int row);

protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  bool m_inUserAction = false;
};

}  // namespace app
