// The viewer widget, offscreen: properties, loading, painting, messages and image export.
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <cmath>
#include <fstream>

#include "qpainter_canvas.h"
#include "recording_canvas.h"
#include "sdtext.h"
#include "structure_view.h"

using namespace molview;
using namespace molview::testing;

namespace {

struct BoxMsg {
  MessageKind Kind;
  QString Text;
};

std::vector<SdAtom> Ring(double CX, double CY, double R = 1.4) {
  std::vector<SdAtom> A;
  for (int K = 0; K < 6; ++K) {
    const double Rad = (90 - 60 * K) * M_PI / 180;
    A.push_back({CX + R * std::cos(Rad), CY + R * std::sin(Rad), "C"});
  }
  return A;
}

std::vector<SdBond> RingBonds(std::vector<int> Types) {
  std::vector<SdBond> B;
  for (int K = 0; K < 6; ++K) B.push_back({K + 1, K == 5 ? 1 : K + 2, Types[K]});
  return B;
}

// Phenol: a benzene ring with alternating bonds and an OH.
std::vector<std::string> Phenol() {
  auto A = Ring(0, 0);
  A.push_back({0, 2.8, "O"});
  auto B = RingBonds({2, 1, 2, 1, 2, 1});
  B.push_back({1, 7, 1});
  return SdRecord("phenol", A, B);
}

// Glycine zwitterion: NH3+ and a carboxylate O-.
std::vector<std::string> Charged() {
  return SdRecord("glycine zwitterion",
                  {{0, 0, "N", 3}, {1.3, 0.75, "C"}, {2.6, 0, "C"}, {2.6, -1.5, "O"}, {3.9, 0.75, "O", 5}},
                  {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}});
}

// A stereocentre with an up, a down and an open wedge, and a marked parity.
std::vector<std::string> Wedges() {
  return SdRecord("wedges",
                  {{0, 0, "C", 0, 7}, {1.5, 0, "Cl"}, {-0.75, 1.3, "C"}, {-0.75, -1.3, "Br"}, {0, -1.5, "F"}},
                  {{1, 2, 1, 1}, {1, 3, 1, 6}, {1, 4, 1, 4}, {1, 5, 1, 0}});
}

// A chain of reacting bonds: made, broken, made triple, broken triple and the dashed codes.
std::vector<std::string> Reaction() {
  std::vector<SdAtom> A;
  for (int K = 0; K < 9; ++K) A.push_back({1.3 * K, K % 2 ? 0.75 : 0.0, "C"});
  return SdRecord(
      "reaction marks", A,
      {{1, 2, 12}, {2, 3, 81}, {3, 4, 21}, {4, 5, 18}, {5, 6, 13}, {6, 7, 31}, {7, 8, 8}, {8, 9, 9}});
}

// Pyridine as aromatic code 4 and a nitrile.
std::vector<std::string> AromaticNitrile() {
  auto A = Ring(0, 0);
  A[3].Sym = "N";
  A.push_back({0, 2.8, "C"});
  A.push_back({0, 4.2, "N"});
  auto B = RingBonds({4, 4, 4, 4, 4, 4});
  B.push_back({1, 7, 1});
  B.push_back({7, 8, 3});
  return SdRecord("pyridine nitrile", A, B);
}

std::vector<std::string> Coincident() {
  return SdRecord("coincident", {{0, 0, "C"}, {1.5, 0, "C"}, {1.5, 0, "O"}, {0, 1.5, "C"}},
                  {{1, 2, 1}, {2, 3, 2}, {1, 4, 1}});
}

QString WriteSd(const QTemporaryDir& Dir, const std::vector<std::vector<std::string>>& Records) {
  const QString Path = Dir.filePath("set.sdf");
  std::ofstream F(Path.toStdString(), std::ios::binary);
  for (const auto& R : Records)
    for (const auto& L : R) F << L << "\n";
  return Path;
}

int CountPixels(const QImage& Img, const std::function<bool(QColor)>& Pred) {
  int N = 0;
  for (int Y = 0; Y < Img.height(); ++Y)
    for (int X = 0; X < Img.width(); ++X)
      if (Pred(Img.pixelColor(X, Y))) ++N;
  return N;
}

bool IsWhite(QColor C) { return C.red() == 255 && C.green() == 255 && C.blue() == 255; }

}  // namespace

class TestStructureView : public QObject {
  Q_OBJECT

private:
  QTemporaryDir dir_;
  std::vector<BoxMsg> msgs_;

