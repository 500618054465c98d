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
#include "compound_smiles.h"
#include "read_errors.h"
#include "structure_file.h"
#include "structure_grid.h"

namespace {

// The compounds of one cell, in browsing order, as the grid's items.
class CellSource : public molview::StructureGridSource {
public:
  CellSource(const results::AnalysisSession& session, results::CellRun run, CompoundSmiles* smiles,
             const molview::StructureFile* sdFile)
      : session_(session), run_(run), smiles_(smiles), sdFile_(sdFile) {}

  int count() const override { return run_.count; }

  molview::GridStructure structure(int item) override {
    const std::int32_t k = compound(item);
    if (smiles_) {
      try {
        return {smiles_->structures().molecule(static_cast<std::size_t>(k)), {}};
      } catch (const molview::SmilesError&) {
        return {nullptr, QStringLiteral("SMILES cannot be read")};
      }
    }
    const std::int32_t record = session_.table().compounds[static_cast<std::size_t>(k)].id;
    if (!sdFile_) return {nullptr, QStringLiteral("No structure file")};
    if (record < 1 || record > sdFile_->recordCount())
      return {nullptr, QStringLiteral("No record %1").arg(record)};
    std::string why;
    auto molecule = sdFile_->readRecord(record, [&why](molview::MessageKind, const std::string& text) {
      if (why.empty()) why = text;
    });
    if (!molecule)
      return {nullptr, why.empty() ? QStringLiteral("Record %1 cannot be read").arg(record)
                                   : QString::fromStdString(why)};
    return {std::make_shared<const molview::Molecule>(std::move(*molecule)), {}};
  }

  QStringList caption(int item) const override {
    const std::int32_t k = compound(item);
    const std::size_t m = static_cast<std::size_t>(session_.currentModel());
    QStringList lines{QString::fromStdString(results::idText(session_.table(), static_cast<std::size_t>(k)))};
    const double confidence = session_.table().compounds[static_cast<std::size_t>(k)].confidence[m];
    // A negative confidence means the table gave none.
    if (confidence >= 0)
      lines << QStringLiteral("Conf. ") + QString::fromStdString(results::formatGeneral(confidence, 4));
    return lines;
  }

private:
  std::int32_t compound(int item) const { return session_.modelView().compoundAt(run_.first + item); }

  const results::AnalysisSession& session_;
  results::CellRun run_;
  CompoundSmiles* smiles_;
  const molview::StructureFile* sdFile_;
};

}  // namespace

CellGridPane::CellGridPane(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  findEdit = new QLineEdit(this);
  findEdit->setObjectName(QStringLiteral("findEdit"));
  findEdit->setPlaceholderText(QStringLiteral("Find id (Ctrl+F)"));
  findEdit->setClearButtonEnabled(true);
  m_suggestions = new QStringListModel(this);
  m_completer = new QCompleter(m_suggestions, this);
  // The list is already the ids with the prefix typed, cut short: shown as it is.
  m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  m_completer->setCaseSensitivity(Qt::CaseSensitive);
  findEdit->setCompleter(m_completer);

  sizeBox = new QComboBox(this);
  sizeBox->setObjectName(QStringLiteral("thumbnailSizeBox"));
  sizeBox->addItem(QStringLiteral("Small"), molview::StructureGrid::kSmall);
  sizeBox->addItem(QStringLiteral("Medium"), molview::StructureGrid::kMedium);
  sizeBox->addItem(QStringLiteral("Large"), molview::StructureGrid::kLarge);
  sizeBox->setCurrentIndex(1);
  sizeBox->setToolTip(QStringLiteral("Thumbnail size"));
  countLabel = new QLabel(this);
  countLabel->setObjectName(QStringLiteral("cellCountLabel"));
  exportButton = new QToolButton(this);
  exportButton->setObjectName(QStringLiteral("exportButton"));
  exportButton->setText(QStringLiteral("Export"));
  exportButton->setToolTip(QStringLiteral("Save compounds as an SD or CSV file"));
  exportButton->setPopupMode(QToolButton::InstantPopup);
  auto* exportMenu = new QMenu(exportButton);
  const std::pair<const char*, ExportChoice> choices[] = {
      {"Cell compounds...", ExportChoice::Cell},
      {"Ticked compounds...", ExportChoice::Ticked},
      {"Wrong predictions of this model...", ExportChoice::WrongPredictions},
  };
  for (const auto& [text, choice] : choices)
    exportMenu->addAction(QString::fromLatin1(text), this,
                          [this, choice = choice] { emit exportRequested(choice); });
  exportButton->setMenu(exportMenu);

  grid = new molview::StructureGrid(this);
  grid->setObjectName(QStringLiteral("structureGrid"));
  grid->setThumbnailSize(molview::StructureGrid::kMedium);

  QFont small = font();
  small.setPixelSize(11);
  for (QWidget* w : std::initializer_list<QWidget*>{findEdit, sizeBox, countLabel, exportButton}) {
    w->setFont(small);
    w->setFixedHeight(20);
  }
  findEdit->setFixedWidth(150);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(6);
  header->addWidget(findEdit);
  header->addWidget(sizeBox);
  header->addWidget(countLabel, 1);
  header->addWidget(exportButton);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addLayout(header);
  column->addWidget(grid, 1);

  connect(sizeBox, &QComboBox::currentIndexChanged, this,
          [this](int i) { grid->setThumbnailSize(sizeBox->itemData(i).toInt()); });
  connect(grid, &molview::StructureGrid::currentActivated, this,
          [this](int item) { emit positionChosen(m_first + item); });
  connect(grid, &molview::StructureGrid::tickToggled, this, [this] { refreshCount(); });
  connect(findEdit, &QLineEdit::textEdited, this, [this](const QString& text) { findTyped(text); });
  connect(findEdit, &QLineEdit::returnPressed, this, [this] { findChosen(findEdit->text()); });
  connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
          [this](const QString& text) { findChosen(text); });
}

