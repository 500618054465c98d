// A tool window beside the main window with the statistics pane and the model comparison, on
// two tabs. The main window opens it (Ctrl+T) and tells it when the table or model changes.
#pragma once

#include <QWidget>

#include "analysis_session.h"

class QTabWidget;
class StatisticsPane;
class ModelComparisonView;

class StatisticsWindow : public QWidget {
  Q_OBJECT
public:
  explicit StatisticsWindow(QWidget* parent = nullptr);

  // Shows the statistics of the session's current model and its models for comparison; empty
  // without a table. tableChanged: a table was (re)opened, so the comparison starts again too;
  // otherwise only a model switch recomputes the statistics. The session must outlive the
  // window's use of it.
  void showSession(const results::AnalysisSession& session, bool tableChanged);

  QTabWidget* tabs;
  StatisticsPane* statisticsPane;
  ModelComparisonView* comparisonView;

private:
  int m_model = -1;  // whose statistics are shown; -1 for none
};