  void Collect(StructureView& V) {
    V.setMessageSink([this](MessageKind K, const QString& T) { msgs_.push_back({K, T}); });
  }

private slots:
  void init() { msgs_.clear(); }

  void defaultsAndProperties() {
    StructureView V;
    QCOMPARE(V.colorAtoms(), true);
    QCOMPARE(V.terminalGroups(), true);
    QCOMPARE(V.bondSpacing(), 3);
    QCOMPARE(V.wedgeWidth(), 2);
    QCOMPARE(V.hasStructure(), false);
    V.setProperty("terminalGroups", false);
    QCOMPARE(V.file().settings().terminalGroupLabels, false);
    QCOMPARE(V.property("terminalGroups").toBool(), false);
    V.setProperty("terminalGroups", true);
    QCOMPARE(V.file().settings().terminalGroupLabels, true);
    // Held so the offsets cannot overflow.
    V.setProperty("bondSpacing", 200);
    QCOMPARE(V.bondSpacing(), 126);
    V.setProperty("wedgeWidth", 250);
    QCOMPARE(V.wedgeWidth(), 127);
    V.setProperty("currentRecord", 5);
    QCOMPARE(V.property("currentRecord").toInt(), 5);
  }

  void loadShowAndPaint() {
    const QString Path = WriteSd(dir_, {Phenol(), Charged()});
    StructureView V;
    Collect(V);
    V.resize(422, 288);
    V.loadSdFile(Path);
    QCOMPARE(V.recordCount(), 2);
    QCOMPARE(V.property("fileName").toString(), Path);
    QCOMPARE(V.lines().size(), qsizetype(Phenol().size() + Charged().size()));
    V.showRecord(1);
    QVERIFY(V.hasStructure());
    QImage Img = V.grab().toImage();
    // Black bonds, a red O label and the dark-red formula line at the bottom.
    QVERIFY(CountPixels(Img, [](QColor C) { return C.red() < 60 && C.green() < 60 && C.blue() < 60; }) > 100);
    QVERIFY(CountPixels(Img, [](QColor C) { return C.red() > 180 && C.green() < 80 && C.blue() < 80; }) > 5);
    QVERIFY(CountPixels(Img.copy(0, 250, 200, 38), [](QColor C) { return !IsWhite(C); }) > 20);
    QVERIFY(msgs_.empty());

    V.showRecord(3);  // out of range: cleared, nothing displayed, no message
    QVERIFY(!V.hasStructure());
    QCOMPARE(CountPixels(V.grab().toImage(), [](QColor C) { return !IsWhite(C); }), 0);
    QVERIFY(msgs_.empty());
  }

  void readerMessagesBecomeBoxes() {
    auto Bad = Phenol();
    Bad[3][1] = 'x';  // letters in the atom count
    const QString Path = WriteSd(dir_, {Bad});
    StructureView V;
    Collect(V);
    V.loadSdFile(Path);
    V.showRecord(1);
    QVERIFY(!V.hasStructure());
    QCOMPARE(msgs_.size(), std::size_t(1));
    QCOMPARE(msgs_[0].Kind, MessageKind::Plain);
    QCOMPARE(msgs_[0].Text,
             QString("File \"") + Path + QString("\", line 1: Read quantity; error: Mol. no. 1"));
  }

  void coincidenceWarnedOncePerRecord() {
    const QString Path = WriteSd(dir_, {Coincident(), Phenol()});
    StructureView V;
    Collect(V);
    V.resize(300, 200);
    V.show();
    QVERIFY(QTest::qWaitForWindowExposed(&V));
    V.loadSdFile(Path);
    V.showRecord(1);
    for (int K = 0; K < 5; ++K) {  // repeated repaints, as after closing the box
      V.repaint();
      QCoreApplication::processEvents();
    }
    QTest::qWait(20);
    QCOMPARE(msgs_.size(), std::size_t(1));
    QCOMPARE(msgs_[0].Kind, MessageKind::Warning);
    QCOMPARE(msgs_[0].Text, QString("Two atoms C(no. 2) and O(no. 3) occupy equal position"));
    V.showRecord(2);
    V.repaint();
    V.showRecord(1);  // shown again: warned again, once
    V.repaint();
    V.repaint();
    QTest::qWait(20);
    QCOMPARE(msgs_.size(), std::size_t(2));
  }

