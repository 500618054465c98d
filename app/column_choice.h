// The columns the user chose for each CSV/TSV table while the window is open, and the two ways
// the column dialog opens: when Start meets a header whose columns the reader cannot give their
// roles, and on demand from the table button's context menu ("Columns...").
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analysis_session.h"

class QAction;
class QWidget;

namespace app {

class ColumnChoice : public QObject {
  Q_OBJECT
public:
  // tablePath names the table Start works on; start runs the window's Start.
  ColumnChoice(QWidget* window, std::function<std::string()> tablePath, std::function<void()> start);

  // The "Columns..." entry of the table button's context menu, after the recent tables.
  QAction* columnsAction;

  // AnalysisSession::start with the columns chosen for path (detection for a table without a
  // choice). A header the reader cannot map opens the dialog: OK keeps the choice and starts
  // again; Cancel lets the reader's error go on to its usual display.
  bool start(results::AnalysisSession& session, const std::string& path,
             std::optional<results::TableFormat> format, const std::optional<std::string>& structureChoice,
             results::LineSink& out);

  // The choice kept for path; none while detection decides.
  std::optional<results::CsvColumns> choiceFor(const std::string& path) const;

  // A binary table whose one probability column is P(positive) and whose labels do not say
  // which class is positive: the user picks it from the two labels (kept for the table while the
  // window is open). Tests answer through the hook; it returns none for Cancel.
  using PositiveHook = std::function<std::optional<std::string>(const QStringList& labels)>;
  static void setPositiveHook(PositiveHook hook);

private:
  struct Choice {
    std::vector<std::string> header;
    results::CsvRoles roles;
    std::vector<std::string> probabilities;
  };
  // The columns for path: the choice kept, or detection; the positive class when one was picked.
  results::CsvColumns columnsFor(const std::string& path) const;
  bool askPositive(const std::string& path, const results::PositiveClassError& e);
  void chooseOnDemand();
  // The dialog for path's header; true, with the choice kept, on OK.
  bool choose(const std::string& path, const std::vector<std::string>& header,
              const results::CsvRoles& preset, const QString& message);

  QWidget* m_window;
  std::function<std::string()> m_tablePath;
  std::function<void()> m_start;
  std::map<std::string, Choice> m_choices;
  std::map<std::string, std::string> m_positive;
};

}  // namespace app
