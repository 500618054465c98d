/*
 * Builds a dialog in which each role of a CSV/TSV table is picked from combo boxes that all share
 * one list model of the header's names. The roles are id, experimental class and SMILES, plus a
 * prediction and an optional confidence column for each model. The constructor fills the boxes
 * from a preset and wires every box and row button that affects validity to updateButtons.
 * updateButtons recomputes roles() on each change to decide whether OK is allowed. ask() runs the
 * dialog modally unless a static hook answers instead, and csvColumnsOf turns the chosen 0-based
 * indices into the names or numbers the reader takes.
 */
#include "column_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringListModel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace app {

namespace {
// A function-local static, created on first use and shared by every dialog, so setExecHook changes
// the answer of all later ask() calls.
ColumnDialog::ExecHook& execHook() {
  static ColumnDialog::ExecHook hook;
  return hook;
}

// A row being removed has already lost its boxes while the table still signals its change.
std::optional<std::size_t> chosenColumn(const QComboBox* box) {
  const int i = box ? box->currentIndex() : 0;
  // Item i stands for column i - 1, so index 3 ("3: ...") gives column 2; a null box counts as
  // index 0, and index 0 or -1 (no selection) gives nullopt.
  return i >= 1 ? std::optional(static_cast<std::size_t>(i - 1)) : std::nullopt;
}
}  // namespace

void ColumnDialog::setExecHook(ExecHook hook) { execHook() = std::move(hook); }

ColumnDialog::ColumnDialog(const QString& tableName, const std::vector<std::string>& header,
                           const results::CsvRoles& preset, const QString& message, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Columns of ") + tableName);
  // One list shared by every box: a wide header costs one copy of its names, not one per box.
  QStringList names{QStringLiteral("(none)")};
  // Labels are numbered from 1, like csvColumnsOf's fallback numbers: header ["id", "act"] gives
  // "(none)", "1: id", "2: act".
  for (std::size_t k = 0; k < header.size(); ++k)
    names << QStringLiteral("%1: %2").arg(k + 1).arg(QString::fromStdString(header[k]));
  // Parented to the dialog, so it lives as long as every box that uses it.
  m_names = new QStringListModel(names, this);

  messageLabel = new QLabel(message, this);
  messageLabel->setWordWrap(true);
  messageLabel->setVisible(!message.isEmpty());

  idBox = columnBox(preset.id);
  experimentalBox = columnBox(preset.experimental);
  smilesBox = columnBox(preset.smiles);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Id (optional):"), idBox);
  form->addRow(QStringLiteral("Experimental class:"), experimentalBox);
  form->addRow(QStringLiteral("SMILES (optional):"), smilesBox);
  probabilityEdit = new QLineEdit(this);
  probabilityEdit->setObjectName(QStringLiteral("probabilityEdit"));
  probabilityEdit->setPlaceholderText(QStringLiteral("detected; or e.g. proba_{class}, svm_proba_{class}"));
  probabilityEdit->setToolTip(
      QStringLiteral("Each model's per-class probability columns, one name per model, {class} standing "
                     "for the class label. Without prediction rows the probabilities alone give the models."));
  form->addRow(QStringLiteral("Probabilities (optional):"), probabilityEdit);

  modelTable = new QTableWidget(0, 2, this);
  modelTable->setHorizontalHeaderLabels(
      {QStringLiteral("Prediction"), QStringLiteral("Confidence (optional)")});
  modelTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  modelTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  modelTable->setSelectionMode(QAbstractItemView::SingleSelection);
  addButton = new QPushButton(QStringLiteral("Add"), this);
  removeButton = new QPushButton(QStringLiteral("Remove"), this);
  upButton = new QPushButton(QStringLiteral("Up"), this);
  downButton = new QPushButton(QStringLiteral("Down"), this);
  auto* rowButtons = new QVBoxLayout;
  for (QPushButton* b : {addButton, removeButton, upButton, downButton}) {
    // Not auto-default, so Enter reaches OK rather than whichever row button has focus.
    b->setAutoDefault(false);
    rowButtons->addWidget(b);
  }
  rowButtons->addStretch();
  auto* models = new QHBoxLayout;
  models->addWidget(modelTable, 1);
  models->addLayout(rowButtons);

  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(messageLabel);
  layout->addLayout(form);
  layout->addWidget(new QLabel(QStringLiteral("Models, one prediction column each, in order:"), this));
  layout->addLayout(models, 1);
  layout->addWidget(buttons);

  for (std::size_t m = 0; m < preset.predicted.size(); ++m)
    addModelRow(preset.predicted[m], m < preset.confidence.size() ? preset.confidence[m] : std::nullopt);
  // Without a detected model, a blank row is there to fill in.
  if (preset.predicted.empty()) addModelRow();
  // At least one row exists at this point, so row 0 becomes current and the row buttons have a row
  // to act on.
  modelTable->setCurrentCell(0, 0);

  connect(addButton, &QPushButton::clicked, this, [this] {
    addModelRow();
    // The new row becomes current, so Remove, Up and Down act on it at once.
    modelTable->setCurrentCell(modelRows() - 1, 0);
  });
  connect(removeButton, &QPushButton::clicked, this, [this] { removeModelRow(modelTable->currentRow()); });
  connect(upButton, &QPushButton::clicked, this, [this] { moveModelRow(modelTable->currentRow(), -1); });
  connect(downButton, &QPushButton::clicked, this, [this] { moveModelRow(modelTable->currentRow(), 1); });
  // Only changes that can alter OK or the row buttons are wired; prediction boxes get their
  // connection in addModelRow.
  connect(modelTable, &QTableWidget::currentCellChanged, this, [this] { updateButtons(); });
  connect(experimentalBox, &QComboBox::currentIndexChanged, this, [this] { updateButtons(); });
  connect(probabilityEdit, &QLineEdit::textChanged, this, [this] { updateButtons(); });
  updateButtons();
  resize(520, 420);
}

