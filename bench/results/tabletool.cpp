// Writes a generated table, or reads one the way the window does, so that peak memory can be
// measured from outside (/usr/bin/time -v):
//   results_tabletool gen FILE COMPOUNDS MODELS
//   results_tabletool load FILE
//   results_tabletool gencsv FILE ROWS MODELS
//   results_tabletool loadcsv FILE
//   results_tabletool genproba FILE ROWS MODELS
//   results_tabletool startproba FILE
// startproba is the work of pandas' side in compare_pandas.py --proba, no more: read, classes,
// the first model's matrix and one ROC AUC per class, printed; no file written.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "analysis_session.h"
#include "csvgen.h"
#include "large_pages.h"
#include "tablegen.h"

int main(int argc, char** argv) {
  // As the program and the tool run.
  results::keepFreedBuffers();
  const std::string Cmd = argc > 1 ? argv[1] : "";
  if (Cmd == "gen" && argc == 5) {
    std::ofstream(argv[2], std::ios::binary) << MakeTable(std::atoi(argv[3]), std::atoi(argv[4]));
    return 0;
  }
  if (Cmd == "gencsv" && argc == 5) {
    std::ofstream(argv[2], std::ios::binary) << MakeCsvTable(std::atoi(argv[3]), std::atoi(argv[4]));
    return 0;
  }
  if (Cmd == "genproba" && argc == 5) {
    std::ofstream(argv[2], std::ios::binary) << MakeProbabilityTable(std::atoi(argv[3]), std::atoi(argv[4]));
    return 0;
  }
  if ((Cmd == "load" || Cmd == "loadcsv") && argc == 3) {
    results::AnalysisSession T;
    T.open(argv[2], Cmd == "load" ? results::TableFormat::Tagged : results::TableFormat::Csv);
    std::vector<std::string> Lines;
    results::StringsSink M(Lines);
    T.reportMatrix(M);
    for (const std::string& L : Lines) std::cout << L << '\n';
    return 0;
  }
  if (Cmd == "startproba" && argc == 3) {
    results::AnalysisSession T;
    T.open(argv[2], results::TableFormat::Csv);
    std::vector<std::string> Lines;
    results::StringsSink M(Lines);
    T.reportMatrix(M);
    for (const std::string& L : Lines) std::cout << L << '\n';
    for (int K = 0; K < T.classCount(); ++K)
      std::cout << "ROC AUC " << T.classLabel(K) << ' ' << results::formatGeneral(T.rocCurve(K).area) << '\n';
    return 0;
  }
  std::cerr << "usage: results_tabletool gen FILE COMPOUNDS MODELS | load FILE | gencsv FILE ROWS MODELS | "
               "loadcsv FILE | genproba FILE ROWS MODELS | startproba FILE\n";
  return 2;
}
