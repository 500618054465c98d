// A full paint of a 50-atom structure on an offscreen 422 x 288 image: white fill, fitting,
// bonds, labels and the formula line, through the same QPainter canvas as the widget.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>
#include <vector>

#include "qpainter_canvas.h"
#include "sdtext.h"
#include "structure_drawing.h"
#include "structure_file.h"

using namespace molview;
using namespace molview::testing;

namespace {

// Six benzene rings in a row joined by single bonds, each carrying an OH or NH3+ below and a
// Cl or a carbonyl O above (wedged on every other ring): 36 + 12 + 2 = 50 atoms.
std::vector<std::string> FiftyAtoms() {
  std::vector<SdAtom> A;
  std::vector<SdBond> B;
  for (int R = 0; R < 6; ++R) {
    const int Base = static_cast<int>(A.size());
    const double CX = R * 3.9, CY = (R % 2) * 0.6;
    for (int K = 0; K < 6; ++K) {
      const double Rad = (90 - 60 * K) * M_PI / 180;
      A.push_back({CX + 1.4 * std::cos(Rad), CY + 1.4 * std::sin(Rad), "C"});
    }
    for (int K = 0; K < 6; ++K) B.push_back({Base + K + 1, Base + (K + 1) % 6 + 1, K % 2 ? 1 : 2});
    if (R > 0) B.push_back({Base - 8 + 2, Base + 6, 1});  // previous ring's right vertex to this one's left
    A.push_back({CX, CY - 2.8, R % 2 ? "N" : "O", R % 2 ? 3 : 0});
    B.push_back({Base + 4, static_cast<int>(A.size()), 1});
    A.push_back({CX, CY + 2.8, R % 2 ? "Cl" : "O"});
    B.push_back({Base + 1, static_cast<int>(A.size()), R % 2 ? 1 : 2, R % 2 ? 1 : 0});
  }
  A.push_back({-2.4, 0.7, "C"});
  B.push_back({6, static_cast<int>(A.size()), 1});
  A.push_back({-3.6, 0, "S"});
  B.push_back({static_cast<int>(A.size()) - 1, static_cast<int>(A.size()), 1});
  return SdRecord("fifty atoms", A, B);
}

void BM_FullPaint50Atoms(benchmark::State& St) {
  StructureFile File;
  const auto Lines = FiftyAtoms();
  File.loadMolfileLines(Lines);
  const Molecule& M = File.molecule();
  if (!File.hasStructure() || M.atomCount() != 50) {
    St.SkipWithError("the 50-atom record did not load");
    return;
  }
  QImage Img(422, 288, QImage::Format_RGB32);
  Img.setDotsPerMeterX(3780);
  Img.setDotsPerMeterY(3780);
  for (auto _ : St) {
    Img.fill(Qt::white);
    QPainter P(&Img);
    QPainterCanvas C(P);
    drawStructure(M, File.settings(), C, {0, 0, 422, 288});
    P.end();
    benchmark::DoNotOptimize(Img.constBits());
  }
  if (St.thread_index() == 0 && qEnvironmentVariableIsSet("MOLDRAW_BENCH_PNG"))
    Img.save(qEnvironmentVariable("MOLDRAW_BENCH_PNG"));
}
BENCHMARK(BM_FullPaint50Atoms)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
