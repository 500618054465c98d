// The window's structures from a SMILES column: drawn like SD records, an unreadable SMILES
// shown as a notice in the viewer (never a box), browsing going on after it.
#include <QImage>
#include <QTest>

#include "chemistry.h"
#include "structure_display.h"
#include "structure_view.h"

namespace {

results::PredictionTable SmilesTable() {
  results::PredictionTable t;
  t.classCount = 2;
  t.smiles = {"CC(=O)Oc1ccccc1C(=O)O", "C1CC", "Oc1ccccc1", "C1" + std::string(80, 'C')};
  t.ids = {"aspirin", "broken", "phenol", "long"};
  for (int k = 0; k < 4; ++k)
    t.compounds.push_back({.id = 10 + k, .experimental = 0, .predicted = {0}, .confidence = {1.0}});
  return t;
}

bool HasDarkPixels(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

}  // namespace

class StructureDisplayTest : public QObject {
  Q_OBJECT
private slots:
  void drawsReadableAndNoticesUnreadable() {
    molview::StructureView view;
    view.resize(422, 288);
    QStringList boxes;
    view.setMessageSink([&](molview::MessageKind, const QString& text) { boxes << text; });
    const results::PredictionTable table = SmilesTable();
    const auto structures = tools::TableStructures::ofSmiles(table);
    const auto show = [&](std::size_t k) { app::showCompound(view, *structures, table, k, {}); };

    show(0);
    QVERIFY(view.hasStructure());
    QVERIFY(view.notice().isEmpty());
    QCOMPARE(QString::fromStdString(molview::formulaText(view.file().molecule())), QStringLiteral("C9H8O4"));

    show(1);
    QVERIFY(!view.hasStructure());
    const QString notice = view.notice();
    QVERIFY2(notice.contains(QStringLiteral("broken")), qPrintable(notice));
    QVERIFY2(notice.contains(QStringLiteral("\"C1CC\"")), qPrintable(notice));
    QVERIFY2(notice.contains(QStringLiteral("unclosed ring")), qPrintable(notice));
    // The notice is painted in the viewer area.
    QVERIFY(HasDarkPixels(view.grab().toImage()));

    // Browsing goes on: the next compound is drawn and the notice is gone.
    show(2);
    QVERIFY(view.hasStructure());
    QVERIFY(view.notice().isEmpty());
    QCOMPARE(QString::fromStdString(molview::formulaText(view.file().molecule())), QStringLiteral("C6H6O"));

    // A long SMILES is cut to 60 characters in the notice.
    show(3);
    QVERIFY2(view.notice().contains(QStringLiteral("\"C1") + QString(58, QLatin1Char('C')) +
                                    QStringLiteral("...\"")),
             qPrintable(view.notice()));

    show(99);
    QVERIFY(!view.hasStructure());
    QCoreApplication::processEvents();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
    // Each compound shown was read once.
    QCOMPARE(structures->smilesReadCount(), 4);
  }
};

QTEST_MAIN(StructureDisplayTest)
#include "structure_display_test.moc"