QComboBox* ColumnDialog::columnBox(std::optional<std::size_t> chosen) {
  auto* box = new QComboBox(this);
  box->setModel(m_names);
  // A preset index past the header falls back to "(none)": column 5 of a 3-column header gives 6,
  // which is not below the 4 rows.
  box->setCurrentIndex(chosen && *chosen + 1 < static_cast<std::size_t>(m_names->rowCount())
                           ? static_cast<int>(*chosen + 1)
                           : 0);
  return box;
}

QPushButton* ColumnDialog::okButton() const { return buttons->button(QDialogButtonBox::Ok); }

int ColumnDialog::modelRows() const { return modelTable->rowCount(); }

QComboBox* ColumnDialog::predictionBox(int row) const {
  return qobject_cast<QComboBox*>(modelTable->cellWidget(row, 0));
}
QComboBox* ColumnDialog::confidenceBox(int row) const {
  return qobject_cast<QComboBox*>(modelTable->cellWidget(row, 1));
}

void ColumnDialog::addModelRow(std::optional<std::size_t> predicted, std::optional<std::size_t> confidence) {
  const int row = modelTable->rowCount();
  modelTable->insertRow(row);
  QComboBox* p = columnBox(predicted);
  modelTable->setCellWidget(row, 0, p);
  modelTable->setCellWidget(row, 1, columnBox(confidence));
  // Only the prediction box is watched, because a confidence choice never changes whether OK is
  // allowed.
  connect(p, &QComboBox::currentIndexChanged, this, [this] { updateButtons(); });
  updateButtons();
}

void ColumnDialog::removeModelRow(int row) {
  // Rows out of range, such as -1 when no row is current, are ignored.
  if (row < 0 || row >= modelRows()) return;
  modelTable->removeRow(row);
  updateButtons();
}

