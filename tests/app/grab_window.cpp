// Renders the window after a Start on a table to a PNG:
//   grab_window <table> <out.png> [<column> <row> of a cell to click [<width>x<height> of the window
//               [<view> 0 counts, 1 column %, 2 row % [<tab> 0 structure, 1 curves, 2 cell,
//               3 threshold, 4 map (waits for the map), 5 neighbours (waits for the fingerprints),
//               6 slices (waits for its rows or pairs)
//               [help: 1 shows the help overlay (F1) [a training set for the neighbours, "-" for none
//               [slices mode: 0 slices, 1 cliffs, 2 suspect labels
//               [<threshold>: the Threshold tab's matrix follows it]]]]]]]]
#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <string_view>

#include "file_chooser.h"
#include "main_window.h"
#include "map_pane.h"
#include "neighbours_pane.h"
#include "table_chemistry.h"
#include "matrix_grid.h"
#include "matrix_panel.h"
#include "quillmark_app.h"
#include "slices_pane.h"
#include "threshold_pane.h"

using app::MainWindow;
using app::MatrixGrid;
using app::OpenDialog;
using app::QuillmarkApp;
using app::setMessageHook;

int main(int argc, char** argv) {
  QuillmarkApp app(argc, argv);
  // The run is remembered as a recent table: in a folder of its own, not the user's settings.
  QTemporaryDir settings;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  if (argc < 3) {
    std::fprintf(stderr, "usage: grab_window <table> <out.png> [<column> <row>]\n");
    return 2;
  }
  const QString table = QString::fromLocal8Bit(argv[1]);
  setMessageHook([](const QString& m) { std::fprintf(stderr, "message: %s\n", qPrintable(m)); });
  OpenDialog::setExecHook([&](OpenDialog& d) {
    d.setFileName(table);
    return true;
  });
  MainWindow frm;
  frm.show();
  QTest::mouseClick(frm.fileChooser().tableBrowseButton(), Qt::LeftButton);
  QTest::mouseClick(frm.startButton(), Qt::LeftButton);
  if (argc >= 6) {
    int w = 0, h = 0;
    if (std::sscanf(argv[5], "%dx%d", &w, &h) == 2) frm.resize(w, h);
  }
  if (argc >= 7) frm.matrixPanel()->gridViewBox()->setCurrentIndex(std::atoi(argv[6]));
  if (argc >= 8) frm.paneTabs()->setCurrentIndex(std::atoi(argv[7]));
  QTest::qWait(20);
  if (argc >= 5) {
    MatrixGrid* g = frm.matrixPanel()->grid();
    const QRect r = g->visualRect(g->model()->index(std::atoi(argv[4]), std::atoi(argv[3])));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
  }
  if (argc >= 9 && std::atoi(argv[8]) == 1) QTest::keyClick(&frm, Qt::Key_F1);
  if (argc >= 12) {
    frm.thresholdPane()->setThreshold(std::atof(argv[11]));
    frm.thresholdPane()->setDecidesMatrix(true);
  }
  // The map is made in the background: wait for it when its tab shows.
  if (app::MapPane* map = frm.mapPane(); map->isVisible() && !map->hasMap()) {
    QSignalSpy ready(map, &app::MapPane::mapReady);
    ready.wait(300000);
  }
  // The neighbours need the table's fingerprints (and a training set its own), made in the
  // background.
  if (argc >= 10 && std::string_view(argv[9]) != "-") {
    QSignalSpy trained(frm.chemistry(), &app::TableChemistry::trainingReady);
    frm.neighboursPane()->loadTraining(QString::fromLocal8Bit(argv[9]));
    trained.wait(300000);
  }
  if (frm.neighboursPane()->isVisible() && !frm.chemistry()->hasFingerprints()) {
    QSignalSpy ready(frm.chemistry(), &app::TableChemistry::ready);
    ready.wait(300000);
  }
  if (app::SlicesPane* slices = frm.slicesPane(); slices->isVisible()) {
    const auto mode = static_cast<app::SlicesPane::Mode>(argc >= 11 ? std::atoi(argv[10]) : 0);
    QSignalSpy rows(slices, &app::SlicesPane::slicesShown);
    QSignalSpy pairs(slices, &app::SlicesPane::cliffsShown);
    slices->setMode(mode);
    if (mode == app::SlicesPane::Mode::Slices && !slices->slicesReady()) rows.wait(300000);
    if (mode == app::SlicesPane::Mode::Cliffs && !slices->cliffsReady()) pairs.wait(300000);
  }
  QTest::qWait(50);
  return frm.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
