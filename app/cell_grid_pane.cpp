/*
 * Wraps a StructureGrid in a header row of find box, size box, count label, browse-ticked and
 * export buttons, and turns their events into signals for the window. showSession records the
 * session and structures and empties the grid. showSelection then gives the grid a CellSource over
 * a copy of the selection's compound indices, so grid items are positions in the selection and
 * m_compounds maps them back to table compounds. The id index is built on the first find and
 * dropped when the table changes or closes. refreshCount runs after every change of source or
 * ticks to keep the label and the browse-ticked button in step.
 */
#include "cell_grid_pane.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

#include "class_labels.h"
#include "read_errors.h"
#include "structure_file.h"
#include "structure_grid.h"
#include "structure_display.h"

namespace app {

namespace {

// The compounds of the current selection, in its order, as the grid's items.
class CellSource : public molview::StructureGridSource {
public:
  // The session is held by reference; clear and showSession drop the grid's source together with
  // the pane's session pointer.
  CellSource(const results::AnalysisSession& session, std::vector<std::int32_t> compounds,
             std::shared_ptr<const tools::TableStructures> structures)
      : m_session(session), m_compounds(std::move(compounds)), m_structures(std::move(structures)) {}

  int count() const override { return static_cast<int>(m_compounds.size()); }

  molview::GridStructure structure(int item) override {
    // Without a structure file every item gets a null structure and that text in its place.
    if (!m_structures) return {nullptr, QStringLiteral("No structure file")};
    return gridStructure(*m_structures, static_cast<std::size_t>(compound(item)));
  }

  // One line for the id text and a second for the current model's confidence when the table gave
  // one; a confidence of -1 yields the id line alone.
  QStringList caption(int item) const override {
    const std::int32_t k = compound(item);
    // Confidences are kept per model; the current model picks the column.
    const std::size_t m = static_cast<std::size_t>(m_session.currentModel());
    QStringList lines{
        QString::fromStdString(results::idText(m_session.table(), static_cast<std::size_t>(k)))};
    const double confidence = m_session.table().compounds[static_cast<std::size_t>(k)].confidence[m];
    // A negative confidence means the table gave none.
    if (confidence >= 0)
      lines << QStringLiteral("Conf. ") + QString::fromStdString(results::formatGeneral(confidence, 4));
    return lines;
  }

private:
  std::int32_t compound(int item) const { return m_compounds[static_cast<std::size_t>(item)]; }