CellGridPane::~CellGridPane() = default;

void CellGridPane::showSession(const results::AnalysisSession& session, CompoundSmiles* smiles,
                               const molview::StructureFile* sdFile, const molview::DrawSettings& settings,
                               bool tableChanged) {
  m_session = &session;
  m_smiles = smiles;
  m_sdFile = sdFile;
  if (tableChanged) m_ids.reset();
  grid->setDrawSettings(settings);
  if (!session.isOpen()) return clear();
  loadCell();
}

void CellGridPane::clear() {
  // The structures go with the table: nothing of them may be read after this.
  m_session = nullptr;
  m_smiles = nullptr;
  m_sdFile = nullptr;
  m_cell = {};
  m_first = 0;
  grid->setSource(nullptr);
  refreshCount();
}

void CellGridPane::loadCell() {
  m_cell = m_session->currentCell();
  const results::CellRun run = m_session->modelView().cell(m_cell.experimental, m_cell.predicted);
  m_first = run.first;
  grid->setSource(std::make_shared<CellSource>(*m_session, run, m_smiles, m_sdFile));
  grid->setCurrent(m_session->modelView().size() > 0 ? m_session->positionInCell() - 1 : -1);
  refreshCount();
}

void CellGridPane::followCursor() {
  if (!m_session || !m_session->isOpen()) return clear();
  const results::CellRef cell = m_session->currentCell();
  if (cell.experimental != m_cell.experimental || cell.predicted != m_cell.predicted) return loadCell();
  grid->setCurrent(m_session->positionInCell() - 1);
}

std::vector<std::int32_t> CellGridPane::tickedCompounds() const {
  std::vector<std::int32_t> compounds;
  if (!m_session || !m_session->isOpen() || !grid->source()) return compounds;
  for (int item : grid->tickedItems()) compounds.push_back(m_session->modelView().compoundAt(m_first + item));
  return compounds;
}

void CellGridPane::refreshCount() {
  if (!grid->source()) {
    countLabel->clear();
    return;
  }
  const int ticked = static_cast<int>(grid->tickedItems().size());
  QString text = QStringLiteral("%1 compound%2").arg(grid->count()).arg(grid->count() == 1 ? "" : "s");
  if (ticked > 0) text += QStringLiteral(", %1 ticked").arg(ticked);
  countLabel->setText(text);
}

const results::IdIndex& CellGridPane::idIndex() const {
  if (!m_ids)
    m_ids = m_session && m_session->isOpen() ? results::IdIndex(m_session->table()) : results::IdIndex();
  return *m_ids;
}

QStringList CellGridPane::suggestionsFor(const QString& prefix) const {
  QStringList out;
  if (prefix.isEmpty()) return out;
  const std::string typed = prefix.toStdString();
  for (std::string_view id : idIndex().withPrefix(typed, kSuggestions))
    out << QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()));
  return out;
}

void CellGridPane::findTyped(const QString& text) {
  m_suggestions->setStringList(suggestionsFor(text));
  if (m_suggestions->rowCount() > 0) m_completer->complete();
}

void CellGridPane::findChosen(const QString& text) {
  // Only an id the table holds moves anything; anything else is left as typed.
  if (!m_session || !m_session->isOpen() || idIndex().find(text.toStdString()).empty()) return;
  emit idChosen(text);
}
