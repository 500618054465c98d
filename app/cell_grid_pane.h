// The Cell pane: every compound of the current cell as a thumbnail (molview::StructureGrid) and
// the find box. It reads the session and the structures; the window moves the cursor when the
// pane asks, then tells the pane to follow it.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "analysis_session.h"
#include "id_index.h"
#include "record_pairing.h"

class QComboBox;
class QCompleter;
class QLabel;
class QLineEdit;
class QStringListModel;
class QToolButton;
class CompoundSmiles;
namespace molview {
class StructureFile;
class StructureGrid;
struct DrawSettings;
}  // namespace molview

class CellGridPane : public QWidget {
  Q_OBJECT
public:
  static constexpr int kSuggestions = 50;  // most ids the find box offers for a prefix

  explicit CellGridPane(QWidget* parent = nullptr);
  ~CellGridPane() override;

  QLineEdit* findEdit;
  QComboBox* sizeBox;  // thumbnail size: small, medium, large
  QLabel* countLabel;
  QToolButton* exportButton;  // its menu: the cell, the ticked compounds, the wrong predictions
  molview::StructureGrid* grid;

  // What an export takes.
  enum class ExportChoice { Cell, Ticked, WrongPredictions };

  // A new table or model: the id index (a new table only), then the cursor's cell from scratch.
  // Structures come from smiles when not null, else from the SD file's records as pairing
  // (by position when null) gives them.
  void showSession(const results::AnalysisSession& session, CompoundSmiles* smiles,
                   const molview::StructureFile* sdFile, const molview::DrawSettings& settings,
                   bool tableChanged, const qmexport::RecordPairing* pairing = nullptr);
  // The cursor moved: another cell is loaded (its ticks dropped), and the highlight follows.
  void followCursor();
  // The session is closed or restarted: nothing shown.
  void clear();

  // The ticked compounds of the cell shown, as indices into table.compounds, in browsing order.
  std::vector<std::int32_t> tickedCompounds() const;
  // Built on the first find: a table may never be searched, and sorting its ids takes a moment.
  const results::IdIndex& idIndex() const;
  // The ids the find box offers for the text typed.
  QStringList suggestionsFor(const QString& prefix) const;

signals:
  // The user chose a compound of the cell shown: its browsing position.
  void positionChosen(int position);
  // The user asked for an id in the find box that the table holds.
  void idChosen(const QString& id);
  // The user asked to export compounds to a file.
  void exportRequested(CellGridPane::ExportChoice choice);

private:
  void loadCell();
  void refreshCount();
  void findTyped(const QString& text);
  void findChosen(const QString& text);

  const results::AnalysisSession* m_session = nullptr;
  CompoundSmiles* m_smiles = nullptr;
  const molview::StructureFile* m_sdFile = nullptr;
  const qmexport::RecordPairing* m_pairing = nullptr;
  mutable std::optional<results::IdIndex> m_ids;  // empty until a find of this table
  results::CellRef m_cell;                        // the cell shown; invalid for none
  int m_first = 0;                                // its first browsing position
  QCompleter* m_completer = nullptr;
  QStringListModel* m_suggestions = nullptr;
};
