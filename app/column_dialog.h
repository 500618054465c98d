// The column dialog: the user gives the columns of a CSV/TSV table their roles (id, experimental
// class, one prediction column per model with its confidence, SMILES) from the header's names.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "csv_table_reader.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStringListModel;
class QTableWidget;

namespace app {

class ColumnDialog : public QDialog {
  Q_OBJECT
public:
  // preset fills the boxes (detection's roles, or an earlier choice); message, when not empty,
  // says why the dialog opened.
  ColumnDialog(const QString& tableName, const std::vector<std::string>& header,
               const results::CsvRoles& preset, const QString& message = {}, QWidget* parent = nullptr);

  // Each box lists "(none)" first, then the header's columns in file order: item k + 1 is
  // column k (0-based).
  QComboBox* idBox;
  QComboBox* experimentalBox;
  QComboBox* smilesBox;
  // Each model's probability columns, one name per model, comma-separated, {class} standing for
  // the label ("proba_{class}"); empty: detected from the header.
  QLineEdit* probabilityEdit;
  QLabel* messageLabel;
  // One row per model, in order: its prediction box and its confidence box.
  QTableWidget* modelTable;
  QPushButton* addButton;
  QPushButton* removeButton;
  QPushButton* upButton;
  QPushButton* downButton;
  QDialogButtonBox* buttons;
  QPushButton* okButton() const;

  int modelRows() const;
  QComboBox* predictionBox(int row) const;
  QComboBox* confidenceBox(int row) const;
  void addModelRow(std::optional<std::size_t> predicted = {}, std::optional<std::size_t> confidence = {});
  void removeModelRow(int row);
  // Swaps the row's choices with its neighbour's (by = -1 up, +1 down); the current row follows.
  void moveModelRow(int row, int by);

  // The roles as chosen; rows without a prediction column are left out.
  results::CsvRoles roles() const;
  // The probability columns' names as typed, one per model; empty for detection.
  std::vector<std::string> probabilityNames() const;

  // Shows the dialog modally; true on OK.
  bool ask();
  // Tests answer the dialog through this hook instead of showing it; empty = shown.
  using ExecHook = std::function<bool(ColumnDialog&)>;
  static void setExecHook(ExecHook hook);

private:
  QComboBox* columnBox(std::optional<std::size_t> chosen);
  void updateButtons();

  QStringListModel* m_names;
};

// The choice as the reader takes it: a column by its name where that name finds it, else by
// its number; a role without a column as an empty text, so that detection does not fill it.
results::CsvColumns csvColumnsOf(const std::vector<std::string>& header, const results::CsvRoles& roles,
                                 const std::vector<std::string>& probabilityNames = {});

}  // namespace app
