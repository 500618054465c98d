// The main of the window benchmarks: offscreen unless a platform is named, no message boxes.

#include <benchmark/benchmark.h>

#include <QtGlobal>

#include "quillmark_app.h"

using app::QuillmarkApp;
using app::setMessageHook;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QuillmarkApp app(argc, argv);
  setMessageHook([](const QString&) {});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
