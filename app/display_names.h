// How the window names a table's classes and models to the user, the same everywhere: the
// window title, the curves' titles and readout.
#pragma once

#include <QString>

#include "analysis_session.h"
#include "prediction_table.h"

// The class's label; "class 2" for a table whose classes are plain numbers.

namespace app {

QString className(const results::PredictionTable& table, int cls);

// The model's prediction column ("rf_pred"); "Model 2", as the model list shows it, for a table
// that names none.
QString modelName(const results::PredictionTable& table, int model);

// The title while no table is open.
QString baseWindowTitle();
// "demo.csv — rf_pred — Quillmark": the table's file name and the current model; the base title
// while no table is open.
QString windowTitleFor(const QString& tablePath, const results::AnalysisSession& session);

}  // namespace app
