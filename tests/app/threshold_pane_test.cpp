// The Threshold pane on a binary table of probabilities: the counts follow the slider and the
// box at once, the optimum buttons land on the best candidate, the matrix follows when asked and
// comes back as read, and a model without probabilities leaves the pane idle.
#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <algorithm>
#include <QDoubleSpinBox>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "curves_pane.h"
#include "file_chooser.h"
#include "main_window.h"
#include "matrix_grid.h"
#include "matrix_panel.h"
#include "session_controller.h"
#include "threshold_pane.h"
#include "window_fixtures.h"

namespace {

// P(active) of six compounds; the prediction column says inactive for all but the first, so
// the matrix as read and the matrix at a threshold differ.
const char* Binary =
    "id,y_true,y_pred,proba_active,proba_inactive,other_pred\n"
    "a,active,active,0.9,0.1,active\n"
    "b,active,inactive,0.7,0.3,active\n"
    "c,inactive,inactive,0.6,0.4,inactive\n"
    "d,active,inactive,0.4,0.6,active\n"
    "e,inactive,inactive,0.2,0.8,inactive\n"
    "f,inactive,inactive,0.1,0.9,inactive\n";

// Three classes, the prediction column as read differing from any threshold's.
const char* ThreeClasses =
    "id,y_true,y_pred,proba_a,proba_b,proba_c,other_pred\n"
    "1,a,a,0.7,0.2,0.1,a\n"
    "2,a,b,0.4,0.5,0.1,a\n"
    "3,a,c,0.3,0.3,0.4,b\n"
    "4,b,a,0.5,0.4,0.1,b\n"
    "5,b,b,0.2,0.7,0.1,b\n"
    "6,c,a,0.35,0.05,0.6,c\n"
    "7,c,c,0.1,0.2,0.7,a\n";

// The same with structures, so that the window shows its grid.
const char* ThreeClassesWithSmiles =
    "id,smiles,y_true,y_pred,proba_a,proba_b,proba_c\n"
    "1,C,a,a,0.7,0.2,0.1\n"
    "2,CC,a,b,0.4,0.5,0.1\n"
    "3,CCC,a,c,0.3,0.3,0.4\n"
    "4,CO,b,a,0.5,0.4,0.1\n"
    "5,CCO,b,b,0.2,0.7,0.1\n"
    "6,CN,c,a,0.35,0.05,0.6\n"
    "7,CCN,c,c,0.1,0.2,0.7\n";

}  // namespace

class TestThresholdPane : public QObject {
  Q_OBJECT

  QTemporaryDir Dir;
  std::unique_ptr<app::SessionController> C;
  std::unique_ptr<app::ThresholdPane> Pane;

  bool Start(const char* text) { return StartCsv(*C, Dir, QString::fromUtf8(text)); }

  int Cell(int experimental, int predicted) const { return C->session().cellCount(experimental, predicted); }

private slots:
  void init() {
    C = std::make_unique<app::SessionController>();
    Pane = std::make_unique<app::ThresholdPane>(*C);
  }
  void cleanup() {
    Pane.reset();
    C.reset();
  }

  void countsFollowTheThreshold() {
    QVERIFY(Start(Binary));
    // "active" is the positive class by its label; 0.5 is the start.
    QCOMPARE(Pane->shownClass(), 0);
    auto k = Pane->counts();
    QVERIFY(k);
    QCOMPARE(k->truePositives, 2);  // a, b
    QCOMPARE(k->falsePositives, 1);  // c
    QCOMPARE(k->falseNegatives, 1);  // d
    QCOMPARE(k->trueNegatives, 2);
    QVERIFY2(Pane->measuresText().contains(QStringLiteral("TP 2   FP 1   FN 1   TN 2")),
             qPrintable(Pane->measuresText()));

    // The box moves the slider to the lowest candidate that still predicts the same.
    auto* box = Pane->findChild<QDoubleSpinBox*>(QStringLiteral("thresholdBox"));
    auto* slider = Pane->findChild<QSlider*>(QStringLiteral("thresholdSlider"));
    box->setValue(0.35);
    k = Pane->counts();
    QCOMPARE(k->truePositives, 3);
    QCOMPARE(k->falsePositives, 1);
    QCOMPARE(slider->value(), slider->maximum() - 3);  // candidates 0.9 0.7 0.6 0.4 0.2 0.1; 0.4 is the 4th
    // The slider's far right is the highest score: one compound predicted active.
    slider->setValue(slider->maximum());
    QCOMPARE(*Pane->threshold(), 0.9);
    QCOMPARE(Pane->counts()->truePositives, 1);
    QCOMPARE(Pane->counts()->falsePositives, 0);
  }

