// Renders the window after a Start on a table to a PNG:
//   grab_window <table> <out.png> [<column> <row> of a cell to click]
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "quillmarkapp.h"
#include "unitconfmafrm.h"
#include "unitstringgrid.h"

int main(int argc, char** argv) {
  TQuillmarkApp app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: grab_window <table> <out.png> [<column> <row>]\n");
    return 2;
  }
  const QString table = QString::fromLocal8Bit(argv[1]);
  SetMessageHook([](const QString& m) { std::fprintf(stderr, "message: %s\n", qPrintable(m)); });
  TOpenDialog::ExecuteHook = [&](TOpenDialog& d) {
    d.FileName = table;
    return true;
  };
  TConfMaFrm frm;
  frm.show();
  QTest::mouseClick(frm.BtSDFSel, Qt::LeftButton);
  QTest::mouseClick(frm.BtnLaunch, Qt::LeftButton);
  if (argc >= 5) {
    TStringGrid* g = frm.StringGridFragCmp;
    const QRect r = g->visualRect(g->model()->index(std::atoi(argv[4]), std::atoi(argv[3])));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
  }
  QTest::qWait(50);
  return frm.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