  void clearAreaIsWhiteAtOnceThenRedraws() {
    const QString Path = WriteSd(dir_, {Phenol()});
    StructureView V;
    V.resize(300, 200);
    V.show();
    QVERIFY(QTest::qWaitForWindowExposed(&V));
    V.loadSdFile(Path);
    V.showRecord(1);
    V.clearArea();
    QVERIFY(V.hasStructure());  // not remembered: the next paint draws again
    QVERIFY(CountPixels(V.grab().toImage(), [](QColor C) { return !IsWhite(C); }) > 0);
    V.loadSdFile(dir_.filePath("missing.sdf"));
    QVERIFY(!V.hasStructure());
    QCOMPARE(V.recordCount(), 1);  // the previous file stays indexed
    V.showRecord(1);
    QVERIFY(V.hasStructure());
  }

  void loadFromList() {
    StructureView V;
    Collect(V);
    V.loadMolfileLines({"a", "b", "c"});
    QVERIFY(!V.hasStructure());
    QStringList L;
    for (const auto& S : Phenol()) L << QString::fromStdString(S);
    V.loadMolfileLines(L);
    QVERIFY(V.hasStructure());
    QCOMPARE(V.recordCount(), 1);
  }

  // The paint event's drawing, onto any canvas: the current record with the view's settings
  // at the view's size.
  void drawCurrentUsesTheViewsSettingsAndSize() {
    const QString Path = WriteSd(dir_, {Charged()});
    StructureView V;
    Collect(V);
    V.resize(300, 200);
    V.loadSdFile(Path);
    V.showRecord(1);
    QVERIFY(V.hasStructure());
    V.setTerminalGroups(false);
    V.setBondSpacing(5);
    RecordingCanvas FromView;
    V.drawCurrent(FromView);
    DrawSettings S;
    S.terminalGroupLabels = false;
    S.bondSpacing = 5;
    RecordingCanvas Direct;
    drawStructure(V.file().molecule(), S, Direct, {0, 0, 300, 200});
    QVERIFY(!FromView.primitives.empty());
    QCOMPARE(FromView.dump(), Direct.dump());
    RecordingCanvas Defaults;
    drawStructure(V.file().molecule(), DrawSettings{}, Defaults, {0, 0, 300, 200});
    QVERIFY(FromView.dump() != Defaults.dump());
  }

  // A file of more records than the index once held (100,000) loads without a box; a reader
  // failure is a plain box naming the file and the record's first line.
  void largeFileLoadsAndReaderFailuresArePlainBoxes() {
    const QString Path = dir_.filePath("limit.sdf");
    {
      std::ofstream F(Path.toStdString(), std::ios::binary);
      for (int K = 0; K <= 100000; ++K) F << "\n\n\n  x\n$$$$\n";
    }
    StructureView V;
    Collect(V);
    V.loadSdFile(Path);
    QCOMPARE(V.recordCount(), 100001);
    QVERIFY(msgs_.empty());
    V.showRecord(100001);
    QCOMPARE(msgs_.size(), std::size_t(1));
    QCOMPARE(msgs_[0].Kind, MessageKind::Plain);
    QCOMPARE(msgs_[0].Text,
             QString("File \"") + Path + QString("\", line 500001: Read quantity; error: Mol. no. 100001"));
  }

  // The batch tool lists a drawing without painting one: its recording canvas must measure text
  // exactly as the QPainter canvas does on an exported image.
  void measuredRecordingMatchesTheImageCanvas() {
    QImage Img(422, 288, QImage::Format_RGB32);
    Img.setDotsPerMeterX(kDotsPerMeter96);
    Img.setDotsPerMeterY(kDotsPerMeter96);
    QPainter P(&Img);
    QPainterCanvas OnImage(P);
    MeasuredRecordingCanvas Measured;
    for (const char* Name : {"Times New Roman", "Liberation Sans"}) {
      for (int Size : {8, 9, 14}) {
        for (const char* Text : {"H", "W", "Cl", " C6H12O6     ", "MW 180.156"}) {
          OnImage.font.name = Measured.font.name = Name;
          OnImage.font.size = Measured.font.size = Size;
          QCOMPARE(Measured.textWidth(Text), OnImage.textWidth(Text));
          QCOMPARE(Measured.textHeight(Text), OnImage.textHeight(Text));
        }
      }
    }
    QVERIFY(Measured.primitives.empty());
  }