  void optimaLandOnTheBestCandidate() {
    QVERIFY(Start(Binary));
    // Youden's J: at 0.4, recall 1 and specificity 2/3 (J 2/3); at 0.7, 2/3 and 1 (J 2/3): the tie
    // goes to the larger threshold.
    QVERIFY(Pane->optimise(results::ThresholdCriterion::Youden));
    QCOMPARE(*Pane->threshold(), 0.7);
    // A false negative costing ten times a false positive: predict active down to 0.4 (cost 1
    // against 10 at 0.7 and 2 at 0.2).
    Pane->findChild<QDoubleSpinBox*>(QStringLiteral("costFalseNegative"))->setValue(10);
    QVERIFY(Pane->optimise(results::ThresholdCriterion::Cost));
    QCOMPARE(*Pane->threshold(), 0.4);
  }

  void theMatrixFollowsWhenAskedAndComesBackAsRead() {
    QVERIFY(Start(Binary));
    // As read: every compound but a predicted inactive (class 1).
    QCOMPARE(Cell(0, 0), 1);
    QCOMPARE(Cell(0, 1), 2);
    Pane->setThreshold(0.35);
    QCOMPARE(Cell(0, 0), 1);  // the box alone leaves the matrix as read
    QCOMPARE(C->sharedTable()->compounds[2].predicted[0], 1);  // as read: c inactive
    Pane->setDecidesMatrix(true);
    QCOMPARE(*C->session().threshold(), 0.35);
    QCOMPARE(Cell(0, 0), 3);
    QCOMPARE(Cell(1, 0), 1);
    QCOMPARE(C->session().table().compounds[2].confidence[0], 0.6);  // P(active) of c
    QCOMPARE(C->session().table().compounds[4].confidence[0], 0.8);  // P(inactive) of e
    // The copy the statistics work on off the GUI thread is the decided table.
    QCOMPARE(C->sharedTable()->compounds[2].predicted[0], 0);
    // A move while it follows reaches the matrix after a pause.
    Pane->setThreshold(0.8);
    QTRY_COMPARE(Cell(0, 0), 1);
    QCOMPARE(Cell(1, 0), 0);
    Pane->setDecidesMatrix(false);
    QVERIFY(!C->session().threshold());
    QCOMPARE(Cell(0, 0), 1);
    QCOMPARE(Cell(0, 1), 2);
    QCOMPARE(C->session().table().compounds[2].confidence[0], 0.4);

    // A model switch ends the threshold: the first model's predictions are as read again.
    Pane->setDecidesMatrix(true);
    QVERIFY(C->session().threshold());
    QVERIFY(C->selectModel(1));
    QVERIFY(!C->session().threshold());
    QVERIFY(C->selectModel(0));
    QCOMPARE(Cell(0, 1), 2);
  }

  void aClassAgainstTheRestDecidesTheMatrixOfMoreClasses() {
    QVERIFY(Start(ThreeClasses));
    auto* decide = Pane->findChild<QCheckBox*>(QStringLiteral("thresholdDecides"));
    QVERIFY(decide->isEnabled());
    const auto asRead = C->session().confusion();
    QCOMPARE(C->session().classCount(), 3);
    Pane->setThreshold(0.35);
    QCOMPARE(Pane->shownClass(), 0);
    // a against the rest at 0.35: 1, 2 right; 3 (0.3) missed; 4 and 6 taken for a; 5, 7 rest.
    Pane->setDecidesMatrix(true);
    QCOMPARE(C->session().classCount(), 2);
    QCOMPARE(Cell(0, 0), 2);
    QCOMPARE(Cell(0, 1), 1);
    QCOMPARE(Cell(1, 0), 2);
    QCOMPARE(Cell(1, 1), 2);
    QCOMPARE(C->sharedTable()->classCount, 2);
    // The selection is the first cell of the 2 x 2: compounds 1 and 2 (in browsing order).
    auto first = C->selection().compounds();
    std::sort(first.begin(), first.end());
    QCOMPARE(first, (std::vector<std::int32_t>{0, 1}));
    // The counts the pane shows are the grid's.
    QVERIFY2(Pane->measuresText().contains(QStringLiteral("TP 2   FP 2   FN 1   TN 2")), qPrintable(Pane->measuresText()));
    // A move reaches the grid after a pause: at 0.6 compound 1 alone is predicted a.
    Pane->setThreshold(0.6);
    QTRY_COMPARE(Cell(0, 0), 1);
    QCOMPARE(Cell(0, 1), 2);
    QCOMPARE(Cell(1, 1), 4);
    // Another class while the matrix follows: c against the rest at 0.6 (6 and 7).
    Pane->setClass(2);
    QCOMPARE(Pane->shownClass(), 2);
    QVERIFY(decide->isChecked());
    QTRY_COMPARE(C->session().thresholdClass(), 2);
    QCOMPARE(C->session().table().classLabels, (std::vector<std::string>{"c", "rest"}));
    QCOMPARE(Cell(0, 0), 2);
    QCOMPARE(Cell(1, 1), 5);
    // Unticked: the three classes as read.
    Pane->setDecidesMatrix(false);
    QVERIFY(!C->session().threshold());
    QCOMPARE(C->session().classCount(), 3);
    QCOMPARE(C->session().confusion(), asRead);
    // A model switch unticks it and brings the predictions as read.
    Pane->setDecidesMatrix(true);
    QCOMPARE(C->session().classCount(), 2);
    QVERIFY(C->selectModel(1));
    QVERIFY(!decide->isChecked());
    QCOMPARE(C->session().classCount(), 3);
    QVERIFY(C->selectModel(0));
    QVERIFY(!decide->isChecked());
    QCOMPARE(C->session().confusion(), asRead);
  }

