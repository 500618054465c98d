// Every examples/proba-* file opened as the window opens it (the reader its name asks for, the
// columns detected, an experimental column chosen where the layout needs one): the classes, the
// first model's probabilities, its matrix and the Threshold pane's counts.
#include <QTest>

#include "session_controller.h"
#include "threshold_pane.h"

namespace {

struct Example {
  const char* file;
  const char* experimental;  // chosen in the column dialog; null: detected
  int classes;
  int right;  // compounds on the diagonal of model 1's matrix, of 18
  // The pane's first class: its compounds, and TP, FP at 0.5 against the rest.
  int positives, truePositives, falsePositives;
};

// Model 1 of the three-class files: the same model in every layout. "high" (0 in label order, 2
// as Chemprop's and Weka's class index) has 5 compounds; P(high) >= 0.5 for 4 of them (aspirin,
// caffeine, L-alanine, nitrobenzene), one of which (nitrobenzene) is medium.
constexpr Example kExamples[] = {
    {"proba-sklearn.csv", nullptr, 3, 14, 5, 3, 1},
    {"proba-knime.csv", nullptr, 3, 14, 5, 3, 1},
    {"proba-h2o.csv", nullptr, 3, 14, 5, 3, 1},
    {"proba-orange.tab", nullptr, 3, 14, 5, 3, 1},
    {"proba-orange.csv", nullptr, 3, 14, 5, 3, 1},
    {"proba-excel.csv", nullptr, 3, 14, 5, 3, 1},
    // Class 0 is low: 7 compounds, P(low) >= 0.5 for 7 (tetramethylammonium among them, a
    // high), one low (bromoethane, 0.23) below.
    {"proba-chemprop-multiclass.csv", nullptr, 3, 14, 7, 6, 1},
    {"proba-weka.out", nullptr, 3, 14, 7, 6, 1},
    // "Is it high?": the positive class (yes, 1) has 5 compounds; at 0.5 as above.
    {"proba-binary.csv", "active", 2, 15, 5, 3, 1},
    {"proba-chemprop-binary.csv", "measured", 2, 15, 5, 3, 1},
};

}  // namespace

class TestExamples : public QObject {
  Q_OBJECT

private slots:
  void everyProbabilityLayoutOpensByDetection() {
    for (const Example& e : kExamples) {
      const std::string path = std::string(QM_EXAMPLES_DIR "/") + e.file;
      app::SessionController controller;
      app::ThresholdPane pane(controller);
      const auto format = results::tableFormatOf(path);
      QVERIFY2(format, e.file);
      std::vector<std::string> lines;
      results::StringsSink sink(lines);
      bool started = false;
      try {
        started = controller.start([&](results::AnalysisSession& s) {
          results::CsvColumns columns;
          if (e.experimental) columns.experimental = e.experimental;
          s.setCsvColumns(columns);
          return s.start(path, format, std::nullopt, sink);
        });
      } catch (const std::exception& x) {
        QFAIL(qPrintable(QStringLiteral("%1: %2").arg(e.file, QString::fromUtf8(x.what()))));
      }
      QVERIFY2(started, e.file);
      const results::AnalysisSession& s = controller.session();
      QVERIFY2(s.classCount() == e.classes, e.file);
      QVERIFY2(s.table().hasProbabilities(0), e.file);
      int right = 0;
      for (int k = 0; k < s.classCount(); ++k) right += s.cellCount(k, k);
      QVERIFY2(right == e.right, qPrintable(QStringLiteral("%1: %2 right").arg(e.file).arg(right)));
      pane.setThreshold(0.5);
      const auto counts = pane.counts();
      QVERIFY2(counts, e.file);
      QVERIFY2(counts->truePositives == e.truePositives && counts->falsePositives == e.falsePositives,
               qPrintable(QStringLiteral("%1: class %2, TP %3 FP %4")
                              .arg(e.file)
                              .arg(pane.shownClass())
                              .arg(counts->truePositives)
                              .arg(counts->falsePositives)));
      QVERIFY2(counts->truePositives + counts->falseNegatives == e.positives, e.file);
    }
  }
};

QTEST_MAIN(TestExamples)
#include "examples_test.moc"