  void qpainterCanvasColoursAndOpaqueText() {
    QCOMPARE(toQColor(kRed), QColor(255, 0, 0));
    QCOMPARE(toQColor(kMaroon), QColor(128, 0, 0));
    QCOMPARE(toQColor(kTeal), QColor(0, 128, 128));
    QImage Img(60, 40, QImage::Format_RGB32);
    Img.fill(Qt::black);
    {
      QPainter P(&Img);
      QPainterCanvas C(P);
      C.font.color = kBlue;
      const int W = C.textWidth("HH"), H = C.textHeight("HH");
      QVERIFY(W > 5 && H > 5);
      C.textOut(10, 10, "HH");
      // The cell under the text takes the white brush; the glyphs are blue.
      QCOMPARE(Img.pixelColor(10, 10), QColor(Qt::white));
      QCOMPARE(Img.pixelColor(10 + W - 1, 10 + H - 1), QColor(Qt::white));
      QCOMPARE(Img.pixelColor(10 + W + 1, 10), QColor(Qt::black));
      QVERIFY(CountPixels(Img, [](QColor Q) { return Q.blue() > 150 && Q.red() < 100; }) > 5);
    }
    // Turned upright: the opaque box is the text's height wide and its width high, the glyphs in it.
    QImage Up(40, 60, QImage::Format_RGB32);
    Up.fill(Qt::black);
    {
      QPainter P(&Up);
      QPainterCanvas C(P);
      C.font.color = kBlue;
      const int W = C.textWidth("HH"), H = C.textHeight("HH");
      C.verticalTextOut(5, 8, "HH");
      QCOMPARE(Up.pixelColor(5, 8), QColor(Qt::white));
      QCOMPARE(Up.pixelColor(5 + H - 1, 8 + W - 1), QColor(Qt::white));
      QCOMPARE(Up.pixelColor(5 + H + 1, 8), QColor(Qt::black));
      QCOMPARE(Up.pixelColor(5, 8 + W + 1), QColor(Qt::black));
      const auto Blue = [](QColor Q) { return Q.blue() > 150 && Q.red() < 100; };
      QVERIFY(CountPixels(Up, Blue) > 5);
      // The glyphs' extent runs down the box: taller than wide, as "HH" is wider than tall.
      QRect Ink;
      for (int X = 0; X < Up.width(); ++X)
        for (int Y = 0; Y < Up.height(); ++Y)
          if (Blue(Up.pixelColor(X, Y))) Ink |= QRect(X, Y, 1, 1);
      QVERIFY2(Ink.height() > Ink.width() && QRect(5, 8, H, W).contains(Ink),
               qPrintable(QStringLiteral("%1x%2").arg(Ink.width()).arg(Ink.height())));
    }
  }

  void labelFontIsAvailable() {
    const QString F = resolveFontFamily("Times New Roman");
    QVERIFY(F == "Times New Roman" || F == "Liberation Serif");
    QVERIFY(QFontDatabase::hasFamily(F));
  }

  // Writes sample pictures next to the test binary for a person to look at; checks the
  // colours that must be there.
  void renderSamples() {
    const QString Out = QStringLiteral(MOLDRAW_RENDER_DIR);
    QDir().mkpath(Out);
    const QString Path = WriteSd(dir_, {Phenol(), Charged(), Wedges(), Reaction(), AromaticNitrile()});
    StructureView V;
    Collect(V);
    V.loadSdFile(Path);
    const char* Names[] = {"phenol", "charged", "wedges", "reaction", "aromatic"};
    for (int K = 1; K <= 5; ++K) {
      V.showRecord(K);
      QVERIFY(V.hasStructure());
      const QString File = Out + "/" + Names[K - 1] + ".png";
      QVERIFY(V.savePng(File, QSize(422, 288)));
      QVERIFY(QImage(File).size() == QSize(422, 288));
    }
    V.showRecord(4);
    QImage R = V.renderImage(QSize(422, 288));
    auto Green = [](QColor C) { return C.green() > 100 && C.red() < 60 && C.blue() < 60; };
    auto Red = [](QColor C) { return C.red() > 200 && C.green() < 60 && C.blue() < 60; };
    auto Silver = [](QColor C) { return C.red() == 192 && C.green() == 192 && C.blue() == 192; };
    QVERIFY(CountPixels(R, Green) > 10);
    QVERIFY(CountPixels(R, Red) > 4);
    QVERIFY(CountPixels(R, Silver) > 10);
    V.showRecord(3);
    const QString Svg = Out + "/wedges.svg";
    QVERIFY(V.saveSvg(Svg, QSize(422, 288)));
    QFile F(Svg);
    QVERIFY(F.open(QIODevice::ReadOnly));
    const QByteArray Text = F.readAll();
    QVERIFY(Text.contains("<svg"));
    QVERIFY(Text.contains("Cl"));
    QVERIFY(msgs_.empty());
  }
};

QTEST_MAIN(TestStructureView)
#include "widget_test.moc"