  // In the window: under a class against the rest the grid's headers are that class and the
  // rest; a click on either keeps the class, its curves and its threshold.
  void theWindowsHeadersUnderAClassAgainstTheRest() {
    const QString path = Dir.filePath(QStringLiteral("w.csv"));
    WriteText(path, ThreeClassesWithSmiles);
    // The window remembers its recent tables: in the test's folder, not the user's settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Dir.filePath(QStringLiteral("settings")));
    app::OpenDialog::setExecHook([&](app::OpenDialog& d) {
      d.setFileName(path);
      return true;
    });
    app::MainWindow frm;
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    QTest::mouseClick(frm.fileChooser().tableBrowseButton(), Qt::LeftButton);
    QTest::mouseClick(frm.startButton(), Qt::LeftButton);
    app::OpenDialog::setExecHook({});
    app::MatrixGrid* grid = frm.matrixPanel()->grid();
    QVERIFY(grid->isVisible());
    auto clickHeader = [&](int cls) {
      const QRect r = grid->visualRect(grid->model()->index(0, cls + 1));
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    };
    clickHeader(2);
    app::ThresholdPane* pane = frm.thresholdPane();
    QCOMPARE(pane->shownClass(), 2);
    QCOMPARE(frm.curvesPane()->shownClass(), 2);
    pane->setThreshold(0.6);
    pane->setDecidesMatrix(true);
    QCOMPARE(frm.session().classCount(), 2);
    // Two classes and "no prediction": the grid is 2 x 2 with its headers and totals.
    QCOMPARE(grid->cellText(1, 0), QStringLiteral("c"));
    QCOMPARE(grid->cellText(2, 0), QStringLiteral("rest"));
    for (int header : {0, 1}) {
      clickHeader(header);
      QCOMPARE(pane->shownClass(), 2);
      QCOMPARE(frm.curvesPane()->shownClass(), 2);
      QCOMPARE(frm.session().thresholdClass(), 2);
      QCOMPARE(frm.session().classCount(), 2);
    }
  }

  void aModelWithoutProbabilitiesLeavesThePaneIdle() {
    QVERIFY(Start(Binary));
    QVERIFY(C->selectModel(1));
    QVERIFY(!Pane->counts());
    QVERIFY2(Pane->stateText().contains(QStringLiteral("gives no probabilities")), qPrintable(Pane->stateText()));
    QVERIFY(!Pane->findChild<QCheckBox*>(QStringLiteral("thresholdDecides"))->isEnabled());
    QVERIFY(Pane->reliability()->bins().empty());
    QVERIFY(C->selectModel(0));
    QVERIFY(Pane->counts());
    // The reliability bins: P(active) 0.9 and 0.7 fall in bins 9 and 7, and so on.
    const auto& bins = Pane->reliability()->bins();
    QCOMPARE(static_cast<int>(bins.size()), 10);
    QCOMPARE(bins[8].n, 1);
    QCOMPARE(bins[8].observed, 1.0);
    QCOMPARE(bins[5].n, 1);  // 0.6, inactive
    QCOMPARE(bins[5].observed, 0.0);
  }
};

QTEST_MAIN(TestThresholdPane)
#include "threshold_pane_test.moc"