  const results::AnalysisSession& m_session;
  std::vector<std::int32_t> m_compounds;
  std::shared_ptr<const tools::TableStructures> m_structures;
};

}  // namespace

CellGridPane::CellGridPane(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  m_findEdit = new QLineEdit(this);
  m_findEdit->setObjectName(QStringLiteral("findEdit"));
  m_findEdit->setPlaceholderText(QStringLiteral("Find id (Ctrl+F)"));
  m_findEdit->setClearButtonEnabled(true);
  m_suggestions = new QStringListModel(this);
  m_completer = new QCompleter(m_suggestions, this);
  // The list is already the ids with the prefix typed, cut short: shown as it is.
  m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  m_completer->setCaseSensitivity(Qt::CaseSensitive);
  m_findEdit->setCompleter(m_completer);

  m_sizeBox = new QComboBox(this);
  m_sizeBox->setObjectName(QStringLiteral("thumbnailSizeBox"));
  m_sizeBox->addItem(QStringLiteral("Small"), molview::StructureGrid::kSmall);
  m_sizeBox->addItem(QStringLiteral("Medium"), molview::StructureGrid::kMedium);
  m_sizeBox->addItem(QStringLiteral("Large"), molview::StructureGrid::kLarge);
  // Index 1 is Medium, matching the size set on the grid below; the index signal is connected only
  // later, so this call does not reach the grid.
  m_sizeBox->setCurrentIndex(1);
  m_sizeBox->setToolTip(QStringLiteral("Thumbnail size"));
  m_countLabel = new QLabel(this);
  m_countLabel->setObjectName(QStringLiteral("cellCountLabel"));
  m_browseTickedButton = new QToolButton(this);
  m_browseTickedButton->setObjectName(QStringLiteral("browseTickedButton"));
  m_browseTickedButton->setText(QStringLiteral("Browse ticked"));
  m_browseTickedButton->setToolTip(
      QStringLiteral("The ticked compounds as the selection, browsed everywhere"));
  m_browseTickedButton->setEnabled(false);
  m_exportButton = new QToolButton(this);
  m_exportButton->setObjectName(QStringLiteral("exportButton"));
  m_exportButton->setText(QStringLiteral("Export"));
  m_exportButton->setToolTip(QStringLiteral("Save compounds as an SD or CSV file"));
  m_exportButton->setPopupMode(QToolButton::InstantPopup);
  auto* exportMenu = new QMenu(m_exportButton);
  // The menu only emits the choice; writing a file is left to whoever receives exportRequested.
  const std::pair<const char*, ExportChoice> choices[] = {
      {"Cell compounds...", ExportChoice::Cell},
      {"Ticked compounds...", ExportChoice::Ticked},
      {"Wrong predictions of this model...", ExportChoice::WrongPredictions},
  };
  for (const auto& [text, choice] : choices)
    exportMenu->addAction(QString::fromLatin1(text), this,
                          [this, choice = choice] { emit exportRequested(choice); });
  m_exportButton->setMenu(exportMenu);

  m_grid = new molview::StructureGrid(this);
  m_grid->setObjectName(QStringLiteral("structureGrid"));
  m_grid->setThumbnailSize(molview::StructureGrid::kMedium);
  // Whole rows: a taller pane shows more of them, never a row cut in half at the bottom.
  m_grid->setFitRows(true);

  QFont small = font();
  small.setPixelSize(11);
  // Every header widget shares the smaller font and a fixed 20-pixel height, so the header row
  // keeps one height.
  for (QWidget* w : std::initializer_list<QWidget*>{m_findEdit, m_sizeBox, m_countLabel, m_browseTickedButton,
                                                    m_exportButton}) {
    w->setFont(small);
    w->setFixedHeight(20);
  }
  m_findEdit->setFixedWidth(150);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(6);
  header->addWidget(m_findEdit);
  header->addWidget(m_sizeBox);
  // The stretch gives the count label the spare width and pushes the two buttons to the right
  // edge.
  header->addWidget(m_countLabel, 1);
  header->addWidget(m_browseTickedButton);
  header->addWidget(m_exportButton);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addLayout(header);
  // Stretch 1: the grid takes all height below the header.
  column->addWidget(m_grid, 1);

  connect(m_sizeBox, &QComboBox::currentIndexChanged, this,
          [this](int i) { m_grid->setThumbnailSize(m_sizeBox->itemData(i).toInt()); });
  connect(m_grid, &molview::StructureGrid::currentActivated, this,
          [this](int item) { emit positionChosen(item); });
  connect(m_grid, &molview::StructureGrid::tickToggled, this, [this] { refreshCount(); });
  // Nothing is emitted for an empty tick list; refreshCount keeps the button disabled in that case
  // anyway.
  connect(m_browseTickedButton, &QToolButton::clicked, this, [this] {
    const std::vector<std::int32_t> ticked = tickedCompounds();
    if (!ticked.empty()) emit tickedChosen(ticked);
  });
  // textEdited fires only for user typing, not for setText, so programmatic changes do not pop
  // suggestions.
  connect(m_findEdit, &QLineEdit::textEdited, this, [this](const QString& text) { findTyped(text); });
  connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { findChosen(m_findEdit->text()); });
  connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
          [this](const QString& text) { findChosen(text); });
}

CellGridPane::~CellGridPane() = default;

void CellGridPane::showSession(const results::AnalysisSession& session,
                               std::shared_ptr<const tools::TableStructures> structures,
                               const molview::DrawSettings& settings, bool tableChanged) {
  // A model change on the same table keeps the index; a new or closed table drops it, and the next
  // find rebuilds it.
  if (tableChanged || !session.isOpen()) m_ids.reset();
  m_grid->setDrawSettings(settings);
  m_session = session.isOpen() ? &session : nullptr;
  m_structures = session.isOpen() ? std::move(structures) : nullptr;
  m_compounds.clear();
  // With no source the grid is empty and refreshCount blanks the label until showSelection gives
  // one.
  m_grid->setSource(nullptr);
  refreshCount();
}

