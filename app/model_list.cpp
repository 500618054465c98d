#include "model_list.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace app {

ModelList::ModelList(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::itemChanged, this, [this] {
    if (!m_inUserAction) emit modelChosen(currentRow());
  });
}

// The list's own handling may set a tick on the way; the action still counts once, with the
// row the list selected.
void ModelList::mouseReleaseEvent(QMouseEvent* e) {
  {
    const QScopedValueRollback<bool> inAction(m_inUserAction, true);
    QListWidget::mouseReleaseEvent(e);
  }
  emit modelChosen(currentRow());
}

void ModelList::keyPressEvent(QKeyEvent* e) {
  {
    const QScopedValueRollback<bool> inAction(m_inUserAction, true);
    QListWidget::keyPressEvent(e);
  }
  emit modelChosen(currentRow());
}

}  // namespace app
