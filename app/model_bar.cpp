/*
 * Places Prev, the model list, Next and Vote! on the host at fixed spots, all shown disabled until
 * a table with several models opens, and turns their use into controller calls. Prev and Next ask
 * selectModel for the current model minus or plus one. Picking a list row asks for that row's
 * model, and Vote! emits one ticked flag per list row. The controller's modelChanged then moves
 * the list's current row to the session's model, so the list follows switches made from anywhere.
 */
#include "model_bar.h"

#include <QPushButton>
#include <QSignalBlocker>

#include "model_list.h"
#include "quillmark_app.h"
#include "session_controller.h"
#include "window_reports.h"
#include "window_style.h"

namespace app {

ModelBar::ModelBar(SessionController& controller, QWidget* host)
    : QObject(host), m_controller(controller), m_host(host) {
  m_previous = new QPushButton(QStringLiteral("Prev"), host);
  m_previous->setGeometry(8, 256, 75, 25);
  m_list = new ModelList(host);
  m_list->setGeometry(91, 256, 159, 25);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_next = new QPushButton(QStringLiteral("Next"), host);
  m_next->setGeometry(261, 256, 75, 25);
  m_vote = new QPushButton(QStringLiteral("Vote!"), host);
  m_vote->setGeometry(355, 256, 75, 25);
  const std::pair<QWidget*, const char*> roles[] = {{m_previous, "previousModelButton"},
                                                    {m_list, "modelList"},
                                                    {m_next, "nextModelButton"},
                                                    {m_vote, "voteButton"}};
  for (const auto& [w, role] : roles) {
    w->setObjectName(QLatin1String(role));
    showEnabled(w, false);
  }

  connect(m_previous, &QPushButton::clicked, this, [this] { runHandler([&] { previous(); }); });
  connect(m_next, &QPushButton::clicked, this, [this] { runHandler([&] { next(); }); });
  connect(m_vote, &QPushButton::clicked, this, [this] {
    runHandler([&] {
      // With no open session the click does nothing. Otherwise the vector has one flag per list
      // row, in row order.
      if (m_controller.session().isOpen()) emit voteRequested(ticked());
    });
  });
  connect(m_list, &ModelList::modelChosen, this,
          [this](int row) { runHandler([&] { m_controller.selectModel(row); }); });
  connect(&controller, &SessionController::tableOpened, this, [this] { tableOpened(); });
  connect(&controller, &SessionController::tableClosed, this, [this] { tableClosed(); });
  connect(&controller, &SessionController::modelChanged, this,
          [this] { m_list->setCurrentRow(m_controller.session().currentModel()); });
}

// Next is enabled only by tableOpened when there are at least two models. With one model, previous
// and next therefore return false without asking the controller.
bool ModelBar::inUse() const { return m_next->isEnabled() && m_next->isVisibleTo(m_host); }

bool ModelBar::previous() {
  // The range is not checked here. At model 0 this asks selectModel for -1, and its result is
  // returned.
  return inUse() && m_controller.selectModel(m_controller.session().currentModel() - 1);
}

bool ModelBar::next() {
  return inUse() && m_controller.selectModel(m_controller.session().currentModel() + 1);
}

std::vector<bool> ModelBar::ticked() const {
  std::vector<bool> out;
  for (int i = 0; i < m_list->count(); ++i) out.push_back(m_list->item(i)->checkState() == Qt::Checked);
  return out;
}

void ModelBar::tableOpened() {
  const results::AnalysisSession& s = m_controller.session();
  m_list->show();
  // A single-model table shows the list but leaves the buttons and the list disabled.
  if (s.modelCount() > 1) {
    for (QWidget* w : {m_next, m_previous, m_vote}) showEnabled(w, true);
    m_list->setEnabled(true);
  }
  // With the list's signals blocked, reloading it and setting its row cannot emit modelChosen and
  // start a model switch.
  const QSignalBlocker block(m_list);
  loadModelList(m_list, s.modelCount(), s.table().modelNames);
  m_list->setCurrentRow(s.currentModel());
}

void ModelBar::tableClosed() {
  // The blocker keeps the clearing from emitting modelChosen.
  const QSignalBlocker block(m_list);
  m_list->clear();
}

}  // namespace app
