// The Cell pane: every compound of the current selection as a thumbnail (molview::StructureGrid)
// and the find box. It reads the session and the structures between the window's calls; the
// window moves the current compound when the pane asks, then tells the pane to follow it.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "analysis_session.h"
#include "compound_selection.h"
#include "id_index.h"
#include "table_structures.h"

class QComboBox;
class QCompleter;
class QLabel;
class QLineEdit;
class QStringListModel;
class QToolButton;
namespace molview {
class StructureGrid;
struct DrawSettings;
}  // namespace molview

namespace app {

class CellGridPane : public QWidget {
  Q_OBJECT
public:
  static constexpr int kSuggestions = 50;  // most ids the find box offers for a prefix

  explicit CellGridPane(QWidget* parent = nullptr);
  ~CellGridPane() override;

  QLineEdit* findEdit() const { return m_findEdit; }
  QComboBox* sizeBox() const { return m_sizeBox; }  // thumbnail size: small, medium, large
  QLabel* countLabel() const { return m_countLabel; }
  QToolButton* browseTickedButton() const { return m_browseTickedButton; }  // the ticked as the selection
  // Its menu: the selection, the ticked compounds, the wrong predictions.
  QToolButton* exportButton() const { return m_exportButton; }
  molview::StructureGrid* grid() const { return m_grid; }

  // What an export takes.
  enum class ExportChoice { Cell, Ticked, WrongPredictions };

  // A new table or model: the id index (a new table only) and the structures. Nothing is shown
  // until showSelection.
  void showSession(const results::AnalysisSession& session, std::shared_ptr<const tools::TableStructures> structures,
                   const molview::DrawSettings& settings, bool tableChanged);
  // The compounds of a new selection (their ticks dropped), its current one highlighted.
  void showSelection(const results::CompoundSelection& selection);
  // The current compound moved within the selection shown.
  void followCursor(int position);
  // The table is closed: nothing shown, nothing of it kept.
  void clear();

  // The ticked compounds of the selection shown, as indices into table.compounds, in its order.
  std::vector<std::int32_t> tickedCompounds() const;
  // Built on the first find: a table may never be searched, and sorting its ids takes a moment.
  const results::IdIndex& idIndex() const;
  // The ids the find box offers for the text typed.
  QStringList suggestionsFor(const QString& prefix) const;
  // The compounds whose id text begins with text, by id (an exact match first); empty for none.
  std::vector<std::int32_t> findCompounds(const QString& text) const;
  // The find box focused with its text selected (Ctrl+F).
  void focusFind();

signals:
  // The user chose a compound of the selection shown: its position there.
  void positionChosen(int position);
  // The user asked for the compounds whose ids begin with text; some do.
  void findRequested(const QString& text);
  // The user asked to browse the ticked compounds (indices into the table's compounds).
  void tickedChosen(const std::vector<std::int32_t>& compounds);
  // The user asked to export compounds to a file.
  void exportRequested(CellGridPane::ExportChoice choice);

private:
  void refreshCount();
  void findTyped(const QString& text);
  void findChosen(const QString& text);

  QLineEdit* m_findEdit;
  QComboBox* m_sizeBox;
  QLabel* m_countLabel;
  QToolButton* m_browseTickedButton;
  QToolButton* m_exportButton;
  molview::StructureGrid* m_grid;
  const results::AnalysisSession* m_session = nullptr;
  std::shared_ptr<const tools::TableStructures> m_structures;
  mutable std::optional<results::IdIndex> m_ids;  // empty until a find of this table
  std::vector<std::int32_t> m_compounds;          // the selection shown, indices into table.compounds
  QCompleter* m_completer = nullptr;
  QStringListModel* m_suggestions = nullptr;
};

}  // namespace app