void CellGridPane::clear() {
  // The session and the structures go with the table: nothing of them is read after this.
  m_session = nullptr;
  m_structures.reset();
  m_ids.reset();
  m_compounds.clear();
  m_grid->setSource(nullptr);
  refreshCount();
}

void CellGridPane::showSelection(const results::CompoundSelection& selection) {
  // Without an open session a selection is ignored.
  if (!m_session) return;
  m_compounds = selection.compounds();
  m_grid->setSource(std::make_shared<CellSource>(*m_session, m_compounds, m_structures));
  // An empty selection shows no current item (-1).
  m_grid->setCurrent(selection.empty() ? -1 : selection.position());
  refreshCount();
}

void CellGridPane::followCursor(int position) {
  // Ignored until showSelection has given the grid a source.
  if (m_grid->source()) m_grid->setCurrent(position);
}

std::vector<std::int32_t> CellGridPane::tickedCompounds() const {
  std::vector<std::int32_t> compounds;
  if (!m_grid->source()) return compounds;
  // Ticked items are grid positions, mapped through m_compounds: a selection {7, 3, 12} with items
  // 0 and 2 ticked gives {7, 12}.
  for (int item : m_grid->tickedItems()) compounds.push_back(m_compounds[static_cast<std::size_t>(item)]);
  return compounds;
}

void CellGridPane::refreshCount() {
  const int ticked = m_grid->source() ? static_cast<int>(m_grid->tickedItems().size()) : 0;
  m_browseTickedButton->setEnabled(ticked > 0);
  if (!m_grid->source()) {
    m_countLabel->clear();
    return;
  }
  // Three compounds with two ticked read "3 compounds, 2 ticked"; one reads "1 compound".
  QString text = QStringLiteral("%1 compound%2").arg(m_grid->count()).arg(m_grid->count() == 1 ? "" : "s");
  if (ticked > 0) text += QStringLiteral(", %1 ticked").arg(ticked);
  m_countLabel->setText(text);
}

const results::IdIndex& CellGridPane::idIndex() const {
  // m_ids is mutable so this const call can build and cache it; with no open session an empty
  // index is cached until showSession or clear resets it.
  if (!m_ids)
    m_ids = m_session && m_session->isOpen() ? results::IdIndex(m_session->table()) : results::IdIndex();
  return *m_ids;
}

QStringList CellGridPane::suggestionsFor(const QString& prefix) const {
  QStringList out;
  // An empty box offers nothing, so clearing the text brings up no list.
  if (prefix.isEmpty()) return out;
  const std::string typed = prefix.toStdString();
  // At most kSuggestions (50) ids, in the index's order.
  for (std::string_view id : idIndex().withPrefix(typed, kSuggestions))
    out << QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()));
  return out;
}

std::vector<std::int32_t> CellGridPane::findCompounds(const QString& text) const {
  std::vector<std::int32_t> found;
  if (!m_session || text.isEmpty()) return found;
  const results::IdIndex& ids = idIndex();
  // Ids in ascending byte order: the one equal to the text, when there is one, comes first.
  for (std::string_view id : ids.withPrefix(text.toStdString(), ids.size()))
    for (const std::int32_t k : ids.find(id)) found.push_back(k);
  return found;
}

void CellGridPane::focusFind() {
  m_findEdit->setFocus(Qt::ShortcutFocusReason);
  m_findEdit->selectAll();
}

void CellGridPane::findTyped(const QString& text) {
  m_suggestions->setStringList(suggestionsFor(text));
  // The popup opens only when there is something to offer.
  if (m_suggestions->rowCount() > 0) m_completer->complete();
}

void CellGridPane::findChosen(const QString& text) {
  // Only a text some ids begin with moves anything; anything else is left as typed.
  if (!m_session || !m_session->isOpen() || idIndex().countWithPrefix(text.toStdString()) == 0) return;
  emit findRequested(text);
}

}  // namespace app
