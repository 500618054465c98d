/*
 * Gives the names the user sees for classes and models, and the window title built from them.
 */
#include "display_names.h"

#include <QFileInfo>

#include "class_labels.h"

namespace app {

QString className(const results::PredictionTable& table, int cls) {
  const QString label = QString::fromStdString(results::classLabel(table, cls));
  // Without class labels the label gets a "class " prefix, as in "class 2".
  return table.classLabels.empty() ? QStringLiteral("class ") + label : label;
}

QString modelName(const results::PredictionTable& table, int model) {
  if (model >= 0 && static_cast<std::size_t>(model) < table.modelNames.size())
    return QString::fromStdString(table.modelNames[static_cast<std::size_t>(model)]);
  // Numbers shown are 1-based, so model 0 gives "Model 1"; negative or unnamed indices also fall
  // through to here.
  return QStringLiteral("Model %1").arg(model + 1);
}

QString baseWindowTitle() { return QStringLiteral("Orvex/Quillmark"); }

QString windowTitleFor(const QString& tablePath, const results::AnalysisSession& session) {
  if (!session.isOpen()) return baseWindowTitle();
  const QString dash = QStringLiteral(" \u2014 ");
  // Only the file name of the path is shown, not its folders.
  return QFileInfo(tablePath).fileName() + dash + modelName(session.table(), session.currentModel()) + dash +
         QStringLiteral("Quillmark");
}

}  // namespace app