void ColumnDialog::moveModelRow(int row, int by) {
  const int other = row + by;
  if (row < 0 || row >= modelRows() || other < 0 || other >= modelRows()) return;
  // Swaps the selected indices rather than the widgets, so each cell keeps its own box and its
  // connections.
  for (int c = 0; c < 2; ++c) {
    auto* a = qobject_cast<QComboBox*>(modelTable->cellWidget(row, c));
    auto* b = qobject_cast<QComboBox*>(modelTable->cellWidget(other, c));
    const int ai = a->currentIndex();
    a->setCurrentIndex(b->currentIndex());
    b->setCurrentIndex(ai);
  }
  // The current cell follows the moved choices, in the same column (or column 0 when none is
  // current), so repeated Up clicks keep moving the same model.
  modelTable->setCurrentCell(other, modelTable->currentColumn() < 0 ? 0 : modelTable->currentColumn());
}

results::CsvRoles ColumnDialog::roles() const {
  results::CsvRoles r;
  r.id = chosenColumn(idBox);
  r.experimental = chosenColumn(experimentalBox);
  r.smiles = chosenColumn(smilesBox);
  // Skipping rows without a prediction keeps predicted and confidence the same length and aligned:
  // rows (2, none), (none, 4), (5, 6) give predicted [2, 5] and confidence [none, 6].
  for (int row = 0; row < modelRows(); ++row)
    if (const auto p = chosenColumn(predictionBox(row))) {
      r.predicted.push_back(*p);
      r.confidence.push_back(chosenColumn(confidenceBox(row)));
    }
  return r;
}

std::vector<std::string> ColumnDialog::probabilityNames() const {
  std::vector<std::string> names;
  // Blank parts are dropped and the rest trimmed: " proba_{class}, ,svm_{class}" gives
  // ["proba_{class}", "svm_{class}"].
  for (const QString& n : probabilityEdit->text().split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!n.trimmed().isEmpty()) names.push_back(n.trimmed().toStdString());
  return names;
}

void ColumnDialog::updateButtons() {
  const results::CsvRoles r = roles();
  // Without prediction rows the probabilities give the models: named here, or detected (one
  // P(positive) column of a binary table, say), or refused by the reader with its reason.
  const std::vector<std::string> typed = probabilityNames();
  // An empty list passes, leaving the columns to detection; any typed name lacking {class} blocks
  // OK.
  const bool names = std::all_of(typed.begin(), typed.end(),
                                 [](const std::string& n) { return n.find("{class}") != std::string::npos; });
  // A lone blank row blocks OK until it is filled in or removed, because zero rows is allowed but
  // rows without any prediction are not.
  okButton()->setEnabled(r.experimental && names && (!r.predicted.empty() || modelRows() == 0));
  const int row = modelTable->currentRow();
  removeButton->setEnabled(row >= 0);
  upButton->setEnabled(row > 0);
  downButton->setEnabled(row >= 0 && row + 1 < modelRows());
}

bool ColumnDialog::ask() {
  // A set hook answers in place of exec(), and its bool becomes the result.
  if (execHook()) return execHook()(*this);
  return exec() == QDialog::Accepted;
}

results::CsvColumns csvColumnsOf(const std::vector<std::string>& header, const results::CsvRoles& roles,
                                 const std::vector<std::string>& probabilityNames) {
  auto text = [&](std::optional<std::size_t> k) -> std::string {
    // No choice, or an index past the header, gives an empty text.
    if (!k || *k >= header.size()) return {};
    // The reader takes the first column of an exact name; an empty name would read as "none".
    const std::string& name = header[*k];
    std::size_t first = 0;
    while (header[first] != name) ++first;
    // Header ["a", "b", "a"]: column 0 gives "a", but column 2 gives "3", because the name "a"
    // would find column 0 first.
    return !name.empty() && first == *k ? name : std::to_string(*k + 1);
  };
  results::CsvColumns c;
  c.id = text(roles.id);
  c.experimental = text(roles.experimental);
  c.smiles = text(roles.smiles);
  for (std::size_t m = 0; m < roles.predicted.size(); ++m) {
    c.predicted.push_back(text(roles.predicted[m]));
    // A confidence list shorter than the predictions gives empty texts for the remaining models.
    c.confidence.push_back(text(m < roles.confidence.size() ? roles.confidence[m] : std::nullopt));
  }
  c.probabilities = probabilityNames;
  return c;
}

}  // namespace app
