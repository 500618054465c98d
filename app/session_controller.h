// The window's one analysis: it owns the session and the structure source, holds the current
// selection of compounds, and tells the views by signals. A view keeps nothing of the session or
// the structures past tableClosed; what it shows it reads again on the next signal.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis_session.h"
#include "compound_selection.h"
#include "messages.h"
#include "table_structures.h"

namespace app {

class SessionController : public QObject {
  Q_OBJECT
public:
  // Where the current selection came from.
  enum class Origin {
    None,        // no table
    MatrixCell,  // a cell of the confusion matrix (a click, a find, go to, a model switch)
    List,        // any other set of compounds: an agreement cell of two models, ...
  };

  explicit SessionController(molview::MessageFn onMessage = {}, QObject* parent = nullptr);
  ~SessionController() override;

  const results::AnalysisSession& session() const { return m_session; }
  // Where messages for the user go (a record the viewer cannot read).
  const molview::MessageFn& onMessage() const { return m_onMessage; }
  // Null without structures.
  const std::shared_ptr<const tools::TableStructures>& structures() const { return m_structures; }
  // The open table for work off the GUI thread: a copy that stays valid for whoever holds it,
  // whatever the window opens meanwhile. Null without a table.
  std::shared_ptr<const results::PredictionTable> sharedTable();

  // A Start: tableClosed, then read fills the session (false: nothing to show), then the
  // structures are read; tableOpened when all went well. An exception from either leaves no table
  // and goes on to the caller.
  bool start(const std::function<bool(results::AnalysisSession&)>& read);

  // Model (0-based) current: modelChanged, then the first cell as the selection.
  bool selectModel(int model);

  // A binary table's current model decided at a threshold on P(cls), or as read without t
  // (AnalysisSession::setThreshold): modelChanged, then the first cell as the selection.
  bool setThreshold(int cls, std::optional<double> t);

  const results::CompoundSelection& selection() const { return m_selection; }
  Origin origin() const { return m_origin; }
  // The set's name for a List ("Only A right"); empty otherwise.
  const QString& selectionName() const { return m_name; }
  // The matrix cell selected; invalid when the selection is not a cell.
  results::CellRef selectedCell() const;

  // A matrix cell with its first compound current; false (nothing changes) when it is empty.
  bool selectCell(int experimental, int predicted);
  // Any set of compounds (indices into the table's compounds) with its first current.
  bool selectCompounds(const QString& name, std::vector<std::int32_t> compounds);
  // The compound a user names (an id text, else a record number): its cell selected with the
  // compound current. False when there is none.
  bool goToCompound(std::string_view text);

  // Moves within the selection; false and no move when that leaves it.
  bool first();
  bool previous();
  bool next();
  bool last();
  bool moveTo(int position);

  // Index into the table's compounds of the current compound; -1 for none.
  std::int32_t currentCompound() const { return m_selection.current(); }
  // Its record id (1-based record of the SD file); 0 for none.
  std::int32_t currentId() const;

  // Reports that write to the memo.
  void reportClass(int cls, results::LineSink& out) { m_session.reportClass(cls, out); }
  void vote(const std::vector<bool>& ticked, results::LineSink& out) { m_session.vote(ticked, out); }

signals:
  void tableOpened();
  void tableClosed();
  void modelChanged();
  void selectionChanged();
  void currentCompoundChanged();

private:
  void close();
  // The session cursor's cell as the selection, the cursor's compound current.
  void selectCursorCell();
  bool move(int position);

  molview::MessageFn m_onMessage;
  results::AnalysisSession m_session;
  std::shared_ptr<const tools::TableStructures> m_structures;
  std::shared_ptr<const results::PredictionTable> m_sharedTable;
  results::CompoundSelection m_selection;
  Origin m_origin = Origin::None;
  QString m_name;
};

}  // namespace app
